#!/usr/bin/env bash
# Start words beyond ASCII on Webster's dictionary (built by
# dictd_packages_build.sh), as a visitor types them: --start café grows the
# coffeehouse (GCIDE holds "café" itself now, where it once grew "ca",
# calcium), a word of another script grows the "Empty" ring and says so, an
# emoji is refused in plain words, and what the program prints is UTF-8.
set -u
. "$(dirname "$0")/../e2e/lib.sh"
src="$WS_BUILD_DIR/tests/dictd/run/gcide"
[ -s "$src/index.def" ] || fail "no dictionary in $src"
dir=$(mktemp -d)
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
for f in index.def data.def SCALS___.PFB; do ln -s "$src/$f" "$dir/$f"; done
passed=0

# definition TERM: the definition the dictionary files hold for TERM.
definition() {
  python3 - "$dir" "$1" <<'PY'
import sys
folder, term = sys.argv[1], sys.argv[2].encode()
index = open(folder + "/index.def", "rb").read()
# Records: the term, TAB CR LF, then the definition's offset in 4 bytes.
at, offset = 0, None
while at < len(index):
    end = index.index(b"\t\r\n", at)
    if index[at:end] == term:
        offset = int.from_bytes(index[end + 3:end + 7], "little")
    at = end + 7
if offset is None:
    sys.exit(0)
data = open(folder + "/data.def", "rb").read()
sys.stdout.write(data[offset:data.index(b"\0", offset)].decode())
PY
}
utf8() { iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1; }

# --- café: the coffeehouse, found as it stands.
cafe=$(definition café)
case "$cafe" in "A coffeehouse; a restaurant"*) ;; *) fail "GCIDE's café is \"${cafe:0:80}\"" ;; esac
start_program "$dir" --start café --seed 7
xdotool mousemove 512 384
wait_frames 30
grab "$dir" screen-0000.tif
[ "$(stat_of "$dir/screen-0000.tif" blue)" -gt 500 ] || fail "--start café draws no ring"
# The program says which term it shows only when it is not the word itself.
grep -q '^start word' "$dir/out.txt" && fail "café was not found as it stands: $(grep '^start word' "$dir/out.txt")"
end_with_escape
utf8 "$dir/out.txt" || fail "standard output is not UTF-8"
passed=$((passed + 1))

# --- Words GCIDE holds only without their accents, or not at all.
for start in "CAFÉ|start word \"CAFÉ\": showing \"café\"" "NAÏVE|start word \"NAÏVE\": showing \"naïve\"" "日本|start word \"日本\": no beginning of it is known, showing \"Empty\"" \
  "Ωμέγα|start word \"Ωμέγα\": no beginning of it is known, showing \"Empty\""; do
  word=${start%%|*}
  said=${start#*|}
  start_program "$dir" --start "$word"
  wait_frames 5
  end_with_escape
  if [ -n "$said" ]; then
    grep -qxF "$said" "$dir/out.txt" || fail "--start $word said: $(grep '^start word' "$dir/out.txt")"
  fi
  utf8 "$dir/out.txt" || fail "--start $word: standard output is not UTF-8"
  [ ! -s "$dir/err.txt" ] || fail "--start $word: $(cat "$dir/err.txt")"
  passed=$((passed + 1))
done

# --- An emoji: refused in plain words, before any window.
( cd "$dir" && "$WS_BUILD_DIR/app/wordsnake" --start 🐍 >out.txt 2>err.txt )
status=$?
[ "$status" = 2 ] || fail "--start 🐍 ended with $status"
grep -q "one word of letters" "$dir/err.txt" || fail "--start 🐍: $(cat "$dir/err.txt")"
utf8 "$dir/err.txt" || fail "--start 🐍: standard error is not UTF-8"
passed=$((passed + 1))
echo "dictd gcide accents e2e: $passed passed, 0 failed"
