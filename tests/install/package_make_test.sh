#!/usr/bin/env bash
# The Debian packages as `make package` makes them from this build (it fails
# on any error lintian finds): they declare their dependencies (the font
# among them, not a copy of it) and each holds what it should. They are left
# in OUT_DIR for package_e2e.sh.
#   package_make_test.sh SOURCE_DIR OUT_DIR
set -u
src=$1 out=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$out" && mkdir -p "$out"

make --no-print-directory -C "$src" package BUILD="$WS_BUILD_DIR" PACKAGE_DIR="$out" \
  >"$out/package.log" 2>&1 || fail "make package: $(tail -n 30 "$out/package.log")"
grep -E '^[EWIP]: ' "$out/package.log" # lintian's remarks
program=$(ls "$out"/wordsnake_*.deb 2>/dev/null)
data=$(ls "$out"/wordsnake-data_*_all.deb 2>/dev/null)
[ -f "$program" ] && [ -f "$data" ] || fail "no packages: $(ls "$out")"

# Control fields: the program depends on its data, the font and its
# libraries, recommends ffmpeg and suggests the dictionaries; both are games.
field() { dpkg-deb -f "$1" "$2"; }
for deb in "$program" "$data"; do
  echo "$(field "$deb" Package) $(field "$deb" Version) $(field "$deb" Architecture):" \
    "Depends: $(field "$deb" Depends)"
  [ "$(field "$deb" Section)" = games ] || fail "$deb is not in section games"
done
depends=$(field "$program" Depends | tr -d ' ' | tr ',|' '\n\n' | sed 's/(.*//')
for want in wordsnake-data fonts-urw-base35 libc6 libstdc++6 libftgl2 libjpeg62-turbo libx11-6 \
  libglu1-mesa libglut3.12 libopengl0 libxss1 libxext6; do
  echo "$depends" | grep -qxF "$want" || fail "Depends lacks $want: $(field "$program" Depends)"
done
field "$program" Depends | grep -qF "wordsnake-data (= $(field "$program" Version))" ||
  fail "the program does not depend on its own version of the data"
[ "$(field "$data" Depends)" = fonts-urw-base35 ] || fail "data Depends: $(field "$data" Depends)"
# Films need ffmpeg, --monitor xrandr; the command's --dict shows the dictd
# databases.
[ "$(field "$program" Recommends)" = "ffmpeg, x11-xserver-utils" ] ||
  fail "Recommends: $(field "$program" Recommends)"
suggests=$(field "$program" Suggests | tr -d ' ' | tr ',' '\n')
for want in dict-gcide dict-devil dict-jargon dict-foldoc wordnet-base; do
  echo "$suggests" | grep -qxF "$want" || fail "Suggests lacks $want: $(field "$program" Suggests)"
done

# Contents: every part in its package, the font only as a link.
for deb in "$program" "$data"; do
  dpkg-deb -c "$deb" >"$deb.list" || fail "dpkg-deb -c $deb failed"
done
contents() { awk '{print $6}' "$1.list"; }
check_holds() { # DEB PATH...
  local deb=$1 want
  shift
  for want in "$@"; do
    contents "$deb" | grep -qxF "./usr/$want" || fail "$(field "$deb" Package) lacks /usr/$want"
  done
}
check_holds "$program" games/wordsnake libexec/wordsnake/wordsnake libexec/wordsnake/mkdict \
  libexec/wordsnake/scrsave share/applications/wordsnake.desktop \
  share/icons/hicolor/256x256/apps/wordsnake.png share/man/man6/wordsnake.6.gz \
  lib/systemd/user/wordsnake.service share/doc/wordsnake/examples/wordsnake.desktop \
  share/doc/wordsnake/copyright share/doc/wordsnake/changelog.gz \
  libexec/xscreensaver/wordsnake share/xscreensaver/config/wordsnake.xml
# The hack is the command itself, where xscreensaver runs its hacks from.
grep -q '^l.* ./usr/libexec/xscreensaver/wordsnake -> ../../games/wordsnake$' "$program.list" ||
  fail "the xscreensaver hack is not a link to the command: $(grep xscreensaver/wordsnake "$program.list")"
check_holds "$data" share/games/wordsnake/index.def share/games/wordsnake/data.def \
  share/games/wordsnake/SCALS___.PFB share/doc/wordsnake-data/copyright \
  share/doc/wordsnake-data/changelog.gz
contents "$program" | grep -q '^./usr/share/games/' && fail "the program package holds data"
grep -q '^l.* ./usr/share/games/wordsnake/SCALS___.PFB -> ../../fonts/X11/Type1/NimbusSans-Regular.pfb$' \
  "$data.list" || fail "SCALS___.PFB is not a link to the font: $(grep PFB "$data.list")"
for deb in "$program" "$data"; do
  grep -qiE '^-.*\.(pfb|pfa|otf|ttf)$' "$deb.list" && fail "$deb holds a font file"
  awk '$2 != "root/root" {print; bad=1} END {exit bad}' "$deb.list" ||
    fail "$deb has files not owned by root"
done

echo "package make: passed"
