#!/usr/bin/env bash
# A laptop's screen and the keyboard alone, seen as a screen reader sees them through AT-SPI: the
# rug is the largest thing in the window, every menu opens with Alt and its letter, F10 and Alt
# alone reach the menu bar, and a shortcut reaches the cutting plan.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/display.sh"
source "$here/window.sh"

export TAVORIN_SCREEN=1366x768x24
begin_accessible_e2e "$0" "$@"
xdotool windowactivate --sync "$WINDOW"

area() {
    local x y w h
    read -r x y w h <<<"$(atspi extents "$1")"
    echo $((w * h))
}
rug=$(area "Rug, large")
panel=$(area "Design panel")
controls=$(area "Workbench controls")
[ "$rug" -gt "$panel" ] && [ "$rug" -gt "$controls" ] ||
    fail "the rug ($rug) is not the largest: panel $panel, controls $controls"

# Opens a menu with the keys $1 and waits until its item $2 shows; Escape leaves it.
opens() {
    xdotool key "$1"
    atspi shown "$2" || fail "$1 does not open the menu with $2"
    xdotool key Escape Escape
    sleep 0.3
}
opens alt+p "Slow print"
opens alt+s "Save screen to disk"
opens alt+d "New..."
opens alt+v "Design panel"
opens alt+h "How Tavorin works"
opens F10 "Slow print"
xdotool key alt
sleep 0.3
opens Down "Slow print"

xdotool key ctrl+shift+c
atspi shown "Cutting plan" || fail "Ctrl+Shift+C does not show the cutting plan"
xdotool key Escape
sleep 0.3

kill "$APP"
echo "1 passed, 0 failed"
