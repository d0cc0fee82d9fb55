# Sourced by the bench scripts that run the real program: starts Xvfb on the first
# free display number from 140 on (1600 x 1000, like the window tests), exports
# DISPLAY and leaves the server's process id in `xvfb` for the caller's clean-up.
start_private_display() {
    local display="" d
    for d in $(seq 140 180); do
        if [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ]; then
            display=$d
            break
        fi
    done
    [ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }
    Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=":$display"
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$display" ] && break
        sleep 0.1
    done
}
