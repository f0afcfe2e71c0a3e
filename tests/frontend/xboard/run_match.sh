#!/usr/bin/env bash
# Plays ENGINE_CMD against Debian's Fairy-Max in a real xboard match under Xvfb and checks
# that xboard saw a clean match.
#
#   run_match.sh ENGINE_CMD [GAMES]
#
# ENGINE_CMD is given to xboard as -fcp (xboard splits it on blanks, no shell: use
# "env VAR=x prog args" for environment settings); it is started in the caller's working
# directory, so relative paths work. GAMES defaults to 2 (one game with each colour).
#
# Environment:
#   XBOARD_ARTIFACTS  folder to copy games.pgn, debug.log and xboard.out into (kept).
#   XBOARD_TC         xboard -tc value (default 0:30, i.e. 30 s per side per game).
#   XBOARD_TIMEOUT    wall-clock bound in seconds (default 300 + 300 * GAMES).
#   XBOARD_EXTRA      extra xboard arguments, split on blanks (e.g. "-autoCallFlag true").
#
# Exit status: 0 when the match was clean, 1 when a check failed, 2 on a usage error.
set -u

usage() { echo "usage: $0 ENGINE_CMD [GAMES]" >&2; exit 2; }
[ $# -ge 1 ] && [ $# -le 2 ] || usage
ENGINE_CMD=$1
GAMES=${2:-2}
[ -n "$ENGINE_CMD" ] || usage
[[ "$GAMES" =~ ^[1-9][0-9]*$ ]] || { echo "GAMES must be a positive integer, got '$GAMES'" >&2; exit 2; }
TC=${XBOARD_TC:-0:30}
TIMEOUT=${XBOARD_TIMEOUT:-$((300 + 300 * GAMES))}
read -r -a EXTRA <<< "${XBOARD_EXTRA:-}"

export PATH="$PATH:/usr/games"
for tool in xboard xvfb-run fairymax timeout awk; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "FAIL: '$tool' not found (run $(dirname "$0")/install-deps.sh)"; exit 1; }
done

ENGINE_DIR=$(pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/xbmatch.XXXXXX")
cleanup() { rm -rf "$WORK"; }
trap cleanup EXIT
export HOME="$WORK" TMPDIR="$WORK"
PGN="$WORK/games.pgn"
LOG="$WORK/debug.log"
OUT="$WORK/xboard.out"

save_artifacts() {
  if [ -n "${XBOARD_ARTIFACTS:-}" ]; then
    mkdir -p "$XBOARD_ARTIFACTS"
    for f in "$PGN" "$LOG" "$OUT"; do [ -f "$f" ] && cp "$f" "$XBOARD_ARTIFACTS/"; done
    echo "artefacts: $XBOARD_ARTIFACTS"
  fi
}

FAILS=()
fail() { FAILS+=("$*"); }

finish() {
  save_artifacts
  if [ "${#FAILS[@]}" -gt 0 ]; then
    for f in "${FAILS[@]}"; do echo "FAIL: $f"; done
    echo "---- tail of xboard debug log ----"
    if [ -f "$LOG" ]; then tail -n 40 "$LOG"; else echo "(no debug log)"; fi
    if [ -s "$OUT" ]; then
      echo "---- tail of xboard stdout/stderr ----"
      tail -n 15 "$OUT"
    fi
    exit 1
  fi
  exit 0
}

echo "xboard match: '$ENGINE_CMD' vs fairymax, $GAMES game(s), -tc $TC, bound ${TIMEOUT}s"
START=$(date +%s)
# timeout signals its whole process group, so Xvfb, xboard and both engines go with it.
(cd "$WORK" && timeout -k 15 "$TIMEOUT" \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  xboard -fcp "$ENGINE_CMD" -fd "$ENGINE_DIR" -scp fairymax -sd "$WORK" \
    -mg "$GAMES" -tc "$TC" -inc 0 \
    -sgf "$PGN" -debug -nameOfDebugFile "$LOG" \
    -xexit -saveSettingsOnExit false -matchPause 1000 -soundProgram true \
    -secondComputerString "" ${EXTRA[@]+"${EXTRA[@]}"}) >"$OUT" 2>&1 </dev/null
RC=$?
ELAPSED=$(( $(date +%s) - START ))
echo "xboard finished: status $RC after ${ELAPSED}s"

case $RC in
  0) ;;
  124|137) fail "xboard did not end by itself: killed after the ${TIMEOUT}s bound" ;;
  *) fail "xboard exited with status $RC" ;;
esac

# ---------------------------------------------------------------- debug log
if [ ! -s "$LOG" ]; then
  fail "xboard wrote no debug log"
else
  # Lines from/to the engines and xboard's own notes that mean a broken game.
  bad=$(grep -n -i -E 'forfeit|illegal|error writing|error reading|out of turn|exited unexpectedly|exit status|killed|signal [0-9]' "$LOG" | head -n 10)
  if [ -n "$bad" ]; then
    fail "debug log shows an illegal move, forfeit, write error, move out of turn or engine exit:"$'\n'"$bad"
  fi
  starts=$(grep -c '^StartChildProcess' "$LOG")
  if [ "$starts" -ne 2 ]; then
    fail "xboard started $starts engine processes, expected 2 (the engine process must be reused across games)"
  fi
fi

# ---------------------------------------------------------------- PGN
if [ ! -s "$PGN" ]; then
  fail "no PGN written"
  finish
fi
if grep -n -i -E 'forfeit|illegal|error writing' "$PGN" >/dev/null; then
  fail "PGN shows an illegal move, forfeit or write error: $(grep -i -E 'forfeit|illegal|error writing' "$PGN" | head -n 3)"
fi

# One tab-separated line per game: round, white, black, Result tag, final result token,
# final comment (the termination reason xboard wrote before the result token).
TABLE=$(awk '
  function flush() {
    if (!ingame) return
    txt = movetext; gsub(/[ \t]+/, " ", txt); sub(/ +$/, "", txt)
    res = ""; why = ""
    if (match(txt, /(1-0|0-1|1\/2-1\/2|\*)$/)) {
      res = substr(txt, RSTART, RLENGTH)
      head = substr(txt, 1, RSTART - 1); sub(/ +$/, "", head)
      if (head ~ /\}$/) {
        n = split(head, parts, "{"); why = parts[n]; sub(/\}$/, "", why)
      }
    }
    printf "%s\t%s\t%s\t%s\t%s\t%s\n", round, white, black, tag, res, why
    ingame = 0
  }
  function tagval(s) { sub(/^\[[A-Za-z]+ "/, "", s); sub(/"\][ \t\r]*$/, "", s); return s }
  /^\[Event / { flush(); ingame = 1; movetext = ""; round = "?"; white = "?"; black = "?"; tag = "" }
  /^\[Round /  { round = tagval($0) }
  /^\[White /  { white = tagval($0) }
  /^\[Black /  { black = tagval($0) }
  /^\[Result / { tag = tagval($0) }
  /^\[/ { next }
  { sub(/\r$/, ""); movetext = movetext " " $0 }
  END { flush() }
' "$PGN")

NGAMES=$(printf '%s\n' "$TABLE" | grep -c .)
if [ "$NGAMES" -ne "$GAMES" ]; then
  fail "PGN holds $NGAMES game(s), expected $GAMES"
fi

W1=""; B1=""; i=0; SUMMARY=(); WARNINGS=()
while IFS=$'\t' read -r round white black tag res why; do
  [ -n "$round$white" ] || continue
  i=$((i + 1))
  if [ $i -eq 1 ]; then W1=$white; B1=$black; fi
  case "$tag" in
    1-0|0-1|1/2-1/2) ;;
    *) fail "game $i: Result tag is '$tag', not a finished game (${why:-no reason given})" ;;
  esac
  if [ "$res" != "$tag" ]; then
    fail "game $i: movetext ends with '${res:-nothing}' but the Result tag says '$tag'"
  fi
  # Game 1: engine White, Fairy-Max Black; then colours alternate.
  if [ $((i % 2)) -eq 1 ]; then ew=$W1; eb=$B1; else ew=$B1; eb=$W1; fi
  if [ "$white" != "$ew" ] || [ "$black" != "$eb" ]; then
    fail "game $i: White '$white' / Black '$black', expected White '$ew' / Black '$eb' (colours must alternate)"
  fi
  lwhy=$(printf '%s' "$why" | tr 'A-Z' 'a-z')
  case "$lwhy" in
    *forfeit*|*illegal*)      how="forfeit" ;;
    *"on time"*|*"time forfeit"*|*flag*) how="time forfeit" ;;
    *stalemate*)              how="stalemate" ;;
    *mate*)                   how="checkmate" ;;
    *resign*)                 how="resignation" ;;
    *repetition*)             how="draw by repetition" ;;
    *fifty*|*50*)             how="draw by the fifty-move rule" ;;
    *material*)               how="draw by insufficient material" ;;
    *agree*|*"draw offer"*)   how="draw by agreement" ;;
    *) how="other" ;;
  esac
  case "$lwhy" in *adjudicat*) how="$how (xboard adjudication)" ;; esac
  SUMMARY+=("game $i: $white (White) - $black (Black): $tag, $how {${why}}")
  if [ "$how" = "time forfeit" ]; then
    case "$lwhy" in
      *"white wins"*) loser="$black (Black)" ;;
      *"black wins"*) loser="$white (White)" ;;
      *) loser="unknown side" ;;
    esac
    WARNINGS+=("WARNING: time loss in game $i by $loser {${why}}")
  fi
  case "$lwhy" in
    *"xboard exit"*|*"error writing"*|*"error reading"*|*crash*|*"exited"*|*killed*)
      fail "game $i ended because an engine stopped: {${why}}" ;;
  esac
done <<< "$TABLE"

for s in ${SUMMARY[@]+"${SUMMARY[@]}"}; do echo "$s"; done
for w in ${WARNINGS[@]+"${WARNINGS[@]}"}; do echo "$w"; done
if [ "${#FAILS[@]}" -eq 0 ]; then
  echo "PASS: $GAMES game(s) completed cleanly in ${ELAPSED}s"
fi
finish
