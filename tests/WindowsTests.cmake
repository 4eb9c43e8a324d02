# The tests built for Windows: those that need no Linux-only part (no POSIX calls, no X server,
# no Debian files). scripts/windows/test.sh runs them under Wine with the offscreen platform.
set(_sources ${CMAKE_CURRENT_SOURCE_DIR})
set(VIREON_WINDOWS_TESTS)
# Each runs with the environment of a Windows session (scripts/windows/wine-run.sh): none of the
# Linux side's DISPLAY, WAYLAND_DISPLAY or QT_ variables. A widget test chooses the offscreen
# platform on its command line, and the test's own settings reach it through the launcher.
function(vireon_add_windows_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE vireon_testsupport)
    list(GET ARGN 0 _main)
    file(READ ${_sources}/${_main} _text)
    string(FIND "${_text}" "QTEST_MAIN(" _widgets)
    if(_widgets EQUAL -1)
        add_test(NAME ${name} COMMAND ${name})
    else()
        add_test(NAME ${name} COMMAND ${name} -platform offscreen)
    endif()
    # Without a console (under ctest's pipes), Qt on Windows sends the test log to the debugger;
    # QT_FORCE_STDERR_LOGGING keeps it on the output. The offscreen platform has no system fonts
    # there: it gets Wine's, Tahoma among them.
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT
        "HOME=${VIREON_TEST_HOME};XDG_CONFIG_HOME=${VIREON_TEST_HOME}/.config;LC_ALL=C.UTF-8;VIREON_WINDOWS_ENV=QT_FORCE_STDERR_LOGGING=1 QT_QPA_FONTDIR=Z:\\usr\\share\\wine\\fonts")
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
vireon_add_windows_test(tst_ringscale plot/tst_ringscale.cpp)
vireon_add_windows_test(tst_scalemarks plot/tst_scalemarks.cpp)
vireon_add_windows_test(tst_plotview plot/tst_plotview.cpp)
# (tst_svgpicture needs Qt Svg, which this Qt lacks.)
vireon_add_windows_test(tst_plotpicture picture/tst_plotpicture.cpp)
target_include_directories(tst_plotpicture PRIVATE ${_sources}/plot)
vireon_add_windows_test(tst_filehistory history/tst_filehistory.cpp)
vireon_add_windows_test(tst_recordaccess history/tst_recordaccess.cpp)
vireon_add_windows_test(tst_viewscene history/tst_viewscene.cpp)
vireon_add_windows_test(tst_chartlayout history/tst_chartlayout.cpp)
vireon_add_windows_test(tst_chartoddvalues history/tst_chartoddvalues.cpp)
set_tests_properties(tst_chartoddvalues PROPERTIES TIMEOUT 120)
vireon_add_windows_test(tst_historycsv history/tst_historycsv.cpp)
vireon_add_windows_test(tst_renderhistory history/tst_renderhistory.cpp)
target_compile_definitions(tst_renderhistory PRIVATE VIREON_RENDER="$<TARGET_FILE:vireon-render>")
add_dependencies(tst_renderhistory vireon-render)
vireon_add_windows_test(tst_geosite geo/tst_geosite.cpp)
vireon_add_windows_test(tst_geodesy geo/tst_geodesy.cpp)
target_include_directories(tst_geodesy SYSTEM PRIVATE ${GeographicLib_INCLUDE_DIRS})
vireon_add_windows_test(tst_gisexport geo/tst_gisexport.cpp)
target_include_directories(tst_gisexport SYSTEM PRIVATE ${GeographicLib_INCLUDE_DIRS})
# The same map as on Linux, to the pixel counts the test names.
vireon_add_windows_test(tst_maplayer geo/tst_maplayer.cpp)
vireon_add_windows_test(tst_rendergeo geo/tst_rendergeo.cpp)
target_compile_definitions(tst_rendergeo PRIVATE VIREON_RENDER="$<TARGET_FILE:vireon-render>")
add_dependencies(tst_rendergeo vireon-render)
vireon_add_windows_test(tst_settingslocation settings/tst_settingslocation.cpp)
vireon_add_windows_test(tst_recentfiles settings/tst_recentfiles.cpp settings/SettingsSandbox.cpp)
target_include_directories(tst_recentfiles PRIVATE ${_sources}/settings)
# --version reads the executable's version resource, as the caption does: the test carries it.
vireon_add_windows_test(tst_commandline app/tst_commandline.cpp
    ${PROJECT_BINARY_DIR}/src/app/vireon.rc)
add_dependencies(tst_commandline vireon_icon)
vireon_add_windows_test(tst_reloadgate app/tst_reloadgate.cpp)
vireon_add_windows_test(tst_appshell app/tst_appshell.cpp)
vireon_add_windows_test(tst_windowsplatform windows/tst_windowsplatform.cpp)

# This Qt has no Qt Svg: the renderer's help offers PNG alone.
add_test(NAME render_help_formats COMMAND vireon-render --help)
set_tests_properties(render_help_formats PROPERTIES
    PASS_REGULAR_EXPRESSION "into a PNG file\\..*<file>, a PNG file \\(\\.png\\)\\."
    FAIL_REGULAR_EXPRESSION "SVG|svg")

# The program's answers, with no display variable: "/?" asks for the help as "--help" does, and
# --version is the version resource's FileVersion, as in the caption.
add_test(NAME windows_help_answer COMMAND vireon /?)
set_tests_properties(windows_help_answer PROPERTIES
    PASS_REGULAR_EXPRESSION "^Usage: vireon \\[FILE\\.\\.\\.\\]\n")
string(REPLACE "." "\\." _version "${PROJECT_VERSION}")
add_test(NAME windows_version_answer COMMAND vireon --version)
set_tests_properties(windows_version_answer PROPERTIES
    PASS_REGULAR_EXPRESSION "^vireon ${_version}\r?\n$")

# The program's icon, made from the icon theme's PNGs.
add_test(NAME windows_program_icon
    COMMAND bash ${_sources}/windows/icon.sh $<TARGET_FILE:vireon>
            ${PROJECT_SOURCE_DIR}/data/icons/hicolor ${VIREON_DESKTOP_ID})

# The window, offscreen. Its caption is read from the executable's version resource, so these
# test programs carry the program's. Their settings are the registry's, in the build's Wine
# prefix: each test program's key (HKCU\Software\Kestova\<program>) is removed before the tests
# run, so that every run starts from the first-run defaults as the temporary folders give them
# on Linux.
set(_form_tests)
function(vireon_add_windows_form_test name)
    vireon_add_windows_test(${name} ${ARGN} ${PROJECT_BINARY_DIR}/src/app/vireon.rc)
    add_dependencies(${name} vireon_icon)
    target_include_directories(${name} PRIVATE ${_sources}/app)
    target_link_libraries(${name} PRIVATE Qt6::GuiPrivate)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED windows_fresh_keys)
    set(VIREON_WINDOWS_TESTS ${VIREON_WINDOWS_TESTS} PARENT_SCOPE)
    set(_form_tests ${_form_tests} ${name} PARENT_SCOPE)
endfunction()
vireon_add_windows_form_test(tst_vireonform app/tst_vireonform.cpp)
vireon_add_windows_form_test(tst_rawdataview app/tst_rawdataview.cpp)
vireon_add_windows_form_test(tst_errorboxstorm app/tst_errorboxstorm.cpp)
vireon_add_windows_form_test(tst_reloadprogress app/tst_reloadprogress.cpp)
vireon_add_windows_form_test(tst_accessibility app/tst_accessibility.cpp)
vireon_add_windows_form_test(tst_legendground app/tst_legendground.cpp)
vireon_add_windows_form_test(tst_historyview history/tst_historyview.cpp)
vireon_add_windows_form_test(tst_plotviewcontrol app/tst_plotviewcontrol.cpp)
# Following files, through Qt's watcher as on Windows it is.
vireon_add_windows_test(tst_filefollower follow/tst_filefollower.cpp)
vireon_add_windows_form_test(tst_followreload follow/tst_followreload.cpp)
set(_keys)
foreach(name IN LISTS _form_tests)
    string(APPEND _keys "reg delete HKCU\\Software\\Kestova\\${name} /f >nul 2>&1 & ")
endforeach()
add_test(NAME windows_fresh_keys
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.sh ${PROJECT_BINARY_DIR}
            cmd /c "${_keys}exit 0")
set_tests_properties(windows_fresh_keys PROPERTIES FIXTURES_SETUP windows_fresh_keys)

# Not here, as they need what Windows does not have: the POSIX calls of tst_polarfilereader,
# tst_picturefile, tst_badinputs, tst_plotactions, tst_recentstore, tst_recordfifo and tst_render
# (FIFOs, devices, symbolic links, file-size limits); the settings files of tst_registryinteger,
# tst_registryforminfo, tst_settingsfile,
# tst_settingsgarbage and tst_scalechoices (tst_windowsplatform covers the registry); Linux's
# desktop files, fonts-wine and signals (tst_desktopidentity, tst_designfont, tst_termination);
# Qt Svg (tst_svgpicture).

# What tests/windows/e2e.sh needs besides the programs: a session's end, sent as Windows sends it.
add_executable(vireon_endsession windows/endsession_main.cpp)
target_link_libraries(vireon_endsession PRIVATE vireon_options)
# A program that writes the file Vireon shows, as a recording program does on Windows.
add_executable(vireon_writer windows/writer_main.cpp)
target_link_libraries(vireon_writer PRIVATE vireon_options)
# The environment of a Windows session for every program the tests run (wine-run.sh).
# Linked statically: it also starts installed programs, without the build tree's DLLs.
add_executable(vireon_windowsenv windows/windowsenv_main.cpp)
target_link_libraries(vireon_windowsenv PRIVATE vireon_options)
target_link_options(vireon_windowsenv PRIVATE -static)

add_custom_target(vireon_windows_tests
    DEPENDS ${VIREON_WINDOWS_TESTS} vireon vireon-render vireon_endsession vireon_windowsenv
    vireon_writer)
