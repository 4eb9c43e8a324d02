# AddressSanitizer and UndefinedBehaviorSanitizer for the whole tree (-DVIREON_SANITIZE=ON).
if(VIREON_SANITIZE)
    set(_vireon_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(vireon_options INTERFACE ${_vireon_san})
    target_link_options(vireon_options INTERFACE ${_vireon_san})
endif()
