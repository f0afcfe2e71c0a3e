#!/usr/bin/env bash
# Plays tchess against Debian's fairymax in real xboard matches under Xvfb, with every line
# between the front end and tchess logged with a timestamp, and then measures how long each
# tchess move took against the time it allotted itself (tools/logs/overruns.py).
#
#   tools/logs/match-overruns.sh [options] OUTDIR
#     -e ENGINE   the tchess binary (default ./build/tchess)
#     -g GAMES    games in all (default 20); split over the parallel matches, each an even count
#                 where it can be so that tchess plays both colours equally
#     -m MATCHES  matches run side by side, each on its own X display (default 5)
#     -d DISPLAY  the first display number; match i uses DISPLAY+i (default 91)
#     -t TC       xboard's -tc (default 1, one minute a side for the game)
#     -u          tchess as a UCI engine: xboard -fUCI starts polyglot in front of it
#     -x ARGS     more xboard arguments (split on blanks, they come last), e.g. "-st 0:05"
#                 (xboard reads -st as minutes[:seconds]) or "-inc 1"
#     -h          this text
#
# OUTDIR receives one folder per match (games.pgn, debug.log, xboard.out, tchess's traffic
# in logs/, written by the relay tools/logs/enginelog.py) and the analysis in report.txt. It is a
# measurement, never a test: nothing here fails because a move was slow. The exit status is 0
# when every match ended by itself.
#
# Needs the Debian packages xboard xvfb fairymax python3, and polyglot for -u:
#   apt-get install xboard xvfb fairymax polyglot python3      (as root; else with sudo)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }
[ "${1:-}" != --help ] || { usage; exit 0; }
engine=$root/build/tchess games=20 matches=5 display=91 tc=1 uci="" extra=""
while getopts "e:g:m:d:t:ux:h" o; do
  case $o in
    e) engine=$OPTARG ;; g) games=$OPTARG ;; m) matches=$OPTARG ;; d) display=$OPTARG ;;
    t) tc=$OPTARG ;; u) uci=1 ;; x) extra=$OPTARG ;; h) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || { usage >&2; exit 2; }
out=$1
engine=$(readlink -f "$engine")
[ -x "$engine" ] || { echo "no engine at $engine" >&2; exit 2; }
export PATH="$PATH:/usr/games"
missing=""
for need in xboard:xboard Xvfb:xvfb fairymax:fairymax python3:python3 ${uci:+polyglot:polyglot}; do
  command -v "${need%%:*}" >/dev/null || missing="$missing ${need#*:}"
done
[ -z "$missing" ] || { echo "not installed:$missing (apt-get install$missing, as root)" >&2; exit 2; }
relay=$here/enginelog.py
mkdir -p "$out"
out=$(readlink -f "$out")

if [[ "$tc" =~ ^([0-9]+)(:([0-9]+))?$ ]]; then
  tcsecs=$(( 10#${BASH_REMATCH[1]} * 60 + 10#${BASH_REMATCH[3]:-0} ))
else
  echo "-t takes MIN or MIN:SS, not '$tc'" >&2; exit 2
fi

# Games per match: even shares first, the odd one out last.
declare -a share
left=$games
for ((i = 0; i < matches; i++)); do
  n=$(( (left / (matches - i) + 1) / 2 * 2 ))
  [ $n -le $left ] || n=$left
  [ $i -lt $((matches - 1)) ] || n=$left
  share[$i]=$n
  left=$((left - n))
done

pids=() xpids=()
cleanup() {
  # xboard may sit out a TERM while it waits for its engines: KILL the groups after a grace.
  if [ -n "${pids[*]:-}" ]; then
    for p in "${pids[@]}"; do kill -TERM -- "-$p" 2>/dev/null; done
    sleep 3
    for p in "${pids[@]}"; do kill -KILL -- "-$p" 2>/dev/null; done
  fi
  for p in ${xpids[@]+"${xpids[@]}"}; do kill -TERM "$p" 2>/dev/null; done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "$(date -u +%H:%M:%S) $games games at -tc $tc, $matches matches from display :$display," \
     "tchess $( [ -n "$uci" ] && echo "as UCI through polyglot" || echo "in xboard mode" ): $engine"
for ((i = 0; i < matches; i++)); do
  n=${share[$i]}
  [ "$n" -gt 0 ] || continue
  d=$((display + i))
  dir=$out/match-$i
  rm -rf "$dir"
  mkdir -p "$dir/logs" "$dir/home"
  # The front end starts one command with no shell: a wrapper puts the relay in front.
  cat >"$dir/tchess-logged" <<EOF
#!/bin/sh
ENGLOGDIR='$dir/logs' exec python3 '$relay' tchess '$engine' "\$@"
EOF
  chmod +x "$dir/tchess-logged"
  Xvfb ":$d" -screen 0 1024x768x24 -nolisten tcp >"$dir/xvfb.out" 2>&1 &
  xpids+=($!)
  sleep 1
  kill -0 "${xpids[-1]}" 2>/dev/null || { echo "Xvfb :$d did not start (display taken?)" >&2; exit 1; }
  bound=$((300 + n * (6 * tcsecs > 300 ? 6 * tcsecs : 300)))
  proto=()
  [ -z "$uci" ] || proto=(-fUCI)
  read -r -a more <<<"$extra"
  (cd "$dir" && HOME=$dir/home DISPLAY=":$d" exec setsid timeout -k 15 "$bound" \
    xboard -fcp "$dir/tchess-logged" -fd "$dir" "${proto[@]}" -scp fairymax -sd "$dir" \
      -mg "$n" -tc "$tc" -inc 0 -autoCallFlag true -sgf "$dir/games.pgn" \
      -pgnExtendedInfo true -pgnTimeLeft true -debug -nameOfDebugFile "$dir/debug.log" \
      -xexit -saveSettingsOnExit false -matchPause 1000 -soundProgram true \
      -secondComputerString "" ${more[@]+"${more[@]}"}) >"$dir/xboard.out" 2>&1 </dev/null &
  pids+=($!)
  echo "match $i: $n games on :$d, folder $dir"
done

status=0
for ((i = 0; i < ${#pids[@]}; i++)); do
  wait "${pids[$i]}"
  rc=$?
  [ $rc -eq 0 ] || { echo "match $i: xboard ended with status $rc"; status=1; }
done
pids=()
for p in "${xpids[@]}"; do kill -TERM "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
xpids=()
echo "$(date -u +%H:%M:%S) matches over"
python3 "$here/overruns.py" "$out" | tee "$out/report.txt"
exit $status
