#!/bin/sh
# click X Y: click at a point given in the 1225-wide screenshot's coordinates (1280x1024 screen)
x=$(python3 -c "print(round($1*1280/1225))"); y=$(python3 -c "print(round($2*1280/1225))")
xdotool mousemove "$x" "$y" click 1
