#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A broken promise of the code under test: libFuzzer records the input that led here.
[[noreturn]] inline void FuzzFailure(const char *what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void FuzzCheck(bool holds, const char *what) {
    if (!holds)
        FuzzFailure(what);
}

inline void FuzzCheckEqual(const QString &actual, const QString &expected, const char *what) {
    if (actual != expected) {
        std::fprintf(stderr, "fuzz check failed: %s: \"%s\" instead of \"%s\"\n", what,
                     qPrintable(actual), qPrintable(expected));
        std::abort();
    }
}
