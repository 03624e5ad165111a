#!/usr/bin/env bash
# How long Tavorin takes from its start to a window on screen, against a minimal Qt widgets
# program (tavorin-minimal-window) on the same X server: the fastest of ROUNDS interleaved starts
# of each, and their ratio. Needs Xvfb and xdotool (./test installs them).
#     bench/first-window.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=${1:-build/dev}
rounds=${2:-15}
here=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$here"' EXIT
cp "$(dirname "$0")/designs/example.txt" "$here/rugdata.txt"

Xvfb :97 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:97
until xdotool getdisplaygeometry >/dev/null 2>&1; do sleep 0.05; done

# Milliseconds from starting PROGRAM until a visible window of CLASS is there.
time_to_window() {
    local class=$1
    shift
    local start
    start=$(date +%s%N)
    (cd "$here" && exec "$@" >/dev/null 2>&1) &
    local program=$!
    until xdotool search --onlyvisible --class "$class" >/dev/null 2>&1; do sleep 0.002; done
    local end
    end=$(date +%s%N)
    kill "$program"
    wait "$program" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

best_tavorin=999999
best_minimal=999999
for _ in $(seq "$rounds"); do
    t=$(time_to_window tavorin "$PWD/$build/app/tavorin" rugdata.txt)
    m=$(time_to_window tavorin-minimal-window "$PWD/$build/bench/tavorin-minimal-window")
    ((t < best_tavorin)) && best_tavorin=$t
    ((m < best_minimal)) && best_minimal=$m
done
echo "first window: tavorin ${best_tavorin} ms, minimal Qt program ${best_minimal} ms," \
    "ratio $(awk "BEGIN { printf \"%.2f\", $best_tavorin / $best_minimal }")"
