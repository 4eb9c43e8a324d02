# Shared by the end-to-end scripts: a private X server, the built program started as a user
# starts it, xdotool input, and screenshots read back as pixel lists.
#
# A script sources this file and calls e2e_begin. Paths come from the environment that CMake sets:
# VIREON, VIREON_POLARGEN, VIREON_DRAGSOURCE, VIREON_FINDTEXT, VIREON_SAMPLES and E2E_ARTIFACTS
# (the case's folder for screenshots and logs, emptied at the start). E2E_WINDOW_MANAGER=openbox
# runs the case with openbox managing the windows, as on a desktop; E2E_SCREEN (WxHxDEPTH) sets
# the screen, E2E_DPI its resolution (96 unless told; Xft.dpi tells programs, as desktops do).
# Every wait has a deadline; the EXIT trap stops each process the script started, then the X
# server, and removes the temporary home. Colours are passed around as three words,
# "R G B".
# shellcheck disable=SC2034  # the constants and results are for the scripts that source this

set -euo pipefail

readonly MAIN_TITLE='Vireon - from Kestova - V2021.5.5.6'
readonly MAIN_TITLE_PATTERN='^Vireon - from Kestova - V2021\.5\.5\.6$'
# The window's client area as designed; controls keep their distances to the edges they are
# anchored to.
readonly DESIGN_W=527 DESIGN_H=659
readonly RING_RGB='128 255 128'
readonly CROSS_RGB='64 64 64'
readonly BLUE_RGB='0 0 255' RED_RGB='255 0 0' GREEN_RGB='0 128 0'
# Seconds allowed for a window to appear, a picture to change, a process to end.
readonly WAIT_WINDOW=30 WAIT_PICTURE=30 WAIT_EXIT=15
readonly SKIP=77

E2E_PIDS=()
XVFB_PID=
E2E_WORK=

PROBLEMS=0

note() { echo "-- $*"; }
# fail stops the case (nothing further can be checked); problem records a failed check and goes on.
fail() {
    echo "FAIL: $*" >&2
    echo "(screenshots and logs: $E2E_ARTIFACTS)" >&2
    exit 1
}
problem() {
    echo "FAIL: $*" >&2
    PROBLEMS=$((PROBLEMS + 1))
}
e2e_end() {
    [ "$PROBLEMS" -eq 0 ] || fail "$PROBLEMS check(s) failed"
    note "passed"
}

e2e_cleanup() {
    local status=$? pid
    trap - EXIT
    for pid in "${E2E_PIDS[@]}" ${XVFB_PID:+"$XVFB_PID"}; do
        stop_process "$pid"
    done
    [ -n "$E2E_WORK" ] && rm -rf "$E2E_WORK"
    exit "$status"
}

# Ends one process this script started: TERM, then KILL if it has not gone after two seconds.
stop_process() {
    local pid=$1 i
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    kill -TERM "$pid" 2>/dev/null || true
    for i in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

e2e_begin() {
    local tool
    for tool in Xvfb xdotool import convert; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
            exit "$SKIP"
        fi
    done
    : "${VIREON:?}" "${VIREON_POLARGEN:?}" "${VIREON_DRAGSOURCE:?}" "${VIREON_FINDTEXT:?}"
    : "${VIREON_SAMPLES:?}" "${E2E_ARTIFACTS:?}"
    rm -rf "$E2E_ARTIFACTS"
    mkdir -p "$E2E_ARTIFACTS"
    E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vireon-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'exit 130' INT TERM

    # A home of its own: the program's settings land here, never in the user's.
    export HOME=$E2E_WORK/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
    export XDG_RUNTIME_DIR=$E2E_WORK/runtime
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    SETTINGS_FILE=$XDG_CONFIG_HOME/Kestova/vireon.conf

    # The real display, at 96 dpi and without scaling, so design pixels are screen pixels.
    export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
    unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI QT_ENABLE_HIGHDPI_SCALING \
        QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME SESSION_MANAGER XDG_CURRENT_DESKTOP DESKTOP_SESSION
    start_x_server
    WINDOW_MANAGER=${E2E_WINDOW_MANAGER:-}
    case "$WINDOW_MANAGER" in
    "") ;;
    openbox) start_window_manager ;;
    *) fail "unknown window manager '$WINDOW_MANAGER'" ;;
    esac
}

# openbox on the display, with its stock configuration, as on a user's desktop; returns once it
# manages windows.
start_window_manager() {
    command -v openbox >/dev/null || { echo "SKIP: openbox is not installed (scripts/install-deps.sh installs it)"; exit "$SKIP"; }
    command -v xprop >/dev/null || { echo "SKIP: xprop is not installed"; exit "$SKIP"; }
    start_process openbox openbox --sm-disable
    poll 10 window_manager_running || fail "openbox did not start within 10 s"
    note "openbox manages the windows"
}
window_manager_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Xvfb picks a free display number itself and writes it to the descriptor once it accepts
# clients.
start_x_server() {
    local file=$E2E_WORK/display i
    : >"$file"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -dpi "${E2E_DPI:-96}" -nolisten tcp -noreset \
        3>"$file" >"$E2E_ARTIFACTS/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for i in $(seq 100); do
        grep -q '^[0-9][0-9]*$' "$file" && break
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$E2E_ARTIFACTS/xvfb.log")"
        sleep 0.1
    done
    grep -q '^[0-9][0-9]*$' "$file" || fail "Xvfb gave no display number within 10 s"
    DISPLAY=:$(cat "$file")
    export DISPLAY
    if [ "${E2E_DPI:-96}" != 96 ]; then
        command -v xprop >/dev/null || { echo "SKIP: xprop is not installed"; exit "$SKIP"; }
        xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$E2E_DPI")"
    fi
    note "X server on $DISPLAY"
}

# start_process NAME COMMAND...: runs COMMAND in the background with its output in NAME.log;
# LAST_PID is its process id.
start_process() {
    local name=$1
    shift
    "$@" >"$E2E_ARTIFACTS/$name.log" 2>&1 &
    LAST_PID=$!
    E2E_PIDS+=("$LAST_PID")
}

# start_vireon NAME [ARG...]: starts the program as a user would, from the samples folder, so that
# names given relative are short on the plot.
start_vireon() {
    local name=$1
    shift
    (cd "$VIREON_SAMPLES" && exec "$VIREON" "$@") >"$E2E_ARTIFACTS/$name.log" 2>&1 &
    VIREON_PID=$!
    E2E_PIDS+=("$VIREON_PID")
}

# wait_exit PID SECONDS: waits for a process to end and sets EXIT_STATUS; fails on the deadline.
wait_exit() {
    local pid=$1 seconds=$2 i
    for i in $(seq $((seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "process $pid still runs after $seconds s"
    EXIT_STATUS=0
    wait "$pid" || EXIT_STATUS=$?
}

# wait_window PATTERN: prints the id of the first mapped window whose title matches the regular
# expression.
wait_window() {
    local id
    id=$(timeout "$WAIT_WINDOW" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | awk 'NR == 1') || true
    [ -n "$id" ] || fail "no window titled like '$1' appeared within $WAIT_WINDOW s"
    echo "$id"
}

# window_gone ID: true once the window is no longer mapped (or no longer exists).
window_gone() {
    ! xdotool search --onlyvisible --name '.' 2>/dev/null | grep -x "$1" >/dev/null
}

# geometry ID: sets WIN_X, WIN_Y, WIN_W, WIN_H (the window's outer rectangle; without a window
# manager that is its client area).
geometry() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

# frame_geometry ID: sets FRAME_X, FRAME_Y, FRAME_W, FRAME_H (the outer rectangle, with the window
# manager's frame) and FRAME_TOP (the frame's top edge, the title bar; 0 without a frame).
frame_geometry() {
    local extents left=0 right=0 top=0 bottom=0
    geometry "$1"
    # xdotool adds a framed window's offset inside its frame to its position; xwininfo does not.
    WIN_X=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p')
    WIN_Y=$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^.* = //p')
    [ -n "$extents" ] && IFS=', ' read -r left right top bottom <<<"$extents"
    FRAME_X=$((WIN_X - left)) FRAME_Y=$((WIN_Y - top))
    FRAME_W=$((WIN_W + left + right)) FRAME_H=$((WIN_H + top + bottom)) FRAME_TOP=$top
}

# pointer_to X Y: moves the pointer and waits until the server has it there. (xdotool's --sync
# waits for a motion, so it would wait forever for a move to where the pointer already is.)
pointer_to() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    [ "$X,$Y" = "$1,$2" ] && return 0
    timeout 5 xdotool mousemove --sync "$1" "$2" || fail "the pointer did not move to $1,$2"
}

# click X Y: moves the pointer to a screen position and clicks the left button there.
click() {
    pointer_to "$1" "$2"
    sleep 0.2
    xdotool click 1
}

# Clicks the Close button: 454,626 (65×25) in the design, anchored to the right and bottom edges.
click_close_button() {
    geometry "$1"
    click $((WIN_X + 454 + WIN_W - DESIGN_W + 32)) $((WIN_Y + 626 + WIN_H - DESIGN_H + 12))
}

# shot NAME: a screenshot of the whole screen as NAME.png; SHOT is its path.
shot() {
    SHOT=$E2E_ARTIFACTS/$1.png
    import -window root "$SHOT"
}

# pixels IMAGE X Y W H [COLOUR...]: the pixels of the area as lines "x y r g b" in screen
# coordinates, leaving out those of the named colours (e.g. the white of the plot background).
pixels() {
    local image=$1 x=$2 y=$3 w=$4 h=$5 colour
    shift 5
    local drop=()
    for colour in "$@"; do drop+=(-transparent "$colour"); done
    convert "$image" -crop "${w}x${h}+${x}+${y}" +repage -alpha set ${drop[@]+"${drop[@]}"} \
        -depth 8 sparse-color:- |
        tr ' ' '\n' |
        awk -F'[,()]' -v ox="$x" -v oy="$y" 'NF >= 6 { print $1 + ox, $2 + oy, $4, $5, $6 }'
}

# bbox FILE R G B: "left top right bottom count" of the pixels of exactly that colour, or nothing.
bbox() {
    awk -v r="$2" -v g="$3" -v b="$4" '
        $3 == r && $4 == g && $5 == b {
            if (!n++) { x0 = x1 = $1; y0 = y1 = $2 }
            if ($1 < x0) x0 = $1; if ($1 > x1) x1 = $1
            if ($2 < y0) y0 = $2; if ($2 > y1) y1 = $2
        }
        END { if (n) print x0, y0, x1, y1, n }' "$1"
}

# count FILE R G B: how many pixels have exactly that colour.
count() {
    awk -v r="$2" -v g="$3" -v b="$4" '$3 == r && $4 == g && $5 == b { n++ } END { print n + 0 }' "$1"
}

# ink_bbox FILE R G B BR BG BB: "left top right bottom count beyond" of text drawn in colour R,G,B
# on the background BR,BG,BB: pixels that are at least half that colour blended over the
# background (antialiased edges included, other colours left out), or nothing. "beyond" counts
# pixels on the same line past the colour (darker text, such as black where grey is wanted).
ink_bbox() {
    awk -v r="$2" -v g="$3" -v b="$4" -v br="$5" -v bg="$6" -v bb="$7" '
        function abs(v) { return v < 0 ? -v : v }
        BEGIN { dr = r - br; dg = g - bg; db = b - bb; norm = dr * dr + dg * dg + db * db }
        {
            pr = $3 - br; pg = $4 - bg; pb = $5 - bb
            a = (pr * dr + pg * dg + pb * db) / norm
            if (a < 0.5) next
            if (abs(pr - a * dr) > 30 || abs(pg - a * dg) > 30 || abs(pb - a * db) > 30) next
            if (a > 1.15) { beyond++; next }
            if (!n++) { x0 = x1 = $1; y0 = y1 = $2 }
            if ($1 < x0) x0 = $1; if ($1 > x1) x1 = $1
            if ($2 < y0) y0 = $2; if ($2 > y1) y1 = $2
        }
        END { if (n) print x0, y0, x1, y1, n, beyond + 0 }' "$1"
}

# extent FILE: "left top right bottom count" of all pixels in a list, or nothing.
extent() {
    awk '{
            if (!n++) { x0 = x1 = $1; y0 = y1 = $2 }
            if ($1 < x0) x0 = $1; if ($1 > x1) x1 = $1
            if ($2 < y0) y0 = $2; if ($2 > y1) y1 = $2
        }
        END { if (n) print x0, y0, x1, y1, n }' "$1"
}

# most_common FILE: "r g b" of the most frequent colour (the background of an area).
most_common() {
    awk '{ n[$3 " " $4 " " $5]++ } END { for (c in n) if (n[c] > best) { best = n[c]; top = c }; print top }' "$1"
}

# radial FILE R G B CX CY RADIUS TOLERANCE [SKIP_X1 SKIP_Y1]: "near off farthest" for the pixels
# of that colour: how many lie within TOLERANCE of the circle of RADIUS around CX,CY, how many do
# not, and the largest distance from the centre. Pixels with x <= SKIP_X1 and y <= SKIP_Y1 (the
# file-name captions at the top left of the plot) are left out.
radial() {
    awk -v r="$2" -v g="$3" -v b="$4" -v cx="$5" -v cy="$6" -v radius="$7" -v tol="$8" \
        -v sx="${9:--1}" -v sy="${10:--1}" '
        $3 == r && $4 == g && $5 == b && !($1 <= sx && $2 <= sy) {
            d = sqrt(($1 - cx) ^ 2 + ($2 - cy) ^ 2)
            if (d > far) far = d
            if (d >= radius - tol && d <= radius + tol) near++; else off++
        }
        END { printf "%d %d %.1f\n", near, off, far }' "$1"
}

# poll SECONDS COMMAND...: runs COMMAND every half second until it succeeds; false on the deadline.
poll() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.5
    done
}

# settled NAME GEOMETRY: true once two screenshots in a row agree on the area (WxH+X+Y) and it is
# not one flat colour, i.e. the window there is painted and still; NAME.png is the crop.
settled() {
    local crop=$E2E_ARTIFACTS/$1.png previous=$E2E_ARTIFACTS/$1-previous.png differ
    [ -f "$crop" ] && mv "$crop" "$previous"
    shot "$1-screen"
    convert "$SHOT" -crop "$2" +repage "$crop"
    [ -f "$previous" ] || return 1
    [ "$(convert "$crop" -format '%k' info:)" -gt 1 ] || return 1
    differ=$(compare -metric AE "$previous" "$crop" null: 2>&1) || true
    [ "$differ" = 0 ]
}

# changed BEFORE AFTER: true if two pictures of the same size differ in more than 100 pixels.
changed() {
    local differ
    differ=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    [ "${differ%% *}" -gt 100 ] 2>/dev/null
}

# within VALUE LOW HIGH: true if LOW <= VALUE <= HIGH (decimals allowed).
within() {
    awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'
}

# The plot image, found in a screenshot: rings and spokes run to its edges, so the bounding box
# of their colour is the image. Sets PLOT_X PLOT_Y PLOT_W PLOT_H and PLOT_PIXELS (the non-white
# pixels of the plot, see pixels); true once a plot with rings is shown in the window.
find_plot() {
    local image=$1 list=$E2E_ARTIFACTS/window-pixels.txt box x1 y1 n
    pixels "$image" "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H" white >"$list"
    # shellcheck disable=SC2086
    box=$(bbox "$list" $RING_RGB)
    [ -n "$box" ] || return 1
    read -r PLOT_X PLOT_Y x1 y1 n <<<"$box"
    [ "$n" -ge 500 ] || return 1
    PLOT_W=$((x1 - PLOT_X + 1)) PLOT_H=$((y1 - PLOT_Y + 1))
    PLOT_PIXELS=$E2E_ARTIFACTS/plot-pixels.txt
    awk -v x0="$PLOT_X" -v y0="$PLOT_Y" -v x1="$x1" -v y1="$y1" \
        '$1 >= x0 && $1 <= x1 && $2 >= y0 && $2 <= y1' "$list" >"$PLOT_PIXELS"
}

# The plot's centre in screen pixels, as the drawing computes it (half the image size).
plot_centre() {
    PLOT_CX=$(awk -v x="$PLOT_X" -v w="$PLOT_W" 'BEGIN { print x + w * 0.5 }')
    PLOT_CY=$(awk -v y="$PLOT_Y" -v h="$PLOT_H" 'BEGIN { print y + h * 0.5 }')
}

# max_range FILE: the largest range over all records of a range file (720 doubles a record, the
# first 360 of them ranges); last_record_max FILE: the largest range of its last record.
max_range() {
    od -A n -v -t f8 -w8 "$1" | awk '{ if (NR % 720 >= 1 && NR % 720 <= 360 && $1 > m) m = $1 } END { print m + 0 }'
}
last_record_max() {
    od -A n -v -t f8 -w8 "$1" | awk '
        { i = (NR - 1) % 720; if (i == 0) m = 0; if (i < 360 && $1 > m) m = $1 }
        END { print m + 0 }'
}
