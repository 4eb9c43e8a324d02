#!/usr/bin/env bash
# What a screen reader user hears: Orca itself, on a private D-Bus session with the
# accessibility bus and openbox giving the window the focus, driven by keys and the mouse
# (screen_reader.py). Orca's speech is read from its debug log, kept as orca.log.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
[ -x /usr/bin/orca ] || { echo "SKIP: orca is not installed"; exit "$SKIP"; }
# Orca runs on the system's Python, which has its AT-SPI bindings.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit "$SKIP"; }
command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit "$SKIP"; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit "$SKIP"; }
e2e_begin

dbus-run-session -- "$python" "$(dirname "$0")/screen_reader.py" ||
    problem "Orca did not say what was wanted (its log: $E2E_ARTIFACTS/orca.log)"
e2e_end
