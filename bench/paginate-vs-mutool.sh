#!/usr/bin/env bash
# Whole-book pagination of build/bench/paginate next to MuPDF laying out the
# same books at the same page size and 20 pt, run alternately as whole
# processes. For each book prints the medians of wall-clock time, CPU time
# (user + system, all threads), CPU time per page, peak resident size,
# system time and page faults of each, and the ratios ours / theirs; then
# the same of our whole-book count on the reader's page-count pool of
# THREADS threads (default: the cores, at most 8; a count takes no more than
# its largest chapter goes into the book), whose wall-clock time is what a
# reader waits for.
#
#   bench/paginate-vs-mutool.sh [-b PAGINATE_BINARY] [-r RUNS] [-l LEVEL] [-t THREADS] BOOK.epub...
#
# mutool comes from Debian's mupdf-tools; it is installed here when missing
# and the script runs as root.
set -euo pipefail

paginate=build/bench/paginate
runs=5
level=0
threads=$(nproc)
((threads > 8)) && threads=8
while getopts "b:r:l:t:" option; do
    case $option in
        b) paginate=$OPTARG ;;
        r) runs=$OPTARG ;;
        l) level=$OPTARG ;;
        t) threads=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
(($# > 0)) || { echo "usage: $0 [-b paginate] [-r runs] [-l level] [-t threads] BOOK.epub..." >&2; exit 2; }
[[ -x $paginate ]] || { echo "$paginate not found: build the paginate target" >&2; exit 1; }
if ! command -v mutool >/dev/null; then
    if [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mupdf-tools >/dev/null
    else
        echo "mutool not found (Debian package mupdf-tools)" >&2
        exit 1
    fi
fi

# Prints "wall_ms cpu_ms peak_kib system_ms faults" of one run of the
# command, to the microsecond (build/bench/measure, or the one beside paginate).
measurer=$(dirname "$paginate")/measure
[[ -x $measurer ]] || measurer=build/bench/measure
[[ -x $measurer ]] || { echo "$measurer not found: build the measure target" >&2; exit 1; }
measure() { "$measurer" "$@" || true; }

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column_median() { awk -v c="$1" '{ print $c }' | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

printf '%-36s %6s %9s %9s %9s %8s %8s %7s  %s\n' book pages wall_ms cpu_ms cpu_ms/pg peak_MiB \
    sys_ms faults who
for book in "$@"; do
    ours=() theirs=() pooled=()
    for ((i = 0; i < runs; i++)); do
        ours+=("$(measure "$paginate" "$book" --width 618 --height 838 --level "$level")")
        pooled+=("$(measure "$paginate" "$book" --width 618 --height 838 --level "$level" \
            --threads "$threads")")
        theirs+=("$(measure mutool draw -q -W 618 -H 838 -S 20 -F txt -o /dev/null "$book")")
    done
    our_pages=$("$paginate" "$book" --width 618 --height 838 --level "$level" |
        sed -n 's/.* pages \([0-9]*\) .*/\1/p' | head -1)
    pooled_line=$("$paginate" "$book" --width 618 --height 838 --level "$level" --threads "$threads")
    pooled_pages=$(sed -n 's/.* pages \([0-9]*\) .*/\1/p' <<<"$pooled_line" | head -1)
    pooled_threads=$(sed -n 's/.* on \([0-9]*\) threads .*/\1/p' <<<"$pooled_line" | head -1)
    [[ $pooled_pages == "$our_pages" ]] ||
        echo "$book: the pool counts $pooled_pages pages, chapter by chapter $our_pages" >&2
    their_pages=$(mutool draw -q -W 618 -H 838 -S 20 -F txt -o - "$book" 2>/dev/null | tr -cd '\f' | wc -c)
    name=$(basename "$book")
    declare -A row=()
    for who in ours pooled theirs; do
        declare -n samples=$who
        wall=$(printf '%s\n' "${samples[@]}" | column_median 1)
        cpu=$(printf '%s\n' "${samples[@]}" | column_median 2)
        peak=$(printf '%s\n' "${samples[@]}" | column_median 3)
        system=$(printf '%s\n' "${samples[@]}" | column_median 4)
        faults=$(printf '%s\n' "${samples[@]}" | column_median 5)
        if [[ $who == theirs ]]; then pages=$their_pages; else pages=$our_pages; fi
        per_page=$(awk -v c="$cpu" -v p="$pages" 'BEGIN { printf "%.2f", (p > 0) ? c / p : 0 }')
        printf '%-36s %6s %9s %9s %9s %8.1f %8s %7s  %s\n' "$name" "$pages" "$wall" "$cpu" \
            "$per_page" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$system" "$faults" "$who"
        row[$who.wall]=$wall row[$who.cpu]=$cpu row[$who.page]=$per_page row[$who.peak]=$peak
        unset -n samples
    done
    echo "$name: ratio wall $(ratio "${row[ours.wall]}" "${row[theirs.wall]}")," \
        "cpu $(ratio "${row[ours.cpu]}" "${row[theirs.cpu]}")," \
        "cpu per page $(ratio "${row[ours.page]}" "${row[theirs.page]}")," \
        "peak resident $(ratio "${row[ours.peak]}" "${row[theirs.peak]}") (median of $runs runs)"
    echo "$name: pooled on $pooled_threads of $threads threads, ratio wall $(ratio "${row[pooled.wall]}" "${row[theirs.wall]}")," \
        "cpu $(ratio "${row[pooled.cpu]}" "${row[theirs.cpu]}")," \
        "peak resident $(ratio "${row[pooled.peak]}" "${row[theirs.peak]}")"
done
