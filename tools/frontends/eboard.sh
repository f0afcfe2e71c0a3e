#!/usr/bin/env bash
# eboard: Peer > Play against Engine > Generic Engine, computer White, eboard's defaults
# (20 s a move, nopost).
#   eboard.sh NAME DISPLAY ENGINE [WAIT_SECONDS=90]
# NAME names the lab folder (lab.sh), DISPLAY is a free X display number, ENGINE the tchess
# binary. Needs, besides lab.sh's packages: eboard.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lab.sh"
labargs 3 4 "$@"
labneed eboard:eboard
C=$here/click.sh
labstart "$1" "$2" "$3"
eboard >"$LAB/app.out" 2>&1 &
sleep 6
$C 868 752; sleep 1                                   # Getting Started: Close
$C 254 223; sleep 1; $C 322 338; sleep 1; $C 623 406; sleep 2   # Peer > Play against Engine > Generic
$C 461 440; $C 602 365; sleep 1                       # computer White; Engine Command tab
$C 612 416; xdotool key ctrl+a; xdotool type --delay 5 "$LAB/tchess-logged"; sleep 0.5
shot 01-dialog
$C 653 647                                            # OK
sleep "${4:-90}"
shot 02-game
