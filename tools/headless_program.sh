# shellcheck shell=bash
# Sourced by snapshot.sh, poster.sh and video.sh, which run the program under
# Xvfb in its working directory.
#
# headless_run SCRIPT ARG... runs the script again under an Xvfb of its own,
# where the script's call of inner_when_headless runs its function inner and
# ends, and prints the last line that the inner run printed (what it made).
headless_run() {
  HEADLESS_INNER=1 xvfb-run -a -s "-screen 0 1024x768x24" "$@" | tail -n 1
}
inner_when_headless() {
  if [ "${HEADLESS_INNER:-}" = 1 ]; then
    inner
    exit
  fi
}

# end_program: Escape, and waits for the program of start_program to end.
end_program() {
  xdotool key Escape
  wait "$pid" || true
  trap - EXIT
}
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
