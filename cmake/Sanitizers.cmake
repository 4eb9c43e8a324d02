# AddressSanitizer and UndefinedBehaviorSanitizer for the whole tree (-DVIREON_SANITIZE=ON). The
# fuzzing build (-DVIREON_FUZZ=ON, clang only) instruments the same way and adds the coverage
# that libFuzzer steers by; only the fuzz targets link libFuzzer itself. Qt is not instrumented.
set(_vireon_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # clang counts a double-to-integer conversion out of range as undefined behaviour; gcc
    # checks it only when asked.
    list(APPEND _vireon_san -fsanitize=float-cast-overflow)
endif()
if(VIREON_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VIREON_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    list(APPEND _vireon_san -fsanitize=fuzzer-no-link)
endif()
if(VIREON_SANITIZE OR VIREON_FUZZ)
    target_compile_options(vireon_options INTERFACE ${_vireon_san})
    target_link_options(vireon_options INTERFACE ${_vireon_san})
endif()
