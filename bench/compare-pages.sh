#!/usr/bin/env bash
# Compares where two paginate builds start every page, for each book at every
# font level and in both frames the reader uses (a portrait page and a
# landscape half-page). Prints each combination that differs with the first
# lines that differ, and exits non-zero when any does.
#
#   bench/compare-pages.sh [-l "0 1 2 3 4"] [-f "618x838 421x596"] OLD_PAGINATE NEW_PAGINATE BOOK.epub...
set -euo pipefail

levels="0 1 2 3 4"
frames="618x838 421x596"
while getopts "l:f:" option; do
    case $option in
        l) levels=$OPTARG ;;
        f) frames=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
(($# >= 3)) || { echo "usage: $0 [-l levels] [-f frames] OLD NEW BOOK.epub..." >&2; exit 2; }
old=$1 new=$2
shift 2
for binary in "$old" "$new"; do
    [[ -x $binary ]] || { echo "$binary is not a program" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Only the page starts: the timing lines differ from run to run.
pages() {
    "$1" "$2" --width "$3" --height "$4" --level "$5" --pages | grep '^chapter [0-9]*:' || true
}

differing=0 compared=0
for book in "$@"; do
    for level in $levels; do
        for frame in $frames; do
            width=${frame%x*} height=${frame#*x}
            pages "$old" "$book" "$width" "$height" "$level" >"$work/old"
            pages "$new" "$book" "$width" "$height" "$level" >"$work/new"
            compared=$((compared + 1))
            if ! cmp -s "$work/old" "$work/new"; then
                differing=$((differing + 1))
                echo "== $(basename "$book") level $level ${width}x${height}: page starts differ"
                diff "$work/old" "$work/new" | head -6 | cut -c1-200 || true
            fi
        done
    done
done
echo "$compared combinations compared, $differing differ"
((differing == 0))
