#!/usr/bin/env bash
# A screen reader's view of the window: on a private D-Bus session with the accessibility bus, a
# walk of the program's AT-SPI tree (accessibility_tree.py) checks the roles, names and
# descriptions of the window and its controls, the Raw Data text at the cursor as the keyboard
# moves it, and the mouse readout as it changes.
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin

python=
for candidate in /usr/bin/python3 python3; do
    if command -v "$candidate" >/dev/null && "$candidate" -c 'import pyatspi' 2>/dev/null; then
        python=$candidate
        break
    fi
done
[ -n "$python" ] || { echo "SKIP: python3-pyatspi is not installed"; exit "$SKIP"; }
command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit "$SKIP"; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is not installed"; exit "$SKIP"; }

dbus-run-session -- "$python" "$(dirname "$0")/accessibility_tree.py" ||
    problem "the accessibility tree is not as wanted (log: $E2E_ARTIFACTS/vireon.log)"
e2e_end
