#!/usr/bin/env bash
# A poster without a display: runs the program under Xvfb in its working
# directory, lets the tree grow, points at the scene, renders a poster with
# "p", waits until it is saved, ends the program with Escape, and copies the
# poster to OUT.tif with a small preview beside it (OUT.png, 1024 pixels wide).
#   poster.sh PROGRAM RUNDIR OUT.tif [SECONDS] [POINTER_X POINTER_Y]
# WORDSNAKE_POSTER sets the poster's scale (4 by default).
set -eu
. "$(dirname "$0")/headless_program.sh"
prog=$1 rundir=$2 out=$3 seconds=${4:-60} px=${5:-560} py=${6:-420}

inner() {
  cd "$rundir"
  grow_and_point "$prog" "$seconds" "$px" "$py" poster-run.out poster-run.err
  xdotool key p
  saved=
  for _ in $(seq 1200); do
    saved=$(sed -n 's/^\(poster-[0-9]*\.tif\): saved$/\1/p' poster-run.out | tail -n 1)
    [ -n "$saved" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
  done
  end_program
  [ -n "$saved" ] || { echo "poster: none was saved: $(cat poster-run.err)" >&2; exit 1; }
  echo "$rundir/$saved"
}

inner_when_headless
out_abs=$(realpath -m "$out")
poster=$(headless_run "$0" "$@")
mv "$poster" "$out_abs"
convert "$out_abs" -filter box -resize 1024x "${out_abs%.*}.png"
echo "poster: $out_abs ($(identify -format '%w x %h' "$out_abs")), preview ${out_abs%.*}.png"
