#!/bin/sh
# tools/screenshots.sh [NAME...]: makes the README's pictures, docs/pictures/NAME.png (1280x720 unless
# the line gives a --screenshot-size),
# from scripted runs of the real window game under a virtual X server, so they stay true as the
# game changes. The pictures are the lines of tools/screenshots.list; with names, only those.
# BUSGAME_BUILD picks the build (default build/debug; build/release is faster). A line whose
# options hold --phone is a phone's picture (844 x 390 at a pixel ratio of 2, touch): the browser
# build in headless chromium, through tools/screenshots-phone.js (which says what it needs).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUSGAME_BUILD:-$root/build/debug}
game=$build/src/app/window/busgame
list=$root/tools/screenshots.list
out=$root/docs/pictures
[ -x "$game" ] || { echo "screenshots: no $game (build first)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "screenshots: xvfb-run is missing (tools/install-deps.sh)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

wanted() { # a line's name is wanted when no names were given, or it is one of them
    [ $# -eq 1 ] && return 0
    n=$1; shift
    for w in "$@"; do [ "$w" = "$n" ] && return 0; done
    return 1
}

made=0
while IFS='|' read -r name at options actions; do
    name=$(echo "$name" | tr -d ' ')
    case $name in ''|'#'*) continue ;; esac
    wanted "$name" "$@" || continue
    at=$(echo "$at" | tr -d ' ')
    script=
    if [ -n "$(echo "$actions" | tr -d ' ')" ]; then
        script=$work/$name.script
        echo "$actions" | tr ';' '\n' | sed 's/^ *//' > "$script"
    fi
    rm -rf "$work/data-$name"
    case " $options " in
    *" --phone "*)
        # A phone's picture: the browser build in headless chromium (tools/screenshots-phone.js),
        # taken when the script reaches the moment.
        options=$(echo " $options " | sed 's/ --phone / /')
        script=$work/$name.script
        { [ -n "$(echo "$actions" | tr -d ' ')" ] && echo "$actions" | tr ';' '\n' | sed 's/^ *//'
          echo "at $at release handbrake"; } > "$script"
        # shellcheck disable=SC2086
        node "$root/tools/screenshots-phone.js" "$name" "$at" "$out/$name.png" "$script" $options
        ;;
    *)
        # Options word by word on purpose: they hold no blanks of their own.
        # shellcheck disable=SC2086
        ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x720x24" "$game" --data-dir "$work/data-$name" \
            ${script:+--script "$script"} --screenshot "$out/$name.png" --at "$at" $options
        ;;
    esac
    echo "screenshots: docs/pictures/$name.png ($at s)"
    made=$((made + 1))
done < "$list"
[ "$made" -gt 0 ] || { echo "screenshots: no picture of that name in tools/screenshots.list" >&2; exit 2; }
