#!/usr/bin/env bash
# gnome-chess: tchess as the opponent, we play Black with stockfish choosing our moves.
#   gnome-chess.sh NAME DISPLAY ENGINE [OUR_MOVES=12]
# The engine is a section [tchess-validate] of the lab home's ~/.config/gnome-chess/engines.conf,
# which gnome-chess reads besides /etc/gnome-chess/engines.conf. NAME names the lab folder
# (lab.sh), DISPLAY is a free X display number, ENGINE the tchess binary. Needs, besides
# lab.sh's packages: gnome-chess stockfish dbus libglib2.0-bin.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lab.sh"
labargs 3 4 "$@"
labneed gnome-chess:gnome-chess stockfish:stockfish dbus-run-session:dbus gsettings:libglib2.0-bin
labstart "$1" "$2" "$3"
mkdir -p "$XDG_CONFIG_HOME/gnome-chess"
cat >"$XDG_CONFIG_HOME/gnome-chess/engines.conf" <<EOT
[tchess-validate]
protocol=cecp
binary=$LAB/tchess-logged
option-easy-0=sd 2
option-normal-0=sd 4
option-hard-0=sd 5
EOT
cat >"$LAB/run.sh" <<'EOT'
#!/bin/sh
gsettings set org.gnome.Chess opponent 'tchess-validate'
gsettings set org.gnome.Chess play-as 'black'
gsettings set org.gnome.Chess difficulty 'normal'
gsettings set org.gnome.Chess duration 0
exec gnome-chess
EOT
chmod +x "$LAB/run.sh"
GSETTINGS_BACKEND=keyfile dbus-run-session -- "$LAB/run.sh" >"$LAB/app.out" 2>&1 &
sleep 10
shot 00-start
cat >"$LAB/move.sh" <<'EOT'
#!/bin/sh
# a move on gnome-chess's board seen from Black (h-file on the left)
sq() { f=$(printf '%d' "'$(echo "$1" | cut -c1)"); r=$(echo "$1" | cut -c2)
  echo "$(( 451 + (104 - f) * 46 )) $(( 328 + (r - 1) * 46 ))"; }
C=HERE/click.sh
$C $(sq "$(echo "$1" | cut -c1-2)"); sleep 0.4; $C $(sq "$(echo "$1" | cut -c3-4)")
EOT
sed -i "s|HERE|$here|" "$LAB/move.sh"; chmod +x "$LAB/move.sh"
"$here/humanplay.py" "$LAB"/logs/*.log "$LAB/move.sh" "${4:-12}" 4
shot 01-after
