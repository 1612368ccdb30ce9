#!/bin/sh
# check_display.sh: succeeds when the X display in $DISPLAY answers; otherwise
# says why not and what to do instead, and fails. It runs before anything is
# installed, so it needs no X tools: it asks xdpyinfo when that is there, and
# otherwise looks for the server's socket (a local display) or connects to its
# port (a display over TCP, as ssh's forwarding gives).
#   check_display.sh [SNAPSHOT]   (SNAPSHOT: where `make snapshot` puts its picture)
snapshot=${1:-build/snapshot.png}
advice="Run 'make snapshot' instead: it needs no display; it runs the program for a
minute on a virtual display and saves a picture of it as $snapshot.
'xvfb-run make run' (xvfb-run is in the package xvfb) would run the window on a
virtual display where nobody sees it, until Ctrl-C ends it."

fail() {
    echo "No X display ($1)." >&2
    echo "$advice" >&2
    exit 1
}

[ -n "${DISPLAY:-}" ] || fail "DISPLAY is not set"

if command -v xdpyinfo >/dev/null 2>&1; then
    timeout 10 xdpyinfo >/dev/null 2>&1 || fail "the X server at DISPLAY=$DISPLAY does not answer"
    exit 0
fi

# DISPLAY is [HOST]:NUMBER[.SCREEN].
host=${DISPLAY%:*}
number=${DISPLAY##*:}
number=${number%%.*}
case $number in
'' | *[!0-9]*) fail "DISPLAY=$DISPLAY is not HOST:NUMBER" ;;
esac
case $host in
'' | unix)
    # The server listens on a socket file and, on Linux, on an abstract
    # socket of the same name.
    [ -S "/tmp/.X11-unix/X$number" ] && exit 0
    grep -q "@/tmp/.X11-unix/X$number\$" /proc/net/unix 2>/dev/null && exit 0
    fail "no X server listens at DISPLAY=$DISPLAY"
    ;;
*)
    port=$((6000 + number))
    timeout 5 bash -c ': </dev/tcp/$1/$2' check "$host" "$port" 2>/dev/null ||
        fail "no X server answers at DISPLAY=$DISPLAY (port $port of $host)"
    ;;
esac
exit 0
