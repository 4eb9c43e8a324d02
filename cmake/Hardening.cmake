# The hardening Debian builds its packages with (`dpkg-buildflags` with hardening=+all): stack
# protector, checked string and memory functions, format checks, and a read-only relocation table
# resolved at start-up. The release build is the one the .deb is made from, so it carries them.
# Left out of the sanitizer and fuzzing builds, which instrument the same calls their own way.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT VIREON_SANITIZE AND NOT VIREON_FUZZ)
    target_compile_options(vireon_options INTERFACE
        -fstack-protector-strong -Wformat -Werror=format-security)
    # The checked functions need the optimiser; a Debug build would only warn.
    target_compile_definitions(vireon_options INTERFACE
        $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    target_link_options(vireon_options INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
