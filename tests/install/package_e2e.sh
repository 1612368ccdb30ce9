#!/usr/bin/env bash
# The packages of package_make_test.sh as a user meets them. Unpacked into a
# scratch root (with the font of fonts-urw-base35 linked in, as the
# dependency would bring it), the desktop entry validates and the `wordsnake`
# command finds the pictures folder as xdg-user-dir does, opens the window
# with the packaged dictionary, saves a grab into HOME's Pictures/wordsnake,
# writes nothing into the package's tree and ends with status 0 on Escape.
#   package_e2e.sh PACKAGE_DIR   (runs with DISPLAY set: tests/xrun.sh)
set -u
. "$(dirname "$0")/../e2e/lib.sh"
unpack_packages "$1"
desktop-file-validate "$root/usr/share/applications/wordsnake.desktop" ||
  fail "the desktop entry does not validate"
launcher=$root/usr/games/wordsnake

# The autostart example validates too and starts the installed command in
# kiosk mode; both entries name the window's class (checked on the window
# below).
autostart=$root/usr/share/doc/wordsnake/examples/wordsnake.desktop
desktop-file-validate "$autostart" || fail "the autostart example does not validate"
grep -qx 'Exec=wordsnake --kiosk.*' "$autostart" || fail "the autostart example runs $(grep ^Exec "$autostart")"
for entry in "$root/usr/share/applications/wordsnake.desktop" "$autostart"; do
  grep -qx 'StartupWMClass=wordsnake' "$entry" || fail "$entry names no StartupWMClass=wordsnake"
done

# The user service: systemd finds nothing wrong in it (its command and
# manual page taken from the unpacked tree), it runs the installed command in
# installation mode, the same command line as the autostart entry, and starts
# it again, forever, whenever it fails, but not after an end that was asked
# for (status 0: the kiosk's quit keys and SIGTERM, see kiosk_e2e).
unit=$root/usr/lib/systemd/user/wordsnake.service
[ -f "$unit" ] || fail "no user service in the package"
if command -v systemd-analyze >/dev/null; then
  mkdir "$tmp/unit"
  sed "s|^ExecStart=/usr/games/wordsnake|ExecStart=$launcher|" "$unit" >"$tmp/unit/wordsnake.service"
  MANPATH=$root/usr/share/man systemd-analyze verify "$tmp/unit/wordsnake.service" >"$tmp/verify" 2>&1 ||
    fail "systemd-analyze verify: $(cat "$tmp/verify")"
  [ ! -s "$tmp/verify" ] || fail "systemd-analyze verify says: $(cat "$tmp/verify")"
fi
for line in Restart=on-failure RestartSec=5 StartLimitIntervalSec=0 WantedBy=graphical-session.target; do
  grep -qx "$line" "$unit" || fail "the user service lacks $line"
done
service=$(sed -n 's|^ExecStart=/usr/games/wordsnake ||p' "$unit")
entry=$(sed -n 's|^Exec=wordsnake ||p' "$autostart")
[ "$service" = "$entry" ] || fail "the service runs [$service], the autostart entry [$entry]"
[[ " $service " == *" --kiosk "* && " $service " == *" --wander "* && " $service " =~ \ --regrow\ [0-9.]+\  ]] ||
  fail "the service is not installation mode: $service"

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
# The stamp is older than anything written from now on: the file system's
# clock, which moves in steps, has moved past it.
touch "$tmp/stamp"
until touch "$tmp/later" && [ "$tmp/later" -nt "$tmp/stamp" ]; do sleep 0.01; done
FRAMES=$tmp/frame-count
(cd / && exec env -u XDG_PICTURES_DIR -u XDG_CONFIG_HOME HOME="$home" PATH=/usr/bin:/bin \
  WORDSNAKE_FRAME_FILE="$FRAMES" "$launcher" >"$tmp/out.txt" 2>"$tmp/err.txt") &
PID=$!
WIN=$(wait_for_window lum 120) || fail "no window: $(cat "$tmp/err.txt")"
wait_for_size "$WIN" 1024x768 || fail "window is $(window_size "$WIN"), not full screen"
xprop -id "$WIN" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "wordsnake", "wordsnake"' ||
  fail "the window's class is not the desktop entries' StartupWMClass: $(xprop -id "$WIN" WM_CLASS)"
pictures=$home/Pictures/wordsnake
# The pictures folder is made only when the first grab is written.
[ ! -e "$pictures" ] || fail "the pictures folder was made before anything was written"
[ "$(readlink "/proc/$PID/cwd")" = / ] || fail "working directory $(readlink "/proc/$PID/cwd")"
# The program finds the grab command of format 41 first on its PATH.
path=$(tr '\0' '\n' <"/proc/$PID/environ" | sed -n 's/^PATH=//p')
[ -x "${path%%:*}/scrsave" ] && [ "$(realpath "${path%%:*}")" = "$root/usr/libexec/wordsnake" ] ||
  fail "scrsave is not first on the program's PATH ($path)"

xdotool mousemove 512 384
wait_frames 37
grab "$pictures" screen-0000.tif "$tmp/out.txt"
[ "$(stat_of "$pictures/screen-0000.tif" cream)" -gt 500000 ] || fail "the grab shows no background"
[ "$(stat_of "$pictures/screen-0000.tif" blue)" -gt 500 ] || fail "the grab shows no ring of words"
[ "$(readlink "/proc/$PID/cwd")" = "$pictures" ] || fail "working directory $(readlink "/proc/$PID/cwd")"
end_with_escape
PID=
head -c 24 "$tmp/out.txt" | grep -qx 'Loading. Please wait...' || fail "stdout: $(head -c 80 "$tmp/out.txt")"
[ ! -s "$tmp/err.txt" ] || fail "stderr: $(cat "$tmp/err.txt")"
[ "$(ls "$pictures")" = screen-0000.tif ] || fail "the pictures folder holds: $(ls "$pictures")"
changed=$(find "$root" -newer "$tmp/stamp" ! -path "$root/usr/share/fonts*")
[ -z "$changed" ] || fail "written in the package's tree: $changed"
echo "package e2e: passed"
