#pragma once

// Whether this test program was built with AddressSanitizer, whose quarantine and shadow memory
// make resident-memory and address-space figures meaningless.
constexpr bool AddressSanitizerBuild() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}
