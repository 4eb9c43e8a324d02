# The Windows programs as users get them: build-win/portable/ (the programs with every DLL and
# plugin they need, runnable from there), its zip, and the NSIS installer
# Vireon-<version>-win64-setup.exe. Qt for Windows comes without windeployqt: the DLLs and
# plugins are copied by name, with the MinGW runtime the programs link.
set(VIREON_PORTABLE_DIR ${PROJECT_BINARY_DIR}/portable)
set(VIREON_PACKAGE_NAME Vireon-${PROJECT_VERSION}-win64)
set(VIREON_INSTALLER ${PROJECT_BINARY_DIR}/${VIREON_PACKAGE_NAME}-setup.exe)
set(VIREON_PORTABLE_ZIP ${PROJECT_BINARY_DIR}/${VIREON_PACKAGE_NAME}-portable.zip)

get_target_property(_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(_qt_bin ${_qt_core_dll} DIRECTORY)
get_filename_component(_qt_prefix ${_qt_bin} DIRECTORY)
set(VIREON_QT_DLLS Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport)
set(VIREON_QT_PLUGINS
    platforms/qwindows platforms/qoffscreen platforms/qminimal
    styles/qwindowsvistastyle
    imageformats/qico imageformats/qjpeg imageformats/qgif)
# The compiler's own runtime, which every program and Qt DLL links.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE _libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
    OUTPUT_VARIABLE _libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
find_file(VIREON_WINPTHREAD_DLL libwinpthread-1.dll
    PATHS /usr/${_vireon_mingw}/lib /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH REQUIRED)

set(_files)
foreach(dll IN LISTS VIREON_QT_DLLS)
    list(APPEND _files ${_qt_bin}/${dll}.dll)
endforeach()
list(APPEND _files ${_libstdcxx} ${_libgcc} ${VIREON_WINPTHREAD_DLL}
    ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md)

# Every DLL copied is stripped as the programs are: the MinGW runtime and Qt come with their
# symbols (libstdc++-6.dll is 24 MB with them, 2 MB without).
set(_dlls)
foreach(file IN LISTS _files)
    if(file MATCHES "\\.dll$")
        get_filename_component(_name ${file} NAME)
        list(APPEND _dlls ${VIREON_PORTABLE_DIR}/${_name})
    endif()
endforeach()
set(_copy_plugins)
foreach(plugin IN LISTS VIREON_QT_PLUGINS)
    list(APPEND _dlls ${VIREON_PORTABLE_DIR}/${plugin}.dll)
    get_filename_component(_kind ${plugin} DIRECTORY)
    list(APPEND _copy_plugins
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VIREON_PORTABLE_DIR}/${_kind}
        COMMAND ${CMAKE_COMMAND} -E copy ${_qt_prefix}/plugins/${plugin}.dll
                ${VIREON_PORTABLE_DIR}/${_kind}/)
endforeach()

# Made afresh each time, so that nothing of an older build stays in it.
add_custom_target(vireon_portable
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${VIREON_PORTABLE_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VIREON_PORTABLE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vireon> $<TARGET_FILE:vireon-render> ${_files}
            ${VIREON_PORTABLE_DIR}/
    ${_copy_plugins}
    COMMAND ${CMAKE_STRIP} ${VIREON_PORTABLE_DIR}/vireon.exe ${VIREON_PORTABLE_DIR}/vireon-render.exe
    COMMAND ${CMAKE_STRIP} --strip-unneeded ${_dlls}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${VIREON_PORTABLE_ZIP}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${VIREON_PORTABLE_DIR} -DTOP=${VIREON_PACKAGE_NAME}
            -DZIP=${VIREON_PORTABLE_ZIP} -P ${PROJECT_SOURCE_DIR}/cmake/MakePortableZip.cmake
    DEPENDS vireon vireon-render
    COMMENT "Portable folder and ${VIREON_PACKAGE_NAME}-portable.zip"
    VERBATIM)

find_program(MAKENSIS makensis)
if(MAKENSIS)
    add_custom_target(vireon_installer
        COMMAND ${CMAKE_COMMAND} -DSOURCE=${VIREON_PORTABLE_DIR}
                -DTEMPLATE=${PROJECT_SOURCE_DIR}/cmake/vireon.nsi.in
                -DSCRIPT=${PROJECT_BINARY_DIR}/vireon.nsi -DOUTPUT=${VIREON_INSTALLER}
                -DVERSION=${PROJECT_VERSION} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
                -DICON=${VIREON_ICON}
                -P ${PROJECT_SOURCE_DIR}/cmake/MakeInstallerScript.cmake
        COMMAND ${MAKENSIS} -V2 ${PROJECT_BINARY_DIR}/vireon.nsi
        DEPENDS vireon_portable vireon_icon
        COMMENT "Installer ${VIREON_PACKAGE_NAME}-setup.exe"
        VERBATIM)
endif()
