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
# again when one of its sources or mkdict changes. The build goes to a
# temporary folder beside it that is renamed into place only when it is
# complete, under a lock, so that a build cut short leaves nothing that a
# later start could take for a dictionary.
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
                     order, separated by spaces, each "wordnet" (package
                     wordnet-base) or a dictd database of /usr/share/dictd
                     (gcide, devil, jargon, foldoc: package dict-NAME); a later
                     source's definition of a term replaces an earlier one.
                     Built once into the cache, and again when a source
                     changes. Example: --dict "wordnet devil"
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
# The program's options that take a value: their values are passed on as
# they are, never read as options of this command.
takes_value=" --start --regrow --geometry --monitor --poster-scale --seed --data --output "
takes_value="$takes_value--film --film-size --film-rate --motion --frame-file --window-id -window-id "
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

bin=$(dirname "$(readlink -f "$0")")
prefix=$(cd "$bin/.." && pwd -P)
libexec=$prefix/libexec/wordsnake
data=$prefix/share/games/wordsnake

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

if [ -n "$names" ]; then use_dictionary; fi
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
