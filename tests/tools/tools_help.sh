#!/bin/sh
# Every script a reader may try (in .ci/, fuzz/, tools/ and tests/), from the
# outside, as a newcomer runs it: -h and --help print its usage on standard
# output, naming the script, with status 0, and do nothing else. Nothing is
# started: the commands a script could go on to run (apt-get, dpkg, cmake, a
# compiler, an X server, a front end, an engine) are stand-ins here that note
# being called. Nothing is written: not in the source tree (the scripts run
# from a copy of it), the working folder, HOME or TMPDIR. A tool that needs arguments, run without them,
# prints its usage on standard error with status 2 and nothing on standard
# output. Python modules that are no script (not executable, no __main__) are
# left out.
# Usage: tools_help.sh SOURCE-DIR
case ${1:-} in -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
[ $# -eq 1 ] && [ -d "$1" ] || { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$work/out err=$work/err calls=$work/calls
mkdir "$work/src" "$work/bin" "$work/run" "$work/home" "$work/tmp"
tar -C "$1" --exclude='./build*' --exclude=./.git --exclude=node_modules -cf - . | tar -C "$work/src" -xf -
src=$work/src
failures=0 count=0

fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

for cmd in apt-get apt dpkg dpkg-query sudo cmake ctest cpack make emcmake emcc node npm clang++ \
    g++ lintian Xvfb xvfb-run xauth openbox xdotool import wmctrl dbus-run-session xboard polyglot \
    fairymax stockfish phalanx hoichess gnuchess knights eboard scid chessx gnome-chess pychess \
    chromium chromedriver tchess; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$cmd" "$calls" >"$work/bin/$cmd"
    chmod +x "$work/bin/$cmd"
done

runscript() { # path args...: bounded in time, from an empty folder, with the stand-ins first
    path=$1
    shift
    # The interpreter its first line names (#!/usr/bin/env python3, #!/bin/sh ...).
    set -- $(sed -n '1s/^#! *//p' "$path") "$path" "$@"
    (cd "$work/run" && HOME=$work/home TMPDIR=$work/tmp PATH=$work/bin:$PATH \
        PYTHONDONTWRITEBYTECODE=1 timeout -k 5 30 "$@" >"$out" 2>"$err" </dev/null)
}

written() { # files in the source tree newer than the marker (builds and caches aside)
    find "$src" -name __pycache__ -prune -o -newer "$work/marker" -print | head -3
}

scripts=$(cd "$src" && find .ci fuzz tools tests -name node_modules -prune -o -type f \
    \( -name '*.sh' -o -name '*.py' -o -path '.ci/*' \) -print | sort)
[ -n "$scripts" ] || fail "no scripts found under $src"
for rel in $scripts; do
    path=$src/$rel
    case $rel in
        *.py) [ -x "$path" ] || grep -q __main__ "$path" || continue ;;
    esac
    count=$((count + 1))
    for flag in --help -h; do
        touch "$work/marker"
        rm -f "$calls"
        runscript "$path" $flag
        got=$?
        [ "$got" -eq 0 ] || fail "$rel $flag: exit status $got, expected 0: $(head -3 "$err")"
        [ -s "$err" ] && fail "$rel $flag wrote to stderr: $(head -3 "$err")"
        grep -qi "${rel##*/}" "$out" || fail "$rel $flag does not name the script: $(head -3 "$out")"
        [ -f "$calls" ] && fail "$rel $flag ran: $(head -3 "$calls")"
        for dir in run home tmp; do
            [ -z "$(ls -A "$work/$dir")" ] ||
                { fail "$rel $flag left files in $dir: $(ls -A "$work/$dir")"; rm -rf "${work:?}/$dir"/* "$work/$dir"/.[!.]*; }
        done
        new=$(written)
        [ -z "$new" ] || fail "$rel $flag wrote into the source tree: $new"
    done
done
[ "$count" -ge 50 ] || fail "only $count scripts found under $src"

# The tools that need an argument to do anything at all.
for tool in bench/nodecheck.sh logs/match-overruns.sh logs/enginelog.py frontends/lab.sh frontends/click.sh \
    frontends/knightsmove.sh frontends/scidmove.sh frontends/humanplay.py frontends/chessx-analysis.sh \
    frontends/eboard.sh frontends/gnome-chess.sh frontends/knights.sh frontends/pychess.sh \
    frontends/scid-analysis.sh frontends/scid-play.sh frontends/xboard-book.sh \
    frontends/xboard-level.sh openings/polyglot.py; do
    runscript "$src/tools/$tool"
    got=$?
    [ "$got" -eq 2 ] || fail "$tool without arguments: exit status $got, expected 2"
    [ -s "$out" ] && fail "$tool without arguments wrote to stdout: $(head -3 "$out")"
    grep -qi usage\\\|"${tool##*/}" "$err" || fail "$tool without arguments: no usage on stderr: $(head -3 "$err")"
    grep -q 'parameter not set\|Traceback' "$err" && fail "$tool without arguments: $(head -3 "$err")"
done

# Arguments of the wrong kind are refused before anything starts.
runscript "$src/tools/frontends/scidmove.sh" e2e9
[ $? -eq 2 ] || fail "scidmove.sh e2e9 accepted"
runscript "$src/tools/bench/nodecheck.sh" "$work/no-build"
[ $? -eq 2 ] && grep -q "no-build/tchess-perft" "$err" || fail "nodecheck.sh on a missing build: $(cat "$err")"
runscript "$src/tools/logs/overruns.py" "$work/no-folder"
[ $? -eq 2 ] || fail "overruns.py accepted a missing folder"
for ci in run package.sh samesearch.sh web.sh; do
    rm -f "$calls"
    runscript "$src/.ci/$ci" --now
    [ $? -eq 2 ] && [ ! -f "$calls" ] || fail ".ci/$ci --now: not refused before anything ran"
done
runscript "$src/.ci/fuzz.sh" nosuchtarget
[ $? -eq 2 ] || fail ".ci/fuzz.sh accepted an unknown target"

[ "$failures" -eq 0 ] || exit 1
echo "tools_help: $count scripts checked"
