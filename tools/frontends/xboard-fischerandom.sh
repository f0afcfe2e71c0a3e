#!/usr/bin/env bash
# xboard: GAMES games of Chess960 (-variant fischerandom, a random start array each game,
# colours alternating) between tchess, Strong style, and stockfish at UCI_Elo ELO through
# polyglot, at TC minutes:seconds plus INC seconds a move. Screenshots: the board once tchess
# has castled (02-castled), and the last game under way (03-last-game). Left in the lab folder: games.pgn
# (xboard's own record of every game) and the engine logs.
#   xboard-fischerandom.sh NAME DISPLAY ENGINE [GAMES=10] [TC=0:30] [INC=0.3] [ELO=2000]
# NAME names the lab folder (lab.sh), DISPLAY is a free X display number, ENGINE the tchess
# binary. fairymax plays no fischerandom (its variants feature leaves it out); polyglot
# declares it for a UCI engine with UCI_Chess960. Needs, besides lab.sh's packages: xboard
# polyglot stockfish wmctrl.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lab.sh"
labargs 3 7 "$@"
labneed xboard:xboard polyglot:polyglot stockfish:stockfish wmctrl:wmctrl
games=${4:-10} tc=${5:-0:30} inc=${6:-0.3} elo=${7:-2000}
labstart "$1" "$2" "$3"
cd "$LAB" || exit 2
cat >"$LAB/tchess-strong" <<EOT
#!/bin/sh
exec '$LAB/tchess-logged' --style=strong "\$@"
EOT
chmod +x "$LAB/tchess-strong"
opponent="polyglot -noini -ec $(command -v stockfish) -uci UCI_LimitStrength=true -uci UCI_Elo=$elo"
xboard -variant fischerandom -fcp "$LAB/tchess-strong" -fd "$LAB" \
       -scp "python3 $relay stockfish $opponent" -sd "$LAB/logs" \
       -matchGames "$games" -tc "$tc" -inc "$inc" -saveGameFile "$LAB/games.pgn" \
       -xponder -autoCallFlag true -popupExitMessage false -boardSize medium \
       -engineOutputUp true -moveHistoryUp true >"$LAB/app.out" 2>&1 &
xb=$!
xboardwindows
# tchess castles as O-O or O-O-O under fischerandom.
for ((i = 0; i < 1200; i++)); do
  grep -q -E "< move O-O" "$LAB"/logs/tchess-*.log 2>/dev/null && break
  kill -0 "$xb" 2>/dev/null || break
  sleep 0.5
done
sleep 1
shot 02-castled
# Every game ends with a result line in the saved file; xboard quits after the last, so the
# last game is shown while it is played.
saved() { grep -c '^\[Result ' "$LAB/games.pgn" 2>/dev/null || echo 0; }
for ((i = 0; i < 7200; i++)); do
  [ "$(saved)" -ge $((games - 1)) ] && break
  kill -0 "$xb" 2>/dev/null || break
  sleep 0.5
done
sleep 30
shot 03-last-game
for ((i = 0; i < 7200; i++)); do
  [ "$(saved)" -ge "$games" ] && break
  kill -0 "$xb" 2>/dev/null || break
  sleep 0.5
done
grep -c '^\[Result ' "$LAB/games.pgn"
labstop
