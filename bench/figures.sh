#!/usr/bin/env bash
# Measures every benchmark again and writes the figures into bench/README.md (figures.py), so
# that no figure there is copied by hand: tavorin-bench on the offscreen platform, then
# render-processes.sh and first-window.sh; the trace in the browser's engine under node, and the
# page in Chromium from its opening to the rug drawn (the wasm preset's build). All of it runs on
# two cores, the least a machine of this project has, whatever this one has (the programs share
# their work among the cores they may use). Takes some minutes; run it on a machine left alone.
#     bench/figures.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first two of the cores this shell may use, how many that is, and how many it may use.
read -r pinned used usable < <(/usr/bin/python3 -c '
import sys
cores = []
for part in sys.argv[1].split(","):
    first, _, last = part.partition("-")
    cores += range(int(first), int(last or first) + 1)
print(",".join(map(str, cores[:2])), len(cores[:2]), len(cores))' "$(taskset -pc $$ | sed 's/.*: *//')")
echo "$used $usable" >"$work/cores.txt"
taskset -pc "$pinned" $$ >/dev/null

QT_QPA_PLATFORM=offscreen "$build/bench/tavorin-bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/bench.json"
bash bench/render-processes.sh "$build" 30 >"$work/render.txt"
bash bench/first-window.sh "$build" 30 >"$work/window.txt"
for design in example dense extreme; do
    echo "$design $(node --no-experimental-fetch build/wasm/bench/web/tracetime.js \
        "bench/designs/$design.txt" 15)"
done >"$work/web.txt"
node tests/web/browser.cjs "$build/cli/tavorin-cli" tests/data |
    grep -o 'from opening the page to the rug drawn: [0-9]* ms' >>"$work/web.txt"
/usr/bin/python3 bench/figures.py "$work" bench/README.md
