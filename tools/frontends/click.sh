#!/bin/sh
# click.sh X Y: clicks at a point given in the coordinates of a 1225-wide screenshot of the
# 1280x1024 lab screen (lab.sh), on $DISPLAY. Needs xdotool and python3.
case "$*" in -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
if [ $# -ne 2 ] || ! expr "$1 $2" : '[0-9.]* [0-9.]*$' >/dev/null; then
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0" >&2; exit 2
fi
x=$(python3 -c "print(round($1*1280/1225))"); y=$(python3 -c "print(round($2*1280/1225))")
xdotool mousemove "$x" "$y" click 1
