#!/bin/sh
# knightsmove.sh d7d5: a move on knights' board seen from Black (h-file on the left), two clicks
sq() { f=$(printf '%d' "'$(echo "$1" | cut -c1)"); r=$(echo "$1" | cut -c2)
  echo "$(( 628 + (104 - f) * 335 / 10 )) $(( 391 + (r - 1) * 335 / 10 ))"; }
here=$(dirname "$0")
"$here/click.sh" $(sq "$(echo "$1" | cut -c1-2)"); sleep 0.4; "$here/click.sh" $(sq "$(echo "$1" | cut -c3-4)")
