#!/usr/bin/env bash
# Shows the program without a display: runs it under Xvfb in its working
# directory, lets the tree grow, points at the scene, grabs it with "g",
# ends it with Escape and converts the grab to a PNG.
#   snapshot.sh PROGRAM RUNDIR OUT.png [SECONDS] [POINTER_X POINTER_Y]
set -eu
. "$(dirname "$0")/headless_program.sh"
prog=$1 rundir=$2 out=$3 seconds=${4:-60} px=${5:-560} py=${6:-420}

inner() {
  cd "$rundir"
  before=$(ls screen-*.tif 2>/dev/null | sort | tail -n 1 || true)
  grow_and_point "$prog" "$seconds" "$px" "$py"
  xdotool key g
  sleep 1
  end_program
  grab=$(ls screen-*.tif | sort | tail -n 1)
  [ -n "$grab" ] && [ "$grab" != "$before" ] || { echo "snapshot: no grab was written" >&2; exit 1; }
  echo "$rundir/$grab"
}

inner_when_headless
out_abs=$(realpath -m "$out")
grab=$(headless_run "$0" "$@")
convert "$grab" "$out_abs"
echo "snapshot: $out_abs (from $grab)"
