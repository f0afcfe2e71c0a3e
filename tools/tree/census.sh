#!/bin/bash
# census.sh: the shape of the tree, for a reader who wants to know whether it
# still reads from the bottom up.
#
# Usage: tools/tree/census.sh [BUILD-DIR]
# (ROOMS="a b|c d" in the environment sets another order of rooms.)
#
# Prints three tables:
#   lines     the folders of the engine and its front ends, with their files
#             and lines of C++;
#   upward    every include that runs from a lower room to a higher one (the
#             rooms' order is the list below, lowest first; a folder under a
#             room ranks with its room unless it is listed itself);
#   globals   with BUILD-DIR (a configured and built tree): the mutable
#             namespace-scope variables of the engine library and the
#             program, per folder, read from the objects' symbols (data and
#             bss, thread-local too; constants, vtables and guards left out).
# Nothing is written; the exit status is 0.
set -u
case ${1:-} in -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
[ $# -le 1 ] || { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0" >&2; exit 2; }
src=$(cd "$(dirname "$0")/../.." && pwd)
cd "$src" || exit 2

# Lowest first; rooms side by side are joined by "|" and may include each
# other (Classic and Strong never do; the console hands over to UCI).
rooms=${ROOMS:-"position movegen search book classic|strong engine frontend frontend/console|frontend/uci"}

rank() {
    local path=$1 best=-1 i=0 group r
    for group in $rooms; do
        for r in ${group//|/ }; do
            case $path in "$r"/*) best=$i ;; esac
        done
        i=$((i + 1))
    done
    echo "$best"
}

folders=$(for r in ${rooms//|/ }; do [ -d "$r" ] && find "$r" -type d; done | sort -u)

echo "lines"
for d in $folders; do
    n=$(find "$d" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) | wc -l)
    [ "$n" -gt 0 ] || continue
    l=$(find "$d" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) -exec cat {} + | wc -l)
    printf '  %-22s %3d files %6d lines\n' "$d" "$n" "$l"
done

echo "upward"
up=0
for d in $folders; do
    for f in "$d"/*.cpp "$d"/*.h; do
        [ -f "$f" ] || continue
        from=$(rank "$f")
        while read -r inc; do
            to=$(rank "$inc")
            if [ "$to" -gt "$from" ]; then
                echo "  $f -> $inc"
                up=$((up + 1))
            fi
        done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$f")
    done
done
echo "  total $up"

[ $# -eq 1 ] || exit 0
build=$1
echo "globals"
objs=$(find "$build"/CMakeFiles/tchesslib.dir "$build"/CMakeFiles/tchess.dir -name '*.o' 2>/dev/null)
[ -n "$objs" ] || { echo "  no objects under $build" >&2; exit 0; }
for o in $objs; do
    rel=${o#"$build"/CMakeFiles/tchesslib.dir/}
    rel=${rel#"$build"/CMakeFiles/tchess.dir/}
    nm -C "$o" | awk -v f="${rel%/*}" '$2 ~ /^[bBdDvV]$/ && $0 !~ /guard variable|vtable|typeinfo|DW\.ref/ {print f}'
done | sort | uniq -c | awk '{printf "  %-22s %4d\n", $2, $1; t += $1} END {printf "  %-22s %4d\n", "total", t}'
