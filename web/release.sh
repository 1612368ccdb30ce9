#!/usr/bin/env bash
# Makes the page folder DIR a release: writes DIR/sw.js, the page's service
# worker (web/sw.js), with the list of DIR's files and the SHA-256 of each,
# and the list's own digest, which names the worker's cache. `make web` runs
# it last, so that any change of the page, the program or a dictionary makes
# a new worker.
#   release.sh DIR
set -eu
dir=$1
here=$(dirname "$0")
list=$(cd "$dir" && find -L . -type f ! -name sw.js ! -name '*.part' | sed 's|^\./||' | LC_ALL=C sort |
       while IFS= read -r f; do printf '%s\t%s\n' "$(sha256sum <"$f" | cut -d' ' -f1)" "$f"; done)
id=$(printf '%s\n' "$list" | sha256sum | cut -c1-16)
json=$(printf '%s\n' "$list" | awk -F'\t' 'BEGIN { printf "{" }
  { gsub(/\\/, "\\\\", $2); gsub(/"/, "\\\"", $2); printf "%s\n  \"%s\": \"%s\"", (NR > 1 ? "," : ""), $2, $1 }
  END { print "\n}" }')
awk -v json="$json" -v id="$id" '
  /^const RELEASE = / { print "const RELEASE = " json ";"; next }
  /^const RELEASE_ID = / { print "const RELEASE_ID = \x27" id "\x27;"; next }
  { print }' "$here/sw.js" >"$dir/sw.js.part"
mv "$dir/sw.js.part" "$dir/sw.js"
echo "$dir/sw.js: release $id, $(printf '%s\n' "$list" | wc -l) files"
