"""What the AT-SPI cases share: checks and notes, polling with the GLib loop pumped, walks of the
accessibility tree, and xdotool input. The paths come from the environment CMake sets."""

import os
import subprocess
import time

import pyatspi
from gi.repository import GLib

VIREON = os.environ["VIREON"]
SAMPLES = os.environ["VIREON_SAMPLES"]
ARTIFACTS = os.environ["E2E_ARTIFACTS"]
TITLE = "Vireon - from Kestova - V2021.5.5.6"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

problems = []  # one text per failed check


def problem(text):
    print("FAIL: " + text, flush=True)
    problems.append(text)


def note(text):
    print("-- " + text, flush=True)


def expect(what, actual, wanted):
    if actual != wanted:
        problem(f"{what} is {actual!r}, not {wanted!r}")


def expect_in(what, text, parts):
    for part in parts:
        if part not in (text or ""):
            problem(f"{what} {text!r} does not mention {part!r}")


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def poll(seconds, check):
    """check() until it gives something true, or None after `seconds`."""
    deadline = time.monotonic() + seconds
    last = None
    while True:
        try:
            result = check()
        except Exception as error:  # the tree may change under the walk
            result = None
            last = error
        if result:
            return result
        pump()
        if time.monotonic() > deadline:
            if last is not None:
                note(f"last error while polling: {last!r}")
            return None
        time.sleep(0.3)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "vireon":
            return app
    return None


def find(root, role, name):
    for node in walk(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def centre(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, timeout=10)


def stop(processes):
    """Ends the processes started, the last first."""
    for process in reversed(processes):
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
