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
type_answer 3
type_answer '30 30 40'
[ "$(sed -n 12p rugdata.txt)" = $' 2 \r' ] || fail "the count was saved before the colors were given"
type_answer '9 25 33'
sleep 0.5
[ "$(sed -n 12p rugdata.txt)" = $' 3 \r' ] || fail "count line: $(sed -n 12p rugdata.txt | od -c)"
[ "$(sed -n 14p rugdata.txt)" = $' 30, 30, 40\r' ] || fail "sizes line: $(sed -n 14p rugdata.txt | od -c)"
[ "$(sed -n 16p rugdata.txt)" = $' 9, 25, 33\r' ] || fail "colors line: $(sed -n 16p rugdata.txt | od -c)"
kill "$app"
echo "1 passed, 0 failed"
