#!/usr/bin/env bash
# Builds the dictionaries of the dictd databases Debian ships, once for the
# tests that read them: each alone, and the Devil's Dictionary over WordNet.
# Each goes to $WS_BUILD_DIR/tests/dictd/run/NAME with the font beside it.
set -u
root="$WS_BUILD_DIR/tests/dictd/run"
rm -rf "$root"
build() {
  local name=$1
  shift
  mkdir -p "$root/$name"
  "$WS_BUILD_DIR/tools/mkdict" --quiet "$@" --keep-fitting --out "$root/$name" \
    >"$root/$name/mkdict.txt" 2>&1 || { cat "$root/$name/mkdict.txt"; echo "FAIL: $name"; exit 1; }
  cp "$WS_FONT" "$root/$name/SCALS___.PFB"
  cat "$root/$name/mkdict.txt"
}
build gcide --dictd gcide
build devil --dictd devil
build jargon --dictd jargon
build foldoc --dictd foldoc
build wordnet+devil --wordnet --dictd devil
