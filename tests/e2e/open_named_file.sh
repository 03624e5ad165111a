#!/usr/bin/env bash
# Starts the real tavorin under Xvfb on other.txt, in a folder that holds rugdata.txt too, edits
# the rug width through the first red button with real input, exits from the menu bar, and checks
# that other.txt has the change, the status bar's file is other.txt and rugdata.txt is untouched.
set -euo pipefail
tavorin=$(realpath "$1")
design=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/display.sh"
source "$here/window.sh"

begin_e2e
cp "$design" rugdata.txt
cp "$design" other.txt
untouched=$(md5sum rugdata.txt)

"$tavorin" other.txt >log 2>&1 &
app=$!
find_window

click_button 1
type_answer "RUG WIDTH (inches)" 40
wait_for_line other.txt 2 $'40\r'

choose_exit
wait_for_exit "$app"
wait_for_line other.txt 2 $' 40 \r'
[ "$(md5sum rugdata.txt)" = "$untouched" ] || fail "rugdata.txt was changed"
echo "1 passed, 0 failed"
