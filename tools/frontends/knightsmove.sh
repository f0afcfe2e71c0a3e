#!/bin/sh
# knightsmove.sh MOVE: makes MOVE, in coordinates (d7d5), by two clicks on knights' board seen
# from Black (h-file on the left), on lab.sh's screen. Needs xdotool and python3 (click.sh).
case "$*" in -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
if [ $# -ne 1 ] || ! expr "$1" : '[a-h][1-8][a-h][1-8][qrbn]\{0,1\}$' >/dev/null; then
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0" >&2; exit 2
fi
sq() { f=$(printf '%d' "'$(echo "$1" | cut -c1)"); r=$(echo "$1" | cut -c2)
  echo "$(( 628 + (104 - f) * 335 / 10 )) $(( 391 + (r - 1) * 335 / 10 ))"; }
here=$(dirname "$0")
"$here/click.sh" $(sq "$(echo "$1" | cut -c1-2)"); sleep 0.4; "$here/click.sh" $(sq "$(echo "$1" | cut -c3-4)")
