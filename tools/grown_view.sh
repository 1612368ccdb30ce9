# Sourced by snapshot.sh and poster.sh, under Xvfb in the program's working
# directory: grow_and_point PROGRAM SECONDS X Y [OUT [ERR]] starts the program
# (its standard output to OUT, its errors to ERR), waits for its window, lets
# the tree grow for SECONDS with the pointer in the middle, then points at
# (X, Y) and lets a second pass. The program's process id is left in pid, and
# the program is killed if the script ends before it does.
grow_and_point() {
  "$1" >"${5:-/dev/null}" 2>"${6:-/dev/stderr}" &
  pid=$!
  trap 'kill -9 $pid 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^lum$' >/dev/null 2>&1 && break
    sleep 0.2
  done
  xdotool mousemove 512 384
  sleep "$2"
  xdotool mousemove "$3" "$4"
  sleep 1
}
