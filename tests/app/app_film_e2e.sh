#!/usr/bin/env bash
# Films rendered, not recorded (--film): every frame there, a 60-frame film
# moving at every frame, its frames at the steps' moments those of the
# 25-frame film and those between them between those, a 4K film drawn in
# tiles that meet without seams, the same seed the same film, and the refusals before any
# frame is rendered.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
here=$(dirname "$0")
prog=$WS_BUILD_DIR/app/wordsnake
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
trap 'rm -rf "$dir"' EXIT
films=$dir/films

# film ARGUMENTS...: renders a film of the small dictionary with seed 7 into
# $films; prints what it said it wrote, "NAME: N frames".
film() {
  ( cd "$dir" && exec "$prog" --seed 7 --film-size 640x360 --output "$films" "$@" >out.txt 2>err.txt )
  local status=$?
  [ "$status" = 0 ] || fail "[$*] ended with $status: $(cat "$dir/err.txt")"
  tail -n 1 "$dir/out.txt"
}

[ "$(film --film 4 --film-rate 60)" = "film-0000.mp4: 240 frames" ] || fail "60 a second: $(cat "$dir/out.txt")"
[ "$("$here/film_frames.py" count "$films/film-0000.mp4")" = 240 ] || fail "the 60-frame film holds another count"
# Without a terminal, a line at each tenth.
[ "$(grep -c '^film-0000.mp4: [0-9]* of 240 frames' "$dir/err.txt")" = 10 ] ||
  fail "progress: $(cat "$dir/err.txt")"
# Moving at every frame: at most 1% of consecutive frames alike.
repeats=$("$here/film_frames.py" repeats "$films/film-0000.mp4" 640 360)
[ "$repeats" -le 2 ] || fail "$repeats of 239 consecutive frames of the 60-frame film are alike"

[ "$(film --film 4)" = "film-0001.mp4: 100 frames" ] || fail "25 a second: $(cat "$dir/out.txt")"
# At each step's moment the 60-frame film shows the 25-frame film's picture of
# that step: the same picture, encoded into another film, where H.264's
# predictions move a pixel by up to 16/255 (0.5% of the pixels by more than
# 8/255). A picture a step off matches in 86% of the pixels only.
match=$("$here/film_frames.py" match "$films/film-0000.mp4" "$films/film-0001.mp4" 640 360 16)
awk -v m="$match" 'BEGIN { exit !(m >= 0.99) }' || fail "only $match of the pixels match at the steps' moments"

# Between two steps a frame shows the tree between the two steps' pictures:
# no farther from either than they are from each other (its texts' places
# within the scene and the view taken part of the way, under the scene's
# matrix of the moment). A frame drawn under a wrong matrix (the projection's
# rows for its columns) is over three times as far; these come to 0.8-1.1.
between=$("$here/film_frames.py" between "$films/film-0000.mp4" "$films/film-0001.mp4" 640 360)
awk -v b="$between" 'BEGIN { exit !(b <= 1.3) }' || fail "a frame between two steps is $between times as far from them as they are apart"

# A 4K frame is drawn in four tiles of 1920 x 1080, which meet in its middle:
# halved, the middle of a 4K film's frame is the 1080p film's (the glyphs
# magnified twice as much and the encoder's rounding make 5% of the pixels
# differ by more than 16/255). A tile read back into the wrong place leaves
# half of the middle wrong.
[ "$(film --film 0.2 --film-size 3840x2160)" = "film-0002.mp4: 5 frames" ] || fail "4K: $(cat "$dir/out.txt")"
[ "$(film --film 0.2 --film-size 1920x1080)" = "film-0003.mp4: 5 frames" ] || fail "1080p: $(cat "$dir/out.txt")"
halved=$("$here/film_frames.py" halved "$films/film-0002.mp4" "$films/film-0003.mp4" 1920 1080 16)
awk -v h="$halved" 'BEGIN { exit !(h >= 0.9) }' || fail "the 4K film's middle, halved, matches the 1080p film's in only $halved of the pixels"

# The same seed, the same film.
[ "$(film --film 2)" = "film-0004.mp4: 50 frames" ] || fail "again: $(cat "$dir/out.txt")"
[ "$(film --film 2)" = "film-0005.mp4: 50 frames" ] || fail "again: $(cat "$dir/out.txt")"
[ "$("$here/film_frames.py" same "$films/film-0004.mp4" "$films/film-0005.mp4")" = 1 ] ||
  fail "the same seed made two films that differ"

# Refused before any frame is rendered: status and the first line, and no
# file made.
cases=(
  "1|PATH=/nonexistent|can't make a film: ffmpeg not found (install the package ffmpeg)"
  "1|--output=/dev/null/films|can't make the folder /dev/null/films for grabs, posters and films: Not a directory"
  "2|--film-size=640x|wordsnake: --film-size needs WIDTHxHEIGHT in pixels, each from 16 to 16384, such as 3840x2160, not '640x'"
  "2|--film-size=20000x100|wordsnake: --film-size needs WIDTHxHEIGHT in pixels, each from 16 to 16384, such as 3840x2160, not '20000x100'"
  "2|--film-rate=0|wordsnake: --film-rate needs a whole number of frames a second from 1 to 120, not '0'"
  "2|--film=-1|wordsnake: --film needs a number of seconds above 0, at most 3600, not '-1'"
)
before=$(ls "$films" | wc -l)
for c in "${cases[@]}"; do
  IFS='|' read -r want setting line <<<"$c"
  if [[ $setting == PATH=* ]]; then
    ( cd "$dir" && exec env "$setting" "$prog" --film 1 --output "$films" >out.txt 2>err.txt )
  else
    ( cd "$dir" && exec "$prog" --film 1 --output "$films" "$setting" >out.txt 2>err.txt )
  fi
  status=$?
  [ "$status" = "$want" ] || fail "[$setting] ended with $status: $(cat "$dir/err.txt")"
  [ "$(head -n 1 "$dir/err.txt")" = "$line" ] || fail "[$setting] said: $(cat "$dir/err.txt")"
done
[ "$(ls "$films" | wc -l)" = "$before" ] || fail "a refused film left a file: $(ls "$films")"
echo "app film e2e: passed"
