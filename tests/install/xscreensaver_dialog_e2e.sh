#!/usr/bin/env bash
# The hack's page in xscreensaver's own settings dialog (xscreensaver-settings,
# GTK), as a user who has added it to ~/.xscreensaver and chosen it meets it.
# The dialog reads the settings file only from /usr/share/xscreensaver/config,
# so the package is laid over /usr in a mount namespace of this test's own
# (the system's /usr is never touched). For each command line the dialog can
# write (a table: the default, the slider, smooth text, each dictionary of the
# menu), the dialog started with it chosen reads the hack's settings file
# without a warning (its --debug diagnostics), takes every option of the
# command line into its controls ("no match" otherwise) and gives back the
# same command line for its preview; the preview it starts shows a tree of
# words in its window (at least 1% drawn), and no dictionary of the menu
# starts as the one word "Empty".
#   xscreensaver_dialog_e2e.sh PACKAGE_DIR   (runs with DISPLAY set: tests/xrun.sh)
set -u
. "$(dirname "$0")/../e2e/lib.sh"

if [ "${1:-}" != --inside ]; then
  unpack_packages "$1"
  # The font of the package's dependency is the system's own, under the overlay.
  [ "$(readlink -f "$WS_FONT")" = "$(readlink -f /usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb)" ] ||
    fail "the font of fonts-urw-base35 is not installed"
  [ -f "$root/usr/share/xscreensaver/config/wordsnake.xml" ] || fail "no settings file in the package"
  chmod 755 "$tmp"
  unshare --mount --propagation private -- "$0" --inside "$tmp" || exit 1
  echo "xscreensaver dialog e2e: passed"
  exit 0
fi

# Inside the namespace: the package's /usr over the system's.
tmp=$2 root=$2/root
mount -t overlay overlay -o "lowerdir=$root/usr:/usr" /usr || fail "can't lay the package over /usr"
[ -x /usr/libexec/xscreensaver/wordsnake ] || fail "no hack in /usr/libexec/xscreensaver after the overlay"
config=/usr/share/xscreensaver/config/wordsnake.xml
dialog=
trap '[ -n "$dialog" ] && kill $dialog 2>/dev/null' EXIT

# The dialog's command lines: the arguments after "wordsnake --root", as the
# dialog writes them: the default, the slider's ends and a value between, smooth
# text, and each choice of the settings file's dictionary menu.
rows=("" "--regrow 16.701" "--regrow 0.5 --smooth" "--regrow 30")
while read -r choice; do
  rows+=("$choice")
done < <(sed -n 's/.*arg-set="\(--dict [^"]*\)".*/\1/p' "$config")
[ "${#rows[@]}" -ge 8 ] || fail "the dictionary menu offers $((${#rows[@]} - 4)) choices"

# drawn FILE: the percentage of its pixels that are not the cream background.
drawn() {
  "$WS_BUILD_DIR/tests/app/imgstat" "$1" | tr '=' ' ' |
    awk '{ printf "%.2f\n", 100 * ($1 * $2 - $4) / ($1 * $2) }'
}

# One cache of dictionaries for all rows, as one user has.
home=$tmp/home watch=$tmp/watch
mkdir -p "$home" "$watch"
chown -R nobody:nogroup "$home" "$watch"
n=0
# the hack's processes started for FRAMES (their frame file).
hacks_of() {
  grep -l -s -z -x "WORDSNAKE_FRAME_FILE=$1" /proc/[0-9]*/environ | cut -d/ -f3
}
for arguments in "${rows[@]}"; do
  command="wordsnake --root${arguments:+ $arguments}"
  missing=
  for name in $(sed -n 's/^--dict //p' <<<"$arguments" | tr '+' ' '); do
    [ "$name" = wordnet ] || [ -r "/usr/share/dictd/$name.index" ] || missing="$missing dict-$name"
  done
  if [ -n "$missing" ]; then
    echo "[$command]: skipped, not installed:$missing"
    continue
  fi
  n=$((n + 1))
  log=$tmp/dialog-$n.log frames=$watch/frames-$n
  printf '%s\n' 'mode: one' 'selected: 0' 'splash: False' "programs: GL: $command \\n" >"$home/.xscreensaver"
  chown nobody:nogroup "$home/.xscreensaver"
  setpriv --reuid=nobody --regid=nogroup --clear-groups -- env -i HOME="$home" DISPLAY="$DISPLAY" \
    PATH=/usr/bin:/bin:/usr/games WORDSNAKE_FRAME_FILE="$frames" xscreensaver-settings --debug >"$log" 2>&1 &
  dialog=$!
  # The preview of the hack chosen, started from the dialog's controls.
  drawing() { [ "$(cat "$frames" 2>/dev/null || echo 0)" -gt 0 ] 2>/dev/null; }
  poll_until 60 drawing || fail "[$command]: the preview drew no frame: $(cat "$log")"
  grep -q "reading $config\.\.\." "$log" || fail "[$command]: the dialog did not read $config: $(cat "$log")"
  ! grep -i 'warning' "$log" || fail "[$command]: the dialog warns (above)"
  # What the dialog made of the command line: the last preview it scheduled.
  back=$(sed -n 's/.*scheduling preview "\(.*\)"$/\1/p' "$log" | tail -n 1)
  [ "$back" = "$command" ] || fail "the dialog read [$command] back as [$back]"
  # The preview's window: the one the dialog handed its last hack.
  share=0 window=
  shows_words() {
    window=$(sed -n 's/.*XSCREENSAVER_WINDOW=//p' "$log" | tail -n 1)
    [ -n "$window" ] && import -window "$window" -depth 8 "ppm:$tmp/preview.ppm" 2>/dev/null &&
      share=$(drawn "$tmp/preview.ppm") || return 1
    awk -v s="$share" 'BEGIN { exit !(s >= 1 && s < 60) }'
  }
  poll_until 30 shows_words || fail "[$command]: the preview $window shows $share% drawn: $(cat "$log")"
  ! grep 'showing "Empty"' "$log" || fail "[$command]: the tree starts as the one word \"Empty\""
  echo "[$command]: read back as it was, the preview $(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p') shows $share% drawn"
  # Closed, the dialog takes its preview with it.
  kill "$dialog"
  wait "$dialog" 2>/dev/null
  dialog=
  gone() { [ -z "$(hacks_of "$frames")" ]; }
  poll_until 10 gone || fail "[$command]: the preview's hack runs on after the dialog ended"
done
[ "$n" -ge 4 ] || fail "only $n command lines were tried"
