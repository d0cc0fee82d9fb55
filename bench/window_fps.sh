#!/usr/bin/env bash
# The real program on a private X display (Mesa's software OpenGL under Xvfb), fed
# over a loopback TCP link by a peer writing RATE frames a second of 8 "VuraDadiz"
# channels into the default dashboard: prints the frames per second the window
# draws (from pexo --fps), the program's CPU use in percent of one core and its
# resident memory, first idle and then with the link open, and how the render thread's
# time per frame splits between sync, render and swap.
#
#   bench/window_fps.sh [RATE [SECONDS]]     defaults: 100000 frames a second, 20 s
#
# Run it after ./dev bench (or any release build); BUILD=dir picks another build,
# SHOT=file.png keeps a screenshot of the window at the end, LOG=file the program's
# log (with QSG_RENDERER_DEBUG=render, say, whether frames rebuild the render lists).
# The link is set up as a person would, with clicks on the window's controls at
# their places in a fresh configuration on a 1600 x 1000 screen.
set -euo pipefail

rate=${1:-100000}
seconds=${2:-20}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$top/build/release}
program=$build/run/pexo
peer=$build/bench/linkpeer
[ -x "$program" ] && [ -x "$peer" ] || { echo "build first: ./dev bench" >&2; exit 1; }

work=$(mktemp -d)
xvfb="" app="" feeder=""
cleanup() {
    for pid in $app $feeder $xvfb; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "${LOG:-}" ]; then
        cp "$work/log" "$LOG"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=private_display.sh
. "$top/bench/private_display.sh"
start_private_display

"$peer" paced 8 "$rate" >"$work/port" &
feeder=$!
for _ in $(seq 50); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
port=$(head -n1 "$work/port")

mkdir -p "$work/home"
HOME=$work/home QSG_RENDER_TIMING=1 "$program" --fps 2>"$work/log" >/dev/null &
app=$!

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
rss_mb() { awk '/^VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$app/status"; }

# Average fps, CPU % and RSS over `span` seconds from now.
measure() {
    local span=$1 from ticks0 t0 t1 ticks1
    from=$(wc -l <"$work/log")
    ticks0=$(cpu_ticks)
    t0=$(date +%s.%N)
    sleep "$span"
    ticks1=$(cpu_ticks)
    t1=$(date +%s.%N)
    local fps
    fps=$(tail -n +"$((from + 1))" "$work/log" | awk '/^fps / { s += $2; n++ } END { printf "%.1f", n ? s / n : 0 }')
    local cpu
    cpu=$(awk -v a="$ticks0" -v b="$ticks1" -v s="$t0" -v e="$t1" -v hz="$ticks" \
        'BEGIN { printf "%.0f", 100 * (b - a) / hz / (e - s) }')
    # The render thread's account of each frame (QSG_RENDER_TIMING): its whole
    # time and the parts taken by sync, render (the scene graph's draw calls and the
    # chart's own) and swap (where a software renderer finishes rasterising).
    local split
    split=$(tail -n +"$((from + 1))" "$work/log" | awk -F'[ =,m]+' '/Frame rendered/ {
            for (i = 1; i < NF; i++) {
                if ($i == "in") t += $(i + 1)
                if ($i == "sync") y += $(i + 1)
                if ($i == "render") r += $(i + 1)
                if ($i == "swap") w += $(i + 1)
            }
            n++
        } END { if (n) printf "frame %.1f ms: sync %.1f render %.1f swap %.1f", t / n, y / n, r / n, w / n }')
    echo "fps $fps  cpu ${cpu}%  rss $(rss_mb) MB  $split"
}

# The window is up once the frame log runs.
for _ in $(seq 300); do
    grep -q '^fps ' "$work/log" && break
    sleep 0.1
done
sleep 3
echo "idle:                       $(measure 5)"

click() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.7
}
click 219 191 # protocol list
click 141 253 # VuraDadiz, third in the list
click 236 346 # link type list
click 140 412 # TCP client, third
xdotool mousemove 265 409 click --repeat 3 1 # port box, all selected
xdotool type --delay 20 "$port"
sleep 0.5
click 331 900 # open the link
sleep 5
echo "$rate frames/s, 8 channels: $(measure "$seconds")"
if [ -n "${SHOT:-}" ]; then
    scrot -o "$SHOT"
fi
