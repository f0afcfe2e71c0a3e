#!/usr/bin/env bash
# Helpers for trying tchess in a desktop front end by hand or by script, under Xvfb:
#   . tools/frontends/lab.sh
#   labstart NAME DISPLAY ENGINE   fresh folder $LAB (home, logs, a logging wrapper
#                                  $LAB/tchess-logged), Xvfb and a window manager on DISPLAY
#   shot FILE                      screenshot of the whole screen into $LAB/FILE.png
#   labstop                        ends the X server and window manager started here
# Every line between the front end and tchess lands in $LAB/logs/ (the logging relay).
export PATH="$PATH:/usr/games"
labroot=${LABROOT:-/work/evidence/fe}
relay=${ENGINELOG:-/work/shared/tools/enginelog.py}
labstart() {
  local name=$1 d=$2 engine
  engine=$(readlink -f "$3")
  export LAB=$labroot/$name
  rm -rf "$LAB"; mkdir -p "$LAB/home/.config" "$LAB/logs" "$LAB/home/.local/share" "$LAB/home/.cache"
  cat >"$LAB/tchess-logged" <<EOT
#!/bin/sh
ENGLOGDIR='$LAB/logs' exec python3 '$relay' tchess '$engine' "\$@"
EOT
  chmod +x "$LAB/tchess-logged"
  export HOME=$LAB/home XDG_CONFIG_HOME=$LAB/home/.config XDG_DATA_HOME=$LAB/home/.local/share \
         XDG_CACHE_HOME=$LAB/home/.cache XDG_RUNTIME_DIR=$LAB/run DISPLAY=:$d \
         NO_AT_BRIDGE=1 GTK_USE_PORTAL=0
  mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
  Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >"$LAB/xvfb.out" 2>&1 &
  echo $! >"$LAB/xvfb.pid"
  sleep 1
  openbox >"$LAB/wm.out" 2>&1 &
  echo $! >"$LAB/wm.pid"
  sleep 1
}
shot() { import -window root "$LAB/$1.png"; echo "$LAB/$1.png"; }
labstop() {
  local f
  for f in wm xvfb; do [ -f "$LAB/$f.pid" ] && kill "$(cat "$LAB/$f.pid")" 2>/dev/null; rm -f "$LAB/$f.pid"; done
}
