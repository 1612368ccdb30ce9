#!/usr/bin/env bash
# The `wordsnake` command of the packages of package_make_test.sh, unpacked
# into a scratch root with a temporary HOME, XDG_CACHE_HOME and pictures
# folder: its version, its help and manual page, its options, and the
# dictionaries of --dict, built once into the cache with the packaged mkdict,
# used from then on, built again when what they came from changes, and never
# left half-written by a build that fails or is stopped.
#   launcher_e2e.sh PACKAGE_DIR   (runs with DISPLAY set: tests/xrun.sh)
set -u
. "$(dirname "$0")/../e2e/lib.sh"
unpack_packages "$1"
mkdir -p "$root/usr/share/fonts/X11/Type1"
ln -s "$WS_FONT" "$root/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb"
launcher=$root/usr/games/wordsnake
packaged=$root/usr/share/games/wordsnake
mkdir "$tmp/home"
cache=$tmp/cache/wordsnake
export HOME=$tmp/home XDG_CACHE_HOME=$tmp/cache XDG_PICTURES_DIR=$tmp/pictures
unset WORDSNAKE_DATA_DIR WORDSNAKE_START WORDSNAKE_REGROW WORDSNAKE_WANDER WORDSNAKE_KIOSK \
  WORDSNAKE_GEOMETRY WORDSNAKE_MONITOR WORDSNAKE_OUTPUT

# The version is the package's.
version=$(dpkg-deb -f "$program" Version)
[ "$("$launcher" --version)" = "wordsnake $version" ] ||
  fail "--version: $("$launcher" --version 2>&1)"

# The help and the manual page name every key, option and variable, and
# the manual page where the command lies.
"$launcher" --help >"$tmp/help" || fail "--help failed"
man=$(zcat "$root/usr/share/man/man6/wordsnake.6.gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
[[ $man == *"wordsnake $version"* ]] || fail "the manual page does not give the version"
[[ $man == *"/usr/games/wordsnake"* && $man == *"not on the"* ]] ||
  fail "the manual page does not say where the command is"
# The key v with its continuation lines: the film and what makes it.
key_v=$(sed -n '/^  v  /,/^  [^ ]/p' "$tmp/help" | tr -s ' \n' '  ')
[[ $key_v == *screen-NNNN.mp4* && $key_v == *ffmpeg* ]] ||
  fail "--help does not name the key v with its film and ffmpeg: $key_v"
grep -qF 'Ctrl+Alt+Shift+Q' "$tmp/help" && [[ $man == *Ctrl+Alt+Shift+Q* ]] ||
  fail "--help or the manual page does not name the chord that ends a kiosk"
# Without the data package (the program's alone, unpacked), --version and
# --help answer as with it; anything else says the dictionary is missing.
bare=$tmp/bare
dpkg-deb -x "$program" "$bare" || fail "dpkg-deb -x $program failed"
[ "$("$bare/usr/games/wordsnake" --version 2>&1)" = "wordsnake $version" ] ||
  fail "--version without the data package: $("$bare/usr/games/wordsnake" --version 2>&1)"
"$bare/usr/games/wordsnake" --help >"$tmp/bare-help" 2>&1 && cmp -s "$tmp/help" "$tmp/bare-help" ||
  fail "--help without the data package: $(head -n 3 "$tmp/bare-help")"
"$bare/usr/games/wordsnake" --start ocean --version >"$tmp/out" 2>&1 &&
  [ "$(cat "$tmp/out")" = "wordsnake $version" ] || fail "--start ocean --version: $(cat "$tmp/out")"
"$bare/usr/games/wordsnake" --start ocean >"$tmp/out" 2>&1 && fail "without the data package it ran"
grep -q '^wordsnake: the dictionary is missing: ' "$tmp/out" || fail "without the data package: $(cat "$tmp/out")"
# The manual page says of the service what its unit does: a restart only
# after a failure.
unit=$root/usr/lib/systemd/user/wordsnake.service
flat=${man//$'\n'/ }
grep -qx 'Restart=on-failure' "$unit" && grep -qx 'RestartSec=5' "$unit" &&
  [[ $flat == *"starts it again 5 seconds after it fails (ends with a status other than 0)"* ]] &&
  [[ $flat != *"5 seconds after it ends"* ]] || fail "the manual page's restart does not match the unit"

for word in g p v F1 Escape --dict --start --regrow --wander --smooth --kiosk --geometry --monitor --folder \
  --help --version WORDSNAKE_DATA_DIR WORDSNAKE_START WORDSNAKE_REGROW WORDSNAKE_WANDER \
  WORDSNAKE_KIOSK WORDSNAKE_GEOMETRY WORDSNAKE_TEXT WORDSNAKE_POSTER XDG_PICTURES_DIR XDG_CACHE_HOME \
  --root --window-id XSCREENSAVER_WINDOW; do
  grep -qE -- "(^|[^[:alnum:]_-])$word([^[:alnum:]_-]|$)" "$tmp/help" || fail "--help does not name $word"
  grep -qE -- "(^|[^[:alnum:]_-])$word([^[:alnum:]_-]|$)" <<<"$man" ||
    fail "the manual page does not name $word"
done

# Mistakes in the command line end it with status 2 and touch nothing: a
# dictionary name is never a path or a pattern.
cases=(
  "--dict ../devil|'../devil' is not the name of a dictionary"
  "--dict /usr/share/dictd/devil|is not the name of a dictionary"
  "--dict dev/il|is not the name of a dictionary"
  "--dict Devil|is not the name of a dictionary"
  "--dict *|'*' is not the name of a dictionary"
  "--dict -devil|is not the name of a dictionary"
  "--dict .lock|is not the name of a dictionary"
  "--dict @|--dict needs the name of a dictionary"
  "--dict +|--dict needs the name of a dictionary"
  "--dict wordnet+Devil|'Devil' is not the name of a dictionary"
  "--dict wordnet+../devil|'../devil' is not the name of a dictionary"
  "--dict|option '--dict' needs a value"
  "--regrow 0|--regrow needs a positive number of minutes, not '0'"
  "--regrow 0.00|not '0.00'"
  "--regrow -3|not '-3'"
  "--regrow 1.5.2|not '1.5.2'"
  "--regrow five|not 'five'"
  "--regrow=|not ''"
  "--start|option '--start' needs a value"
  "--start=|--start needs one word of letters of at most 97 bytes, without spaces, control characters or symbols"
  "--geometry|option '--geometry' needs a value"
  "--geometry 1024x768|--geometry needs WIDTHxHEIGHT+X+Y in screen pixels, such as 1920x1080+1920+0, not '1024x768'"
  "--geometry=1024x768+0+0x|not '1024x768+0+0x'"
  "--geometry=1024x768-0+0|not '1024x768-0+0'"
  "--geometry=123456x1+0+0|not '123456x1+0+0'"
  "--geometry=1x1++0+0|not '1x1++0+0'"
  "--monitor|option '--monitor' needs a value"
  "--monitor one|--monitor needs the number of a monitor (0, 1, ...), not 'one'"
  "--monitor=-1|not '-1'"
  "--monitor=|not ''"
  "--geometry 10x10+0+0 --monitor 0|--geometry and --monitor both name a part of the screen: give one of them"
  "--monitor 1 --kiosk --geometry=10x10+0+0|give one of them"
  "--kiosk=1|--kiosk needs no value, or \"read\""
  "--folder=x|unknown option '--folder=x'"
  "--bogus|unknown option '--bogus'"
)
mkdir "$tmp/here" && touch "$tmp/here/devil"
for c in "${cases[@]}"; do
  arguments=${c%%|*} want=${c#*|}
  # shellcheck disable=SC2086 # the arguments of the case, unexpanded
  set -f && set -- $arguments && set +f
  [ "${2:-}" = @ ] && set -- "$1" " "
  (cd "$tmp/here" && "$launcher" "$@" >"$tmp/out" 2>"$tmp/err")
  status=$?
  [ "$status" = 2 ] || fail "[$arguments] ended with $status: $(cat "$tmp/err")"
  grep -qF -- "$want" "$tmp/err" || fail "[$arguments]: $(head -n 1 "$tmp/err")"
  [ ! -e "$tmp/cache" ] && [ ! -e "$tmp/pictures" ] || fail "[$arguments] made a folder"
done

# The options that take a value (the command reads which from the program's
# help) hand on the next word as it is, even one of the command's own: here
# --folder, which the program then refuses with the unknown option after it.
# An option without a value leaves --folder to the command, which answers it.
for option in --start --regrow --geometry --monitor --poster-scale --seed --data --output --film \
  --film-size --film-rate --motion --frame-file; do
  (cd "$tmp/here" && "$launcher" "$option" --folder --bogus >"$tmp/out" 2>"$tmp/err")
  status=$?
  [ "$status" = 2 ] && [ ! -s "$tmp/out" ] ||
    fail "$option --folder: status $status, said $(cat "$tmp/out" "$tmp/err")"
done
(cd "$tmp/here" && "$launcher" --wander --folder >"$tmp/out" 2>"$tmp/err") ||
  fail "--wander --folder: $(cat "$tmp/err")"
[ "$(cat "$tmp/out")" = "$tmp/pictures/wordsnake" ] || fail "--wander --folder said $(cat "$tmp/out")"

# A start word that the program would refuse is refused here, by the
# option's name: two words, 98 bytes, a control character.
for word in "two words" "$(printf 'w%.0s' $(seq 98))" "$(printf 'tab\tbed')" "$(printf 'del\177')"; do
  "$launcher" --start "$word" >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ "$status" = 2 ] || fail "--start '$word' ended with $status"
  grep -qx "wordsnake: --start needs one word of letters of at most 97 bytes, without spaces, control characters or symbols" \
    "$tmp/err" || fail "--start '$word': $(head -n 1 "$tmp/err")"
  head -n 1 "$tmp/err" | grep -q WORDSNAKE_START && fail "--start '$word' was answered by the variable's name"
done

# A name that --dict does not know is answered with the names it knows, each
# installed or with its package; no package is made up for it. Nothing is
# built and nothing is left in the cache.
for names in nosuchdb "wordnet nosuchdb"; do
  "$launcher" --dict "$names" >"$tmp/out" 2>"$tmp/err" && fail "--dict '$names' succeeded"
  line=$(head -n 1 "$tmp/err")
  [[ $line == "wordsnake: there is no dictionary named nosuchdb; the names known are: wordnet ("* ]] ||
    fail "--dict '$names': $line"
  [[ $line != *dict-nosuchdb* ]] || fail "--dict '$names' advises a package that does not exist: $line"
  for db in gcide devil jargon foldoc; do
    if [ -r "/usr/share/dictd/$db.index" ]; then want="$db (installed)"; else want="$db (package dict-$db)"; fi
    [[ $line == *", $want"* ]] || fail "--dict '$names' does not list $want: $line"
  done
  [ ! -e "$tmp/cache" ] || fail "--dict '$names' left $(find "$tmp/cache")"
done

# start_and_end ARGUMENTS...: runs the command from elsewhere with a PATH
# that holds nothing of this build, waits for the window, notes the
# program's command line in $tmp/args (an argument a line), and ends it with
# Escape.
start_and_end() {
  (cd / && exec env PATH=/usr/bin:/bin "$launcher" "$@" >"$tmp/out" 2>"$tmp/err") &
  PID=$!
  WIN=$(wait_for_window lum 120) || fail "[$*]: no window: $(cat "$tmp/out" "$tmp/err")"
  wait_for_size "$WIN" 1024x768 || fail "[$*]: the window is $(window_size "$WIN"), not full screen"
  tr '\0' '\n' <"/proc/$PID/cmdline" >"$tmp/args"
  press Escape
  wait_for_exit "$PID" 60
  [ "$STATUS" = 0 ] || fail "[$*]: exit status $STATUS after Escape: $(cat "$tmp/err")"
  PID=
}
# given OPTION [VALUE]: whether the program was given the option (with the
# value as the argument after it).
given() {
  awk -v o="$1" -v v="${2-}" -v n=$# \
    '(n == 1 && $0 == o) || (n == 2 && prev == o && $0 == v) { found = 1 } { prev = $0 }
     END { exit !found }' "$tmp/args"
}
data_dir() { awk 'prev == "--data" { d = $0 } { prev = $0 } END { print d }' "$tmp/args"; }

# kiosk_start_and_end WANT-AREA ARGUMENTS...: runs the command in kiosk mode
# with the arguments, waits for its window at WANT-AREA (WxH+X+Y), notes its
# command line, finds that keys do not end it, and ends it with SIGTERM.
kiosk_start_and_end() {
  local want=$1 at
  shift
  FRAMES=$tmp/frame-count
  rm -f "$FRAMES"
  (cd / && exec env PATH=/usr/bin:/bin WORDSNAKE_FRAME_FILE="$FRAMES" "$launcher" --kiosk "$@" \
    >"$tmp/out" 2>"$tmp/err") &
  PID=$!
  WIN=$(wait_for_window lum 120) || fail "[$*]: no window: $(cat "$tmp/out" "$tmp/err")"
  for _ in $(seq 100); do
    at=$(xwininfo -id "$WIN" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
      /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
    [ "$at" = "$want" ] && break
    sleep 0.1
  done
  [ "$at" = "$want" ] || fail "[$*]: the window lies at $at, not $want"
  tr '\0' '\n' <"/proc/$PID/cmdline" >"$tmp/args"
  xdotool mousemove "${want##*+}" 10 key Escape
  settle
  kill -0 "$PID" 2>/dev/null || fail "[$*]: Escape ended the kiosk"
  kill -TERM "$PID"
  wait_for_exit "$PID" 60
  [ "$STATUS" = 0 ] || fail "[$*]: exit status $STATUS after SIGTERM: $(cat "$tmp/err")"
  PID=
}
built() { grep -c '^wordsnake: building the dictionary' "$tmp/out"; }
stamp() { stat -c '%i %Y' "$cache/devil/index.def" "$cache/devil/data.def"; }

# --dict wordnet alone is the packaged dictionary; the options reach the
# program as they were given.
start_and_end --dict wordnet --start "cynic's" --regrow 2.5
[ "$(data_dir)" = "$packaged" ] || fail "--dict wordnet reads $(data_dir)"
given --start "cynic's" && given --regrow 2.5 ||
  fail "--start and --regrow did not reach the program: $(cat "$tmp/args")"
[ ! -e "$cache" ] || fail "--dict wordnet wrote into the cache"
# A run that writes nothing leaves no pictures folder behind.
[ ! -e "$tmp/pictures" ] || fail "a run that wrote nothing made $(find "$tmp/pictures")"

# Kiosk mode on a part of the screen: the options reach the program.
kiosk_start_and_end 512x768+512+0 --geometry 512x768+512+0 --wander --regrow 1 --smooth
given --kiosk && given --geometry 512x768+512+0 && given --wander && given --regrow 1 &&
  given --smooth || fail "the options did not reach the program: $(cat "$tmp/args")"
# A screen of two monitors, as xrandr shows them: --monitor N fills monitor N.
xrandr --setmonitor left 512/135x768/203+0+0 none >/dev/null &&
  xrandr --setmonitor right 512/135x768/203+512+0 none >/dev/null || fail "xrandr --setmonitor failed"
for c in 0=512x768+0+0 1=512x768+512+0 01=512x768+512+0; do
  kiosk_start_and_end "${c#*=}" --monitor "${c%%=*}"
  [ -z "$(without_saver_notes "$tmp/err")" ] || fail "--monitor ${c%%=*}: $(cat "$tmp/err")"
done
# A monitor that is not there: the first one, and one line that says so.
count=$(xrandr --listmonitors | sed -n 's/^Monitors: //p')
kiosk_start_and_end 512x768+0+0 --monitor 7
[ "$(without_saver_notes "$tmp/err")" = "wordsnake: there is no monitor 7 ($count monitors): filling monitor 0, 512x768+0+0" ] ||
  fail "--monitor 7: $(cat "$tmp/err")"
xrandr --delmonitor left >/dev/null && xrandr --delmonitor right >/dev/null

# A home that can't be written, or none, stops no installation: kiosk mode
# starts, says once that grabs and posters are off (or where they go), and
# ends with status 0 on SIGTERM. Outside kiosk mode, g says why it can't
# write. As the user nobody, whom the permissions stop (root they do not).
chmod 755 "$tmp" && mkdir -m 555 "$tmp/readonly-home"
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
# nobody_run CASE ARGUMENTS...: the command as nobody from /, in the
# background (PID), once its window shows (WIN).
nobody_run() {
  local what=$1
  shift
  (cd / && exec "${as_nobody[@]}" env PATH=/usr/bin:/bin "$@" >"$tmp/out" 2>"$tmp/err") &
  PID=$!
  WIN=$(wait_for_window lum 120) || fail "$what: no window: $(cat "$tmp/out" "$tmp/err")"
}
for c in "read-only home|HOME=$tmp/readonly-home|wordsnake: grabs, posters and films are off: $tmp/readonly-home can't be written" \
  "no home|-u HOME|wordsnake: HOME is not set: grabs, posters and films go to the working directory, /"; do
  IFS='|' read -r what home want <<<"$c"
  # shellcheck disable=SC2086 # the environment's change, one word
  nobody_run "$what" env -u XDG_PICTURES_DIR -u XDG_CACHE_HOME $home "$launcher" --kiosk
  kill -0 "$PID" 2>/dev/null || fail "$what: the kiosk ended: $(cat "$tmp/err")"
  kill -TERM "$PID"
  wait_for_exit "$PID" 10
  PID=
  [ "$STATUS" = 0 ] || fail "$what: status $STATUS after SIGTERM: $(cat "$tmp/err")"
  [ "$(without_saver_notes "$tmp/err")" = "$want" ] || fail "$what: standard error says $(cat "$tmp/err")"
done
nobody_run "g in a read-only home" env -u XDG_PICTURES_DIR HOME="$tmp/readonly-home" "$launcher"
press g
want="can't make the folder $tmp/readonly-home/Pictures/wordsnake for grabs, posters and films: Permission denied"
wait_for_line "$tmp/err" "^can't make" 30 >/dev/null || fail "g in a read-only home: $(cat "$tmp/err")"
kill -0 "$PID" 2>/dev/null || fail "g in a read-only home ended the program"
press Escape
wait_for_exit "$PID" 10
PID=
[ "$STATUS" = 0 ] && [ "$(tail -n 1 "$tmp/err")" = "$want" ] ||
  fail "g in a read-only home: status $STATUS, $(cat "$tmp/err")"
[ ! -e "$tmp/readonly-home/Pictures" ] || fail "a folder was made in the read-only home"

# The first start builds the Devil's Dictionary into the cache, beside the
# font of the package; what a build cut short by a kill left there goes.
mkdir -p "$cache/devil.new.AbC123" && echo half >"$cache/devil.new.AbC123/index.def"
start_and_end --dict devil
[ "$(built)" = 1 ] || fail "the first start did not build: $(cat "$tmp/out")"
grep -q "^wordsnake: building the dictionary devil into $cache/devil, once$" "$tmp/out" &&
  grep -qE "^mkdict: wrote [0-9]+ terms" "$tmp/out" || fail "the build said: $(cat "$tmp/out")"
[ "$(data_dir)" = "$cache/devil" ] || fail "--dict devil reads $(data_dir)"
grep -a -q -F $'cynic\t\r' "$cache/devil/index.def" || fail "the cached dictionary lacks cynic"
[ "$(readlink -f "$cache/devil/SCALS___.PFB")" = "$(readlink -f "$WS_FONT")" ] ||
  fail "the cached font is $(readlink "$cache/devil/SCALS___.PFB")"
[ ! -e "$cache/devil.new.AbC123" ] || fail "the leftover of a killed build stays"

# The second start uses it without building; so does another spelling.
before=$(stamp)
start_and_end "--dict= devil "
[ "$(built)" = 0 ] || fail "the second start built again: $(cat "$tmp/out")"
[ "$(stamp)" = "$before" ] || fail "the second start rewrote the dictionary"
[ "$(data_dir)" = "$cache/devil" ] || fail "the second start reads $(data_dir)"

# What it was built from changed, even to an older time, as an upgrade
# brings it: built again, in one step.
touch -d '2001-01-01' "$root/usr/libexec/wordsnake/mkdict"
start_and_end --dict devil
[ "$(built)" = 1 ] || fail "a changed mkdict did not build again: $(cat "$tmp/out")"
[ "$(stamp)" != "$before" ] || fail "the dictionary was not rebuilt"
[ "$(find "$cache" -mindepth 1 -maxdepth 1 | sort | sed "s|$cache/||" | tr '\n' ' ')" = \
  "devil devil.lock " ] || fail "the cache holds: $(ls -A "$cache")"

# "+" separates the names as a space does, in one word without quotes (as
# xscreensaver's settings dialog writes it): the same dictionary, built once.
start_and_end --dict wordnet+devil
[ "$(built)" = 1 ] && [ "$(data_dir)" = "$cache/wordnet+devil" ] ||
  fail "--dict wordnet+devil reads $(data_dir): $(cat "$tmp/out")"
grep -q "^wordsnake: building the dictionary wordnet+devil into $cache/wordnet+devil, once$" "$tmp/out" ||
  fail "--dict wordnet+devil: $(cat "$tmp/out")"
start_and_end --dict "wordnet devil"
[ "$(built)" = 0 ] && [ "$(data_dir)" = "$cache/wordnet+devil" ] ||
  fail "--dict 'wordnet devil' after wordnet+devil: $(data_dir), $(cat "$tmp/out")"

# A build that fails (its builder killed) or is stopped (the command ends on
# a signal, its builder with it) leaves no dictionary and no half-written
# files, and the command ends with a failure.
stopped_build() { # NAME-OF-WHAT-IS-KILLED SIGNAL
  # As from a terminal: a background job of a script ignores SIGINT otherwise.
  (exec env --default-signal=INT "$launcher" --dict gcide >"$tmp/out" 2>"$tmp/err") &
  PID=$!
  local builder=
  for _ in $(seq 200); do
    builder=$(pgrep -P "$PID" -x mkdict) && [ -n "$(find "$cache" -name 'gcide.new.*')" ] && break
    sleep 0.05
  done
  [ -n "$builder" ] || fail "no build of gcide started: $(cat "$tmp/out" "$tmp/err")"
  # Stopped while it writes: once the first of its files holds something.
  for _ in $(seq 600); do
    [ -n "$(find "$cache" -path '*/gcide.new.*' -type f -size +0 2>/dev/null)" ] && break
    sleep 0.05
  done
  [ -n "$(find "$cache" -path '*/gcide.new.*' -type f -size +0)" ] || fail "the build of gcide wrote nothing"
  if [ "$1" = builder ]; then kill -"$2" "$builder"; else kill -"$2" "$PID"; fi
  wait_for_exit "$PID" 60
  PID=
  for _ in $(seq 100); do kill -0 "$builder" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$builder" 2>/dev/null && fail "the builder runs on after the $1 got $2"
  [ -z "$(find "$cache" -name 'gcide*' ! -name gcide.lock)" ] ||
    fail "the $1 killed by $2 left: $(find "$cache" -name 'gcide*')"
}
rm -rf "$tmp/pictures"
stopped_build builder KILL
[ "$STATUS" = 1 ] || fail "a failed build ended with $STATUS"
grep -q "wordsnake: the dictionary gcide could not be built" "$tmp/err" || fail "failed build: $(cat "$tmp/err")"
for signal in TERM INT; do
  stopped_build command "$signal"
  [ "$STATUS" != 0 ] || fail "a command stopped by $signal ended with status 0"
done
grep -q '^Loading' "$tmp/out" && fail "a failed build went on to the program"
echo "launcher e2e: passed"
