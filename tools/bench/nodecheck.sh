#!/bin/sh
# Everything a speed change must leave byte for byte as it was: the
# --divide lists (moves in their order, with their counts) of perft from
# positions that meet checks, pins, en passant, castling and promotions,
# and the bench's per-position lines and total at depths 4 to 7, times
# left out. About half a minute on one core.
#
#   tools/bench/nodecheck.sh BUILD-DIR > reference.txt     record
#   tools/bench/nodecheck.sh BUILD-DIR reference.txt       compare (exit 1 on any change)
#
# BUILD-DIR holds tchess-perft and tchess-bench. A usage error exits with status 2.
set -eu
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }
case ${1:-} in -h|--help) usage; exit 0 ;; esac
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    usage >&2
    exit 2
fi
build=$1
reference=${2:-}
perft=$build/tchess-perft
bench=$build/tchess-bench
for tool in "$perft" "$bench"; do
    [ -x "$tool" ] || { echo "nodecheck: no $tool (build it first)" >&2; exit 2; }
done
if [ -n "$reference" ] && [ ! -r "$reference" ]; then
    echo "nodecheck: cannot read $reference" >&2
    exit 2
fi

record() {
    while read -r depth fen; do
        echo "== perft $depth $fen"
        "$perft" --divide "$fen" "$depth" | grep -v '^Time:'
    done <<'POSITIONS'
5 startpos
4 r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -
6 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -
4 r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1
4 r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1
4 rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8
4 r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10
4 r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1
4 r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1
4 r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1
4 1r2k2r/8/8/8/8/8/8/R3K1R1 w Kk - 0 1
5 3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1
5 8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1
5 8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1
5 8/5bk1/8/2Pp4/8/1K6/8/8 w - d6 0 1
5 5k2/8/8/8/8/8/8/4K2R w K - 0 1
5 3k4/8/8/8/8/8/8/R3K3 w Q - 0 1
4 2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1
4 8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1
4 4k3/1P6/8/8/8/8/K7/8 w - - 0 1
5 8/P1k5/K7/8/8/8/8/8 w - - 0 1
5 K1k5/8/P7/8/8/8/8/8 w - - 0 1
5 8/k1P5/8/1K6/8/8/8/8 w - - 0 1
4 8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1
4 n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1
4 rnbqkb1r/ppppp1pp/7n/4Pp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3
4 r3k2r/8/8/8/R6R/8/8/R3K2R w KQkq - 0 1
4 r3k2r/8/8/r6r/8/8/8/R3K2R b KQkq - 0 1
POSITIONS
    for depth in 4 5 6 7; do
        echo "== bench $depth"
        "$bench" "$depth" | sed 's/  time .*//' | grep -v '^Total time\|^Nodes/second'
    done
}

if [ -z "$reference" ]; then
    record
    exit 0
fi
now=$(mktemp)
trap 'rm -f "$now"' EXIT
record >"$now"
if cmp -s "$reference" "$now"; then
    echo "nodecheck: identical ($(grep -c '^==' "$now") checks)"
else
    diff "$reference" "$now" | head -40
    echo "nodecheck: CHANGED"
    exit 1
fi
