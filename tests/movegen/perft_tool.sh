#!/bin/sh
# tchess-perft from the outside: published counts on good input, exit
# status 2 with a message on standard error and nothing on standard output
# (never a crash) on bad input, --help and --version on standard output.
# Usage: perft_tool.sh PATH-TO-tchess-perft
case ${1:-} in -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
tool=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failures=0

run() { # expected-status args...
    want=$1
    shift
    "$tool" "$@" >"$out" 2>"$err"
    got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: tchess-perft $*: exit status $got, expected $want"
        failures=$((failures + 1))
    fi
    if [ "$want" -eq 0 ] && [ -s "$err" ]; then
        echo "FAIL: tchess-perft $*: wrote to stderr"
        failures=$((failures + 1))
    fi
    if [ "$want" -eq 2 ] && [ ! -s "$err" ]; then
        echo "FAIL: tchess-perft $*: no message on stderr"
        failures=$((failures + 1))
    fi
    if [ "$want" -eq 2 ] && [ -s "$out" ]; then
        echo "FAIL: tchess-perft $*: a usage error on stdout"
        failures=$((failures + 1))
    fi
}

has() { # line
    if ! grep -qx "$1" "$out"; then
        echo "FAIL: no line \"$1\" in:"
        cat "$out"
        failures=$((failures + 1))
    fi
}

run 0 startpos 3
has "Nodes searched: 8902"
run 0 --divide startpos 4
has "e2e4: 13160"
has "Nodes searched: 197281"
run 0 "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -" 3
has "Nodes searched: 2812"
# Chess960 castling from g1 to c1: O-O-O, or the king taking its rook.
run 0 --divide "1k5r/8/8/8/8/8/8/R5K1 w Qk - 0 1" 2
has "O-O-O: 17"
run 0 --chess960 --divide "1k5r/8/8/8/8/8/8/R5K1 w Qk - 0 1" 2
has "g1a1: 17"
has "Nodes searched: 233"
run 0 --chess960 --divide startpos 1
has "e2e4: 1"

run 0 --help
has "usage: tchess-perft \[--divide\] \[--chess960\] FEN|startpos DEPTH   (DEPTH 1 to 10)"
run 0 startpos 3 --help
has "usage: tchess-perft \[--divide\] \[--chess960\] FEN|startpos DEPTH   (DEPTH 1 to 10)"
run 0 --version
if ! grep -Eqx "tchess-perft \(tchess\) [0-9]+\.[0-9]+\.[0-9]+" "$out"; then
    echo "FAIL: --version printed:"
    cat "$out"
    failures=$((failures + 1))
fi

run 2
run 2 --helpme startpos 3
run 2 startpos
run 2 --divide startpos
run 2 startpos 0
run 2 startpos 11
run 2 startpos -1
run 2 startpos three
run 2 startpos 3x
run 2 startpos ""
run 2 "not a position" 3
run 2 "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1" 3
run 2 startpos 3 extra

[ "$failures" -eq 0 ] && echo "all tchess-perft checks passed"
exit "$failures"
