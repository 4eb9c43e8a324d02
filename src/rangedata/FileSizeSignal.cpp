#include "FileSizeSignal.h"

#include <csignal>

// Ignores SIGXFSZ where defined; elsewhere it does nothing.
void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
