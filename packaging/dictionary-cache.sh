# shellcheck shell=sh
# The dictionaries of the installed command's --dict: each built once with the
# packaged mkdict into the user's cache, $XDG_CACHE_HOME/wordsnake/NAMES, else
# ~/.cache/wordsnake/NAMES, and again when one of its sources or mkdict
# changes. The build goes to a temporary folder beside it that is renamed into
# place only when it is complete, under a lock, so that a build cut short
# leaves nothing that a later start could take for a dictionary.
#
# Sourced by the command (wordsnake.sh), in its own process, so that a signal
# that ends the command ends the build with it. The command sets dictd,
# wordnet, libexec and data, names (the sources, checked), and the functions
# fail and need_home; use_dictionary sets data to the built folder.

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

