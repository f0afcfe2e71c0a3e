#!/usr/bin/env bash
# xboard: a playing level chosen in Engine > Engine #1 Settings (Style Strong,
# UCI_LimitStrength on, UCI_Elo ELO), then tchess (White) at that level against phalanx in
# Two Machines at 1 minute + 1 second. Screenshots: the filled-in dialog, then the game once
# tchess has made MOVES moves (its engine output and the move list show how shallow it searches).
#   xboard-level.sh NAME DISPLAY ENGINE [ELO=1300] [MOVES=10]
# NAME names the lab folder (lab.sh), DISPLAY is a free X display number, ENGINE the tchess
# binary, given no arguments (a wrapper script passes --book=none, say). Needs, besides lab.sh's
# packages: xboard phalanx wmctrl.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lab.sh"
labargs 3 5 "$@"
labneed xboard:xboard phalanx:phalanx wmctrl:wmctrl
C=$here/click.sh
labstart "$1" "$2" "$3"
cd "$LAB" || exit 2
xboard -fcp "$LAB/tchess-logged" -fd "$LAB" -scp "python3 $relay phalanx phalanx" -sd "$LAB/logs" \
       -tc 1 -inc 1 -boardSize medium -xponder \
       -engineOutputUp true -moveHistoryUp true >"$LAB/app.out" 2>&1 &
xboardwindows
sleep 2
$C 262 32; sleep 1; $C 326 132; sleep 2          # Engine > Engine #1 Settings...
$C 377 250; sleep 1; $C 206 275; sleep 2         # Style: Strong
$C 123 322; sleep 1                              # UCI_LimitStrength
x=$(python3 -c "print(round(275*1280/1225))"); y=$(python3 -c "print(round(345*1280/1225))")
xdotool mousemove "$x" "$y" click --repeat 3 --delay 80 1; sleep 0.5
xdotool type "${4:-1300}"; sleep 1                # UCI_Elo, over the old value
# xboard leaves a patch on the board beside a new dialog; moving the board redraws it.
wmctrl -i -r "$board" -e 0,1,0,-1,-1; sleep 1; wmctrl -i -r "$board" -e 0,0,0,-1,-1; sleep 1
shot 01-dialog
$C 250 378; sleep 2                              # OK
$C 151 32; sleep 1; $C 196 96                    # Mode > Two Machines
labwait "/< move/ {n++} END {exit n < ${5:-10}}"
sleep 0.5
shot 02-game
grep -h -E "> option|< move|< [0-9]+ -?[0-9]+ " "$LAB"/logs/tchess-*.log | tee "$LAB/tchess-level.txt"
labstop
