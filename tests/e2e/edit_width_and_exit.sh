#!/usr/bin/env bash
# Starts the real tavorin under Xvfb in an empty folder, clicks the first red button with real
# input events, types 40 and Return, then chooses Exit from the menu bar, and checks rugdata.txt
# after each step.
set -euo pipefail
tavorin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/display.sh"
source "$here/window.sh"

begin_e2e

"$tavorin" >log 2>&1 &
app=$!
find_window
[ ! -e rugdata.txt ] || fail "the starter design was written before any change"

click_button 1
type_answer "RUG WIDTH (inches)" 40
wait_for_line rugdata.txt 2 $'40\r'

choose_exit
wait_for_exit "$app"
wait_for_line rugdata.txt 2 $' 40 \r'
echo "1 passed, 0 failed"
