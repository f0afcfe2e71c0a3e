#!/usr/bin/env bash
# scid: tchess as an xboard analysis engine. Starts the analysis, plays 1.e4 and 1...e5 on the
# board (the analysis must follow), then closes the analysis (scid sends exit and quit; the
# engine must be gone).
#   scid-analysis.sh NAME DISPLAY ENGINE [UCI=0] [LINES=1]
# UCI 1 makes tchess a UCI engine; LINES (UCI only) is set in the analysis window's lines box
# before the analysis starts, which scid sends as MultiPV. NAME names the lab folder (lab.sh),
# DISPLAY is a free X display number, ENGINE the tchess binary. Needs, besides lab.sh's
# packages: scid.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lab.sh"
labargs 3 5 "$@"
labneed scid:scid
C=$here/click.sh
labstart "$1" "$2" "$3"
mkdir -p "$HOME/.scid4.7/config"
cat >"$HOME/.scid4.7/config/engines.dat" <<EOT
engine {
  Name tchess
  Cmd $LAB/tchess-logged
  Args {}
  Dir $LAB
  UCI ${4:-0}
  UCIoptions {}
  Hotkey {}
  Elo 0
  Time 0
  URL {}
}
EOT
scid >"$LAB/app.out" 2>&1 &
sleep 8
$C 836 853; sleep 1             # tip of the day: Close
$C 500 61; sleep 2              # the analysis tab
n=1
while [ "$n" -lt "${5:-1}" ]; do   # the lines box's up arrow, one line a click
  $C 604 284; sleep 1
  n=$((n + 1))
done
$C 418 290; sleep 15            # start analysing
shot 01-start-position
$C 213 380; sleep 0.5; $C 213 293; sleep 12    # 1.e4
shot 02-after-e4
$C 213 165; sleep 0.5; $C 213 250; sleep 12    # 1...e5
shot 03-after-e5
$C 414 61; sleep 5              # close the analysis
shot 04-closed
# The relay notes when the engine's standard output closes and how it exited.
sleep 3
grep -h -E "> (exit|quit)|engine (stdout closed|exit|still running)" "$LAB"/logs/*.log | tee "$LAB/engine-after-close.txt"
