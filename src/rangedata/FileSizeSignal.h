#pragma once

// Makes a write beyond the process's file-size limit (ulimit -f) fail with "File too large", as
// a full disk fails, instead of killing the program with SIGXFSZ. Writers call it before writing;
// it costs one system call and changes nothing where there is no such signal.
void IgnoreFileSizeSignal();
