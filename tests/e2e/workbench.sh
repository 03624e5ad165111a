#!/usr/bin/env bash
# The workbench with real input under Xvfb, its controls found by their accessible names through
# AT-SPI as a screen reader finds them: the shwoosh nudged with the arrow key changes the large
# view and, once it settles, the file; a refused value leaves the file as it was; a red-button
# edit shows in the workbench; closing the window with a change pending writes it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/display.sh"
source "$here/window.sh"

# A desktop's screen: the large view stands whole beside the design view, its rug in its middle.
export TAVORIN_SCREEN=1920x1080x24
begin_accessible_e2e "$0" "$@"

# Every red button and workbench control by name.
for name in "Edit rug width" "Edit rug length" "Edit picks per inch" \
    "Edit width of unwoven strips" "Edit repeat ratio" "Edit number of segments" \
    "Edit shwoosh" "Edit segment sizes" "Edit color numbers"; do
    atspi extents "$name" button >/dev/null || fail "no red button named $name"
done
for name in "Edit rug width" "Edit rug length" "Edit picks per inch" \
    "Edit width of unwoven strips" "Edit repeat ratio" "Edit shwoosh" "Edit size of segment 1"; do
    atspi extents "$name" spin >/dev/null || fail "no workbench control named $name"
done
for name in "Rug, large" "Choose color of segment 2" "Add segment" "Remove segment"; do
    atspi extents "$name" >/dev/null || fail "no workbench control named $name"
done

# Clicks into the workbench's spin box named $1.
click_control() {
    local x y w h
    read -r x y w h <<<"$(atspi extents "$1" spin)"
    xdotool mousemove "$((x + w / 3))" "$((y + h / 2))" click 1
    sleep 0.3
}

# A picture of the large view.
view_shot() {
    local x y w h
    read -r x y w h <<<"$(atspi extents "Rug, large")"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$1"
}

sleep 1
view_shot before.png
click_control "Edit shwoosh"
xdotool key Up
sleep 1.5
view_shot after.png
[ "$(compare -metric AE before.png after.png null: 2>&1 || true)" != 0 ] ||
    fail "the large view did not change"
wait_for_line rugdata.txt 18 $' 5.5 \r'

click_control "Edit picks per inch"
xdotool key ctrl+a
xdotool type --delay 10 0
xdotool key Return
atspi shown "Must be more than 0  Re-enter value" || fail "the refusal is not said"
sleep 1.5
[ "$(sed -n 6p rugdata.txt)" = $' 4 \r' ] || fail "a refused value reached the file"

click_button 1
type_answer "RUG WIDTH (inches)" 40
wait_for_line rugdata.txt 2 $'40\r'
[ "$(atspi value "Edit rug width")" = 40 ] || fail "the workbench does not show the new width"

click_control "Edit rug length"
xdotool key Up
xdotool key alt+F4
wait_for_exit "$APP"
wait_for_line rugdata.txt 4 $' 37 \r'
echo "1 passed, 0 failed"
