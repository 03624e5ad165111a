# Drives tavorin's window with real X input events. Sourced by the end-to-end tests, after the
# display is started. Places are found on screen, not assumed: the red buttons by their color.

# Starts the display and moves into a fresh folder, both gone when the test ends.
begin_e2e() {
    E2E_FOLDER=$(mktemp -d)
    start_display
    trap 'stop_display; rm -rf "$E2E_FOLDER"' EXIT
    cd "$E2E_FOLDER"
}

# Starts the accessibility bus through which AT-SPI reads the window, as a screen reader does,
# gone with the display when the test ends. Run in a session bus of the test's own.
start_accessibility() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    ACCESSIBILITY_BUS=$!
    trap 'kill $ACCESSIBILITY_BUS 2>/dev/null; stop_display; rm -rf "$E2E_FOLDER"' EXIT
    sleep 1
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Starts a test that reads the window as a screen reader does: runs the script again inside a
# session bus of its own, for the accessibility bus to hang on, then starts the display (at
# TAVORIN_SCREEN), the accessibility bus and the program ($2) on a copy of the design ($3, with
# the fabric file beside it when there is one), and finds its window. Call as
# begin_accessible_e2e "$0" "$@".
begin_accessible_e2e() {
    if [ -z "${TAVORIN_E2E_BUS:-}" ]; then
        exec env TAVORIN_E2E_BUS=1 dbus-run-session -- bash "$@"
    fi
    local tavorin design
    tavorin=$(realpath "$2")
    design=$(realpath "$3")
    begin_e2e
    cp "$design" rugdata.txt
    [ -e "$design.fabrics" ] && cp "$design.fabrics" rugdata.txt.fabrics
    start_accessibility
    "$tavorin" >log 2>&1 &
    APP=$!
    find_window
}

# The window's controls by their accessible names (see atspi.py).
E2E_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
atspi() { /usr/bin/python3 "$E2E_SCRIPTS/atspi.py" "$@"; }

fail() {
    echo "FAIL: $*" >&2
    # What the screen showed, for whoever runs the test by hand.
    [ -n "${TAVORIN_E2E_SHOT:-}" ] && import -window root "$TAVORIN_E2E_SHOT"
    exit 1
}

# Sets WINDOW to the program's window and CANVAS_TOP to the y of its drawing area within it.
find_window() {
    WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --class tavorin | head -n 1)
    [ -n "$WINDOW" ] || fail "no tavorin window"
    sleep 1
    # Command1 is the topmost red button, at y = 520 twips (34.7 pixels at 96 dpi) on the canvas.
    local shot button_top
    shot=$(mktemp --suffix=.png)
    import -window "$WINDOW" "$shot"
    button_top=$(convert "$shot" -crop 40x400+0+0 +repage txt:- |
        awk -F'[,: ]+' '/#FF0000/ { if (min == "" || $2 < min) min = $2 } END { print min }')
    rm -f "$shot"
    [ -n "$button_top" ] || fail "no red button on screen"
    CANVAS_TOP=$((button_top - 520 * 96 / 1440))
}

# Clicks the middle of red button N (1 to 9).
click_button() {
    local tops=(0 520 820 1120 1680 2000 2280 2600 3200 4360)
    local x=$(((200 + 142) * 96 / 1440))
    local y=$((CANVAS_TOP + (${tops[$1]} + 142) * 96 / 1440))
    xdotool mousemove --window "$WINDOW" "$x" "$y" click 1
    sleep 0.7
}

# Waits for the prompt titled $1, replaces its text with $2 and confirms it.
type_answer() {
    local prompt
    prompt=$(timeout 30 xdotool search --sync --onlyvisible --name "^$(printf '%s' "$1" |
        sed 's/[][()\\.*^$]/\\&/g')\$" | head -n 1) || true
    [ -n "$prompt" ] || fail "no prompt titled $1"
    xdotool windowactivate --sync "$prompt" 2>/dev/null || true
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    sleep 0.5
}

# Waits until line $2 of file $1 reads $3 (its CR included), for up to ten seconds.
wait_for_line() {
    local tries
    for tries in $(seq 100); do
        [ -e "$1" ] && [ "$(sed -n "$2p" "$1")" = "$3" ] && return 0
        sleep 0.1
    done
    fail "line $2 of $1 is $(sed -n "$2p" "$1" 2>/dev/null | od -c | head -n 2)"
}

# The first and last x of the menu bar's highlighted item, or nothing.
highlighted_item() {
    local shot
    shot=$(mktemp --suffix=.png)
    import -window "$WINDOW" "$shot"
    convert "$shot" -crop "600x${CANVAS_TOP}+0+0" +repage txt:- |
        awk -F'[,: ]+' '/#308CC6/ { if (min == "" || $1 < min) min = $1; if ($1 > max) max = $1 }
                        END { if (min != "") print min, max }'
    rm -f "$shot"
}

# Opens the Print menu from the menu bar and walks right as far as the keyboard goes: to
# Cutting plan, the last item before Exit. Exit is the text to the right of it, which is clicked.
choose_exit() {
    xdotool mousemove --window "$WINDOW" 15 $((CANVAS_TOP / 2)) click 1
    sleep 0.5
    local last=-1 left right step
    for step in 1 2 3 4; do
        xdotool key Right
        sleep 0.4
        read -r left right <<<"$(highlighted_item)"
        [ -n "$right" ] || fail "nothing is highlighted in the menu bar"
        [ "$right" -eq "$last" ] && break
        last=$right
    done
    xdotool key Escape Escape
    sleep 0.4
    local shot exit_x
    shot=$(mktemp --suffix=.png)
    import -window "$WINDOW" "$shot"
    exit_x=$(convert "$shot" -crop "300x${CANVAS_TOP}+$((last + 2))+0" +repage -colorspace Gray txt:- |
        awk -F'[,: ()]+' '$3 ~ /^[0-9]+$/ && $3 < 100 { if (min == "" || $1 < min) min = $1 }
                           END { if (min != "") print min }')
    rm -f "$shot"
    [ -n "$exit_x" ] || fail "no Exit right of the last menu"
    xdotool mousemove --window "$WINDOW" $((last + 2 + exit_x + 8)) $((CANVAS_TOP / 2)) click 1
}

wait_for_exit() {
    local tries
    for tries in $(seq 50); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "tavorin is still running"
}
