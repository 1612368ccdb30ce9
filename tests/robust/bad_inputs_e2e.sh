#!/usr/bin/env bash
# The real program given bad files and a bad environment, each case from a
# fresh working directory: it either runs on, drawing, until Escape ends it
# with status 0 and nothing on standard error, or it ends with status 1 and
# the message the case calls for. Never a crash, a hang or a sanitizer report
# (in the sanitizer build every report goes to standard error).
set -u
. "$(dirname "$0")/../e2e/lib.sh"
prog=$WS_BUILD_DIR/app/wordsnake
dirs=()
# Standard error and the frame count of a program that may not write into its
# working directory.
TMPDIR_ERR=$(mktemp)
chmod 666 "$TMPDIR_ERR"
probes=$(mktemp -d)
chmod 777 "$probes"
trap 'kill -9 $PID 2>/dev/null; rm -rf "${dirs[@]}" "$TMPDIR_ERR" "$probes"' EXIT
PID=
passed=0

fresh() {
  local dir
  dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
  dirs+=("$dir")
  echo "$dir"
}

# Pseudo-random bytes, the same on every run.
noise() { LC_ALL=C awk -v n="$1" -v s="$2" 'BEGIN { srand(s); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }'; }

# start CASE DIR: starts the program in DIR and waits for its window; sets
# PID, WIN and FRAMES.
start() {
  FRAMES=$2/frame-count
  ( cd "$2" && WORDSNAKE_FRAME_FILE=$FRAMES exec "$prog" >out.txt 2>err.txt ) &
  PID=$!
  await "$1" "$2"
}

# await CASE DIR: waits for the full-screen window of the program PID; when
# none comes, says what the program wrote and how it ended.
await() {
  local state="still running after 60 s"
  WIN=
  for _ in $(seq 600); do
    WIN=$(xdotool search --onlyvisible --name '^lum$' 2>/dev/null | head -n 1)
    [ -n "$WIN" ] && break
    kill -0 "$PID" 2>/dev/null || { wait "$PID"; state="ended with status $?"; break; }
    sleep 0.1
  done
  [ -n "$WIN" ] || fail "$1: no window, the program $state; standard error: $(head -c 4000 "$2/err.txt")"
  wait_for_size "$WIN" 1024x768 || fail "$1: the window is $(window_size "$WIN")"
}

# runs_on CASE DIR: the program starts, draws for a while and ends on Escape.
runs_on() {
  start "$1" "$2"
  xdotool mousemove 600 300
  wait_frames 75
  grab "$2" screen-0000.tif
  kill -0 "$PID" 2>/dev/null || fail "$1: the program ended"
  end_with_escape "$1"
  [ ! -s "$2/err.txt" ] || fail "$1: standard error says $(head -c 2000 "$2/err.txt")"
  passed=$(( passed + 1 ))
}

# ends_with CASE DIR STATUS MESSAGE [VARIABLE=VALUE]: started in DIR (with the
# variable set) the program ends by itself with STATUS, and its standard
# error is MESSAGE exactly.
ends_with() {
  ( cd "$2" && env ${5:+"$5"} timeout 30 "$prog" >out.txt 2>err.txt ); local status=$?
  [ "$status" = "$3" ] || fail "$1: status $status, standard error $(head -c 2000 "$2/err.txt")"
  [ "$(cat "$2/err.txt")" = "$4" ] || fail "$1: standard error says $(head -c 2000 "$2/err.txt")"
  passed=$(( passed + 1 ))
}

# ends_like CASE DIR REGEX: started in DIR the program ends by itself with
# status 1 before any window opens, and its standard error is one line that
# matches REGEX.
ends_like() {
  ( cd "$2" && timeout 30 "$prog" >out.txt 2>err.txt ); local status=$?
  [ "$status" = 1 ] || fail "$1: status $status, standard error $(head -c 2000 "$2/err.txt")"
  [ "$(wc -l <"$2/err.txt")" = 1 ] && grep -qxE "$3" "$2/err.txt" ||
    fail "$1: standard error says $(head -c 2000 "$2/err.txt")"
  passed=$(( passed + 1 ))
}

# Damaged or empty dictionary files: no dictionary, said in one line that
# names the file at fault, and status 1 (a picture of next to nothing that
# runs on would pass for a working installation).
dir=$(fresh); : >"$dir/index.def"; : >"$dir/data.def"
ends_like "empty dictionary files" "$dir" "index\.def is empty: it holds no term"
dir=$(fresh); : >"$dir/index.def"
ends_like "an empty index" "$dir" "index\.def is empty: it holds no term"
dir=$(fresh); noise 65536 1 >"$dir/index.def"; noise 65536 2 >"$dir/data.def"
ends_like "dictionary files of noise" "$dir" "index\.def is damaged: [0-9]+ of its [0-9]+ records can't be read"
dir=$(fresh); noise 65536 4 >"$dir/index.def"
ends_like "an index of noise" "$dir" "index\.def is damaged: [0-9]+ of its [0-9]+ records can't be read"
dir=$(fresh); head -c $(( $(stat -c %s "$dir/index.def") / 2 )) "$dir/index.def" >"$dir/cut" && mv "$dir/cut" "$dir/index.def"
ends_like "an index cut in half" "$dir" "index\.def is cut short: it ends inside the record after its first [0-9]+"
# The index of a real dictionary over its definitions cut in half, or none:
# terms point past the end of data.def.
dir=$(fresh); head -c $(( $(stat -c %s "$dir/data.def") / 2 )) "$dir/data.def" >"$dir/cut" && mv "$dir/cut" "$dir/data.def"
ends_like "definitions cut in half" "$dir" "data\.def is shorter than index\.def needs: [0-9]+ of [0-9]+ definitions begin past its [0-9]+ bytes"
dir=$(fresh); : >"$dir/data.def"
ends_like "empty definitions" "$dir" "data\.def is shorter than index\.def needs: [0-9]+ of [0-9]+ definitions begin past its 0 bytes"
dir=$(fresh); mkdir "$dir/elsewhere"; mv "$dir/index.def" "$dir/data.def" "$dir/elsewhere/"; : >"$dir/elsewhere/index.def"
( cd "$dir" && timeout 30 "$prog" --data "$dir/elsewhere" >out.txt 2>err.txt ); status=$?
[ "$status" = 1 ] && [ "$(cat "$dir/err.txt")" = "$dir/elsewhere/index.def is empty: it holds no term" ] ||
  fail "a damaged dictionary of --data: status $status, standard error $(cat "$dir/err.txt")"
passed=$(( passed + 1 ))
# The index of a real dictionary over noise as long as its definitions:
# every term points into noise, which is shown as it is.
dir=$(fresh); noise 300 3 >"$dir/data.def"
runs_on "definitions of noise" "$dir"
# A sound dictionary that lacks the start word runs as ever: its first ring
# is the one word "Empty".
dir=$(fresh)
WORDSNAKE_START=zzzunknown runs_on "an unknown start word" "$dir"
grep -q '^Loading' "$dir/out.txt" || fail "an unknown start word: standard output says $(cat "$dir/out.txt")"

# A dictionary file that opens but cannot be read.
for f in index.def data.def; do
  dir=$(fresh); rm "$dir/$f"; mkdir "$dir/$f"
  ends_with "$f a folder" "$dir" 1 "can't read $f"
done

# Font files that are empty or cut short: status 1 and the reason.
dir=$(fresh); : >"$dir/SCALS___.PFB"
ends_with "empty font" "$dir" 1 "can't open the font SCALS___.PFB: FreeType can't read it as a font"
dir=$(fresh); head -c 50000 "$WS_FONT" >"$dir/SCALS___.PFB"
ends_with "font cut short" "$dir" 1 "can't open the font SCALS___.PFB: FreeType can't read it as a font"

# No X display, or one that does not answer: the program says so by the
# variable's name before the toolkit tries, and ends with status 1.
dir=$(fresh)
ends_with "no display" "$dir" 1 "wordsnake: no display: DISPLAY is not set (run it in a desktop session, or set DISPLAY, such as DISPLAY=:0)" DISPLAY=
ends_with "a display that does not answer" "$dir" 1 "wordsnake: can't open the display DISPLAY=:4242 (is an X server running there, and may this user use it?)" DISPLAY=:4242

# grab_goes_on CASE ERR-FILE MESSAGE: after g the message comes, the program
# runs on and Escape ends it with status 0.
grab_goes_on() {
  xdotool key g
  wait_for_line "$2" "^can't open" 30 >/dev/null || fail "$1: no message after g"
  kill -0 "$PID" 2>/dev/null || fail "$1: the program ended after g"
  [ "$(cat "$2")" = "$3" ] || fail "$1: standard error says $(cat "$2")"
  press Escape
  wait_for_exit "$PID" 30; [ "$STATUS" = 0 ] || fail "$1: status $STATUS after Escape"
}

# A grab whose file cannot be created (the name is a link into a folder that
# does not exist, which stops root too): the message, and the program goes on.
dir=$(fresh); ln -s "$dir/missing/screen.tif" "$dir/screen-0000.tif"
start "unwritable grab" "$dir"
grab_goes_on "unwritable grab" "$dir/err.txt" "can't open screen-0000.tif: No such file or directory (errno 2)"
passed=$(( passed + 1 ))

# A grab in a working directory that the user may not write into (as root,
# the program runs as nobody, who may read it but not write): the reason too.
dir=$(fresh); chmod 755 "$dir"; chmod 644 "$dir"/*; chmod 555 "$dir"
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
FRAMES=$probes/frame-count
( cd "$dir" && WORDSNAKE_FRAME_FILE=$FRAMES exec "${as_user[@]}" "$prog" 2>"$TMPDIR_ERR" >/dev/null ) &
PID=$!
await "folder not writable" "$dir"
grab_goes_on "folder not writable" "$TMPDIR_ERR" "can't open screen-0000.tif: Permission denied (errno 13)"
passed=$(( passed + 1 ))

# A full disk, as a file size limit that the grab passes (the signal that
# limit sends is ignored, so writes fail as on a full disk): the message, no
# partly written file, and the program goes on.
dir=$(fresh)
FRAMES=$dir/frame-count
( cd "$dir" && trap '' XFSZ && ulimit -f 500 && WORDSNAKE_FRAME_FILE=$FRAMES exec "$prog" >out.txt 2>err.txt ) &
PID=$!
await "full disk" "$dir"
xdotool mousemove 512 384 key g
wait_for_line "$dir/err.txt" . 60 >/dev/null || fail "full disk: nothing on standard error"
settle # and nothing more is said
[ "$(cat "$dir/err.txt")" = "can't write screen-0000.tif: File too large (errno 27)" ] ||
  fail "full disk: standard error says $(cat "$dir/err.txt")"
[ ! -e "$dir/screen-0000.tif" ] || fail "full disk: a partly written grab is left"
wait_frames 25 # the program goes on drawing
end_with_escape "full disk"
passed=$(( passed + 1 ))

echo "bad inputs e2e: $passed passed, 0 failed"
