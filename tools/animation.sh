#!/usr/bin/env bash
# The README's kind of animation from a film: the whole film sped up to about
# ANIM_SECONDS (10), 10 frames a second, the middle three quarters of the
# picture at 512 pixels wide, lossy WebP that loops for ever.
#   animation.sh FILM.mp4 OUT.webp
set -eu
film=$1 anim=$2
anim_seconds=${ANIM_SECONDS:-10}
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$film")
speed=$(awk -v d="$duration" -v a="$anim_seconds" 'BEGIN { s = d / a; print (s < 1 ? 1 : s) }')
ffmpeg -v error -i "$film" -vf "setpts=PTS/$speed,fps=10,crop=iw*3/4:ih*3/4,scale=512:-2:flags=lanczos" \
  -c:v libwebp_anim -lossless 0 -quality 60 -compression_level 6 -loop 0 -an -y "$anim"
echo "$anim ($(du -k "$anim" | cut -f1) kB, the film $speed times as fast)"
