#!/bin/sh
# wordsnake: the installed command. It starts the word-snake program of the
# package with the package's dictionary and font, in the folder where its
# screen grabs belong ($XDG_PICTURES_DIR/wordsnake, else ~/Pictures/wordsnake),
# and passes every option of the program on to it as it was given; the
# program reads and checks them itself (wordsnake --help).
#
# What only an installation has stays here: the folders, and --dict, which
# builds another dictionary once with the packaged mkdict into the user's
# cache, $XDG_CACHE_HOME/wordsnake/NAMES, else ~/.cache/wordsnake/NAMES, and
# again when one of its sources or mkdict changes (BIN/../libexec/wordsnake/
# dictionary-cache.sh, which this command reads when --dict is given).
#
# Everything it runs is found relative to this script, so the package works
# wherever its tree lies: BIN/../libexec/wordsnake holds the program and its
# helpers, BIN/../share/games/wordsnake the dictionary files and the font.
# The helpers' folder leads PATH, so that the program finds its external grab
# command "scrsave" there.
# No globbing: dictionary names are split at spaces, never expanded.
set -euf

dictd=/usr/share/dictd
wordnet=/usr/share/wordnet

# The options of this command; the program's own follow them in --help.
usage() {
    cat <<'TEXT'
Usage: wordsnake [--dict NAMES] [OPTION]...
       wordsnake --folder

Options of the installed command:
  --dict NAMES       shows another dictionary: NAMES lists its sources in
                     order, separated by spaces or "+", each "wordnet"
                     (package wordnet-base) or a dictd database of
                     /usr/share/dictd (gcide, devil, jargon, foldoc: package
                     dict-NAME); a later source's definition of a term
                     replaces an earlier one. Built once into the cache, and
                     again when a source changes. Example: --dict
                     "wordnet devil", or the same as one word without
                     quotes: --dict wordnet+devil
  --folder           prints the folder where screen grabs go, and ends

Files: screen grabs, posters and films go to $XDG_PICTURES_DIR/wordsnake
(the pictures folder of ~/.config/user-dirs.dirs), else ~/Pictures/wordsnake.
Dictionaries of --dict are kept in $XDG_CACHE_HOME/wordsnake, else
~/.cache/wordsnake.

The program's options, all passed on to it:

TEXT
}

fail() {
    echo "wordsnake: $1" >&2
    exit 1
}

# usage_error MESSAGE: a mistake in the command line.
usage_error() {
    echo "wordsnake: $1" >&2
    echo "Try 'wordsnake --help' for more information." >&2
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

# quote TEXT: TEXT as one word of sh, in single quotes, for eval.
quote() {
    printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"
}

folder_only=
dict_given=
dict_next=
names=
help=
version=
value_next=
# The program's options, quoted, to be passed on as they were given.
passed=
bin=$(dirname "$(readlink -f "$0")")
prefix=$(cd "$bin/.." && pwd -P)
libexec=$prefix/libexec/wordsnake
data=$prefix/share/games/wordsnake
# The program's options that take a value, as its --help names them (an
# option followed by the name of its value): their values are passed on as
# they are, never read as options of this command.
takes_value=
if [ $# -gt 0 ]; then
    takes_value=" $("$libexec/wordsnake" --help | sed -n 's/^  \(--[a-z-]*\) [A-Za-z].*/\1/p' | tr '\n' ' ')"
    # The one-dash spelling that xscreensaver gives its hacks.
    case $takes_value in *" --window-id "*) takes_value="$takes_value-window-id " ;; esac
fi
for argument in "$@"; do
    if [ -n "$dict_next" ]; then
        dict_next=
        names="$names $argument"
        continue
    fi
    if [ -n "$value_next" ]; then
        value_next=
        passed="$passed $(quote "$argument")"
        continue
    fi
    case $argument in
    --dict=*)
        dict_given=1
        names="$names ${argument#--dict=}"
        ;;
    --dict)
        dict_given=1
        dict_next=1
        ;;
    --folder) folder_only=1 ;;
    --help) help=1 ;;
    --version) version=1 ;;
    *)
        case $takes_value in *" $argument "*) value_next=1 ;; esac
        passed="$passed $(quote "$argument")"
        ;;
    esac
done
[ -z "$dict_next" ] || usage_error "option '--dict' needs a value"

# Both answer before anything is looked for: without the data package too.
if [ -n "$help" ]; then
    usage
    exec "$libexec/wordsnake" --help
fi
if [ -n "$version" ]; then
    exec "$libexec/wordsnake" --version
fi

if [ -n "$folder_only" ]; then
    folder=$(pictures_folder)
    printf '%s\n' "$folder/wordsnake"
    exit 0
fi

# "+" separates names as a space does (wordnet+devil, the name of its folder
# in the cache): a list in one word needs no quotes, as in the command lines
# that xscreensaver's settings dialog writes and reads back.
names=$(printf '%s' "$names" | tr '+' ' ')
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
count=0
for name in $names; do count=$((count + 1)); done
[ -z "$dict_given" ] || [ "$count" -gt 0 ] || usage_error "--dict needs the name of a dictionary"
# The packaged dictionary is WordNet's.
[ "$(echo $names)" != wordnet ] || names=

if [ -n "$names" ]; then
    . "$libexec/dictionary-cache.sh"
    use_dictionary
fi
for file in index.def data.def; do
    [ -r "$data/$file" ] || fail "the dictionary is missing: no $data/$file (install or reinstall the package wordsnake-data)"
done

# Grabs, posters and films go to the pictures folder, which the program makes
# only when it first writes there. A run that can't write there (no home, a
# home that can't be written) still starts: it says once that they are off.
folder=
if folder=$(pictures_folder 2>/dev/null); then
    folder=$folder/wordsnake
    parent=$folder
    while [ ! -d "$parent" ] && [ "$parent" != / ]; do parent=$(dirname "$parent"); done
    if [ ! -w "$parent" ] || [ ! -x "$parent" ]; then
        echo "wordsnake: grabs, posters and films are off: $parent can't be written" >&2
    fi
    set -- --output "$folder"
else
    echo "wordsnake: HOME is not set: grabs, posters and films go to the working directory, $(pwd)" >&2
    set --
fi
eval "set -- \"\$@\" $passed"
PATH=$libexec:$PATH exec "$libexec/wordsnake" --data "$data" "$@"
