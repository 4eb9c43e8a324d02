#!/usr/bin/env python3
"""What Orca speaks of the window, driven by keys as its user drives it.

Run inside a private D-Bus session (dbus-run-session) on the X display of the case, with a window
manager giving the window the focus. Starts the accessibility bus and Orca with its speech going
to its debug log (orca_logged.py), then the program with two sample files and one missing name;
sends keys and mouse moves with xdotool and reads what Orca spoke from the log: the legend on
the plot, each drop-down list's item on focus and on change, the units box's state, and the
mouse readout as it changes, no more than once a second. Prints one line per failed check and
exits 1 if any failed; every process it started is ended before it returns.
"""

import os
import re
import subprocess
import sys
import time

import pyatspi

from atspi_support import (ARTIFACTS, BUS_LAUNCHER, SAMPLES, TITLE, VIREON, application, centre,
                           expect_in, find, note, poll, problem, problems, stop, walk, xdotool)

ORCA_LOG = os.path.join(ARTIFACTS, "orca.log")
# The text between the quotes; the voice follows it.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?[\[{]")
FILES = ["polardata.bin", "polardata-north.bin", "gone.bin"]
# Orca's own wait for a reply from a program is 5 s, and a loaded machine is slow to start one.
WAIT = 30
QUIET = 1.0  # the readout's quiet time between announcements, in seconds


def spoken():
    """Every utterance in Orca's log so far, in order."""
    try:
        with open(ORCA_LOG, encoding="utf-8", errors="replace") as log:
            return [m.group(1) for m in map(SPOKEN.search, log) if m]
    except FileNotFoundError:
        return []


class Speech:
    """Orca's utterances from a mark on: each expectation is looked for after the last one found."""

    def __init__(self):
        self.at = len(spoken())

    def mark(self):
        self.at = len(spoken())

    def expect(self, what, *texts, wait=WAIT):
        """The utterances `texts`, in this order, after the mark. An utterance is one of them
        with or without a closing full stop; a text that ends in a space is a beginning."""
        def says(utterance, text):
            if text.endswith(" "):
                return utterance.startswith(text)
            return utterance in (text, text + ".")

        def found():
            heard = spoken()
            at = self.at
            for text in texts:
                at = next((i + 1 for i in range(at, len(heard)) if says(heard[i], text)), None)
                if at is None:
                    return None
            return at
        at = poll(wait, found)
        if at is None:
            problem(f"{what}: Orca did not say {list(texts)}; after the mark it said "
                    f"{spoken()[self.at:][-12:]}")
            return False
        note(f"{what}: Orca said {spoken()[self.at:at]}")
        self.at = at
        return True


def key(speech, name, what, *texts):
    speech.mark()
    xdotool("key", name)
    return speech.expect(what, *texts)


def check_keys(speech):
    # The focus starts on Close; Tab goes on to the page tabs, then to the plot, whose
    # description reads the legend.
    key(speech, "Tab", "page tabs", "Polar Plot page tab list")
    if key(speech, "Tab", "the plot", "Polar plot chart", "Range rings and the outlines of "):
        legend = spoken()[speech.at - 1]
        expect_in("the plot's legend reading", legend,
                  ["Blue: Ranges from: ", f", {FILES[0]}", f", {FILES[1]}",
                   f"{FILES[2]} (not found)"])

    # Each list says its item when it gets the focus and when the arrow keys change it.
    # The Blocking list is labelled by the visible "Smoothing options" above both lists.
    key(speech, "Tab", "Smoothing on focus", "Smoothing combo box", "(none)")
    key(speech, "Down", "Smoothing changed", "Smoothed")
    key(speech, "Down", "Smoothing changed again", "Smoothed more")
    key(speech, "Tab", "Blocking on focus", "Smoothing options combo box", "3\u00b0 blocks")
    key(speech, "Down", "Blocking changed", "5\u00b0 blocks")
    key(speech, "Up", "Blocking changed back", "3\u00b0 blocks")

    key(speech, "Tab", "units on focus", "Units: ticked nm, unticked km check box checked")
    key(speech, "space", "units unticked", "not checked")


def check_readout(speech, app):
    frame = poll(10, lambda: find(app, pyatspi.ROLE_FRAME, TITLE))
    plot = frame and next((n for n in walk(frame) if n.name == "Polar plot"), None)
    if not plot:
        problem("the plot is not in the accessibility tree")
        return
    x, y = centre(plot)
    start = len(spoken())
    began = time.monotonic()
    # Across the plot, a point every 0.1 s for three seconds.
    for step in range(30):
        xdotool("mousemove", "--sync", x - 120 + 8 * step, y - 60 + 2 * step)
        time.sleep(0.1)
    moved = time.monotonic() - began

    def readouts():
        return [t for t in spoken()[start:] if t.startswith("notification Range: ")]

    # The readout at rest is the last one spoken, within the quiet time.
    resting = poll(10, lambda: next((n.name for n in walk(frame) if n.getRole() == pyatspi.ROLE_LABEL
                                     and n.name.startswith("Range: ")), None))
    if not poll(QUIET + 10, lambda: readouts() and readouts()[-1] == f"notification {resting}"):
        problem(f"the readout at rest, {resting!r}, was not the last spoken: {readouts()[-5:]}")
    said = readouts()
    most = int(moved / QUIET) + 2
    note(f"{len(said)} readouts spoken over {moved:.1f} s of moving, the last {said[-1:]}")
    if len(said) < 2:
        problem(f"the moving readout was spoken {len(said)} time(s), not as it changed")
    if len(said) > most:
        problem(f"the readout was spoken {len(said)} times in {moved:.1f} s, more than {most}")


def main():
    env = dict(os.environ)
    started = []
    log = open(os.path.join(ARTIFACTS, "atspi.log"), "w")
    try:
        started.append(subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], stdout=log,
                                        stderr=log))
        orca = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_logged.py")
        started.append(subprocess.Popen(
            [sys.executable, orca, ORCA_LOG, "--user-prefs", os.path.join(ARTIFACTS, "orca-prefs")],
            stdout=log, stderr=log))
        speech = Speech()
        # Orca listens once it has said so.
        if not speech.expect("Orca started", "Screen reader on"):
            return 1
        started.append(subprocess.Popen([VIREON, *FILES], cwd=SAMPLES, env=env,
                                        stdout=open(os.path.join(ARTIFACTS, "vireon.log"), "w"),
                                        stderr=subprocess.STDOUT))
        if not speech.expect("the window", f"{TITLE} frame", "Close push button"):
            return 1
        app = poll(WAIT, application)
        if not poll(WAIT, lambda: any(n.name.startswith("Blue: Ranges from:") for n in walk(app))):
            problem("the legend was not filled")
        check_keys(speech)
        check_readout(speech, app)
    finally:
        stop(started)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
