#!/usr/bin/env bash
# The workspace on a laptop's or a desktop's screen (TAVORIN_SCREEN, 1366 x 768 unless given),
# with real clicks and keys and the controls found through AT-SPI as a screen reader finds them:
# Add segment stays under the pointer, the color popup of the last of ten segments lies wholly on
# the screen and takes color 64 from the mouse and from the keys, a recolored segment keeps its
# fabric, the width typed with what is on hand reaches the fabric file, the Variations tab leaves
# the window where it is, the main window's menus open beside At the loom, and Tab goes round
# named, shown controls only, each within the window.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/display.sh"
source "$here/window.sh"

export TAVORIN_SCREEN=${TAVORIN_SCREEN:-1366x768x24}
screen_width=${TAVORIN_SCREEN%%x*}
screen_height=${TAVORIN_SCREEN#*x}
screen_height=${screen_height%%x*}
# (A window that goes while X is asked makes xdotool fail; the next asking finds the rest.)
shown_windows() { xdotool search --onlyvisible --class tavorin 2>/dev/null || true; }
begin_accessible_e2e "$0" "$@"
xdotool windowactivate --sync "$WINDOW"

# Clicks the middle of the control named $1 (of role $2).
click_named() {
    local x y w h
    read -r x y w h <<<"$(atspi extents "$@")"
    xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 1
    sleep 0.5
}

# Sets POPUP to the color popup's window and X, Y, WIDTH and HEIGHT to its place: a popup stands
# outside the tree a screen reader walks (its swatches are told as they take the focus), so X
# finds it, a new window larger than a tooltip.
find_popup() {
    local tries id
    POPUP=
    for tries in $(seq 50); do
        for id in $(shown_windows); do
            grep -qx "$id" windows.txt && continue
            # (The WINDOW it says is the popup's, not the main window's.)
            local WINDOW SCREEN
            WIDTH=0 HEIGHT=0
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
            [ "$WIDTH" -ge 200 ] && [ "$HEIGHT" -ge 150 ] && POPUP=$id && break
        done
        [ -n "$POPUP" ] && break
        sleep 0.1
    done
    [ -n "$POPUP" ] || fail "no color popup"
    [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_width" ] &&
        [ $((Y + HEIGHT)) -le "$screen_height" ] ||
        fail "the color popup at $X,$Y ${WIDTH}x$HEIGHT is not wholly on the $TAVORIN_SCREEN screen"
}

# Clicks the popup's last swatch, color 64: the first pixel off the popup's ground on the way in
# from its lower right corner is that swatch's edge.
click_color_64() {
    local ground step pixel
    import -window "$POPUP" popup.png
    ground=$(convert popup.png -format "%[pixel:p{$((WIDTH - 1)),$((HEIGHT - 1))}]" info:)
    for step in $(seq 1 40); do
        pixel=$(convert popup.png -format "%[pixel:p{$((WIDTH - 1 - step)),$((HEIGHT - 1 - step))}]" info:)
        [ "$pixel" != "$ground" ] && break
    done
    xdotool mousemove "$((X + WIDTH - 1 - step - 10))" "$((Y + HEIGHT - 1 - step - 8))" click 1
    sleep 0.5
}

# Waits until file $1 has a line reading $2 exactly, for up to ten seconds.
wait_for_text() {
    local tries
    for tries in $(seq 100); do
        grep -qxF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "$1 has no line reading $2: $(od -c "$1" | tail -n 6)"
}

# The windows shown before any popup.
shown_windows >windows.txt

# Two clicks on Add segment, the pointer left where it is, add two segments.
atspi focus "Add segment"
read -r x y w h <<<"$(atspi extents "Add segment")"
xdotool mousemove "$((x + w / 2))" "$((y + h / 2))" click 1
sleep 0.7
xdotool click 1
wait_for_line rugdata.txt 12 $' 10 \r'
colors=' 9 , 25 , 3 , 40 , 17 , 50 , 6 , 33 , 33 , 33 '
wait_for_line rugdata.txt 16 "$colors"$'\r'

# The last segment's popup lies on the screen and takes color 64 from the mouse...
atspi focus "Choose color of segment 10" button
click_named "Choose color of segment 10" button
find_popup
click_color_64
wait_for_line rugdata.txt 16 "${colors% 33 } 64 "$'\r'
xdotool key ctrl+z
wait_for_line rugdata.txt 16 "$colors"$'\r'
# ... and from the keys.
atspi focus "Choose color of segment 10" button
xdotool key space
find_popup
xdotool key End Return
wait_for_line rugdata.txt 16 "${colors% 33 } 64 "$'\r'

# Segment 1 recolored takes its fabric to the new color; what is on hand is typed with its width.
atspi focus "Choose color of segment 1" button
click_named "Choose color of segment 1" button
find_popup
# Color 42 is in the sixth row of eight, second from the left; the chosen swatch has the focus.
xdotool key Home Down Down Down Down Down Right Return
wait_for_text rugdata.txt.fabrics "42 - navy cotton"
[ "$(atspi text "Fabric name of color 42")" = "navy cotton" ] ||
    fail "the table does not name color 42's fabric"
atspi focus "Fabric on hand of color 42"
click_named "Fabric on hand of color 42"
xdotool key ctrl+a
xdotool type --delay 10 "3 yd, 44 in"
xdotool key Return
wait_for_text rugdata.txt.fabrics "42 - [3 yd, 44 in] navy cotton"

# The Variations tab leaves the window where it is and as large.
geometry() { xdotool getwindowgeometry "$WINDOW" | tail -n 2 | tr -s ' '; }
before=$(geometry)
click_named "Variations" tab
sleep 1.5
[ "$(geometry)" = "$before" ] || fail "the Variations tab moved the window: $before, then $(geometry)"
click_named "Rug" tab

# At the loom stands beside the window, whose menus still open.
xdotool key ctrl+l
loom=$(timeout 20 xdotool search --sync --onlyvisible --name '^At the loom$' | head -n 1)
[ -n "$loom" ] || fail "At the loom did not open"
xdotool windowactivate --sync "$WINDOW"
sleep 0.3
xdotool key alt+p
atspi shown "Slow print" || fail "the Print menu does not open beside At the loom"
xdotool key Escape Escape
xdotool windowclose "$loom"
sleep 0.5

# Tab goes round named, shown controls, each brought within the window.
xdotool windowactivate --sync "$WINDOW"
atspi focus "Edit rug width" spin
sleep 0.3
atspi tabwalk >tabs.txt || { cat tabs.txt >&2; fail "Tab went to a stop no one can see"; }

kill "$APP"
echo "1 passed, 0 failed"
