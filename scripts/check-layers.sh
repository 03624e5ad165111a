#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer above its own, or when model, engine
# or editors include a Qt header: every arrow points down, app and cli > ui > output and editors
# > engine > model, and the core stays free of Qt.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A allowed=(
    [model]="model"
    [engine]="engine model"
    [editors]="editors engine model"
    [output]="output engine model"
    [ui]="ui output editors engine model"
)
faults=0
for layer in "${!allowed[@]}"; do
    while IFS= read -r line; do
        file=${line%%:*}
        header=$(sed -E 's/^[^:]*:[0-9]+:#include [<"]([^>"]*)[>"].*/\1/' <<<"$line")
        if [[ $header == */* ]]; then
            used=${header%%/*}
            if [[ -d $used && " ${allowed[$layer]} " != *" $used "* ]]; then
                echo "$file: $layer must not include $header (a layer above its own)"
                faults=$((faults + 1))
            fi
        elif [[ $header == Q* && $layer =~ ^(model|engine|editors)$ ]]; then
            echo "$file: $layer must not include the Qt header $header"
            faults=$((faults + 1))
        fi
    done < <(find "$layer" -name '*.h' -o -name '*.cpp' | sort | xargs grep -Hn '^#include')
done
if ((faults > 0)); then
    exit 1
fi
echo "every include points down"
