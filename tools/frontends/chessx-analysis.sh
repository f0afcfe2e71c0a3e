#!/usr/bin/env bash
# chessx: tchess as a WinBoard (or UCI) analysis engine in the Analysis 1 pane, the position
# changed by two moves on the board while it analyses.
#   chessx-analysis.sh NAME DISPLAY ENGINE [PROTOCOL=WinBoard|UCI] [LINES=1]
# LINES (UCI only) is set in the pane's Lines box before the analysis starts; chessx sends it
# as MultiPV.
# NAME names the lab folder (lab.sh), DISPLAY is a free X display number, ENGINE the tchess
# binary. Needs, besides lab.sh's packages: chessx wmctrl x11-utils.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lab.sh"
labargs 3 5 "$@"
labneed chessx:chessx wmctrl:wmctrl xwininfo:x11-utils
C=$here/click.sh
labstart "$1" "$2" "$3"
mkdir -p "$HOME/.config/chessx"
cat >"$HOME/.config/chessx/chessx.ini" <<EOT
[Engines]
0\\Command=$LAB/tchess-logged
0\\Name=tchess
0\\Protocol=${4:-WinBoard}
0\\Directory=$LAB
EOT
chessx >"$LAB/app.out" 2>&1 &
sleep 10
$C 770 336; sleep 1                                   # no database download
wmctrl -r "Clipboard - ChessX" -b add,maximized_vert,maximized_horz; sleep 2
$C 97 29; sleep 1; $C 137 440; sleep 2                # View > Analysis 1
# The pane opens docked in a corner, too small to read: float it, then size it.
w=""
for try in 1 2 3; do
  xdotool mousemove 40 28 click --repeat 2 --delay 100 1; sleep 2
  w=$(xwininfo -root -tree | awk '/"Analysis 1"/ {print $1; exit}')
  [ -z "$w" ] || break
  $C 123 28; sleep 2
  w=$(xwininfo -root -tree | awk '/"Analysis 1"/ {print $1; exit}')
  [ -z "$w" ] || break
done
xdotool windowsize "$w" 700 350; xdotool windowmove "$w" 300 600; sleep 2
n=1
while [ "$n" -lt "${5:-1}" ]; do                      # the Lines box's up arrow
  $C 371 602; sleep 0.7
  n=$((n + 1))
done
$C 913 607; sleep 12                                  # Analyze
shot 01-start-position
$C 531 625; sleep 0.5; $C 531 541; sleep 10           # 1.e4
shot 02-after-e4
$C 531 414; sleep 0.5; $C 531 499; sleep 10           # 1...e5
shot 03-after-e5
$C 913 607; sleep 3                                   # Stop
shot 04-stopped
