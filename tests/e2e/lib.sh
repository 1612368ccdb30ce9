# Helpers for end-to-end tests that drive the real program under Xvfb.
# Source it; the test runs with DISPLAY set (tests/xrun.sh).

fail() { echo "FAIL: $*" >&2; exit 1; }

# without_saver_notes FILE: a kiosk's standard error without the lines, one
# each at its start, that say a screen saver can't be asked to stay away (a
# test's own X server has no xscreensaver running and no session bus); fails
# when one of them is said twice.
without_saver_notes() {
  local notes="^wordsnake: (xscreensaver can't be asked|xscreensaver did not answer|the desktop's screen saver \(org\.freedesktop\.ScreenSaver\) can't be asked|the X server's screen saver can't be held off)"
  [ -z "$(grep -E "$notes" "$1" | sort | uniq -d)" ] || fail "a saver's note is said twice: $(cat "$1")"
  grep -vE "$notes" "$1"
}

# poll_until SECONDS COMMAND...: runs COMMAND until it succeeds (an event
# seen: a socket made, a line written, a state answered), asking again every
# tenth of a second; status 1 once SECONDS have passed without it.
poll_until() {
  local bound=$1 start=$SECONDS
  shift
  until "$@"; do
    [ $((SECONDS - start)) -lt "$bound" ] || return 1
    sleep 0.1
  done
}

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
  local id=$1 want=$2 timeout=${3:-60}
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

# start_program DIR [OPTION]...: starts wordsnake with the options in DIR (stdout and stderr to files
# there, its frame count to DIR/frame-count) and waits for its full-screen
# window; sets PID, WIN and FRAMES.
start_program() {
  FRAMES=$1/frame-count
  rm -f "$FRAMES"
  local dir=$1
  shift
  ( cd "$dir" && WORDSNAKE_FRAME_FILE=$FRAMES exec "$WS_BUILD_DIR/app/wordsnake" "$@" >out.txt 2>err.txt ) &
  PID=$!
  WIN=$(wait_for_window lum) || {
    kill -0 "$PID" 2>/dev/null && fail "no window named lum; the program still runs"
    wait "$PID"
    fail "no window named lum; the program ended with $?: $(cat "$dir/err.txt")"
  }
  wait_for_size "$WIN" 1024x768 || fail "window is $(window_size "$WIN"), not full screen"
}

# Waiting for frames. The program started with WORDSNAKE_FRAME_FILE=FRAMES
# (start_program does so) rewrites that file after each frame with the count
# of frames drawn, so a test waits for the program's own progress rather than
# for seconds, which a busy machine stretches. At the program's pace of 25
# frames a second, 25 frames are a second.

# frames: the frames drawn so far by the program that writes FRAMES.
frames() {
  local n=0
  [ -s "$FRAMES" ] && read -r n <"$FRAMES"
  echo "${n:-0}"
}

# wait_frame N: waits until the program (PID) has drawn its Nth frame. Fails
# when it ends first, or when it draws nothing for a minute (a hung program,
# not a slow one).
wait_frame() {
  local n last=-1 since=$SECONDS
  for (( ; ; )); do
    n=$(frames)
    [ "$n" -ge "$1" ] && return 0
    kill -0 "$PID" 2>/dev/null || fail "the program ended after $n frames, before frame $1"
    [ "$n" != "$last" ] && { last=$n; since=$SECONDS; }
    [ $((SECONDS - since)) -lt 60 ] || fail "no frame drawn for a minute (at frame $n, waiting for $1)"
    sleep 0.02
  done
}

# wait_frames N: waits until the program has drawn N more frames.
wait_frames() {
  wait_frame $(( $(frames) + $1 ))
}

# settle: after an input, waits until the program has handled it and drawn
# a frame that shows it. When xdotool returns, the X server has the event
# (closing its display, xdotool waits for the server to answer), so the
# program reads it before the next frame but one at the latest, and what the
# idle step does with it (a zoom) shows in the frame after that.
settle() {
  wait_frames 3
}

# hold BUTTON N: holds the mouse button down for N frames, then lets it go
# and settles. The zoom moves by one step a frame: by about N steps.
hold() {
  xdotool mousedown "$1"
  wait_frames "$2"
  xdotool mouseup "$1"
  settle
}

# end_with_escape [WHAT]: presses Escape and checks that the program ends
# with status 0, drawing no more than the frame under way and the shrunk
# window's redraw on its way out.
end_with_escape() {
  local what=${1:+$1: } drawn
  xdotool key Escape
  drawn=$(frames)
  wait_for_exit "$PID" 60; [ "$STATUS" = 0 ] || fail "${what}exit status $STATUS after Escape"
  drawn=$(( $(frames) - drawn ))
  [ "$drawn" -le 3 ] || fail "${what}$drawn frames drawn after Escape"
}

# grab DIR NAME [OUT]: presses g with the pointer where it is and waits until
# the program says it saved NAME (in DIR) on its standard output, OUT
# (DIR/out.txt by default).
grab() {
  xdotool key g
  wait_for_line "${3:-$1/out.txt}" "^${2//./\\.}: saved\$" 60 >/dev/null ||
    fail "no $2 after g: $(cat "${3:-$1/out.txt}")"
  [ -s "$1/$2" ] || fail "$2 said saved, but $1/$2 is empty or missing"
}

# stat_of FILE KEY: one figure of the colour census of a grab.
stat_of() {
  "$WS_BUILD_DIR/tests/app/imgstat" "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"
}

# centre FILE: the middle of the extent of all that is not cream in a grab,
# in window pixels.
centre() { stat_of "$1" box | awk -F, '{ printf "%d %d\n", ($1 + $3) / 2, ($2 + $4) / 2 }'; }

# apart A B: how far apart the centres of two grabs are, in pixels.
apart() {
  echo "$(centre "$1") $(centre "$2")" |
    awk '{ printf "%d\n", sqrt(($1 - $3) ^ 2 + ($2 - $4) ^ 2) }'
}

# text_area WIN FILE: the window's picture as FILE (a PPM); prints the area of
# the box around all that is not cream (0 for a plain cream picture).
text_area() {
  import -window "$1" -depth 8 "ppm:$2" || fail "import failed"
  stat_of "$2" box | awk -F, '{ print ($3 < $1 ? 0 : ($3 - $1) * ($4 - $2)) }'
}

# zoom_until BUTTON WIN FILE TEST: holds the mouse button for two frames at a
# time, and takes the text's area after each hold, until the area passes
# TEST (an arithmetic test of $area, such as 'area > 500'); at most 40 holds.
# Prints the last area. Short holds, each settled before the picture is
# taken, keep the zoom from running past the tree however late a busy
# machine handles the release.
zoom_until() {
  local button=$1 win=$2 file=$3 test=$4 area=0
  for _ in $(seq 40); do
    hold "$button" 2
    area=$(text_area "$win" "$file")
    (( $test )) && break
  done
  echo "$area"
}

# wait_for_line FILE REGEX [TIMEOUT_S]: prints the first matching line. The
# timeout (60 s unless given) only keeps a test from hanging on a line that
# never comes.
wait_for_line() {
  local line
  for _ in $(seq $((${3:-60} * 10))); do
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
