#!/usr/bin/env bash
# Starts the real tavorin under Xvfb on a design 20 inches wide, edits the width to 40 through the
# first red button with real input, presses Ctrl+Z, and finds the old width in rugdata.txt again.
set -euo pipefail
tavorin=$(realpath "$1")
design=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/display.sh"
source "$here/window.sh"

begin_e2e
cp "$design" rugdata.txt

"$tavorin" >log 2>&1 &
app=$!
find_window

click_button 1
type_answer "RUG WIDTH (inches)" 40
wait_for_line rugdata.txt 2 $'40\r'
xdotool key ctrl+z
wait_for_line rugdata.txt 2 $' 20 \r'
xdotool key ctrl+y
wait_for_line rugdata.txt 2 $' 40 \r'
kill "$app"
echo "1 passed, 0 failed"
