#!/usr/bin/env bash
# scid: Play > Serious game against tchess as a UCI engine (scid's defaults: 5 min + 10 s,
# we are White, stockfish picks our moves), then scid is closed.
#   scid-play.sh NAME DISPLAY ENGINE [OUR_MOVES=15]
# NAME names the lab folder (lab.sh), DISPLAY is a free X display number, ENGINE the tchess
# binary. Needs, besides lab.sh's packages: scid stockfish.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lab.sh"
labargs 3 4 "$@"
labneed scid:scid stockfish:stockfish
C=$here/click.sh
labstart "$1" "$2" "$3"
mkdir -p "$HOME/.scid4.7/config"
cat >"$HOME/.scid4.7/config/engines.dat" <<EOT
engine {
  Name tchess
  Cmd $LAB/tchess-logged
  Args {}
  Dir $LAB
  UCI 1
  UCIoptions {}
  Hotkey {}
  Elo 0
  Time 0
  URL {}
}
EOT
scid >"$LAB/app.out" 2>&1 &
sleep 8
$C 836 853; sleep 1                      # tip of the day: Close
$C 288 33; sleep 1; $C 318 59; sleep 3   # Play > Serious game
shot 01-dialog
$C 750 936; sleep 4                      # Play
# The engine that plays is the one started last.
log=$(ls -t "$LAB"/logs/*.log | head -1)
"$here/humanplay.py" "$log" "$here/scidmove.sh" "${4:-15}" 4
shot 02-game
$C 970 8; sleep 2; $C 434 407; sleep 4   # close scid, do not save
grep -h -E "> quit|engine (stdout closed|exit|still running)" "$LAB"/logs/*.log
