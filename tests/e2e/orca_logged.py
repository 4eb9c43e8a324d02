#!/usr/bin/env python3
"""Runs Orca with its debug log written line by line: orca_logged.py LOG [ORCA ARGUMENTS].

Orca writes its debug file through a block buffer, so what it spoke last may reach the file only
much later. A case reads Orca's speech from that log as it goes, so the file is opened line
buffered; Orca is otherwise run exactly as /usr/bin/orca runs it.
"""

import builtins
import runpy
import sys

ORCA = "/usr/bin/orca"
log = sys.argv[1]
_open = builtins.open


def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = open_line_buffered
sys.argv = [ORCA, "--debug-file", log, *sys.argv[2:]]
runpy.run_path(ORCA, run_name="__main__")
