# Helpers for end-to-end tests that drive the real program under Xvfb.
# Source it; the test runs with DISPLAY set (tests/xrun.sh).

fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_for_window NAME [TIMEOUT_S]: prints the window id once it is mapped.
wait_for_window() {
  local name=$1 timeout=${2:-20} id
  for _ in $(seq $((timeout * 10))); do
    id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# window_size ID: prints WIDTHxHEIGHT.
window_size() {
  xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p'
}

# wait_for_size ID SIZE [TIMEOUT_S]
wait_for_size() {
  local id=$1 want=$2 timeout=${3:-10}
  for _ in $(seq $((timeout * 10))); do
    [ "$(window_size "$id")" = "$want" ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_for_exit PID TIMEOUT_S: waits for the process; prints its status.
wait_for_exit() {
  local pid=$1 timeout=$2
  for _ in $(seq $((timeout * 20))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; echo $?; return 0
    fi
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null
  echo timeout
  return 1
}

# press KEY: with the pointer inside the full-screen window.
press() {
  xdotool mousemove 512 384
  xdotool key "$1"
}
