# Project-wide warning flags and Qt API hygiene, applied to every target through this interface.
add_library(vireon_options INTERFACE)
target_compile_options(vireon_options INTERFACE -Wall -Wextra -Wpedantic)
if(VIREON_WERROR)
    target_compile_options(vireon_options INTERFACE -Werror)
endif()
target_compile_definitions(vireon_options INTERFACE
    QT_NO_CONTEXTLESS_CONNECT
    QT_DISABLE_DEPRECATED_UP_TO=0x060400
    QT_NO_KEYWORDS)
