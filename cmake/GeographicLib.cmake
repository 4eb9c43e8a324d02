# GeographicLib, the geodesics on WGS 84: its CMake package where it is installed with one (the
# Windows build's, unpacked by scripts/windows/build.sh), else the find module Debian's
# libgeographiclib-dev ships. Either way GeographicLib_INCLUDE_DIRS and GeographicLib_LIBRARIES.
find_package(GeographicLib 2.1 CONFIG QUIET)
if(NOT GeographicLib_FOUND)
    list(APPEND CMAKE_MODULE_PATH /usr/share/cmake/geographiclib)
    find_package(GeographicLib MODULE REQUIRED)
endif()
