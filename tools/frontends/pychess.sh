#!/usr/bin/env bash
# pychess: tchess (White) against fairymax at blitz 5 min, pychess's book on (its default), by
# clicking through the New Game dialog.
#   pychess.sh NAME DISPLAY ENGINE [WAIT_SECONDS=660]
# Screenshots every minute into $LAB; the game is left to run WAIT_SECONDS. NAME names the lab
# folder (lab.sh), DISPLAY is a free X display number, ENGINE the tchess binary. Needs, besides
# lab.sh's packages: pychess fairymax dbus.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lab.sh"
labargs 3 4 "$@"
labneed pychess:pychess fairymax:fairymax dbus-run-session:dbus
C=$here/click.sh
labstart "$1" "$2" "$3"
mkdir -p "$HOME/.config/pychess"
cat >"$HOME/.config/pychess/engines.json" <<EOT
[{"name": "tchess", "command": "$LAB/tchess-logged", "protocol": "xboard", "recheck": true, "country": "unknown", "comment": "", "level": 20, "args": [], "workingDirectory": "$LAB"}]
EOT
dbus-run-session -- pychess --no-version-check >"$LAB/app.out" 2>&1 &
sleep 10
# On a fresh home pychess first discovers its engines; the tip and permission dialogs
# come after that, and the clicks wait for them.
for ((i = 0; i < 180; i++)); do
  if xdotool search --onlyvisible --name "Tip Of The day" >/dev/null 2>&1 &&
     ! xdotool search --onlyvisible --name "^pychess$" >/dev/null 2>&1; then break; fi
  sleep 1
done
sleep 4
shot 00-start
$C 713 595; sleep 1          # tip of the day: Close
$C 480 558; $C 758 598; sleep 1   # download permissions: don't ask again, OK
xdotool key ctrl+n; sleep 4
$C 715 250; sleep 3; $C 672 466; sleep 3     # White: tchess
$C 715 321; sleep 3; $C 680 353; sleep 3     # Black: fairymax
$C 546 439; sleep 1                          # Blitz 5 min
shot 01-newgame
$C 757 661                                   # Start Game
wait=${4:-660}
for ((t = 60; t <= wait; t += 60)); do sleep 60; shot "$(printf 'game-%03d' $t)" >/dev/null; done
shot 99-end
