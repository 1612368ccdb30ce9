#!/usr/bin/env bash
# Reading the words: a pointer resting on a word shows the panel (its dark
# backing in the window) and the mark around the word, both gone once the
# pointer has moved off the tree; a double click grows the word (the
# program's line). What the panel says of a word that
# can't grow or that the dictionary lacks is the GL tests' (reading_test).
# With --kiosk=read the keys do nothing but reading and growing
# work; plain --kiosk does neither. In both reading modes the pointer is
# shown. Escape with a word marked ends its reading, not the program.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
pixels="python3 $(dirname "$0")/read_pixels.py"
dir=$(make_workdir "$WS_TEST_DATA/app/reading.tsv")
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
passed=0

lines() { grep -cE "$1" "$dir/out.txt"; }

# The places to rest the pointer at: rings around the middle of the window.
# The scene moves three pixels a pixel of the pointer, so a pointer d pixels
# from the middle lies about 2d from the first ring's centre, on its words
# when 2d is about the ring's radius.
places=$(awk 'BEGIN { for (r = 0; r <= 60; r += 12) for (a = 0; a < 8; a++)
  printf "%d,%d\n", 512 + r * cos(a * 0.785 + r), 384 + r * sin(a * 0.785 + r) }')

# find_word: rests the pointer at one place after another (each rest up to
# 20 frames: 0.8 s at the program's pace, more than the 0.6 s it waits)
# until the program reads a word there, and returns at the frame it does,
# the word still under the pointer; sets WORD. False when none was read.
find_word() {
  local before p
  for p in ${1:-$places}; do
    before=$(lines '^read: ')
    xdotool mousemove ${p/,/ }
    for _ in $(seq 20); do
      wait_frames 1
      if [ "$(lines '^read: ')" -gt "$before" ]; then
        WORD=$(grep '^read: ' "$dir/out.txt" | tail -n 1 | cut -d' ' -f2-)
        return 0
      fi
    done
  done
  return 1
}

# shot NAME: the window as DIR/NAME.ppm; prints the panel's pixel counts.
shot() {
  import -window "$WIN" -depth 8 "ppm:$dir/$1.ppm" || fail "import failed"
  $pixels "$dir/$1.ppm"
}
field() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

# --- Reading and growing (--read), with the keys and zoom of the desktop.
start_program "$dir" --read --seed 3
wait_frame 10
# The pointer is shown when the words are read (the default run hides it:
# app_basic_e2e).
xdotool mousemove 500 400
settle
[ "$("$WS_BUILD_DIR/tests/app/cursor_probe")" = visible ] || fail "--read: the pointer is hidden"
find_word || fail "no word read under a resting pointer"
wait_frames 6 # the panel comes in over 150 ms
counts=$(shot panel)
echo "read \"$WORD\": $counts"
# A panel of two short lines ("language" at 388 x 110) has about 40,000
# dark pixels; none is under 100.
[ "$(field "$counts" backing)" -gt 20000 ] || fail "no panel after reading \"$WORD\": $counts"
[ "$(field "$counts" mark)" -gt 40 ] || fail "the word read is not marked: $counts"
# Off the tree (the scene moves three pixels a pixel of the pointer): no
# word there; the panel fades.
xdotool mousemove 2 2
wait_frames 25
counts=$(shot gone)
[ "$(field "$counts" backing)" -lt 100 ] || fail "the panel stays after the pointer left: $counts"
passed=$((passed + 1))

# A double click grows the word under it, or says why it can't (a word
# whose text has grown elsewhere already): another word is tried then, as
# is one that the ring's turn took from under the pointer before the click.
double_click_until() {
  for _ in $(seq 8); do
    find_word || fail "no word read for the double click"
    xdotool click --repeat 2 --delay 60 1
    wait_frames 5
    [ "$(lines "$1")" -gt 0 ] && return 0
  done
  fail "double clicks made no line $1: $(cat "$dir/out.txt")"
}
double_click_until '^grown by a double click: '
grown=$(grep '^grown by a double click: ' "$dir/out.txt" | tail -n 1 | cut -d' ' -f6-)
echo "grown \"$grown\" by a double click"
passed=$((passed + 1))
# Escape with a word marked ends its reading (the panel goes), not the
# program; with none marked, it ends the program.
xdotool key Escape
wait_frames 25
kill -0 "$PID" 2>/dev/null || fail "Escape with a word marked ended the program"
counts=$(shot escaped)
[ "$(field "$counts" backing)" -lt 100 ] || fail "the panel stays after Escape: $counts"
passed=$((passed + 1))
end_with_escape "reading"

# --- --kiosk=read: the keys do nothing, reading and growing work.
rm -f "$dir"/screen-*.tif
start_program "$dir" --kiosk=read --seed 3
wait_frame 10
xdotool mousemove 500 400
settle
[ "$("$WS_BUILD_DIR/tests/app/cursor_probe")" = visible ] || fail "--kiosk=read: the pointer is hidden"
double_click_until '^(not )?grown by a double click: '
xdotool key g Escape F1
wait_frames 25
kill -0 "$PID" 2>/dev/null || fail "--kiosk=read: Escape ended the program"
ls "$dir"/screen-*.tif >/dev/null 2>&1 && fail "--kiosk=read: g saved a grab"
[ "$(window_size "$WIN")" = 1024x768 ] || fail "--kiosk=read: F1 resized the window"
kill -TERM "$PID"
wait_for_exit "$PID" 60; [ "$STATUS" = 0 ] || fail "--kiosk=read: status $STATUS after SIGTERM"
passed=$((passed + 1))

# no_reading CASE: in the program just started, a resting pointer reads
# nothing, a double click grows nothing and no panel shows.
no_reading() {
  wait_frame 10
  find_word "$(echo "$places" | head -n 8)" && fail "$1: \"$WORD\" was read"
  xdotool mousemove 512 384
  xdotool click --repeat 2 --delay 60 1
  wait_frames 10
  [ "$(lines 'grown by a double click')" = 0 ] || fail "$1: a double click grew a word"
  counts=$(shot "$2")
  [ "$(field "$counts" backing)" -lt 100 ] || fail "$1: a panel shows: $counts"
}

# --- Without --read the program is as it always was.
start_program "$dir" --seed 3
no_reading "without --read" plain
end_with_escape "without --read"
passed=$((passed + 1))

# --- Plain --kiosk: neither reading nor growing.
start_program "$dir" --kiosk --seed 3
no_reading "plain --kiosk" kiosk
kill -TERM "$PID"
wait_for_exit "$PID" 60; [ "$STATUS" = 0 ] || fail "--kiosk: status $STATUS after SIGTERM"
passed=$((passed + 1))
echo "app read e2e: $passed passed, 0 failed"
