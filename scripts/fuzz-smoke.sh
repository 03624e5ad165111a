#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each a fixed number of times on a copy of its seed
# corpus, so that every run of the tests exercises them. fuzz/README.md says how to run them
# for hours.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${TAVORIN_FUZZ_RUNS:-3000}

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DTAVORIN_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVORIN_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
passed=0
for target in designfile fabricfile numberlist drawing; do
    mkdir -p "$work/$target"
    cp fuzz/corpus/$target/* "$work/$target/"
    if (cd "$work" && "$OLDPWD/build/fuzz/fuzz/fuzz_$target" -runs="$runs" -timeout=30 \
        "$work/$target" >"$work/$target.log" 2>&1); then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "fuzz_$target found a fault:" >&2
        tail -n 30 "$work/$target.log" >&2
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
