#!/usr/bin/env bash
# The cost of `tavorin-cli render` and `summary` as whole processes: for each kind of picture and
# each view, the extreme design's time over the example design's (which leaves out the start of
# the process and of Qt), the fastest of ROUNDS rounds taking the two in turn, and that cost as a
# multiple of the trace alone, which `tavorin-bench` measures. Peak memory of `summary` for a
# design of some 8 million boxes against the example's.
#   bench/render-processes.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
rounds=${2:-30}
cli=$build/cli/tavorin-cli
designs=bench/designs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The reference trace in milliseconds: the fastest of five repetitions.
reference_ms() {
    "$build/bench/tavorin-bench" --benchmark_filter='^ReferenceTrace/extreme$' \
        --benchmark_min_time=0.3 --benchmark_repetitions=5 --benchmark_format=csv 2>/dev/null |
        awk -F, '/ReferenceTrace\/extreme_fastest/ { print $3 }'
}
# Measured before the renders and again after them, and the faster kept, so that a busy spell
# of the machine while it is measured does not flatter the renders.
trace_ms=$(reference_ms)

# Milliseconds of wall time a run of the command takes.
took() {
    local start end
    start=$(date +%s%N); "$@" >/dev/null; end=$(date +%s%N)
    echo $(( (end - start) / 1000 ))
}

results=()
for view in design rug; do
    for kind in png bmp svg pdf; do
        # The example and the extreme design in turn, so that a busy spell of the machine falls
        # on both; the fastest run of each.
        example=999999999
        extreme=999999999
        for _ in $(seq "$rounds"); do
            us=$(took "$cli" render --design $designs/example.txt --view $view --out "$work/x.$kind")
            (( us < example )) && example=$us
            us=$(took "$cli" render --design $designs/extreme.txt --view $view --out "$work/x.$kind")
            (( us < extreme )) && extreme=$us
        done
        results+=("$view $kind $example $extreme")
    done
done
trace_ms=$(awk -v a="$trace_ms" -v b="$(reference_ms)" 'BEGIN { print (b < a ? b : a) }')
echo "reference trace, extreme design: $trace_ms ms"
for result in "${results[@]}"; do
    read -r view kind example extreme <<<"$result"
    awk -v v="$view" -v k="$kind" -v a="$example" -v b="$extreme" -v t="$trace_ms" \
        'BEGIN { printf "render %-6s %-3s  %7.1f ms over the example, %.2f times the trace\n", v, k, (b - a) / 1000, (b - a) / 1000 / t }'
done

# Some 8 million boxes: the extreme design at 80 picks per inch.
awk 'NR == 6 { $0 = " 80 \r" } { print }' $designs/extreme.txt > "$work/huge.txt"
peak() { /usr/bin/time -f %M "$cli" summary --design "$1" 2>&1 >/dev/null | tail -1; }
small=$(peak $designs/example.txt)
large=$(peak "$work/huge.txt")
boxes=$("$cli" boxes --design "$work/huge.txt" | wc -l)
echo "summary peak memory: example $small KB, $boxes boxes $large KB"
