#!/bin/sh
# scidmove.sh e2e4: a move on scid's main board (White at the bottom), by two clicks
sq() { f=$(printf '%d' "'$(echo "$1" | cut -c1)"); r=$(echo "$1" | cut -c2)
  echo "$(( 40 + (f - 97) * 433 / 10 )) $(( 122 + (8 - r) * 43 ))"; }
here=$(dirname "$0")
"$here/click.sh" $(sq "$(echo "$1" | cut -c1-2)"); sleep 0.4; "$here/click.sh" $(sq "$(echo "$1" | cut -c3-4)")
