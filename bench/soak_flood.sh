#!/usr/bin/env bash
# The flood soak: the real window (bench/floodsoak, which starts the program with a
# HOME of its own) fed over loopback TCP by linkpeer as fast as it takes the bytes,
# with each engine, random and valid streams, the console in text and in hex view,
# one flood after another in one process; RSS is sampled throughout.
#
#   bench/soak_flood.sh [--only PATTERN] [SECONDS] [BUILD_DIR]
#
# SECONDS is the length of each flood (default 60); BUILD_DIR defaults to
# build/release. --only keeps the floods whose name (ENGINE:STREAM:VIEW, for example
# DureRidiv:random:text) matches the extended regular expression PATTERN. Prints the
# samples and a summary line per flood, and exits 1 when a flood's peak RSS exceeds
# the baseline by more than 100 MiB or the RSS 10 s after it closed exceeds the
# baseline by more than 20 %.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
only=
if [ "${1:-}" = --only ]; then
    [ $# -ge 2 ] || { echo "--only needs a pattern" >&2; exit 2; }
    only=$2
    shift 2
fi
seconds=${1:-60}
build=${2:-$top/build/release}
soak=$build/bench/floodsoak
[ -x "$soak" ] || { echo "build $soak first: cmake --build $build --target floodsoak" >&2; exit 2; }

floods=()
for view in text hex; do
    for engine in DureRidiv:dureridiv VuraDadiz:vuradadiz KesaTorin:kesatorin; do
        for stream in random "${engine#*:}"; do
            name=${engine%%:*}:$stream:$view
            if [ -z "$only" ] || [[ $name =~ $only ]]; then
                floods+=("$name:$seconds")
            fi
        done
    done
done
[ ${#floods[@]} -gt 0 ] || { echo "no flood matches $only" >&2; exit 2; }

# The program's own log would bury the figures.
export QT_LOGGING_RULES="*.debug=false;*.info=false"
exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" \
    "$soak" --sample 5 --after 10 --check 100,20 "${floods[@]}"
