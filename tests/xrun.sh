#!/usr/bin/env bash
# Runs a command inside a fresh Xvfb server of 1024x768 pixels at 24 bits
# (XRUN_SCREEN=WxHxD gives another size, such as 2048x768x24 for two monitors).
# The server picks a free display number itself and reports it (-displayfd),
# so servers started close together never race for the same number; a server
# that does not answer a client is replaced before the command runs. The
# server never resets (-noreset): by default an X server starts itself anew
# whenever its last client leaves, and a program that connects in that
# moment is refused ("failed to open display"), which the tests, starting one
# program after another, would otherwise meet now and then.
set -u
dir=$(mktemp -d)
xvfb=
stop_server() {
  [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
  xvfb=
}
for attempt in 1 2 3; do
  : >"$dir/display"
  Xvfb -displayfd 3 -screen 0 ${XRUN_SCREEN:-1024x768x24} -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
  xvfb=$!
  for _ in $(seq 300); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  number=$(head -n 1 "$dir/display" 2>/dev/null)
  if [ -n "$number" ] && DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
    break
  fi
  echo "xrun: Xvfb attempt $attempt did not answer: $(cat "$dir/xvfb.log")" >&2
  stop_server
  number=
done
if [ -z "$number" ]; then
  rm -rf "$dir"
  exit 1
fi
DISPLAY=":$number" "$@"
status=$?
if [ "$status" != 0 ] && ! kill -0 "$xvfb" 2>/dev/null; then
  echo "xrun: the X server :$number ended during the command: $(tail -c 2000 "$dir/xvfb.log")" >&2
fi
stop_server
rm -rf "$dir"
exit $status
