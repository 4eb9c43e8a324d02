# Shared by the scripts that end the program while it saves its placement: reading the seven
# values back and starting the program with the signals a terminal would leave it.
# shellcheck shell=bash disable=SC2034,SC2317  # the functions are called through poll

readonly PLACEMENT_NAMES='FormState FormLeft FormTop FormWidth FormHeight FormClientWidth FormClientHeight'

# placement_set: the seven values of the settings file in a fixed order, one line; nothing if
# the file is missing or lacks any of them.
placement_set() {
    local name value out=
    [ -s "$SETTINGS_FILE" ] || return 0
    for name in $PLACEMENT_NAMES; do
        value=$(sed -n "s/^$name=//p" "$SETTINGS_FILE" | tr -d '\r')
        [ -n "$value" ] || return 0
        out+="$value "
    done
    echo "${out% }"
}

# expected_set X Y W H: the values a normal window at X,Y of W×H leaves (no window manager: the
# outer rectangle is the client area).
expected_set() { echo "0 $1 $2 $3 $4 $3 $4"; }

# plant_set X Y W H: writes a settings file as a whole earlier save would have left it.
plant_set() {
    mkdir -p "$(dirname "$SETTINGS_FILE")"
    printf '[General]\nFormClientHeight=%s\nFormClientWidth=%s\nFormHeight=%s\nFormLeft=%s\nFormState=0\nFormTop=%s\nFormWidth=%s\n' \
        "$4" "$3" "$4" "$1" "$2" "$3" >"$SETTINGS_FILE"
}

# stray_files: files next to the settings file other than itself, the recent files' list and the
# lock files a killed run may leave, the settings file's and the list's (the process number in
# them tells the next run that they are stale, and it clears them away).
stray_files() {
    find "$(dirname "$SETTINGS_FILE")" -mindepth 1 ! -name "$(basename "$SETTINGS_FILE")" \
        ! -name "$(basename "$SETTINGS_FILE" .conf).recent.json" \
        ! -name "$(basename "$SETTINGS_FILE" .conf).recent.json.lock" \
        ! -name "$(basename "$SETTINGS_FILE").lock" ! -name '*.lock.rmlock*' -printf '%f '
}

# start_placed NAME X Y W H [ARG...]: starts the program (every signal at its default, as in a
# terminal, not ignored as a background job of a script has them), moves its window to X,Y and
# sizes it W×H; sets VIREON_PID and WIN.
start_placed() {
    local name=$1 x=$2 y=$3 w=$4 h=$5
    shift 5
    (cd "$VIREON_SAMPLES" && exec env --default-signal "$VIREON" "$@") >"$E2E_ARTIFACTS/$name.log" 2>&1 &
    VIREON_PID=$!
    E2E_PIDS+=("$VIREON_PID")
    own_window() {
        WIN=$(xdotool search --onlyvisible --name "$MAIN_TITLE_PATTERN" 2>/dev/null |
            grep -vxF "${OTHER_WIN:-none}" | head -1) || true
        [ -n "$WIN" ]
    }
    poll "$WAIT_WINDOW" own_window || fail "$name: no window of its own within $WAIT_WINDOW s"
    xdotool windowmove "$WIN" "$x" "$y"
    xdotool windowsize "$WIN" "$w" "$h"
    placed() { geometry "$WIN" && [ "$WIN_X,$WIN_Y,$WIN_W,$WIN_H" = "$x,$y,$w,$h" ]; }
    poll 10 placed || fail "$name: the window did not move to $x,$y and take $w×$h"
}
