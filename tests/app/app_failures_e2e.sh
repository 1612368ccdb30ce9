#!/usr/bin/env bash
# What the program does when its files are missing.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
dir=$(make_workdir "$WS_TEST_DATA/app/small.tsv")
trap 'rm -rf "$dir"' EXIT
run() { ( cd "$dir" && timeout 20 "$WS_BUILD_DIR/app/wordsnake" >out.txt 2>err.txt ); echo $?; }

# No font, a file that is not a font, a link that leads nowhere: status 1
# once the window opens, and one line that names the file and the reason.
mv "$dir/SCALS___.PFB" "$dir/font.bak"
for c in "missing|No such file or directory" "not a font|FreeType can't read it as a font" \
  "broken link|No such file or directory"; do
  case ${c%%|*} in
  "not a font") echo "not a font" >"$dir/SCALS___.PFB" ;;
  "broken link") ln -s "$dir/nowhere.pfb" "$dir/SCALS___.PFB" ;;
  esac
  status=$(run)
  [ "$status" = 1 ] || fail "${c%%|*} font: status $status"
  [ "$(cat "$dir/err.txt")" = "can't open the font SCALS___.PFB: ${c#*|}" ] ||
    fail "${c%%|*} font: stderr says $(cat "$dir/err.txt")"
  rm -f "$dir/SCALS___.PFB"
done
mv "$dir/font.bak" "$dir/SCALS___.PFB"

# No dictionary file: the message names it, status 1.
for f in index.def data.def; do
  mv "$dir/$f" "$dir/$f.bak"
  status=$(run)
  [ "$status" = 1 ] || fail "missing $f: status $status"
  grep -q "can't open $f" "$dir/err.txt" || fail "missing $f: stderr says $(cat "$dir/err.txt")"
  mv "$dir/$f.bak" "$dir/$f"
done
# A frame file that can't be written: the message, status 1, before the
# dictionary loads.
status=$( ( cd "$dir" && WORDSNAKE_FRAME_FILE=$dir/missing/frames timeout 20 \
  "$WS_BUILD_DIR/app/wordsnake" >out.txt 2>err.txt ); echo $?)
[ "$status" = 1 ] || fail "unwritable frame file: status $status"
[ "$(cat "$dir/err.txt")" = "can't write the frame file $dir/missing/frames: No such file or directory" ] ||
  fail "unwritable frame file: stderr says $(cat "$dir/err.txt")"
[ ! -s "$dir/out.txt" ] || fail "unwritable frame file: it loaded first: $(cat "$dir/out.txt")"
echo "app failures e2e: 1 passed, 0 failed"
