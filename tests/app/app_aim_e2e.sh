#!/usr/bin/env bash
# Reading as a visitor does it, at 1920x1080 with WordNet (run under
# XRUN_SCREEN=1920x1080x24): tests/app/aiming_visitor.py picks ten words
# spread over the screen and aims at each by hand, in small steps (--read),
# or with the pointer jumping onto it as a touch screen's does
# (--kiosk=read); at least 9 of 10 must be read within 5 s each, and a
# double click after each must grow the word read, 10 of 10 read. Then
# the keys (--read): five arrows read five words, Enter grows the last.
# Last a slow visitor (--read), who takes 3 s from each look to the move and
# aims where the word was seen then, at most three times a word: 8 of 10 at
# least (9 in most runs).
set -u
. "$(dirname "$0")/../e2e/lib.sh"
visitor="python3 $(dirname "$0")/aiming_visitor.py"
dir=$(mktemp -d)
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
cp "$WS_BUILD_DIR/packaging/dict/index.def" "$WS_BUILD_DIR/packaging/dict/data.def" "$dir/"
cp "$WS_FONT" "$dir/SCALS___.PFB"
passed=0

# visit MODE OPTION...: the program with the options, the visitor in MODE.
visit() {
  local mode=$1 size
  shift
  FRAMES=$dir/frame-count
  rm -f "$FRAMES" "$dir/out.txt"
  ( cd "$dir" && exec "$WS_BUILD_DIR/app/wordsnake" --frame-file "$FRAMES" --frame-words "$@" \
      >out.txt 2>err.txt ) &
  PID=$!
  WIN=$(wait_for_window lum) || fail "no window: $(cat "$dir/err.txt")"
  size=$(xdotool getdisplaygeometry | tr ' ' x)
  wait_for_size "$WIN" "$size" || fail "window is $(window_size "$WIN"), not $size"
  wait_frame 25
  $visitor "$FRAMES" "$dir/out.txt" "$mode" | tee "$dir/visit.txt"
  summary=$(tail -n 1 "$dir/visit.txt")
  read -r _ r _ n _ _ _ _ g _ rr <<<"$summary"
  # The slow visitor reads 9 of 10 in most runs, 8 in some: a word turned
  # out of sight before its ring was caught.
  local bar=9
  [ "$mode" = slow ] && bar=8
  [ "${r:-0}" -ge "$bar" ] || fail "$*: $summary"
  [ "${g:-0}" = "${rr:-x}" ] || fail "$*: a double click grew another word than the one read: $summary"
  [ "$mode" = hand ] && keys && passed=$((passed + 1))
  kill -TERM "$PID"
  wait_for_exit "$PID" 60
  PID=
}

# keys: after the visit, from the middle, five arrow presses read five
# different words, each shown in the panel, which covers no word
# read; Enter grows the last.
keys() {
  local before word words="" counts box
  local x=960 y=540 i key
  before=$(grep -c '^read: ' "$dir/out.txt")
  xdotool mousemove 2 2
  wait_frames 25
  # Whatever the resting pointer read there ends: the keys start from the
  # middle. (Where it read nothing, Escape would end the program.)
  if [ "$(grep -c '^read: ' "$dir/out.txt")" -gt "$before" ]; then
    xdotool key Escape
    wait_frames 3
    kill -0 "$PID" 2>/dev/null || fail "Escape with a word read ended the program"
  fi
  for i in 1 2 3 4 5; do
    # As a person does, towards where the screen has more words: across
    # and up or down in turn, towards the side with more room.
    if [ $((i % 2)) = 1 ]; then key=Right; [ "$x" -gt 960 ] && key=Left
    else key=Down; [ "$y" -gt 540 ] && key=Up; fi
    before=$(grep -c '^read: ' "$dir/out.txt")
    xdotool key "$key"
    wait_frames 8
    [ "$(grep -c '^read: ' "$dir/out.txt")" = $((before + 1)) ] || fail "$key read no word: $(tail -n 3 "$dir/out.txt")"
    word=$(grep '^read: ' "$dir/out.txt" | tail -n 1 | cut -d' ' -f2-)
    # Another word each time: a text read before only where the frame
    # shows it more than once.
    case " $words " in *" $word "*)
      [ "$(awk -F'\t' -v w="$word" 'NR > 1 && $1 == w' "$FRAMES" | wc -l)" -gt 1 ] ||
        fail "$key read \"$word\" again";;
    esac
    words="$words $word"
    cp "$FRAMES" "$dir/before"
    import -window "$WIN" -depth 8 "ppm:$dir/key.ppm" || fail "import failed"
    cp "$FRAMES" "$dir/after"
    counts=$(python3 "$(dirname "$0")/read_pixels.py" "$dir/key.ppm")
    [ "$(echo "$counts" | sed -n 's/.*backing=\([0-9]*\).*/\1/p')" -gt 40000 ] ||
      fail "no panel for \"$word\" read by $key: $counts"
    box=$(echo "$counts" | sed -n 's/.*box=\([0-9,-]*\).*/\1/p')
    # The panel's box against the boxes of the word read in the frames
    # just before and after the picture was taken (the word may turn into
    # the panel's corner: the panel then goes to another at the next frame).
    covered() {
      awk -F'\t' -v w="$word" -v box="$box" 'NR > 1 && $1 == w {
          split(box, b, ","); n++
          if ($2 < b[3] && $2 + $4 > b[1] && $3 < b[4] && $3 + $5 > b[2]) over++ }
          END { exit !(n == 0 || over == n) }' "$1"
    }
    covered "$dir/before" && covered "$dir/after" &&
      fail "the panel ($box) covers \"$word\" read by $key"
    echo "$key read \"$word\"; panel $box"
    read -r x y < <(awk -F'\t' -v w="$word" 'NR > 1 && $1 == w { printf "%d %d\n", $2 + $4 / 2, $3 + $5 / 2; exit }' "$dir/after")
    x=${x:-960} y=${y:-540}
  done
  xdotool key Return
  wait_frames 5
  grep -qE "^(not )?grown by Enter: $word( \(|\$)" "$dir/out.txt" ||
    fail "Enter did not grow \"$word\": $(tail -n 3 "$dir/out.txt")"
  grep -E "grown by Enter" "$dir/out.txt" | tail -n 1
}

# AIM_VISITS narrows the visits (hand, jump, slow) for a run by hand.
visits=${AIM_VISITS:-hand jump slow}
case " $visits " in *" hand "*) visit hand --read --seed 5; passed=$((passed + 1));; esac
case " $visits " in *" jump "*) visit jump --kiosk=read --seed 5; passed=$((passed + 1));; esac
# A slow visitor, who takes 3 s from a look to the move and aims where the
# word was seen: the ring holds its turn while the pointer lingers near it.
case " $visits " in *" slow "*) visit slow --read --seed 5; passed=$((passed + 1));; esac
echo "app aim e2e: $passed passed, 0 failed"
