#!/bin/sh
# Every script in tools/ from the outside, as a newcomer runs it: --help
# prints its usage on standard output with status 0 and starts nothing,
# and a script that needs arguments, run without them, prints its usage on
# standard error with status 2 and nothing on standard output.
# Usage: tools_help.sh SOURCE-DIR
src=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failures=0 count=0

fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

runtool() { # tool args...: runs it bounded in time, from an empty folder
    tool=$1
    shift
    case $tool in
        *.py) set -- python3 "$src/tools/$tool" "$@" ;;
        *) set -- bash "$src/tools/$tool" "$@" ;;
    esac
    (cd "$scratch" && timeout -k 5 30 "$@" >"$out" 2>"$err" </dev/null)
}

scratch=$(mktemp -d)
trap 'rm -f "$out" "$err"; rm -rf "$scratch"' EXIT
# Any tool added later is held to the same.
for path in "$src"/tools/*.sh "$src"/tools/*.py "$src"/tools/frontends/*.sh "$src"/tools/frontends/*.py; do
    [ -f "$path" ] || continue
    tool=${path#"$src"/tools/}
    count=$((count + 1))
    runtool "$tool" --help
    got=$?
    [ "$got" -eq 0 ] || fail "$tool --help: exit status $got, expected 0: $(head -3 "$err")"
    [ -s "$err" ] && fail "$tool --help wrote to stderr: $(head -3 "$err")"
    grep -qi "${tool##*/}" "$out" || fail "$tool --help does not name the tool: $(head -3 "$out")"
    [ -z "$(ls -A "$scratch")" ] || { fail "$tool --help left files: $(ls -A "$scratch")"; rm -rf "${scratch:?}"/*; }
done
[ "$count" -ge 10 ] || fail "only $count tools found under $src/tools"

# The tools that need an argument to do anything at all.
for tool in nodecheck.sh match-overruns.sh enginelog.py frontends/lab.sh frontends/click.sh \
    frontends/knightsmove.sh frontends/scidmove.sh frontends/humanplay.py frontends/chessx-analysis.sh \
    frontends/eboard.sh frontends/gnome-chess.sh frontends/knights.sh frontends/pychess.sh \
    frontends/scid-analysis.sh frontends/scid-play.sh frontends/xboard-book.sh \
    frontends/xboard-level.sh; do
    runtool "$tool"
    got=$?
    [ "$got" -eq 2 ] || fail "$tool without arguments: exit status $got, expected 2"
    [ -s "$out" ] && fail "$tool without arguments wrote to stdout: $(head -3 "$out")"
    grep -qi usage\\\|"${tool##*/}" "$err" || fail "$tool without arguments: no usage on stderr: $(head -3 "$err")"
    grep -q 'parameter not set\|Traceback' "$err" && fail "$tool without arguments: $(head -3 "$err")"
done

# Arguments of the wrong kind are refused before anything starts.
runtool frontends/scidmove.sh e2e9
[ $? -eq 2 ] || fail "scidmove.sh e2e9 accepted"
runtool nodecheck.sh "$scratch/no-build"
[ $? -eq 2 ] && grep -q "no-build/tchess-perft" "$err" || fail "nodecheck.sh on a missing build: $(cat "$err")"
runtool overruns.py "$scratch/no-folder"
[ $? -eq 2 ] || fail "overruns.py accepted a missing folder"

[ "$failures" -eq 0 ] || exit 1
echo "tools_help: $count tools checked"
