#!/usr/bin/env bash
# Soak run: the program of the sanitizer build under Xvfb (run it through
# tests/xrun.sh; make soak does) with a dictionary whose tree of rings grows
# until the word registry is full, while the pointer moves, the scene zooms
# and "g" saves grabs now and then; for SOAK_SECONDS in all and at least
# SOAK_AFTER seconds after the registry is full.
#
# Every SOAK_SAMPLE seconds it records the resident memory (VmRSS), the words
# registered, read from the process's memory (the registry's addresses from
# the symbol table), and the frames drawn, which the program writes to its
# frame file. The user acts once every 25 frames (a second of the program's
# pace). It fails
# when the program ends or writes anything to standard error (every sanitizer
# report lands there), stops drawing (no frame for a minute), or its registry does not fill; when
# resident memory still grows once the registry has been full for
# SOAK_SETTLE seconds (the peak of the last half of those samples above the
# peak of the first half by more than SOAK_GROWTH_KB; single samples vary by
# the sanitizer's quarantine of freed memory); or when Escape does not end
# the program with # status 0 and a clean leak check.
#
# With SOAK_REGROW (minutes) the program runs in installation mode
# (WORDSNAKE_REGROW): each complete tree winds down and a new one grows. The
# run then lasts until it has seen SOAK_REGROWTHS regrowths (and
# SOAK_SECONDS), and resident memory is judged from the first regrowth on:
# the peaks of the trees that follow may not grow (by more than 8 MB; in a
# sanitizer build, whose quarantine holds up to 32 MB of freed memory at any
# moment, by more than that), and the memory at the last five regrowths may
# spread over no more than SOAK_REGROW_SPREAD_KB (2 MB for a normal build; in
# a sanitizer build as much as the peaks may grow). With
# WordNet the user is there for the odd trees and away for the even ones (the
# view then glides by itself); the soak dictionary's run keeps the user there
# throughout, so that its two halves show the tree alike and their peaks can
# be compared. With SOAK_FILM=1 each complete tree is filmed for 100 frames,
# which the film must hold, drawn in no less than the 4 s they last (never
# faster than the pace; whether a machine keeps up is bench/'s).
#
# SOAK_DICT=wordnet grows WordNet's tree (built by the build's mkdict from
# SOAK_WORDNET) rather than the soak dictionary's: the tree completes at some
# 9,400 words instead of filling the registry. The program may then be of a
# normal build too (WS_BUILD_DIR), which keeps the pace of a real screen.
#
# Environment: WS_BUILD_DIR (the sanitizer build), WS_FONT, and the SOAK_*
# figures below. The samples go to $SOAK_REPORT (a table) as well.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/lib.sh"

SOAK_SECONDS=${SOAK_SECONDS:-300}
SOAK_AFTER=${SOAK_AFTER:-120}
SOAK_SETTLE=${SOAK_SETTLE:-30}
SOAK_SAMPLE=${SOAK_SAMPLE:-5}
SOAK_FILL_LIMIT=${SOAK_FILL_LIMIT:-240}
SOAK_REPORT=${SOAK_REPORT:-$WS_BUILD_DIR/soak.txt}
SOAK_REGROW=${SOAK_REGROW:-}
SOAK_REGROWTHS=${SOAK_REGROWTHS:-3}
SOAK_DICT=${SOAK_DICT:-soak}
SOAK_WORDNET=${SOAK_WORDNET:-/usr/share/wordnet}
SOAK_FILM=${SOAK_FILM:-0}
registry_full=9999

# The same sanitizer options as the tests, with a smaller quarantine of freed
# memory so that resident memory settles within the run.
quarantine_mb=32
export ASAN_OPTIONS="exitcode=66:detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=$quarantine_mb"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="exitcode=66:print_stacktrace=1:halt_on_error=1"

prog=$WS_BUILD_DIR/app/wordsnake
sanitizer=0
nm "$prog" | grep -q __asan_init && sanitizer=1
[ "$sanitizer" = 1 ] || [ "$SOAK_DICT" = wordnet ] || fail "$prog is not a sanitizer build"
# In installation mode a tree that winds down goes into the sanitizer's
# quarantine whole while the next one grows, so that the samples of a
# sanitizer build vary with the moment of the cycle by as much as the
# quarantine holds (a minute's run has seen its peaks 8.3 MB apart with no
# leak); a leak of trees or words still shows within the run, as trees of
# some 20 MB each time, and LeakSanitizer checks every block at the end.
SOAK_GROWTH_KB=${SOAK_GROWTH_KB:-$([ "$sanitizer" = 1 ] && [ -n "$SOAK_REGROW" ] &&
  echo $((quarantine_mb * 1024)) || echo 8192)}
SOAK_REGROW_SPREAD_KB=${SOAK_REGROW_SPREAD_KB:-$([ "$sanitizer" = 1 ] && echo "$SOAK_GROWTH_KB" || echo 2048)}
dir=$(mktemp -d)
trap 'kill -9 $PID 2>/dev/null; rm -rf "$dir"' EXIT
case $SOAK_DICT in
  soak) "$WS_BUILD_DIR/tests/robust/make_soak_dict" "$dir" || fail "no soak dictionary" ;;
  wordnet)
    "$WS_BUILD_DIR/tools/mkdict" --quiet --wordnet "$SOAK_WORDNET" --keep-fitting --out "$dir" \
      >/dev/null || fail "no WordNet dictionary"
    SOAK_FILL_LIMIT=${SOAK_FILL_LIMIT_WORDNET:-1800} ;;
  *) fail "SOAK_DICT is soak or wordnet, not $SOAK_DICT" ;;
esac
cp "$WS_FONT" "$dir/SCALS___.PFB"

if [ -n "$SOAK_REGROW" ]; then export WORDSNAKE_REGROW=$SOAK_REGROW; fi
start_program "$dir"
# Addresses in the running program: its load address plus a symbol's value.
base=$(awk -v exe="$(readlink -f "$prog")" '$6 == exe { split($1, r, "-"); print r[1]; exit }' \
  "/proc/$PID/maps")
address_of() {
  local value
  value=$(nm "$prog" | awk -v s="$1" '$3 == s { print $1 }')
  [ -n "$value" ] || fail "no symbol $1 in $prog"
  echo $(( 0x$base + 0x$value ))
}
# peek ADDRESS SIZE FORMAT: a value of the program's memory (od format).
peek() {
  dd if="/proc/$PID/mem" bs="$2" count=1 iflag=skip_bytes skip="$1" 2>/dev/null | od -An "-t$3" |
    tr -d ' '
}
[ -n "$(peek $(( 0x$base )) 1 x1)" ] ||
  fail "can't read the program's memory (/proc/$PID/mem): run as root, or allow it with" \
    "sysctl kernel.yama.ptrace_scope=0"
new_word_ptr=$(address_of _ZN8helloApp10newWordPtrE)
words() { peek "$new_word_ptr" 4 u4; }
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$PID/status"; }

# Trees grown after the first, as the program tells them.
regrowths() { grep -c '^regrowth [0-9]*: a new tree' "$dir/out.txt"; }
# Trees that stopped growing: a full registry or a complete tree.
finished() { grep -cE '^(word registry full|tree complete):' "$dir/out.txt"; }

# film N: a film of tree N over 100 frames, which must hold them all and
# must not have been drawn faster than the pace.
films=""
film() {
  local name filmed started took_ms
  recordings() { grep -c '^screen-[0-9]*\.mp4: recording$' "$dir/out.txt"; }
  started=$(recordings)
  xdotool key v
  for _ in $(seq 600); do
    [ "$(recordings)" -gt "$started" ] && break
    sleep 0.1
  done
  [ "$(recordings)" -gt "$started" ] || fail "v started no film"
  took_ms=$(( $(date +%s%N) / 1000000 ))
  wait_frames 100
  took_ms=$(( $(date +%s%N) / 1000000 - took_ms ))
  xdotool key v
  name=$(grep '^screen-[0-9]*\.mp4: recording$' "$dir/out.txt" | tail -1 | cut -d: -f1)
  wait_for_line "$dir/out.txt" "^$name: [0-9]+ frames$" 60 >/dev/null || fail "film $name did not end"
  filmed=$(probe "$dir/$name" nb_read_frames)
  rm -f "$dir/$name" "$dir/$name.log"
  echo "tree $1 complete: a film of $filmed frames, the 100 waited for drawn in $took_ms ms" |
    tee -a "$SOAK_REPORT"
  films+=" $filmed/${took_ms}ms"
  # Judged at the end, so that a bad film does not cut the memory figures short.
  [ "$filmed" -ge 100 ] && [ "$took_ms" -ge 3800 ] || bad_films+=" $filmed/${took_ms}ms"
}
bad_films=""
filmed=0
regrowth_rss=()

start=$(date +%s)
full_at=""
regrown_at=""
next_sample=0
grabs=0
printf '%8s %10s %6s %8s\n' seconds VmRSS_kB words frames >"$SOAK_REPORT"
declare -a times rsses
while :; do
  now=$(( $(date +%s) - start ))
  kill -0 "$PID" 2>/dev/null || fail "the program ended after $now s: $(cat "$dir/err.txt")"
  [ -s "$dir/err.txt" ] && fail "standard error after $now s: $(head -c 4000 "$dir/err.txt")"
  if [ "$now" -ge "$next_sample" ]; then
    w=$(words); r=$(rss); f=$(frames)
    printf '%8d %10d %6d %8d\n' "$now" "$r" "$w" "$f" | tee -a "$SOAK_REPORT"
    times+=("$now"); rsses+=("$r")
    [ -z "$full_at" ] && { [ "$w" -ge "$registry_full" ] || [ "$(finished)" -ge 1 ]; } && full_at=$now
    next_sample=$(( next_sample + SOAK_SAMPLE ))
  fi
  if [ -z "$full_at" ] && [ "$now" -ge "$SOAK_FILL_LIMIT" ]; then
    fail "the registry holds $(words) words after $now s, neither full ($registry_full) nor complete"
  fi
  if [ -n "$SOAK_REGROW" ]; then
    [ -z "$regrown_at" ] && [ "$(regrowths)" -ge 1 ] && regrown_at=$now
    # Memory as each new tree begins: the last one freed, the new one small.
    while [ "${#regrowth_rss[@]}" -lt "$(regrowths)" ]; do
      regrowth_rss+=("$(rss)")
      echo "regrowth ${#regrowth_rss[@]} after $now s: VmRSS ${regrowth_rss[-1]} kB" | tee -a "$SOAK_REPORT"
    done
    if [ "$SOAK_FILM" = 1 ] && [ "$(finished)" -gt "$filmed" ] && [ "$(regrowths)" -lt "$(finished)" ]; then
      filmed=$(finished)
      film "$filmed"
    fi
    [ "$(regrowths)" -ge "$SOAK_REGROWTHS" ] && [ "$now" -ge "$SOAK_SECONDS" ] && break
  elif [ -n "$full_at" ] && [ "$now" -ge "$SOAK_SECONDS" ] && [ "$now" -ge $(( full_at + SOAK_AFTER )) ]; then
    break
  fi
  # The user: the pointer somewhere, now and then a zoom or a grab; in
  # installation mode with WordNet away for every second tree.
  if [ -n "$SOAK_REGROW" ] && [ "$SOAK_DICT" = wordnet ] && [ $(( $(regrowths) % 2 )) = 1 ]; then
    wait_frames 25
    continue
  fi
  xdotool mousemove $(( RANDOM % 1024 )) $(( RANDOM % 768 ))
  case $(( RANDOM % 12 )) in
    0) hold 1 8 ;;
    1) hold 3 8 ;;
    2) xdotool key g; grabs=$(( grabs + 1 )) ;;
  esac
  # Grabs are counted and then removed, so that the run does not fill the disk.
  wait_frames 25
  find "$dir" -name 'screen-*' -size +2000k -delete
done

# Resident memory from SOAK_SETTLE seconds after the registry filled on: the
# peaks of the first and the last half of those samples.
settle_from=$(( full_at + SOAK_SETTLE ))
[ -n "$SOAK_REGROW" ] && settle_from=$regrown_at
settled=()
for i in "${!times[@]}"; do
  [ "${times[$i]}" -ge "$settle_from" ] && settled+=("${rsses[$i]}")
done
[ "${#settled[@]}" -ge 4 ] || fail "only ${#settled[@]} samples after the memory settled"
half=$(( ${#settled[@]} / 2 ))
peak_of() { printf '%s\n' "$@" | sort -n | tail -1; }
first_peak=$(peak_of "${settled[@]:0:half}")
last_peak=$(peak_of "${settled[@]:half}")
xdotool key Escape
wait_for_exit "$PID" 60; status=$STATUS
[ -s "$dir/err.txt" ] && fail "standard error at the end: $(head -c 4000 "$dir/err.txt")"
[ "$status" = 0 ] || fail "exit status $status after Escape"
summary="soak: $(( $(date +%s) - start )) s, $(frames) frames, the first tree full or complete"
summary+=" after $full_at s, $grabs grabs; VmRSS peak ${first_peak} kB, then ${last_peak} kB"
summary+=" (from $settle_from s on)"
[ -n "$SOAK_REGROW" ] && summary+="; $(regrowths) regrowths, the first after $regrown_at s;"
[ -n "$SOAK_REGROW" ] && summary+=" VmRSS at each (kB): ${regrowth_rss[*]}"
[ -n "$films" ] && summary+="; films of the complete trees (frames filmed/time of 100 drawn):$films"
echo "$summary" | tee -a "$SOAK_REPORT"
[ $(( last_peak - first_peak )) -le "$SOAK_GROWTH_KB" ] ||
  fail "resident memory grew by $(( last_peak - first_peak )) kB after the registry was full"
if [ -n "$SOAK_REGROW" ] && [ "${#regrowth_rss[@]}" -ge 5 ]; then
  last_five=("${regrowth_rss[@]: -5}")
  spread=$(( $(peak_of "${last_five[@]}") - $(printf '%s\n' "${last_five[@]}" | sort -n | head -1) ))
  echo "VmRSS at the last five regrowths spreads over $spread kB" | tee -a "$SOAK_REPORT"
  [ "$spread" -le "$SOAK_REGROW_SPREAD_KB" ] ||
    fail "VmRSS at the last five regrowths spreads over $spread kB, above $SOAK_REGROW_SPREAD_KB"
fi
[ -z "$bad_films" ] ||
  fail "films of a complete tree short of the 100 frames drawn, or drawn faster than the pace:$bad_films"
echo "soak: 1 passed, 0 failed"
