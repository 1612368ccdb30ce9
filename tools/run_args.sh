#!/bin/bash
# Runs a command (the program and its own arguments) with the options of
# make's ARGS after them, which come in MAKE_RUN_ARGS: no shell reads them, so
# that make run ARGS="--start caf'e" passes caf'e as it stands. They are split
# at spaces and tabs; a part in double quotes is one argument with its spaces
# (ARGS='--start "two words"'); every other character, a single quote too, is
# itself.
#   MAKE_RUN_ARGS="$ARGS" tools/run_args.sh COMMAND [ARGUMENT...]
text=$MAKE_RUN_ARGS
args=()
word=""
have=0
quoted=0
for ((i = 0; i < ${#text}; i++)); do
  c=${text:i:1}
  if [ "$c" = '"' ]; then
    quoted=$((1 - quoted))
    have=1
  elif [ "$quoted" = 0 ] && { [ "$c" = " " ] || [ "$c" = $'\t' ]; }; then
    [ "$have" = 1 ] && args+=("$word")
    word=""
    have=0
  else
    word+=$c
    have=1
  fi
done
if [ "$quoted" = 1 ]; then
  echo "make: ARGS opens a double quote that it does not close: $text" >&2
  exit 2
fi
[ "$have" = 1 ] && args+=("$word")
exec "$@" "${args[@]}"
