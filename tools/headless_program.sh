# shellcheck shell=bash
# Sourced by snapshot.sh, poster.sh and video.sh, which run the program under
# Xvfb in its working directory.
#
# start_program PROGRAM [OUT [ERR]] starts the program (its standard output to
# OUT, its errors to ERR) and waits for its window. The program's process id
# is left in pid, and the program is killed if the script ends before it does.
start_program() {
  "$1" >"${2:-/dev/null}" 2>"${3:-/dev/stderr}" &
  pid=$!
  trap 'kill -9 $pid 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^lum$' >/dev/null 2>&1 && break
    sleep 0.2
  done
}

# grow_and_point PROGRAM SECONDS X Y [OUT [ERR]] starts the program, lets the
# tree grow for SECONDS with the pointer in the middle, then points at (X, Y)
# and lets a second pass.
grow_and_point() {
  start_program "$1" "${5:-/dev/null}" "${6:-/dev/stderr}"
  xdotool mousemove 512 384
  sleep "$2"
  xdotool mousemove "$3" "$4"
  sleep 1
}
