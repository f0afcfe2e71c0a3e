#!/bin/sh
# scidmove.sh MOVE: makes MOVE, in coordinates (e2e4), by two clicks on scid's main board
# (White at the bottom), on lab.sh's screen. Needs xdotool and python3 (click.sh).
case "$*" in -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
if [ $# -ne 1 ] || ! expr "$1" : '[a-h][1-8][a-h][1-8][qrbn]\{0,1\}$' >/dev/null; then
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0" >&2; exit 2
fi
sq() { f=$(printf '%d' "'$(echo "$1" | cut -c1)"); r=$(echo "$1" | cut -c2)
  echo "$(( 40 + (f - 97) * 433 / 10 )) $(( 122 + (8 - r) * 43 ))"; }
here=$(dirname "$0")
"$here/click.sh" $(sq "$(echo "$1" | cut -c1-2)"); sleep 0.4; "$here/click.sh" $(sq "$(echo "$1" | cut -c3-4)")
