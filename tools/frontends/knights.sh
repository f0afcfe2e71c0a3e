#!/usr/bin/env bash
# knights: a game against tchess (tchess White, we never move: knights shows its first move),
# with the engine configured as a user does in Configure > Computer Engines.
#   knights.sh NAME DISPLAY ENGINE
# NAME names the lab folder (lab.sh), DISPLAY is a free X display number, ENGINE the tchess
# binary. Needs, besides lab.sh's packages: knights dbus.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lab.sh"
labargs 3 3 "$@"
labneed knights:knights dbus-run-session:dbus
C=$here/click.sh
labstart "$1" "$2" "$3"
cat >"$HOME/.config/knightsrc" <<EOT
[Protocols]
engineConfigurations=tchess:$LAB/tchess-logged:xboard
EOT
dbus-run-session -- knights >"$LAB/app.out" 2>&1 &
sleep 8
shot 00-start
$C 278 347; sleep 2                       # New
$C 658 399                                # player 1 (us) Black
$C 324 533; sleep 0.5; $C 526 533; sleep 1; $C 487 534; sleep 1   # player 2: engine, first entry
shot 01-newgame
$C 802 621                                # OK
sleep 15
shot 02-first-move
