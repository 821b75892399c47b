#!/usr/bin/env bash
# Whole-book pagination time of build/bench/paginate next to MuPDF laying out
# the same book at the same page size and 20 pt, run alternately; prints the
# median wall-clock time of each (whole processes) and their ratio.
#
#   bench/paginate-vs-mutool.sh BOOK.epub [PAGINATE_BINARY] [RUNS]
set -euo pipefail
book=${1:?usage: paginate-vs-mutool.sh BOOK.epub [paginate binary] [runs]}
paginate=${2:-build/bench/paginate}
runs=${3:-7}
command -v mutool >/dev/null || { echo "mutool not found (Debian package mupdf-tools)" >&2; exit 1; }

elapsed_ms() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ours=() theirs=()
for ((i = 0; i < runs; i++)); do
    ours+=("$(elapsed_ms "$paginate" "$book" --width 618 --height 838 --level 0)")
    theirs+=("$(elapsed_ms mutool draw -q -W 618 -H 838 -S 20 -F txt -o /dev/null "$book")")
done
a=$(printf '%s\n' "${ours[@]}" | median)
b=$(printf '%s\n' "${theirs[@]}" | median)
"$paginate" "$book" --width 618 --height 838 --level 0
echo "paginate ${a} ms, mutool ${b} ms, ratio $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }') (median of $runs runs)"
