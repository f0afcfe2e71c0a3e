#!/usr/bin/env bash
# xboard: tchess (White, the Strong style and its opening book) against phalanx at 1 minute +
# 1 second, with the engine output and the move list beside the board. Takes a screenshot
# once tchess has played four book moves (each at once) and another once it has played its
# first move out of the book (after thinking), then ends the game.
#   xboard-book.sh NAME DISPLAY ENGINE [BOOK_MOVES=4]
# BOOK_MOVES is how many of tchess's book moves come before the first screenshot. NAME names
# the lab folder (lab.sh), DISPLAY is a free X display number, ENGINE the tchess binary (it
# must find a book: Debian's gnuchess-book by default). Needs, besides lab.sh's packages:
# xboard phalanx wmctrl.
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lab.sh"
labargs 3 4 "$@"
labneed xboard:xboard phalanx:phalanx wmctrl:wmctrl
labstart "$1" "$2" "$3"
cd "$LAB" || exit 2
xboard -fcp "$LAB/tchess-logged --style=strong" -fd "$LAB" -scp "python3 $relay phalanx phalanx" -sd "$LAB/logs" \
       -mg 1 -tc 1 -inc 1 -boardSize medium -xponder \
       -engineOutputUp true -moveHistoryUp true >"$LAB/app.out" 2>&1 &
# Placed before the game gets going (a window moved later is blank for a moment).
xboardwindows
labwait "/< 0 0 0 0 \\(book/ {b++} /< move/ && b >= ${4:-4} {ok=1} END {exit !ok}"
sleep 0.5
shot 01-book-moves
# The first move after a thinking line is one tchess searched for.
labwait '/< [0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [a-h]/ {t=1} /< move/ && t {ok=1} END {exit !ok}'
sleep 1
shot 02-out-of-book
cat "$LAB"/logs/tchess-*.log | grep -E "< (move|0 0 0 0 \(book)" | tee "$LAB/tchess-moves.txt"
labstop
