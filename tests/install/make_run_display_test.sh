#!/usr/bin/env bash
# `make run` without an X display that answers stops before it installs or
# builds anything, says why and names the two ways to see the program without
# a display: first `make snapshot` with the picture it makes, then xvfb-run,
# always with its package and with the warning that nobody sees its window. The display check is also driven on its own, with xdpyinfo and
# without it (a fresh machine has no X tools yet), against a live server.
#   make_run_display_test.sh SOURCE_DIR   (runs with DISPLAY set: tests/xrun.sh)
set -u
src=$1
check=$src/tools/check_display.sh
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Stand-ins for the installer and the build tool that note every call; with
# them every package looks missing, so a `deps` that runs calls apt-get.
mkdir "$tmp/bin"
for cmd in apt-get sudo cmake; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/called"\n' "$cmd" "$tmp" >"$tmp/bin/$cmd"
done
printf '#!/bin/sh\nexit 1\n' >"$tmp/bin/dpkg-query"
chmod +x "$tmp"/bin/*
run_make() { # GOAL DISPLAY-SETTING...
  local goal=$1
  shift
  env "$@" PATH="$tmp/bin:$PATH" timeout 60 make --no-print-directory -C "$src" "$goal" \
    BUILD="$tmp/build" >"$tmp/out" 2>&1
}

# The stand-ins work: `make deps` with them reaches apt-get.
run_make deps DISPLAY="$DISPLAY"
grep -q '^apt-get' "$tmp/called" 2>/dev/null || fail "the stand-in apt-get was not reached by make deps"
rm -f "$tmp/called"

# The unix socket of the live server, to name a display that is not there.
free=$((${DISPLAY#:} + 1000))
cases=(
  "DISPLAY is not set|-u DISPLAY"
  "DISPLAY is not set|DISPLAY="
  "does not answer|DISPLAY=:$free"
)
for c in "${cases[@]}"; do
  want=${c%%|*}
  setting=${c#*|}
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  run_make run $setting && fail "make run with $setting succeeded"
  took=$((($(date +%s%N) - start) / 1000000))
  grep -q "$want" "$tmp/out" || fail "make run with $setting: no '$want' in: $(cat "$tmp/out")"
  grep -q "'make snapshot'" "$tmp/out" && grep -q "'xvfb-run make run'" "$tmp/out" ||
    fail "make run with $setting names neither make snapshot nor xvfb-run make run: $(cat "$tmp/out")"
  advice=$(tr '\n' ' ' <"$tmp/out")
  [ "$(sed -n 2p "$tmp/out" | cut -c 1-19)" = "Run 'make snapshot'" ] ||
    fail "make run with $setting does not lead with make snapshot: $(cat "$tmp/out")"
  [[ $advice == *"$tmp/build/snapshot.png"* ]] ||
    fail "make run with $setting does not name the picture of make snapshot: $advice"
  # Every sentence that names xvfb-run names its package and says that its
  # window is not seen.
  while read -r sentence; do
    [[ $sentence == *xvfb-run* ]] || continue
    [[ $sentence == *"package xvfb"* && $sentence == *"nobody sees"* ]] ||
      fail "make run with $setting: xvfb-run without its package or warning: $sentence"
  done < <(printf '%s\n' "$advice" | sed 's/\. /.\n/g')
  [ ! -e "$tmp/called" ] || fail "make run with $setting installed or configured: $(cat "$tmp/called")"
  [ ! -e "$tmp/build" ] || fail "make run with $setting made $tmp/build"
  echo "make run with $setting: stopped after ${took} ms with: $(head -n 1 "$tmp/out")"
done

# The check against the live server, and without xdpyinfo (only the tools of
# a fresh machine on PATH) against the live server, a missing one and a TCP
# display where nothing listens.
"$check" || fail "the live display $DISPLAY was refused"
mkdir "$tmp/fresh"
for cmd in grep timeout bash; do ln -s "$(command -v $cmd)" "$tmp/fresh/$cmd"; done
fresh() { env PATH="$tmp/fresh" "$@" "$check" 2>"$tmp/err"; }
fresh || fail "without xdpyinfo the live display $DISPLAY was refused: $(cat "$tmp/err")"
fresh DISPLAY="unix$DISPLAY.0" || fail "without xdpyinfo unix$DISPLAY.0 was refused: $(cat "$tmp/err")"
fresh DISPLAY=":$free" && fail "without xdpyinfo the missing display :$free was accepted"
grep -q "no X server listens at DISPLAY=:$free" "$tmp/err" || fail "missing display: $(cat "$tmp/err")"
fresh DISPLAY="127.0.0.1:3917" && fail "without xdpyinfo a TCP display where nothing listens was accepted"
grep -q "port 9917 of 127.0.0.1" "$tmp/err" || fail "TCP display: $(cat "$tmp/err")"
fresh DISPLAY="nonsense" && fail "DISPLAY=nonsense was accepted"
grep -q "is not HOST:NUMBER" "$tmp/err" || fail "DISPLAY=nonsense: $(cat "$tmp/err")"
echo "make run display check: passed"
