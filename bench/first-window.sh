#!/usr/bin/env bash
# How long Tavorin takes from its start to its window's first map, against a minimal Qt widgets
# program (tavorin-minimal-window) on the same X server: the fastest of ROUNDS interleaved starts
# of each, and their ratio. The map is told by the X server itself (xev watching the root window's
# children), so nothing polls the server while a program starts. Needs Xvfb and x11-utils
# (./test installs them).
#     bench/first-window.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=${1:-build/dev}
rounds=${2:-15}
here=$(mktemp -d)
cp "$(dirname "$0")/designs/example.txt" "$here/rugdata.txt"

for display in $(seq 97 140); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
until xdpyinfo >/dev/null 2>&1; do sleep 0.05; done

# The server's word of every window mapped on the root, a line each, as it happens.
coproc MAPS { exec stdbuf -oL xev -root -event substructure; }
trap 'kill "$MAPS_PID" "$xvfb" 2>/dev/null; rm -rf "$here"' EXIT
# xev is watching once it has said its first event: a window of our own mapped and gone.
xmessage -timeout 1 ready >/dev/null 2>&1 &
until read -r line <&"${MAPS[0]}" && [[ $line == MapNotify* ]]; do :; done

# Milliseconds from starting PROGRAM until the server maps its first window.
time_to_map() {
    local start end line program
    # What is left of the last round (its unmap and destruction) is not this round's map.
    while read -r -t 0.2 line <&"${MAPS[0]}"; do :; done
    start=$(date +%s%N)
    (cd "$here" && exec "$@" >/dev/null 2>&1) &
    program=$!
    until read -r line <&"${MAPS[0]}" && [[ $line == MapNotify* ]]; do :; done
    end=$(date +%s%N)
    kill "$program"
    wait "$program" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

best_tavorin=999999
best_minimal=999999
for _ in $(seq "$rounds"); do
    t=$(time_to_map "$PWD/$build/app/tavorin" rugdata.txt)
    m=$(time_to_map "$PWD/$build/bench/tavorin-minimal-window")
    ((t < best_tavorin)) && best_tavorin=$t
    ((m < best_minimal)) && best_minimal=$m
done
echo "first window: tavorin ${best_tavorin} ms, minimal Qt program ${best_minimal} ms," \
    "ratio $(awk "BEGIN { printf \"%.2f\", $best_tavorin / $best_minimal }")"
