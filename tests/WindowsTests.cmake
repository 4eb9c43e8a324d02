# The tests built for Windows: those that need no Linux-only part (no POSIX calls, no X server,
# no Debian files). scripts/windows/test.sh runs them under Wine with the offscreen platform.
set(_sources ${CMAKE_CURRENT_SOURCE_DIR})
set(VIREON_WINDOWS_TESTS)
function(vireon_add_windows_test name)
    vireon_add_test(${name} ${ARGN})
    set(VIREON_WINDOWS_TESTS ${VIREON_WINDOWS_TESTS} ${name} PARENT_SCOPE)
endfunction()

vireon_add_windows_test(tst_filelist rangedata/tst_filelist.cpp)
vireon_add_windows_test(tst_valueformat rangedata/tst_valueformat.cpp)
vireon_add_windows_test(tst_imagecanvas plot/tst_imagecanvas.cpp)
vireon_add_windows_test(tst_pointrule plot/tst_pointrule.cpp)
vireon_add_windows_test(tst_plotframe plot/tst_plotframe.cpp)
vireon_add_windows_test(tst_rangetrace plot/tst_rangetrace.cpp)
vireon_add_windows_test(tst_legend plot/tst_legend.cpp)
vireon_add_windows_test(tst_mousereadout plot/tst_mousereadout.cpp)
vireon_add_windows_test(tst_polarplot plot/tst_polarplot.cpp)
vireon_add_windows_test(tst_settingslocation settings/tst_settingslocation.cpp)
vireon_add_windows_test(tst_commandline app/tst_commandline.cpp)
vireon_add_windows_test(tst_reloadgate app/tst_reloadgate.cpp)
vireon_add_windows_test(tst_windowsplatform windows/tst_windowsplatform.cpp)

add_custom_target(vireon_windows_tests DEPENDS ${VIREON_WINDOWS_TESTS})
