#!/usr/bin/env python3
"""Walks the program's accessibility tree over AT-SPI, as a screen reader would.

Run inside a private D-Bus session (dbus-run-session) on the X display of the case. Starts the
accessibility bus, then the program with two sample files and one missing name, and checks the
roles, names and descriptions of the window and its controls, the Raw Data text at the cursor
after keyboard moves, and the mouse readout as it changes. Prints one line per failed check and
exits 1 if any failed; every process it started is ended before it returns.
"""

import os
import struct
import subprocess
import sys

import pyatspi

from atspi_support import (ARTIFACTS, BUS_LAUNCHER, SAMPLES, TITLE, VIREON, application, centre,
                           expect, expect_in, find, note, poll, problem, problems, stop, walk,
                           xdotool)

FILES = ["polardata.bin", "polardata-north.bin", "gone.bin"]
COLOURS = ["blue", "red", "green"]

events = []  # (event type, source name) as a screen reader receives them


def listen(event):
    # A name change carries the new name; a caret move names its source.
    name = event.any_data if isinstance(event.any_data, str) else None
    if not name:
        try:
            name = event.source.name if event.source else None
        except Exception:
            name = None
    events.append((event.type, name))


def raw_line(path, line):
    """The Raw Data line `line` of a range file, as the program lists it."""
    record, bearing = divmod(line, 360)
    with open(path, "rb") as f:
        f.seek(record * 5760)
        values = struct.unpack("<720d", f.read(5760))
    return "%03d\u00b0  %.1f  %.1f" % (bearing, values[bearing], values[360 + bearing])


def check_tree(app):
    frame = poll(10, lambda: find(app, pyatspi.ROLE_FRAME, TITLE))
    if not frame:
        roles = sorted({f"{n.getRoleName()}:{n.name}" for n in walk(app)})
        problem(f"no frame named {TITLE!r}; the tree holds {roles[:40]}")
        return None
    note("the window is a frame named by its caption")

    # A drop-down list is named for what it sets, described, and labelled by the visible label.
    boxes = [n for n in walk(frame) if n.getRole() == pyatspi.ROLE_COMBO_BOX]
    for what, words, current in [("Blocking", ["blocks", "degrees"], "3\u00b0 blocks"),
                                 ("Smoothing", ["neighbours"], "(none)")]:
        box = next((b for b in boxes if (b.description or "").startswith("Smoothing options: ")
                    and all(w in b.description for w in words)), None)
        if not box:
            problem(f"no combo box described as setting the {what.lower()}")
            continue
        expect(f"the name of the {what} list", box.name, what)
        if box.childCount != 1 or box.getChildAtIndex(0).getRole() != pyatspi.ROLE_LIST:
            problem(f"the {what} list does not hold its list of items")
        elif current not in [box.getChildAtIndex(0).getChildAtIndex(i).name
                             for i in range(box.getChildAtIndex(0).childCount)]:
            problem(f"the {what} list's items do not include {current!r}")
        labels = [t.name for r in box.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for t in (r.getTarget(i) for i in range(r.getNTargets()))]
        if what == "Blocking" and "Smoothing options" not in labels:
            problem(f"the Blocking list is labelled by {labels}, not by 'Smoothing options'")
        note(f"{what} list: {box.name!r}, labelled by {labels}, {box.description!r}")

    units = find(frame, pyatspi.ROLE_CHECK_BOX, "Units: ticked nm, unticked km")
    if units:
        expect_in("the units box's description", units.description, ["ticked", "unticked", "km"])
        if not units.getState().contains(pyatspi.STATE_CHECKED):
            problem("the units box is not reported ticked")
    else:
        problem("no check box named 'Units: ticked nm, unticked km'")

    for slot, (file, colour) in enumerate(zip(FILES, COLOURS)):
        label = None
        for node in walk(frame):
            if node.getRole() == pyatspi.ROLE_LABEL and node.name.startswith(colour.title() + ": Ranges from: "):
                label = node
        if not label:
            problem(f"no {colour} legend label naming its colour and extent")
            continue
        wanted = [file, "drawn in " + colour]
        if file == "gone.bin":
            wanted.append("(not found)")
        expect_in(f"the {colour} legend label's description", label.description, wanted)
        note(f"legend: {label.name!r} / {label.description!r}")
    grey = find(frame, pyatspi.ROLE_LABEL, "Grey: (no file)")
    if not grey:
        problem("the unused grey legend label is not named 'Grey: (no file)'")

    plot = None
    for node in walk(frame):
        if node.name == "Polar plot":
            plot = node
    if not plot:
        problem("nothing is named 'Polar plot'")
    else:
        if plot.getRole() not in (pyatspi.ROLE_CHART, pyatspi.ROLE_IMAGE):
            problem(f"the plot's role is {plot.getRoleName()}, not chart or image")
        expect_in("the plot's description", plot.description,
                  ["polardata.bin in blue", "polardata-north.bin in red"])
    return frame, plot


def check_raw_data(frame):
    tab = find(frame, pyatspi.ROLE_PAGE_TAB, "Raw Data")
    view = find(frame, pyatspi.ROLE_TEXT, "Raw Data")
    if not tab or not view:
        problem(f"Raw Data tab {tab} or view {view} not found")
        return
    expect_in("the Raw Data view's description", view.description, ["bearing", "range"])
    if not view.getState().contains(pyatspi.STATE_MULTI_LINE):
        problem("the Raw Data view is not multi-line")
    xdotool("mousemove", "--sync", *centre(tab))
    xdotool("click", 1)
    if not poll(10, lambda: view.getState().contains(pyatspi.STATE_SHOWING)):
        problem("the Raw Data view is not shown after a click on its tab")
        return
    xdotool("mousemove", "--sync", *centre(view))
    xdotool("click", 1)
    xdotool("key", "Home")
    for _ in range(4):
        xdotool("key", "Down")
    listed = os.path.join(SAMPLES, FILES[1])  # the last file read

    def at_cursor():
        text = view.queryText()
        line, _, _ = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
        return line.rstrip("\n") == raw_line(listed, 4) and line

    if not poll(10, lambda: ("object:text-caret-moved", "Raw Data") in events):
        problem("no caret move was announced for the Raw Data view")
    found = poll(10, at_cursor)
    if not found:
        text = view.queryText()
        problem(f"the line at the cursor is {text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)!r},"
                f" not {raw_line(listed, 4)!r}")
    else:
        note(f"Raw Data line at the cursor: {found.rstrip()!r}")

    # Shift+Down selects the current line and the next.
    xdotool("key", "shift+Down")

    def selected():
        text = view.queryText()
        if text.getNSelections() != 1:
            return None
        start, end = text.getSelection(0)
        return text.getText(start, end)

    wanted = raw_line(listed, 4) + "\n" + raw_line(listed, 5)
    got = poll(10, lambda: (selected() or "").rstrip("\n") == wanted)
    if not got:
        problem(f"the selection reads {selected()!r}, not {wanted!r}")

    # Past the first record (360 lines), the text is that of the block holding the cursor.
    xdotool("key", "End")
    last = raw_line(listed, 719)
    if not poll(10, lambda: at_cursor_is(view, last)):
        problem(f"after End the line at the cursor is not {last!r}")


def at_cursor_is(view, wanted):
    text = view.queryText()
    line, _, _ = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    return line.rstrip("\n") == wanted


def check_readout(frame, plot):
    tab = find(frame, pyatspi.ROLE_PAGE_TAB, "Polar Plot")
    xdotool("mousemove", "--sync", *centre(tab))
    xdotool("click", 1)
    poll(10, lambda: plot.getState().contains(pyatspi.STATE_SHOWING))
    x, y = centre(plot)
    xdotool("mousemove", "--sync", x, y - 40)
    readout = lambda: [n for n in walk(frame) if n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith("Range: ")]
    found = poll(10, readout)
    if not poll(10, lambda: any(t.startswith("object:property-change:accessible-name")
                                and (n or "").startswith("Range: ") for t, n in events)):
        problem(f"the mouse readout's change was not announced; heard {events[-10:]}")
    if not found:
        problem("the mouse readout's name did not change to 'Range: …' over the plot")
    else:
        expect_in("the readout's description", found[0].description, ["mouse"])
        note(f"readout: {found[0].name!r}")


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    started = []
    log = open(os.path.join(ARTIFACTS, "atspi.log"), "w")
    try:
        started.append(subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], stdout=log, stderr=log))
        pyatspi.Registry.registerEventListener(listen, "object:text-caret-moved")
        pyatspi.Registry.registerEventListener(listen, "object:property-change:accessible-name")
        poll(1, lambda: False)  # the registry learns of the listeners before the program starts
        started.append(subprocess.Popen([VIREON, *FILES], cwd=SAMPLES, env=env,
                                        stdout=open(os.path.join(ARTIFACTS, "vireon.log"), "w"),
                                        stderr=subprocess.STDOUT))
        app = poll(30, application)
        if not app:
            problem("the program did not appear on the accessibility bus within 30 s")
            return 1
        ready = poll(30, lambda: any(n.name.startswith("Blue: Ranges from:") for n in walk(app)))
        if not ready:
            problem("the legend was not filled within 30 s")
        with open(os.path.join(ARTIFACTS, "tree.txt"), "w") as out:
            for node in walk(app):
                out.write(f"{node.getRoleName()} | {node.name!r} | {node.description!r}\n")
        found = check_tree(app)
        if found:
            frame, plot = found
            check_raw_data(frame)
            if plot:
                check_readout(frame, plot)
    finally:
        stop(started)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
