#!/usr/bin/env bash
# Starts the real tavorin under Xvfb on a two-segment design, changes the count to 3 with real
# input events, answers the sizes and colors prompts, and checks rugdata.txt.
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

click_button 6
type_answer "NUMBER OF COLOR SEGMENTS (LIMIT OF 10)" 3
type_answer "SEGMENT SIZES (must total 100)" '30 30 40'
[ "$(sed -n 12p rugdata.txt)" = $' 2 \r' ] || fail "the count was saved before the colors were given"
type_answer "COLOR EDITING" '9 25 33'
wait_for_line rugdata.txt 12 $' 3 \r'
wait_for_line rugdata.txt 14 $' 30, 30, 40\r'
wait_for_line rugdata.txt 16 $' 9, 25, 33\r'
kill "$app"
echo "1 passed, 0 failed"
