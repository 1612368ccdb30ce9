# Helpers for end-to-end tests that drive the real program under Xvfb.
# Source it; the test runs with DISPLAY set (tests/xrun.sh).

fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_for_window NAME [TIMEOUT_S]: prints the window id once it is mapped.
wait_for_window() {
  local name=$1 timeout=${2:-60} id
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

# wait_for_exit PID TIMEOUT_S: waits for the process (a child of this
# shell) and sets STATUS to its exit status, or to "timeout".
wait_for_exit() {
  local pid=$1 timeout=$2
  for _ in $(seq $((timeout * 20))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; STATUS=$?; return 0
    fi
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null
  STATUS=timeout
  return 1
}

# press KEY: with the pointer inside the full-screen window.
press() {
  xdotool mousemove 512 384
  xdotool key "$1"
}

# make_workdir TSV_FILE: a temporary working directory holding the dictionary
# built from the TSV file and the font; prints its path.
make_workdir() {
  local dir
  dir=$(mktemp -d)
  "$WS_BUILD_DIR/tools/mkdict" --quiet --tsv "$1" --out "$dir" >/dev/null || fail "mkdict failed"
  cp "$WS_FONT" "$dir/SCALS___.PFB"
  echo "$dir"
}

# start_program DIR: starts wordsnake in DIR (stdout and stderr to files
# there) and waits for its full-screen window; sets PID and WIN.
start_program() {
  ( cd "$1" && exec "$WS_BUILD_DIR/app/wordsnake" >out.txt 2>err.txt ) &
  PID=$!
  WIN=$(wait_for_window lum) || {
    kill -0 "$PID" 2>/dev/null && fail "no window named lum; the program still runs"
    wait "$PID"
    fail "no window named lum; the program ended with $?: $(cat "$1/err.txt")"
  }
  wait_for_size "$WIN" 1024x768 || fail "window is $(window_size "$WIN"), not full screen"
}

# grab DIR NAME: presses g with the pointer where it is and waits for NAME.
grab() {
  xdotool key g
  for _ in $(seq 100); do
    [ -s "$1/$2" ] && { sleep 0.1; return 0; }
    sleep 0.05
  done
  fail "no $2 after g"
}

# stat_of FILE KEY: one figure of the colour census of a grab.
stat_of() {
  "$WS_BUILD_DIR/tests/app/imgstat" "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"
}

# text_area WIN FILE: the window's picture as FILE (a PPM); prints the area of
# the box around all that is not cream (0 for a plain cream picture).
text_area() {
  import -window "$1" -depth 8 "ppm:$2" || fail "import failed"
  stat_of "$2" box | awk -F, '{ print ($3 < $1 ? 0 : ($3 - $1) * ($4 - $2)) }'
}

# zoom_until BUTTON WIN FILE TEST: presses the mouse button for a tenth of a
# second at a time, and takes the text's area after each press, until the
# area passes TEST (an arithmetic test of $area, such as 'area > 500'); at
# most 40 presses. Prints the last area. One long press would zoom by as
# many frames as the machine draws meanwhile, and a slow machine (the
# sanitizer build, a busy CI) handles the release late: the zoom would run
# past the tree.
zoom_until() {
  local button=$1 win=$2 file=$3 test=$4 area=0
  for _ in $(seq 40); do
    xdotool mousedown "$button"
    sleep 0.1
    xdotool mouseup "$button"
    sleep 0.2
    area=$(text_area "$win" "$file")
    (( $test )) && break
  done
  echo "$area"
}

# wait_for_line FILE REGEX [TIMEOUT_S]: prints the first matching line.
wait_for_line() {
  local line
  for _ in $(seq $((${3:-20} * 10))); do
    line=$(grep -E -m 1 "$2" "$1" 2>/dev/null) && { echo "$line"; return 0; }
    sleep 0.1
  done
  return 1
}

# probe FILE FIELD: one field of the video stream (frames counted by decoding).
probe() {
  ffprobe -v error -select_streams v:0 -count_frames \
    -show_entries "stream=$2" -of default=noprint_wrappers=1:nokey=1 "$1"
}

# unpack_packages PACKAGE_DIR: unpacks the program's and the data's packages
# into a scratch root; sets program and data (the packages), tmp (a scratch
# folder, removed on exit with the program in PID, if any, killed) and root.
unpack_packages() {
  program=$(ls "$1"/wordsnake_*.deb 2>/dev/null)
  data=$(ls "$1"/wordsnake-data_*_all.deb 2>/dev/null)
  [ -f "$program" ] && [ -f "$data" ] || fail "no packages in $1"
  tmp=$(mktemp -d)
  PID=
  trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$tmp"' EXIT
  root=$tmp/root
  local deb
  for deb in "$program" "$data"; do
    dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x $deb failed"
  done
}
