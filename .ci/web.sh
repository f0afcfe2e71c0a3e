#!/usr/bin/env bash
# CI: the browser build (emscripten), its engine's move counts and speed
# under node, the page's referee under node's test runner, and the page
# played in headless Chromium through its own controls. Screenshots are
# left in build-web/screenshots.
#
# Usage: .ci/web.sh        (as root when a package it needs is missing)
set -euo pipefail
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }
case ${1:-} in -h|--help) usage; exit 0 ;; esac
[ $# -eq 0 ] || { usage >&2; exit 2; }
cd "$(dirname "$0")/.."

export DEBIAN_FRONTEND=noninteractive
need="emscripten chromium chromium-driver python3-selenium stockfish"
command -v node >/dev/null || need="$need nodejs"
command -v npm >/dev/null || need="$need npm"
missing=""
for p in $need; do dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"; done
if [ -n "$missing" ]; then
  echo "installing:$missing"
  apt-get update -qq
  apt-get install -y -qq $missing >/dev/null
fi
# emcc runs its JavaScript tools with whichever node is first on the path;
# Debian's acorn is where Debian's emscripten expects it.
export NODE_PATH=/usr/share/nodejs

echo "== Web build, by the README's command"
emcmake cmake -S . -B build-web -DTCHESS_WEB=ON >/dev/null
cmake --build build-web -j4

echo "== The WebAssembly move generator's counts against the published ones"
perft_ok=1
while read -r depth count fen; do
  got=$(node build-web/tchess-perft.js "$fen" "$depth" | sed -n 's/^Nodes searched: //p')
  if [ "$got" = "$count" ]; then echo "ok   perft $depth = $count: $fen"
  else echo "FAIL perft $depth = ${got:-nothing}, not $count: $fen"; perft_ok=0; fi
done <<'COUNTS'
5 4865609 rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1
4 4085603 r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1
5 674624 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1
4 422333 r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1
4 2103487 rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8
COUNTS
[ "$perft_ok" = 1 ]

bash .ci/samesearch.sh

echo "== The page's referee and its Chess960 under node's test runner"
for t in referee chess960; do
  NODE_PATH=build-web/web-npm/node_modules build-web/web-npm/node_modules/.bin/esbuild \
    tests/web/$t.test.mjs --bundle --platform=node --format=esm --log-level=warning \
    --outfile=build-web/$t.test.mjs
done
node --test build-web/referee.test.mjs build-web/chess960.test.mjs

echo "== Speed: evaluations per second on the bench positions, native and WebAssembly (one run each)"
if [ -x build/tchess-bench ]; then
  native=$(build/tchess-bench | sed -n 's/^Nodes\/second: //p')
  wasm=$(node build-web/tchess-bench.js | sed -n 's/^Nodes\/second: //p')
  echo "native $native/s, wasm under node $wasm/s, ratio $(awk -v a="$wasm" -v b="$native" 'BEGIN { printf "%.2f", a / b }')"
fi

echo "== The page in headless Chromium, played through its controls"
du -sb build-web/web | awk '{ print "served folder: " $1 " bytes" }'
/usr/bin/python3 tests/web/pagetest.py build-web/web build-web/screenshots
