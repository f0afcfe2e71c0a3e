#!/usr/bin/env bash
# The strong search's threads under ThreadSanitizer: the tests that run
# several threads (searches, the shared table), and a UCI session of the
# program on four threads (go depth, go infinite with isready and stop, a
# new thread count, go movetime, quit). Any report fails the step. The
# one-thread tests are left to the other sanitizers: ThreadSanitizer has
# nothing to see there and they take minutes under it.
#
# Usage: .ci/tsan.sh
set -euo pipefail
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }
case ${1:-} in -h|--help) usage; exit 0 ;; esac
[ $# -eq 0 ] || { usage >&2; exit 2; }
cd "$(dirname "$0")/.."

jobs=$(nproc)

echo "== ThreadSanitizer build and the tests of several threads"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTCHESS_TSAN=ON >/dev/null
cmake --build build-tsan -j"$jobs" --target strong_threads_test strong_tests tchess tchess-selfplay
export TSAN_OPTIONS=halt_on_error=1:exitcode=66
build-tsan/tests/strong/strong_threads_test
build-tsan/tests/strong/strong_tests --gtest_filter='TableThreads.*'

echo "== Training games on three threads under ThreadSanitizer"
# Each thread sets its own games' positions up while the others search.
data=$(mktemp)
build-tsan/tchess-selfplay --data="$data" --threads=3 --games=9 --nodes=400 >/dev/null 2>"$data.log" ||
  { cat "$data.log"; rm -f "$data" "$data.log"; echo "FAIL: tchess-selfplay --data under ThreadSanitizer"; exit 1; }
rm -f "$data" "$data.log"
echo "ok   nine training games on three threads"

echo "== A UCI session on four threads under ThreadSanitizer"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
{
  printf 'uci\nsetoption name Threads value 4\nposition startpos moves e2e4\ngo depth 9\n'
  sleep 5
  printf 'go infinite\n'
  sleep 2
  printf 'isready\nstop\nsetoption name Threads value 2\nucinewgame\nposition startpos\ngo movetime 500\n'
  sleep 2
  printf 'quit\n'
} | build-tsan/tchess >"$out" 2>&1 || { cat "$out"; echo "FAIL: the session ended with status $?"; exit 1; }
if grep -q ThreadSanitizer "$out"; then cat "$out"; exit 1; fi
bestmoves=$(grep -c '^bestmove ' "$out")
[ "$bestmoves" -eq 3 ] || { cat "$out"; echo "FAIL: $bestmoves bestmoves, not 3"; exit 1; }
grep -qx readyok "$out" || { cat "$out"; echo "FAIL: no readyok"; exit 1; }
echo "ok   the session: 3 bestmoves, readyok, a clean quit"
