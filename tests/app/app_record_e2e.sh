#!/usr/bin/env bash
# Films made with "v": what ffprobe finds in them, a decoded frame's colours
# and orientation, the numbering that never overwrites, F1, a new window size
# (and an odd one), Escape during a film and a film of display motion (a
# frame a step); then the bad cases: no ffmpeg on
# the PATH, ffmpeg killed while it films, a full disk.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
command -v ffprobe >/dev/null || fail "ffprobe is not installed (make deps installs ffmpeg)"
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
PID=
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT

# check_film FILE FRAMES [SIZE]: a complete H.264 film of SIZE (the full
# screen, 1024x768) holding FRAMES frames at 25 a second.
check_film() {
  local film=$1 frames=$2 size=${3:-1024x768} duration
  [ "$(probe "$film" codec_name)" = h264 ] || fail "$film: codec $(probe "$film" codec_name)"
  [ "$(probe "$film" width)x$(probe "$film" height)" = "$size" ] ||
    fail "$film: $(probe "$film" width)x$(probe "$film" height), not $size"
  [ "$(probe "$film" pix_fmt)" = yuv420p ] || fail "$film: pixel format $(probe "$film" pix_fmt)"
  [ "$(probe "$film" r_frame_rate)" = 25/1 ] || fail "$film: rate $(probe "$film" r_frame_rate)"
  [ "$(probe "$film" nb_read_frames)" = "$frames" ] ||
    fail "$film: $(probe "$film" nb_read_frames) frames decoded, the program drew $frames"
  duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$film")
  awk -v d="$duration" -v n="$frames" 'BEGIN { exit !(d - n / 25 < 0.021 && n / 25 - d < 0.021) }' ||
    fail "$film: lasts $duration s, not $frames / 25"
  # +faststart: the index comes before the pictures.
  [ "$(grep -obUaE 'moov|mdat' "$film" | head -n 1 | cut -d: -f2)" = moov ] ||
    fail "$film: the index is not at the start"
}

# ---- Recording, and the numbering --------------------------------------------
echo keep >"$dir/screen-0000.mp4" # an earlier film is never overwritten
start_program "$dir"
# The pointer above the centre shifts the ring up, so that a film upside down
# shows.
xdotool mousemove 512 300
wait_frames 37
xdotool key v
wait_for_line "$dir/out.txt" '^screen-0001\.mp4: recording$' 60 >/dev/null ||
  fail "no recording into screen-0001.mp4: $(cat "$dir/out.txt" "$dir/err.txt")"
# Every frame drawn while the film runs is in it: at least the 74 waited for.
wait_frames 37
grab "$dir" screen-0000.tif # the frame last drawn, which the film holds too
wait_frames 37
xdotool key v
line=$(wait_for_line "$dir/out.txt" '^screen-0001\.mp4: [0-9]+ frames$') ||
  fail "the film did not end: $(cat "$dir/out.txt" "$dir/err.txt")"
frames=$(echo "$line" | cut -d' ' -f2)
echo "filmed while the program drew 74 frames and more: $frames frames"
[ "$frames" -ge 74 ] || fail "only $frames frames filmed while the program drew 74"
[ "$(cat "$dir/screen-0000.mp4")" = keep ] || fail "screen-0000.mp4 was overwritten"
check_film "$dir/screen-0001.mp4" "$frames"

# A frame from the middle, decoded: the cream background and the blue words.
ffmpeg -v error -i "$dir/screen-0001.mp4" -vf "select=eq(n\,$((frames / 2)))" -frames:v 1 \
  -f image2 -c:v ppm "$dir/middle.ppm" || fail "no middle frame"
read -r w h rest <<<"$("$WS_BUILD_DIR/tests/app/imgstat" "$dir/middle.ppm")"
[ "$w x $h" = "1024 x 768" ] || fail "middle frame is $w x $h"
cream=$(stat_of "$dir/middle.ppm" cream)
blue=$(stat_of "$dir/middle.ppm" blue)
echo "middle frame: $cream cream, $blue blue pixels"
[ "$cream" -gt 500000 ] || fail "the film's background is not cream ($cream cream pixels)"
[ "$blue" -gt 500 ] || fail "no ring-coloured text in the film ($blue blue pixels)"

# The top row first: the grab made while filming is one of the film's frames,
# the same way up. Frames are compared by the box around their text, at half
# size; the pointer above the centre keeps the picture from being symmetric.
mkdir "$dir/frames"
ffmpeg -v error -i "$dir/screen-0001.mp4" -vf scale=512:384 -f image2 -c:v ppm \
  "$dir/frames/%04d.ppm" || fail "the film does not decode"
box=$(stat_of "$dir/screen-0000.tif" box)
best=$(for f in "$dir"/frames/*.ppm; do stat_of "$f" box; done | awk -F, -v g="$box" '
  BEGIN { split(g, b, ","); best = 1e9; flipped = 1e9 }
  function d(a, c) { return a > c ? a - c : c - a }
  {
    up = d($1, b[1] / 2) + d($2, b[2] / 2) + d($3, b[3] / 2) + d($4, b[4] / 2)
    down = d($1, b[1] / 2) + d($2, (767 - b[4]) / 2) + d($3, b[3] / 2) + d($4, (767 - b[2]) / 2)
    if (up < best) best = up
    if (down < flipped) flipped = down
  }
  END { print int(best), int(flipped) }')
rm -rf "$dir/frames"
echo "grab text box $box; the nearest film frame is off by ${best% *} (upside down: by ${best#* })"
[ "${best% *}" -le 8 ] || fail "no frame of the film matches the grab made while filming"
[ "${best#* }" -gt 8 ] || fail "a film upside down would match as well: move the pointer"

# ---- F1 and a new window size end a film first; an odd size is padded ---------
# film N: starts the film screen-000N.mp4 and waits until it runs.
film() {
  xdotool key v
  wait_for_line "$dir/out.txt" "^screen-000$1\\.mp4: recording\$" 60 >/dev/null ||
    fail "no film screen-000$1.mp4: $(cat "$dir/err.txt")"
}
# frames_of N: waits for the end of film N and prints its frame count.
frames_of() {
  wait_for_line "$dir/out.txt" "^screen-000$1\\.mp4: [0-9]+ frames\$" 60 | cut -d' ' -f2
}
film 2
wait_frames 25
xdotool key F1
frames=$(frames_of 2)
[ -n "$frames" ] || fail "F1 did not end the film"
check_film "$dir/screen-0002.mp4" "$frames"
# The window, now out of full screen, at an odd size, the pointer inside it.
xdotool windowmove "$WIN" 0 0 windowsize "$WIN" 801 601
wait_for_size "$WIN" 801x601 || fail "the window is $(window_size "$WIN"), not 801x601"
xdotool mousemove 400 260
settle
film 3
wait_frames 37
xdotool windowsize "$WIN" 800 600
frames=$(frames_of 3)
[ -n "$frames" ] || fail "a new window size did not end the film"
check_film "$dir/screen-0003.mp4" "$frames" 802x602
wait_for_size "$WIN" 800x600 || fail "the window is $(window_size "$WIN"), not 800x600"
settle

# ---- Escape during a film: the film is complete --------------------------------
film 4
wait_frames 50
end_with_escape "Escape while filming"
line=$(grep -E '^screen-0004\.mp4: [0-9]+ frames$' "$dir/out.txt") ||
  fail "the film ended by Escape was not closed: $(cat "$dir/out.txt")"
check_film "$dir/screen-0004.mp4" "$(echo "$line" | cut -d' ' -f2)" 800x600
[ ! -s "$dir/err.txt" ] || fail "stderr: $(cat "$dir/err.txt")"
ls "$dir"/*.log 2>/dev/null && fail "a log of a clean film was left"
echo "films: passed"

# ---- With display motion a film still takes a frame a step -------------------------
# The window draws some 60 frames a second, the film keeps to the tree's 25:
# it holds a frame for each step taken while it ran, not one for each frame.
start_program "$dir" --motion display --stats
wait_frames 30
xdotool key v
wait_for_line "$dir/out.txt" '^screen-0005\.mp4: recording$' 60 >/dev/null ||
  fail "display motion: no recording: $(cat "$dir/out.txt" "$dir/err.txt")"
before=$(frames)
wait_frames 240
xdotool key v
line=$(wait_for_line "$dir/out.txt" '^screen-0005\.mp4: [0-9]+ frames$') ||
  fail "display motion: the film did not end: $(cat "$dir/out.txt" "$dir/err.txt")"
drawn=$(($(frames) - before))
filmed=$(echo "$line" | cut -d' ' -f2)
check_film "$dir/screen-0005.mp4" "$filmed"
end_with_escape "display motion film"
# The film holds the steps' share of the frames drawn meanwhile, as the whole
# run's figures give it (about 25 of 60; a machine too busy for the display's
# rate draws fewer frames for each step).
stats=$(grep '^frames: ' "$dir/out.txt" | tail -n 1)
[[ $stats =~ ^frames:\ ([0-9]+)\ .*steps:\ ([0-9]+)\ ]] || fail "display motion: no figures: $stats"
all_frames=${BASH_REMATCH[1]} all_steps=${BASH_REMATCH[2]}
awk -v f="$filmed" -v d="$drawn" -v F="$all_frames" -v S="$all_steps" \
  'BEGIN { share = S / F; exit !(f <= d * share * 1.2 + 2 && f >= d * share * 0.8 - 2) }' ||
  fail "display motion: $filmed frames filmed while $drawn were drawn ($stats)"
echo "display motion film: $filmed frames of $drawn drawn ($stats)"

# ---- No ffmpeg on the PATH -----------------------------------------------------
rm -f "$dir"/screen-* "$dir"/*.txt
FRAMES=$dir/frame-count
( cd "$dir" && PATH=/nonexistent WORDSNAKE_FRAME_FILE=$FRAMES exec "$WS_BUILD_DIR/app/wordsnake" >out.txt 2>err.txt ) &
PID=$!
WIN=$(wait_for_window lum) || fail "no window without ffmpeg on the PATH"
wait_for_size "$WIN" 1024x768 || fail "window is $(window_size "$WIN")"
xdotool mousemove 512 384
wait_frames 25
xdotool key v
wait_for_line "$dir/err.txt" . 60 >/dev/null || fail "no message without ffmpeg"
settle # and nothing more is said
[ "$(cat "$dir/err.txt")" = "can't record: ffmpeg not found" ] || fail "stderr: $(cat "$dir/err.txt")"
kill -0 "$PID" 2>/dev/null || fail "the program ended when ffmpeg was missing"
ls "$dir"/screen-*.mp4* 2>/dev/null && fail "a film file was left without ffmpeg"
grab "$dir" screen-0000.tif # still drawing
end_with_escape "without ffmpeg"
echo "no ffmpeg: passed"

# ---- ffmpeg killed while it films ------------------------------------------------
rm -f "$dir"/screen-* "$dir"/*.txt
start_program "$dir"
xdotool mousemove 512 384
wait_frames 25
xdotool key v
wait_for_line "$dir/out.txt" '^screen-0000\.mp4: recording$' 60 >/dev/null || fail "no film"
wait_frames 25
encoder=$(pgrep -P "$PID" -x ffmpeg) || fail "no ffmpeg child of the program"
kill -9 "$encoder"
wait_for_line "$dir/err.txt" . 60 >/dev/null || fail "ffmpeg killed: nothing reported"
settle # and nothing more is said
grep -qxE "recording screen-0000\.mp4 stopped after [0-9]+ frames: ffmpeg ended early \(killed by signal 9\); the unfinished film is removed" \
  "$dir/err.txt" && [ "$(wc -l <"$dir/err.txt")" = 1 ] || fail "stderr: $(cat "$dir/err.txt")"
kill -0 "$PID" 2>/dev/null || fail "the program ended with its ffmpeg"
# A film that ffmpeg could not close has no index: no player reads it.
[ ! -e "$dir/screen-0000.mp4" ] || fail "the film of the killed ffmpeg is left"
grab "$dir" screen-0000.tif # still drawing
# The v after it (meant to end the film) says the film had ended, and starts
# none; the next v films again, into the next name.
xdotool key v
wait_for_line "$dir/err.txt" '^screen-0000\.mp4 ended by itself after [0-9]+ frames: ffmpeg ended early \(killed by signal 9\); v again starts a new film$' \
  >/dev/null || fail "the v after the end: $(cat "$dir/err.txt")"
settle
grep -q '^screen-0001' "$dir/out.txt" && fail "the v after the end started a film"
xdotool key v
wait_for_line "$dir/out.txt" '^screen-0001\.mp4: recording$' 60 >/dev/null || fail "no film after"
wait_frames 25
xdotool key v
line=$(wait_for_line "$dir/out.txt" '^screen-0001\.mp4: [0-9]+ frames$') || fail "no end of film"
check_film "$dir/screen-0001.mp4" "$(echo "$line" | cut -d' ' -f2)"
end_with_escape "after a killed ffmpeg"
echo "ffmpeg killed: passed"

# ---- A full disk ---------------------------------------------------------------------
# The program in a folder on a small file system of its own: a tmpfs mounted in
# a mount namespace of its own, which needs user namespaces.
if ! unshare -rm true 2>/dev/null; then
  echo "full disk: not run (no user namespaces here for a small file system)"
  echo "app record e2e: 3 passed, 0 failed"
  exit 0
fi
rm -f "$dir"/screen-* "$dir"/*.txt
mkdir "$dir/small"
room=$(( $(du -sk "$dir" | cut -f1) + 200 ))
FRAMES=$dir/frame-count
unshare -rm sh -c "mount -t tmpfs -o size=${room}k tmpfs '$dir/small' &&
  cp '$dir/index.def' '$dir/data.def' '$dir/SCALS___.PFB' '$dir/small/' && cd '$dir/small' &&
  WORDSNAKE_FRAME_FILE='$FRAMES' exec '$WS_BUILD_DIR/app/wordsnake' >'$dir/out.txt' 2>'$dir/err.txt'" &
PID=$!
WIN=$(wait_for_window lum) || fail "no window on the small file system: $(cat "$dir/err.txt")"
wait_for_size "$WIN" 1024x768 || fail "window is $(window_size "$WIN")"
xdotool mousemove 512 384
wait_frames 25
xdotool key v
wait_for_line "$dir/err.txt" . 60 >/dev/null || fail "a full disk: nothing reported"
settle # and nothing more is said
grep -qxE "recording screen-0000\.mp4 stopped after [0-9]+ frames: No space left on device; (what it holds is kept|the unfinished film is removed)(; see .*)?" \
  "$dir/err.txt" && [ "$(wc -l <"$dir/err.txt")" = 1 ] || fail "stderr: $(cat "$dir/err.txt")"
kill -0 "$PID" 2>/dev/null || fail "the program ended on a full disk"
end_with_escape "after a full disk"
echo "full disk: passed"
echo "app record e2e: 4 passed, 0 failed"
