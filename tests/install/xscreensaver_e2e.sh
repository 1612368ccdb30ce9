#!/usr/bin/env bash
# The package's xscreensaver hack as a user meets it. Debian's xscreensaver,
# run as a user who is not root (it runs no hack as root) with the hack
# chosen in its settings, blanks on request and starts the hack that the
# package puts where xscreensaver keeps its hacks: within 20 s its window
# shows words (at least 1% drawn), drawn into xscreensaver's own window
# (XSCREENSAVER_WINDOW); the saver's SIGTERM, as it unblanks, ends the hack
# within a second with status 0; and a second blanking starts it again. The
# hack's settings file for xscreensaver's dialog is sound and asks only for
# what the command takes.
#   xscreensaver_e2e.sh PACKAGE_DIR   (runs with DISPLAY set: tests/xrun.sh)
set -u
. "$(dirname "$0")/../e2e/lib.sh"
unpack_packages "$1"
mkdir -p "$root/usr/share/fonts/X11/Type1"
ln -s "$WS_FONT" "$root/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb"
hack=$root/usr/libexec/xscreensaver/wordsnake
config=$root/usr/share/xscreensaver/config/wordsnake.xml
[ -x "$hack" ] || fail "no hack in the package's /usr/libexec/xscreensaver"
chmod 755 "$tmp"
saver=
trap '[ -n "$saver" ] && kill -9 $saver 2>/dev/null; rm -rf "$tmp"' EXIT

# The settings file: well formed, the hack's own, drawn on the saver's window
# (--root), and every argument it can give one of the command's options.
/usr/bin/python3 - "$config" "$root/usr/games/wordsnake" <<'PY' || fail "the settings file $config is not sound"
import subprocess, sys, xml.etree.ElementTree as ET
top = ET.parse(sys.argv[1]).getroot()
assert top.tag == "screensaver" and top.get("name") == "wordsnake", top.attrib
assert [c.get("arg") for c in top.iter("command")] == ["--root"]
help = subprocess.run([sys.argv[2], "--help"], capture_output=True, text=True).stdout
args = [e.get(k) for e in top.iter() for k in ("arg", "arg-set", "arg-unset") if e.get(k)]
labels = {e.get("id") for e in top.iter() if e.get("id")}
assert {"regrow", "smooth", "dict"} <= labels, labels
for arg in args:
    option = arg.split()[0]
    assert (" " + option + " ") in help.replace(",", " ").replace("\n", " "), option
print("settings file:", ", ".join(args))
PY

# The user's xscreensaver settings: the hack alone, as the settings dialog
# writes them once it is chosen. The hack runs watched: the program as a
# child, the saver's SIGTERM handed on to it, and its status and the moment
# of its end noted (RUN.status), with its frames counted (RUN.frames).
home=$tmp/home watch=$tmp/watch
mkdir -p "$home" "$watch" "$tmp/bin"
cat >"$tmp/bin/watched-wordsnake" <<SH
#!/bin/bash
echo \$\$ >>"$watch/runs"
WORDSNAKE_FRAME_FILE="$watch/\$\$.frames" "$hack" "\$@" 2>"$watch/\$\$.err" &
child=\$!
trap 'date +%s%N >"$watch/\$\$.term"; kill -TERM \$child' TERM
wait \$child
status=\$?
[ -e "$watch/\$\$.term" ] && { wait \$child; status=\$?; }
echo "\$status \$(date +%s%N)" >"$watch/\$\$.status"
SH
chmod 755 "$tmp/bin/watched-wordsnake"
printf '%s\n' 'timeout: 0:30:00' 'lock: False' 'fade: False' 'unfade: False' 'mode: one' \
  'selected: 0' 'splash: False' 'programs: GL: watched-wordsnake --root \n' >"$home/.xscreensaver"
chown -R nobody:nogroup "$home" "$watch"
as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups -- env HOME="$home")
"${as_user[@]}" PATH="$tmp/bin:/usr/bin:/bin" xscreensaver -no-splash -verbose >"$tmp/xscreensaver.log" 2>&1 &
saver=$!
command() { xscreensaver-command "$@" 2>&1; }
answers() { command -time | grep -q 'since'; }
poll_until 10 answers
command -time | grep -q 'non-blanked since' || fail "xscreensaver does not answer: $(cat "$tmp/xscreensaver.log")"

# drawn FILE: the percentage of its pixels that are not the cream background.
drawn() {
  "$WS_BUILD_DIR/tests/app/imgstat" "$1" | tr '=' ' ' |
    awk '{ printf "%.2f\n", 100 * ($1 * $2 - $4) / ($1 * $2) }'
}

# blank N: blanks the screen and waits for the Nth run of the hack to show
# words in the saver's window; sets RUN.
blank() {
  command -activate >/dev/null
  SECONDS=0
  runs_are() { [ "$(wc -l <"$watch/runs" 2>/dev/null)" = "$1" ]; }
  poll_until 20 runs_are "$1" || fail "no hack $1 within 20 s: $(cat "$tmp/xscreensaver.log")"
  RUN=$(sed -n "$1p" "$watch/runs")
  local window share=0
  window=$(grep -o 'forked "watched-wordsnake --root" in pid [0-9]* on window 0x[0-9a-f]*' \
    "$tmp/xscreensaver.log" | sed -n "$1s/.* //p")
  [ -n "$window" ] || fail "xscreensaver did not say which window it gave hack $1"
  # A look at the saver's window once the hack has drawn a frame.
  shows_words() {
    [ -s "$watch/$RUN.frames" ] && [ "$(cat "$watch/$RUN.frames")" -gt 0 ] || return 1
    import -window "$window" -depth 8 "ppm:$tmp/shot.ppm" 2>/dev/null && share=$(drawn "$tmp/shot.ppm")
    awk -v s="$share" 'BEGIN { exit !(s >= 1) }'
  }
  poll_until 20 shows_words || fail "hack $1 shows $share% drawn after 20 s: $(cat "$watch/$RUN.err")"
  command -time | grep -q ' blanked since' || fail "the screen is not blanked: $(command -time)"
  # What the screen shows is the saver's window with the hack's picture.
  import -window root -depth 8 "ppm:$tmp/screen.ppm" || fail "import failed"
  local screen
  screen=$(drawn "$tmp/screen.ppm")
  awk -v s="$screen" 'BEGIN { exit !(s >= 1 && s < 50) }' ||
    fail "the screen shows $screen% drawn, not the hack's picture in the saver's window $window"
  echo "hack $1: $share% drawn after $SECONDS s, $(cat "$watch/$RUN.frames") frames, in the saver's window $window"
}

# unblank: as a user's return does, ends the blanking; the hack's end follows
# the saver's SIGTERM within a second, with status 0.
unblank() {
  command -deactivate >/dev/null
  poll_until 10 test -s "$watch/$RUN.status" || fail "the hack did not end after the saver unblanked"
  [ -s "$watch/$RUN.term" ] || fail "the hack ended, but not on the saver's SIGTERM: $(cat "$watch/$RUN.err")"
  read -r status ended <"$watch/$RUN.status"
  local took=$(( (ended - $(cat "$watch/$RUN.term")) / 1000000 ))
  [ "$status" = 0 ] || fail "the hack ended with status $status on SIGTERM: $(cat "$watch/$RUN.err")"
  [ "$took" -lt 1000 ] || fail "the hack took $took ms to end on SIGTERM"
  echo "hack ended $took ms after the saver's SIGTERM, status 0"
}

blank 1
unblank
blank 2
unblank
kill "$saver"
wait "$saver"
saver=
echo "xscreensaver e2e: passed"
