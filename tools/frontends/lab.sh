#!/usr/bin/env bash
# Helpers for trying tchess in a desktop front end by hand or by script, under Xvfb:
#   . tools/frontends/lab.sh
#   labstart NAME DISPLAY ENGINE   fresh folder $LAB (home, logs, a logging wrapper
#                                  $LAB/tchess-logged), Xvfb and a window manager on DISPLAY
#   labenv NAME DISPLAY            the same settings again in a new shell, nothing restarted
#   shot FILE                      screenshot of the whole screen into $LAB/FILE.png
#   labstop                        ends what runs with the lab's HOME, its X server and window manager
# Every line between the front end and tchess lands in $LAB/logs/ (the logging relay, found
# in ../shared/tools beside the repository or named by ENGINELOG). LAB is
# $LABROOT/NAME, LABROOT by default $TMPDIR/tchess-frontends.
export PATH="$PATH:/usr/games"
labroot=${LABROOT:-${TMPDIR:-/tmp}/tchess-frontends}
relay=${ENGINELOG:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/shared/tools/enginelog.py}
labenv() {
  export LAB=$labroot/$1
  export HOME=$LAB/home XDG_CONFIG_HOME=$LAB/home/.config XDG_DATA_HOME=$LAB/home/.local/share \
         XDG_CACHE_HOME=$LAB/home/.cache XDG_RUNTIME_DIR=$LAB/run DISPLAY=:$2 \
         NO_AT_BRIDGE=1 GTK_USE_PORTAL=0
}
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
  labenv "$name" "$d"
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
  local f p
  # Everything the front end left behind (session buses, portals, engines) carries our HOME.
  for p in /proc/[0-9]*; do
    [ "${p#/proc/}" != "$$" ] && [ "${p#/proc/}" != "$BASHPID" ] || continue
    { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qx "HOME=$LAB/home" && kill "${p#/proc/}" 2>/dev/null
  done
  sleep 1
  for f in wm xvfb; do [ -f "$LAB/$f.pid" ] && kill "$(cat "$LAB/$f.pid")" 2>/dev/null; rm -f "$LAB/$f.pid"; done
}
