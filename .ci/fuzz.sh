#!/usr/bin/env bash
# The libFuzzer targets, built with clang and the address and undefined
# behaviour sanitizers, each run for a bounded time from the seed corpus in
# the repository (every seed runs first, so an input that once broke
# something is tried again on every run). A crash, a sanitizer report, a
# broken invariant, a hang or an input that outgrows the memory limit fails
# the step and prints the input that did it and how to run it again.
#
# Usage: .ci/fuzz.sh [TARGET...]   TARGET: fen, console, uci, book or network (default: all)
#   .ci/fuzz.sh                 every target for FUZZ_SECONDS (default 60) at once
#   FUZZ_SECONDS=600 .ci/fuzz.sh fen console
#
# Runs from a copy of each seed corpus: the repository is never written.
set -euo pipefail
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }
case ${1:-} in -h|--help) usage; exit 0 ;; esac
for target in "$@"; do
  case $target in fen | console | uci | book | network) ;; *) usage >&2; exit 2 ;; esac
done
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (apt-get install clang libclang-rt-14-dev)"
  exit 1
fi

echo "== libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer), ${seconds} s each"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTCHESS_FUZZ=ON -DTCHESS_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

# target name, dictionary
all="fen:fen.dict console:commands.dict uci:commands.dict book:book.dict network:network.dict"
wanted=${*:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

started=()
for entry in $all; do
  name=${entry%%:*}
  dict=${entry#*:}
  if [ -n "$wanted" ] && [[ " $wanted " != *" $name "* ]]; then continue; fi
  bin="$build/fuzz/tchess-fuzz-$name"
  [ -x "$bin" ] || continue
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  cp -r "fuzz/corpus/$name/." "$work/$name/corpus/"
  # The target's own reports go to standard error; the program's output
  # is dropped by the target itself.
  ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:allocator_may_return_null=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$bin" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -dict="fuzz/$dict" -artifact_prefix="$work/$name/artifacts/" \
    "$work/$name/corpus" >"$work/$name/log" 2>&1 &
  echo $! >"$work/$name/pid"
  started+=("$name")
done

failed=0
for name in "${started[@]}"; do
  status=0
  wait "$(cat "$work/$name/pid")" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log" | tail -1)
  cov=$(grep -aoE 'cov: [0-9]+' "$work/$name/log" | tail -1 || true)
  corpus=$(ls "$work/$name/corpus" | wc -l)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $name: ${runs:-?} inputs in ${seconds} s, ${cov:-cov: ?}, corpus $corpus: passed"
    continue
  fi
  failed=1
  echo "fuzz $name: FAILED (exit $status) after ${runs:-?} inputs"
  echo "---- the target's report from its first error"
  first=$(grep -anE 'runtime error|ERROR: |==== broken invariant' "$work/$name/log" | head -1 | cut -d: -f1)
  tail -n +"${first:-1}" "$work/$name/log" | grep -av '^#[0-9]' | head -80 || true
  for a in "$work/$name/artifacts"/*; do
    [ -e "$a" ] || continue
    echo "---- reproducer $(basename "$a") ($(wc -c <"$a") bytes), as text:"
    cat -v "$a"
    echo
    echo "---- base64:"
    base64 -w0 "$a"
    echo
    echo "---- to run it again: save it (base64 -d) as FILE, then"
    echo "     cmake -S . -B $build -DCMAKE_CXX_COMPILER=clang++ -DTCHESS_FUZZ=ON -DTCHESS_TESTS=OFF"
    echo "     cmake --build $build && $build/fuzz/tchess-fuzz-$name FILE"
  done
done

if [ "${#started[@]}" -eq 0 ]; then
  echo "fuzz: no target was built"
  exit 1
fi
exit $failed
