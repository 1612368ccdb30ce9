#!/bin/sh
# wordsnake: starts the word-snake visualisation of the installed package
# with its dictionary and font, in the folder where its screen grabs belong:
# $XDG_PICTURES_DIR/wordsnake, else ~/Pictures/wordsnake, made on demand.
#
# Everything it runs is found relative to this script, so the package works
# wherever its tree lies: BIN/../libexec/wordsnake holds the program and its
# helpers, BIN/../share/games/wordsnake the dictionary files and the font.
# The program reads its data from the folder in WORDSNAKE_DATA_DIR and writes
# its grabs to the working directory; the helpers' folder leads PATH, so that
# the program finds its external grab command "scrsave" there.
#
# Another dictionary (--dict) is built once with the packaged mkdict into the
# user's cache, $XDG_CACHE_HOME/wordsnake/NAMES, else ~/.cache/wordsnake/NAMES,
# and built again when one of its sources or mkdict changes. The build goes
# to a temporary folder beside it that is renamed into place only when it is
# complete, under a lock, so that a build cut short leaves nothing that a
# later start could take for a dictionary.
# No globbing: dictionary names are split at spaces, never expanded.
set -euf

# Put here from the changelog when the package is made.
version=@WS_VERSION@
dictd=/usr/share/dictd
wordnet=/usr/share/wordnet

usage() {
    cat <<'TEXT'
Usage: wordsnake [--dict NAMES] [--start WORD] [--regrow MINUTES] [--wander]
                 [--smooth] [--kiosk] [--geometry WxH+X+Y | --monitor N]
       wordsnake --folder | --help | --version

Shows a dictionary as a ring of words that divide into rings of their own
definitions, full screen.

Keys and mouse:
  mouse movement     turns and shifts the scene (move it to bring the first
                     ring into view)
  left button held   zooms in
  right button held  zooms out
  g                  saves the window as the next free screen-NNNN.tif
  p                  saves a poster of the moment, 4 times the window's size
                     (WORDSNAKE_POSTER), as the next free poster-NNNN.tif
  v                  starts a film of the window into the next free
                     screen-NNNN.mp4 (made by ffmpeg); v again ends it
  F1                 switches between full screen and a window
  Escape             ends the program
In kiosk mode (--kiosk) no key or button does anything; Ctrl+Alt+Shift+Q,
SIGTERM or SIGINT end the program.

Options:
  --dict NAMES       shows another dictionary: NAMES lists its sources in
                     order, separated by spaces, each "wordnet" (package
                     wordnet-base) or a dictd database of /usr/share/dictd
                     (gcide, devil, jargon, foldoc: package dict-NAME); a later
                     source's definition of a term replaces an earlier one.
                     Built once into the cache, and again when a source
                     changes. Example: --dict "wordnet devil"
  --start WORD       starts from the definition of WORD, not of "Definition"
  --regrow MINUTES   once the tree has been complete (no word can divide any
                     more) for MINUTES, it fades and grows anew from the
                     start (for installations)
  --wander           with --regrow: each new tree grows from a word of the
                     last one rather than from the start word
  --smooth           smooth text: small words grey out evenly instead of
                     sparkling, near ones stay sharp
  --kiosk            kiosk mode, for a screen in a public place: keys and
                     buttons do nothing (Ctrl+Alt+Shift+Q ends it), and the
                     screen saver and power saving are held off while it runs
  --geometry WxH+X+Y fills only that part of the screen, in screen pixels
                     (such as 1920x1080+1920+0: the second of two monitors)
  --monitor N        fills only monitor N, numbered as xrandr --listmonitors
                     numbers them (0 is the first; needs x11-xserver-utils)
  --folder           prints the folder where screen grabs go, and ends
  --help             prints this text, and ends
  --version          prints the version, and ends

Files: screen grabs and films go to $XDG_PICTURES_DIR/wordsnake (the
pictures folder of ~/.config/user-dirs.dirs), else ~/Pictures/wordsnake.
Dictionaries of --dict are kept in $XDG_CACHE_HOME/wordsnake, else
~/.cache/wordsnake.

Environment: WORDSNAKE_DATA_DIR (the folder of the dictionary and the font,
set by this command), WORDSNAKE_START (as --start), WORDSNAKE_REGROW (as
--regrow), WORDSNAKE_WANDER (1: as --wander), WORDSNAKE_KIOSK (1: as
--kiosk), WORDSNAKE_GEOMETRY (as --geometry), WORDSNAKE_TEXT (smooth: as
--smooth), WORDSNAKE_POSTER (a poster's times the window), XDG_PICTURES_DIR,
XDG_CACHE_HOME.
TEXT
}

fail() {
    echo "wordsnake: $1" >&2
    exit 1
}

# usage_error MESSAGE: a mistake in the command line.
usage_error() {
    echo "wordsnake: $1" >&2
    usage >&2
    exit 2
}

need_home() {
    [ -n "${HOME:-}" ] || fail "HOME is not set"
}

# The user's pictures folder, as xdg-user-dir finds it: XDG_PICTURES_DIR from
# the environment, else from user-dirs.dirs (whose paths are absolute or start
# with $HOME), else ~/Pictures.
pictures_folder() {
    case ${XDG_PICTURES_DIR:-} in
    /*)
        printf '%s\n' "$XDG_PICTURES_DIR"
        return
        ;;
    esac
    need_home
    config=${XDG_CONFIG_HOME:-}
    case $config in /*) ;; *) config=$HOME/.config ;; esac
    if [ -r "$config/user-dirs.dirs" ]; then
        # XDG_PICTURES_DIR="VALUE", with \ escaping ", \, $ and ` in VALUE.
        value=$(sed -n 's/^[[:space:]]*XDG_PICTURES_DIR="\(.*\)"[[:space:]]*$/\1/p' \
            "$config/user-dirs.dirs" | tail -n 1 | sed 's/\\\(.\)/\1/g')
        case $value in
        '$HOME' | '$HOME/'*)
            printf '%s\n' "$HOME${value#\$HOME}"
            return
            ;;
        /*)
            printf '%s\n' "$value"
            return
            ;;
        esac
    fi
    printf '%s\n' "$HOME/Pictures"
}

# The user's cache folder: XDG_CACHE_HOME when it is an absolute path (the
# base directory rules ignore a relative one), else ~/.cache.
cache_folder() {
    case ${XDG_CACHE_HOME:-} in
    /*)
        printf '%s\n' "$XDG_CACHE_HOME"
        return
        ;;
    esac
    need_home
    printf '%s\n' "$HOME/.cache"
}

# A start word as the program takes it: 1 to 97 bytes, none of them a
# space or a control character.
one_word() {
    bytes=$(printf '%s' "$1" | wc -c)
    kept=$(printf '%s' "$1" | LC_ALL=C tr -d '\001-\040\177' | wc -c)
    [ "$bytes" -ge 1 ] && [ "$bytes" -le 97 ] && [ "$kept" = "$bytes" ]
}

# An area of the screen as X writes it, WIDTHxHEIGHT+X+Y: decimal digits
# only (the program checks the numbers against the screen).
screen_area() {
    case $1 in *[!0-9x+]*) return 1 ;; esac
    printf '%s\n' "$1" | grep -Eqx '[0-9]{1,5}x[0-9]{1,5}\+[0-9]{1,5}\+[0-9]{1,5}'
}

# monitor_area N: the area of monitor N as xrandr --listmonitors gives it
# (" N: +*NAME 1920/530x1080/300+1920+0  NAME"), as WIDTHxHEIGHT+X+Y.
monitor_area() {
    command -v xrandr >/dev/null ||
        fail "--monitor needs xrandr (install the package x11-xserver-utils)"
    list=$(xrandr --listmonitors) || fail "--monitor: xrandr could not list the monitors"
    area=$(printf '%s\n' "$list" | sed -n \
        "s|^ *$1: [^ ]* \([0-9]*\)/[0-9]*x\([0-9]*\)/[0-9]*+\([0-9]*\)+\([0-9]*\) .*|\1x\2+\3+\4|p;
         s|^ *$1: [^ ]* \([0-9]*\)/[0-9]*x\([0-9]*\)/[0-9]*+\([0-9]*\)+\([0-9]*\)\$|\1x\2+\3+\4|p")
    [ -n "$area" ] || fail "there is no monitor $1; xrandr --listmonitors shows:
$list"
    printf '%s\n' "$area"
}

# A positive number of minutes: digits with at most one decimal point.
positive_number() {
    case $1 in
    '' | . | *[!0-9.]* | *.*.*) return 1 ;;
    esac
    case $1 in
    *[1-9]*) return 0 ;;
    esac
    return 1
}

# The dictd databases that Debian packages as dict-NAME and this command
# names in its help.
packaged_dictd="gcide devil jargon foldoc"

# known_dictionaries: the names --dict knows, each with whether it is
# installed or which package brings it: wordnet, the packaged dictd
# databases, and any other dictd database installed.
known_dictionaries() {
    known=
    for name in wordnet $packaged_dictd; do
        case $name in
        wordnet) package=wordnet-base file=$wordnet/index.noun ;;
        *) package=dict-$name file=$dictd/$name.index ;;
        esac
        if [ -r "$file" ]; then
            known="$known, $name (installed)"
        else
            known="$known, $name (package $package)"
        fi
    done
    # The one place where a pattern is expanded: the names of the folder.
    set +f
    set -- "$dictd"/*.index
    set -f
    for file in "$@"; do
        [ -r "$file" ] || continue
        name=${file##*/}
        name=${name%.index}
        case " $packaged_dictd " in *" $name "*) continue ;; esac
        case $name in
        [a-z0-9]*) ;;
        *) continue ;;
        esac
        case $name in *[!a-z0-9_-]*) continue ;; esac
        known="$known, $name (installed)"
    done
    printf '%s\n' "${known#, }"
}

# sources NAME: the files a source of the dictionary is read from, one a
# line; fails, naming the package to install, when they are not there.
sources() {
    case $1 in
    wordnet)
        for part in noun verb adj adv; do
            for file in "$wordnet/index.$part" "$wordnet/data.$part"; do
                [ -r "$file" ] ||
                    fail "the dictionary wordnet is not installed: no $file (install the package wordnet-base)"
                printf '%s\n' "$file"
            done
        done
        ;;
    *)
        base=$dictd/$1
        if [ ! -r "$base.index" ]; then
            case " $packaged_dictd " in
            *" $1 "*) fail "the dictionary $1 is not installed: no $base.index (install the package dict-$1)" ;;
            esac
            fail "there is no dictionary named $1; the names known are: $(known_dictionaries)"
        fi
        if [ -r "$base.dict.dz" ]; then
            printf '%s\n' "$base.index" "$base.dict.dz"
        elif [ -r "$base.dict" ]; then
            printf '%s\n' "$base.index" "$base.dict"
        else
            fail "the dictionary $1 is not installed: no $base.dict.dz (install the package dict-$1)"
        fi
        ;;
    esac
}

# What the dictionary of NAMES is built from, as it is now: the size and the
# time of change of every source and of mkdict. A folder whose record of this
# differs is built again, so a database that an upgrade brings with an older
# time than the build counts as changed too.
describe_sources() {
    files=$(for name in $names; do sources "$name"; done) || exit 1
    # shellcheck disable=SC2086 # the paths hold no spaces: names are checked
    stat -L -c '%n %s %Y' $files "$libexec/mkdict"
}

# stop_builder: ends a build that runs, and waits until it has, so that it
# writes nothing more into the folder that is about to go.
stop_builder() {
    if [ -n "$child" ]; then
        kill "$child" 2>/dev/null || true
        wait "$child" || true
    fi
}

# build_dictionary FOLDER DESCRIPTION: builds the dictionary of NAMES into a
# temporary folder beside FOLDER and puts it in FOLDER's place when complete.
# A signal ends the builder too and removes the temporary folder.
build_dictionary() {
    target=$1
    built_from=$2
    work=$(mktemp -d "$target.new.XXXXXX")
    child=
    trap 'rm -rf "$work"' EXIT
    trap 'stop_builder; exit 130' INT
    trap 'stop_builder; exit 143' TERM
    trap 'stop_builder; exit 129' HUP
    set --
    for name in $names; do
        if [ "$name" = wordnet ]; then
            set -- "$@" --wordnet "$wordnet"
        else
            set -- "$@" --dictd "$dictd/$name"
        fi
    done
    echo "wordsnake: building the dictionary $label into $target, once"
    # In the background, so that a signal reaches the traps at once.
    "$libexec/mkdict" "$@" --keep-fitting --out "$work" </dev/null &
    child=$!
    wait "$child" || fail "the dictionary $label could not be built"
    child=
    ln -s "$data/SCALS___.PFB" "$work/SCALS___.PFB"
    printf '%s\n' "$built_from" >"$work/sources"
    if [ -e "$target" ]; then
        old=$(mktemp -d "$target.old.XXXXXX")
        mv -T "$target" "$old/dict"
        mv -T "$work" "$target"
        rm -rf "$old"
    else
        mv -T "$work" "$target"
    fi
    trap - EXIT INT TERM HUP
}

# use_dictionary: DATA becomes the folder of the dictionary of NAMES in the
# cache, built first when it is missing or out of date.
use_dictionary() {
    # First the sources, so that a missing one leaves no trace in the cache.
    description=$(describe_sources)
    cache=$(cache_folder)/wordsnake
    mkdir -p "$cache"
    cache=$(cd "$cache" && pwd -P)
    # shellcheck disable=SC2086 # one name a line
    label=$(printf '%s\n' $names | paste -sd+)
    folder=$cache/$label
    # One start at a time looks at and builds a dictionary; one that waited
    # finds it built. Folders of builds cut short are removed under the lock.
    exec 9>"$folder.lock"
    flock 9
    find "$cache" -maxdepth 1 \( -name "$label.new.*" -o -name "$label.old.*" \) \
        -exec rm -rf {} +
    if [ ! -f "$folder/sources" ] || [ "$(cat "$folder/sources")" != "$description" ]; then
        build_dictionary "$folder" "$description"
    fi
    # The font of this package, also when the package moved since the build.
    if [ "$(readlink "$folder/SCALS___.PFB")" != "$data/SCALS___.PFB" ]; then
        ln -sfn "$data/SCALS___.PFB" "$folder/SCALS___.PFB.new"
        mv -T "$folder/SCALS___.PFB.new" "$folder/SCALS___.PFB"
    fi
    exec 9>&-
    data=$folder
}

folder_only=
dict_given=
names=
area_given=
monitor=
while [ $# -gt 0 ]; do
    option=$1
    case $option in
    --dict=* | --start=* | --regrow=* | --geometry=* | --monitor=*)
        value=${option#*=}
        option=${option%%=*}
        ;;
    --dict | --start | --regrow | --geometry | --monitor)
        [ $# -ge 2 ] || usage_error "option '$option' needs a value"
        value=$2
        shift
        ;;
    esac
    case $option in
    --help)
        usage
        exit 0
        ;;
    --version)
        echo "wordsnake $version"
        exit 0
        ;;
    --folder) folder_only=1 ;;
    --dict)
        dict_given=1
        names="$names $value"
        ;;
    --start)
        one_word "$value" ||
            usage_error "--start needs one word of at most 97 bytes, without spaces or control characters"
        WORDSNAKE_START=$value
        export WORDSNAKE_START
        ;;
    --wander)
        WORDSNAKE_WANDER=1
        export WORDSNAKE_WANDER
        ;;
    --smooth)
        WORDSNAKE_TEXT=smooth
        export WORDSNAKE_TEXT
        ;;
    --kiosk)
        WORDSNAKE_KIOSK=1
        export WORDSNAKE_KIOSK
        ;;
    --geometry)
        screen_area "$value" ||
            usage_error "--geometry needs WIDTHxHEIGHT+X+Y in screen pixels, such as 1920x1080+1920+0, not '$value'"
        area_given="$area_given --geometry"
        WORDSNAKE_GEOMETRY=$value
        export WORDSNAKE_GEOMETRY
        ;;
    --monitor)
        case $value in
        '' | *[!0-9]*) usage_error "--monitor needs the number of a monitor (0, 1, ...), not '$value'" ;;
        esac
        area_given="$area_given --monitor"
        # As xrandr writes it: no leading zeros.
        monitor=$(printf '%s\n' "$value" | sed 's/^0*\([0-9]\)/\1/')
        ;;
    --regrow)
        positive_number "$value" ||
            usage_error "--regrow needs a positive number of minutes, not '$value'"
        WORDSNAKE_REGROW=$value
        export WORDSNAKE_REGROW
        ;;
    *) usage_error "unknown option '$1'" ;;
    esac
    shift
done

case $area_given in
*--geometry*--monitor* | *--monitor*--geometry*)
    usage_error "--geometry and --monitor both name a part of the screen: give one of them"
    ;;
esac

if [ -n "$folder_only" ]; then
    folder=$(pictures_folder)
    printf '%s\n' "$folder/wordsnake"
    exit 0
fi

# Dictionary names become folder and file names: only lower-case letters,
# digits, '-' and '_', starting with a letter or a digit. (Globbing is off,
# so splitting NAMES at spaces yields them as written.)
for name in $names; do
    case $name in
    [a-z0-9]*) ;;
    *) usage_error "'$name' is not the name of a dictionary" ;;
    esac
    case $name in
    *[!a-z0-9_-]*) usage_error "'$name' is not the name of a dictionary" ;;
    esac
done
# shellcheck disable=SC2086 # split at spaces
set -- $names
[ -z "$dict_given" ] || [ $# -gt 0 ] || usage_error "--dict needs the name of a dictionary"
# The packaged dictionary is WordNet's.
[ "$*" != wordnet ] || names=

bin=$(dirname "$(readlink -f "$0")")
prefix=$(cd "$bin/.." && pwd -P)
libexec=$prefix/libexec/wordsnake
data=$prefix/share/games/wordsnake

if [ -n "$names" ]; then use_dictionary; fi
if [ -n "$monitor" ]; then
    WORDSNAKE_GEOMETRY=$(monitor_area "$monitor") || exit 1
    export WORDSNAKE_GEOMETRY
fi

folder=$(pictures_folder)
folder=$folder/wordsnake
mkdir -p "$folder"
cd "$folder"
PATH=$libexec:$PATH WORDSNAKE_DATA_DIR=$data exec "$libexec/wordsnake"
