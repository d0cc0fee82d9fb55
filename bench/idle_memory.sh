#!/usr/bin/env bash
# What holds the resident memory of the real program at rest: it starts with a fresh
# configuration and the default dashboard on a private X display (Mesa's software
# OpenGL under Xvfb), waits until the window has stopped drawing and the idle trim
# has run, and prints its resident set from /proc/PID/smaps, grouped by mapping:
# each file-backed mapping under its file, the C library's heaps (main heap and the
# other threads' arenas), larger anonymous blocks, X shared memory and the QML
# engine's own heaps.
#
#   bench/idle_memory.sh [RUNS]     default 3 runs, each on a fresh HOME
#
# Run it after any release build; BUILD=dir picks another build, WAIT=seconds the
# time given to settle after the first frame (default 8), TOP=n how many mappings
# are listed (default 25). Extra environment for the program goes through as usual:
# QSG_RENDER_LOOP=basic, say, to see what a render thread of its own costs.
set -euo pipefail

runs=${1:-3}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$top/build/release}
program=$build/run/pexo
[ -x "$program" ] || { echo "build first: ./dev bench" >&2; exit 1; }
settle=${WAIT:-8}
rows=${TOP:-25}

work=$(mktemp -d)
xvfb="" app=""
cleanup() {
    for pid in $app $xvfb; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=private_display.sh
. "$top/bench/private_display.sh"
start_private_display

# One line per mapping group: resident MB, of which anonymous (copied on write or
# never file-backed), and the group's name.
table() {
    awk -v rows="$rows" '
        /^[0-9a-f]+-[0-9a-f]+ / {
            split($1, range, "-")
            name = $6
            for (i = 7; i <= NF; i++) name = name " " $i
            if (name == "") {
                # Arenas of threads other than the main one are 64 MiB aligned.
                name = (range[1] ~ /000000$/) ? "[thread arena]" : "[anonymous]"
            }
            next
        }
        /^Rss:/ { rss[name] += $2; total += $2 }
        /^Anonymous:/ { anon[name] += $2 }
        END {
            printf "%8.1f MB resident in all\n", total / 1024
            n = 0
            for (k in rss) keys[++n] = k
            for (i = 1; i <= n; i++)
                for (j = i + 1; j <= n; j++)
                    if (rss[keys[j]] > rss[keys[i]]) { t = keys[i]; keys[i] = keys[j]; keys[j] = t }
            for (i = 1; i <= n && i <= rows; i++)
                printf "%8.1f MB  %6.1f anon  %s\n", rss[keys[i]] / 1024, anon[keys[i]] / 1024, keys[i]
        }' "/proc/$1/smaps"
}

for run in $(seq "$runs"); do
    rm -rf "$work/home" "$work/log"
    mkdir -p "$work/home"
    t0=$(date +%s.%N)
    HOME=$work/home "$program" --fps 2>"$work/log" >/dev/null &
    app=$!
    # The window is up once the frame log runs.
    for _ in $(seq 300); do
        grep -qs '^fps ' "$work/log" && break
        sleep 0.1
    done
    up=$(awk -v a="$t0" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
    sleep "$settle"
    echo "run $run: first frame after ${up} s, then ${settle} s at rest"
    table "$app"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
done
