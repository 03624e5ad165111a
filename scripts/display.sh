# Starts a private X display for end-to-end tests: Xvfb on a free display number, with openbox so
# that windows can be maximized; 1280 x 1024 unless TAVORIN_SCREEN gives another screen. Sourced by
# test scripts; stops both when the script exits.

start_display() {
    local number
    for number in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
            break
        fi
    done
    Xvfb ":$number" -screen 0 "${TAVORIN_SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
    TAVORIN_XVFB=$!
    export DISPLAY=":$number"
    trap stop_display EXIT
    local tries
    for tries in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.05
    done
    openbox >/dev/null 2>&1 &
    TAVORIN_OPENBOX=$!
    # openbox needs a moment before a program's window can be found reliably.
    sleep 0.5
}

stop_display() {
    [ -n "${TAVORIN_OPENBOX:-}" ] && kill "$TAVORIN_OPENBOX" 2>/dev/null
    [ -n "${TAVORIN_XVFB:-}" ] && kill "$TAVORIN_XVFB" 2>/dev/null
    wait 2>/dev/null || true
}
