# Cross-builds the programs for 64-bit Windows with Debian's MinGW-w64 (GCC, POSIX threads) and
# a Qt built for Windows with that compiler. The Qt folder comes from VIREON_WINDOWS_QT (a cache
# variable or the environment); scripts/windows/build.sh unpacks it to build-win/qt6-win64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_vireon_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_vireon_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_vireon_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_vireon_mingw}-windres)
set(CMAKE_AR /usr/bin/${_vireon_mingw}-ar)
set(CMAKE_RANLIB /usr/bin/${_vireon_mingw}-ranlib)

if(NOT VIREON_WINDOWS_QT)
    if(DEFINED ENV{VIREON_WINDOWS_QT})
        set(VIREON_WINDOWS_QT $ENV{VIREON_WINDOWS_QT})
    else()
        get_filename_component(VIREON_WINDOWS_QT ${CMAKE_CURRENT_LIST_DIR}/../build-win/qt6-win64
                               ABSOLUTE)
    endif()
endif()
set(VIREON_WINDOWS_QT ${VIREON_WINDOWS_QT} CACHE PATH "Qt for Windows (MinGW-w64 build)")
# try_compile projects read this file again without the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIREON_WINDOWS_QT)

# Libraries and packages come from MinGW's own tree and the Qt folder only; programs (moc, rcc,
# uic) from the build machine, through the host Qt of the same version.
set(CMAKE_FIND_ROOT_PATH /usr/${_vireon_mingw} ${VIREON_WINDOWS_QT})
set(CMAKE_PREFIX_PATH ${VIREON_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Qt for the build machine")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake
        CACHE PATH "CMake packages of the Qt for the build machine")
endif()

# Wine runs the tests; the MinGW runtime's DLLs are found beside the programs (see
# scripts/windows/build.sh), so no cross-emulator is named here.
