#!/bin/bash
# make run's ARGS as the program receives them (tools/run_args.sh): split at
# spaces and tabs, a part in double quotes one argument, a single quote
# itself, and make's own reading of ARGS="..." passing the text untouched.
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A stand-in for the program: each argument it is given, in brackets.
printf '#!/bin/sh\nfor a; do printf "[%%s]" "$a"; done\n' >"$scratch/program"
chmod +x "$scratch/program"
check() { # ARGS, then the arguments expected, each in brackets
  local got
  got=$(MAKE_RUN_ARGS="$1" "$here/tools/run_args.sh" "$scratch/program")
  if [ "$got" != "$2" ]; then
    echo "ARGS=$1: got $got, wanted $2"
    failures=$((failures + 1))
  fi
}
check "--start caf'e" "[--start][caf'e]"
check "--start café --seed 7" "[--start][café][--seed][7]"
check '--start "two words"' "[--start][two words]"
check "  --kiosk	--read  " "[--kiosk][--read]"
check "--start adder's-tongue --stats" "[--start][adder's-tongue][--stats]"
check '--start "caf'"'"'e au lait"' "[--start][caf'e au lait]"
check "--start \$HOME" "[--start][\$HOME]"
check "--start *" "[--start][*]"
check "" ""
# An unclosed double quote is said, and nothing runs.
if MAKE_RUN_ARGS='--start "open' "$here/tools/run_args.sh" touch /tmp/run-args-ran.$$ 2>/dev/null; then
  echo "an unclosed quote ran the program"
  failures=$((failures + 1))
fi
[ -e /tmp/run-args-ran.$$ ] && { rm -f /tmp/run-args-ran.$$; failures=$((failures + 1)); }
# Through make itself: the target's recipe as make runs it, with a stand-in
# for the program that prints what it was given.
got=$(make -s -C "$here" run-args-check RUN_ARGS_PROGRAM="$scratch/program" \
  ARGS="--start caf'e --data \"a folder\"" 2>&1)
if [ "$got" != "[--start][caf'e][--data][a folder]" ]; then
  echo "make ARGS=\"--start caf'e ...\": got $got"
  failures=$((failures + 1))
fi
[ "$failures" = 0 ] && echo "run_args: all passed"
exit $((failures > 0))
