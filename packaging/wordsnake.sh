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
set -eu

usage() {
    cat <<'TEXT'
Usage: wordsnake [--help | --folder]

Shows a dictionary as a ring of words that divide into rings of their own
definitions, full screen. Move the mouse to turn the scene (and to bring the
first ring into view), hold the left or right button to zoom, press g to save
the window as screen-NNNN.tif, F1 to leave full screen, Escape to end.

Screen grabs go to $XDG_PICTURES_DIR/wordsnake (the pictures folder of
~/.config/user-dirs.dirs), else ~/Pictures/wordsnake.

  --folder   print the folder where screen grabs go, and end
  --help     print this text, and end
TEXT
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
    [ -n "${HOME:-}" ] || {
        echo "wordsnake: HOME is not set" >&2
        exit 1
    }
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

case ${1:-} in
'') ;;
--help)
    usage
    exit 0
    ;;
--folder)
    folder=$(pictures_folder)
    printf '%s\n' "$folder/wordsnake"
    exit 0
    ;;
*)
    echo "wordsnake: unknown option '$1'" >&2
    usage >&2
    exit 2
    ;;
esac

bin=$(dirname "$(readlink -f "$0")")
prefix=$(cd "$bin/.." && pwd -P)
libexec=$prefix/libexec/wordsnake
data=$prefix/share/games/wordsnake

folder=$(pictures_folder)
folder=$folder/wordsnake
mkdir -p "$folder"
cd "$folder"
PATH=$libexec:$PATH WORDSNAKE_DATA_DIR=$data exec "$libexec/wordsnake"
