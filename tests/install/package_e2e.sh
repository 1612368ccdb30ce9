#!/usr/bin/env bash
# The Debian packages as a user meets them: made by `make package` from this
# build (which fails on any error lintian finds), they declare
# its dependencies (the font among them, not a copy of it), holds what it
# should, and the desktop entry validates. Unpacked into a scratch root (with
# the font of fonts-urw-base35 linked in, as the dependency would bring it),
# the `wordsnake` command finds the pictures folder as xdg-user-dir does,
# opens the window with the packaged dictionary, saves a grab into HOME's
# Pictures/wordsnake, writes nothing into the package's tree and ends with
# status 0 on Escape.
#   package_e2e.sh SOURCE_DIR   (runs with DISPLAY set: tests/xrun.sh)
set -u
src=$1
. "$(dirname "$0")/../e2e/lib.sh"
tmp=$(mktemp -d)
PID=
trap '[ -n "$PID" ] && kill -9 $PID 2>/dev/null; rm -rf "$tmp"' EXIT

make --no-print-directory -C "$src" package BUILD="$WS_BUILD_DIR" PACKAGE_DIR="$tmp/out" \
  >"$tmp/package.log" 2>&1 || fail "make package: $(tail -n 30 "$tmp/package.log")"
grep -E '^[EWIP]: ' "$tmp/package.log" # lintian's remarks
program=$(ls "$tmp"/out/wordsnake_*.deb 2>/dev/null)
data=$(ls "$tmp"/out/wordsnake-data_*_all.deb 2>/dev/null)
[ -f "$program" ] && [ -f "$data" ] || fail "no packages: $(ls "$tmp/out")"

# Control fields: the program depends on its data, the font and its
# libraries; both are games.
field() { dpkg-deb -f "$1" "$2"; }
for deb in "$program" "$data"; do
  echo "$(field "$deb" Package) $(field "$deb" Version) $(field "$deb" Architecture):" \
    "Depends: $(field "$deb" Depends)"
  [ "$(field "$deb" Section)" = games ] || fail "$deb is not in section games"
done
depends=$(field "$program" Depends | tr -d ' ' | tr ',|' '\n\n' | sed 's/(.*//')
for want in wordsnake-data fonts-urw-base35 libc6 libstdc++6 libftgl2 libjpeg62-turbo libx11-6 \
  libglu1-mesa libglut3.12 libopengl0; do
  echo "$depends" | grep -qxF "$want" || fail "Depends lacks $want: $(field "$program" Depends)"
done
field "$program" Depends | grep -qF "wordsnake-data (= $(field "$program" Version))" ||
  fail "the program does not depend on its own version of the data"
[ "$(field "$data" Depends)" = fonts-urw-base35 ] || fail "data Depends: $(field "$data" Depends)"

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
  share/doc/wordsnake/copyright share/doc/wordsnake/changelog.gz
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

root=$tmp/root
for deb in "$program" "$data"; do
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x $deb failed"
done
desktop-file-validate "$root/usr/share/applications/wordsnake.desktop" ||
  fail "the desktop entry does not validate"
launcher=$root/usr/games/wordsnake

# The pictures folder, case by case: the environment, user-dirs.dirs (in
# XDG_CONFIG_HOME or ~/.config), else ~/Pictures.
home=$tmp/home
folder_of() { # USER-DIRS-LINE|ENVIRONMENT...
  rm -rf "$home" "$tmp/config"
  mkdir -p "$home/.config" "$tmp/config"
  [ -n "$1" ] && printf '%s\n' "# written by xdg-user-dirs-update" "$1" >"$home/.config/user-dirs.dirs"
  shift
  env -u XDG_PICTURES_DIR -u XDG_CONFIG_HOME HOME="$home" "$@" "$launcher" --folder
}
cases=(
  '||HOME/Pictures/wordsnake'
  '|XDG_PICTURES_DIR=/srv/pics|/srv/pics/wordsnake'
  '|XDG_PICTURES_DIR=pics|HOME/Pictures/wordsnake'
  'XDG_PICTURES_DIR="$HOME/Bilder"||HOME/Bilder/wordsnake'
  'XDG_PICTURES_DIR="$HOME/Bilder"|XDG_PICTURES_DIR=/srv/pics|/srv/pics/wordsnake'
  'XDG_PICTURES_DIR="/srv/my pics"||/srv/my pics/wordsnake'
  'XDG_PICTURES_DIR="$HOME/My \"Pics\" \$5"||HOME/My "Pics" $5/wordsnake'
  'XDG_PICTURES_DIR="$HOME"||HOME/wordsnake'
  '#XDG_PICTURES_DIR="$HOME/old"||HOME/Pictures/wordsnake'
  'XDG_PICTURES_DIR="$HOME/Bilder"|XDG_CONFIG_HOME=@CFG@|HOME/Pictures/wordsnake'
)
for c in "${cases[@]}"; do
  IFS='|' read -r line setting want <<<"$c"
  setting=${setting/@CFG@/$tmp/config}
  got=$(folder_of "$line" ${setting:+"$setting"}) || fail "--folder failed for: $c"
  [ "$got" = "${want/HOME/$home}" ] || fail "pictures folder for [$line] [$setting]: $got"
done
# user-dirs.dirs in XDG_CONFIG_HOME is the one read.
printf 'XDG_PICTURES_DIR="$HOME/Fotos"\n' >"$tmp/config/user-dirs.dirs"
[ "$(env -u XDG_PICTURES_DIR HOME="$home" XDG_CONFIG_HOME="$tmp/config" "$launcher" --folder)" = \
  "$home/Fotos/wordsnake" ] || fail "user-dirs.dirs of XDG_CONFIG_HOME was not read"
"$launcher" --help | grep -q 'Pictures/wordsnake' || fail "--help does not say where grabs go"
"$launcher" --bogus 2>"$tmp/err" && fail "an unknown option was accepted"
grep -q "unknown option '--bogus'" "$tmp/err" || fail "unknown option: $(cat "$tmp/err")"

# The run: a fresh HOME, the font as its package would bring it, started
# from elsewhere with a PATH that holds nothing of this build.
mkdir -p "$root/usr/share/fonts/X11/Type1"
ln -s "$WS_FONT" "$root/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb"
rm -rf "$home" && mkdir "$home"
touch "$tmp/stamp"
sleep 1
(cd / && exec env -u XDG_PICTURES_DIR -u XDG_CONFIG_HOME HOME="$home" PATH=/usr/bin:/bin \
  "$launcher" >"$tmp/out.txt" 2>"$tmp/err.txt") &
PID=$!
WIN=$(wait_for_window lum 120) || fail "no window: $(cat "$tmp/err.txt")"
wait_for_size "$WIN" 1024x768 || fail "window is $(window_size "$WIN"), not full screen"
pictures=$home/Pictures/wordsnake
[ "$(readlink "/proc/$PID/cwd")" = "$pictures" ] || fail "working directory $(readlink "/proc/$PID/cwd")"
# The program finds the grab command of format 41 first on its PATH.
path=$(tr '\0' '\n' <"/proc/$PID/environ" | sed -n 's/^PATH=//p')
[ -x "${path%%:*}/scrsave" ] && [ "$(realpath "${path%%:*}")" = "$root/usr/libexec/wordsnake" ] ||
  fail "scrsave is not first on the program's PATH ($path)"

xdotool mousemove 512 384
sleep 1.5
grab "$pictures" screen-0000.tif
[ "$(stat_of "$pictures/screen-0000.tif" cream)" -gt 500000 ] || fail "the grab shows no background"
[ "$(stat_of "$pictures/screen-0000.tif" blue)" -gt 500 ] || fail "the grab shows no ring of words"
xdotool key Escape
wait_for_exit "$PID" 10
[ "$STATUS" = 0 ] || fail "exit status $STATUS after Escape"
PID=
head -c 24 "$tmp/out.txt" | grep -qx 'Loading. Please wait...' || fail "stdout: $(head -c 80 "$tmp/out.txt")"
[ ! -s "$tmp/err.txt" ] || fail "stderr: $(cat "$tmp/err.txt")"
[ "$(ls "$pictures")" = screen-0000.tif ] || fail "the pictures folder holds: $(ls "$pictures")"
changed=$(find "$root" -newer "$tmp/stamp" ! -path "$root/usr/share/fonts*")
[ -z "$changed" ] || fail "written in the package's tree: $changed"
echo "package e2e: passed"
