#!/bin/sh
# tchess-bench's command line from the outside: --help and --version on
# standard output with status 0; a usage error on standard error with
# status 2 and nothing on standard output.
# Usage: bench_tool.sh PATH-TO-tchess-bench
case ${1:-} in -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
tool=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failures=0

fail() {
    echo "FAIL: tchess-bench $args: $1"
    failures=$((failures + 1))
}

run() { # expected-status args...
    want=$1
    shift
    args="$*"
    "$tool" "$@" >"$out" 2>"$err"
    got=$?
    [ "$got" -eq "$want" ] || fail "exit status $got, expected $want"
    if [ "$want" -eq 0 ]; then
        [ -s "$err" ] && fail "wrote to stderr"
        [ -s "$out" ] || fail "printed nothing"
    else
        [ -s "$err" ] || fail "no message on stderr"
        [ -s "$out" ] && fail "a usage error on stdout"
    fi
}

run 0 --help
grep -qx "usage: tchess-bench \[DEPTH\]   (DEPTH 1 to 31, default 6)" "$out" || fail "no usage line"
run 0 --version
grep -Eqx "tchess-bench \(tchess\) [0-9]+\.[0-9]+\.[0-9]+" "$out" || fail "no version line"
run 0 1
grep -q "^Nodes searched: [0-9]" "$out" || fail "no total"

for bad in 0 32 -1 three 4x "" "4 5" --depth; do
    # shellcheck disable=SC2086 # "4 5" is meant to be two arguments
    if [ "$bad" = "4 5" ]; then run 2 4 5; else run 2 "$bad"; fi
done

# A timed search of each position: ten positions, a node total and a speed.
run 0 --style=strong --movetime=20
[ "$(grep -c ' ms$' "$out")" -eq 10 ] || fail "not ten positions"
grep -q "^Nodes/second: [1-9]" "$out" || fail "no speed"
for bad in --movetime=20 "--style=strong --movetime=0" "--style=strong --movetime=x" \
    "--style=strong --movetime=20 5"; do
    # shellcheck disable=SC2086 # each case is several arguments
    run 2 $bad
done

[ "$failures" -eq 0 ] && echo "all tchess-bench checks passed"
exit "$failures"
