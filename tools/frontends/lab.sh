#!/usr/bin/env bash
# Helpers for trying tchess in a desktop front end by hand or by script, under Xvfb. Source it:
#   . tools/frontends/lab.sh
#   labstart NAME DISPLAY ENGINE   fresh folder $LAB (home, logs, a logging wrapper
#                                  $LAB/tchess-logged), Xvfb and a window manager on DISPLAY;
#                                  when the shell that called it ends (done, failed or
#                                  interrupted), labstop runs. With LABKEEP=1 set, all is left
#                                  running and the command that ends it is printed instead
#   labenv NAME DISPLAY            the same settings again in a new shell, nothing restarted
#   shot FILE                      screenshot of the whole screen into $LAB/FILE.png
#   labwait AWK                    waits up to a minute until the engine logs satisfy the awk
#                                  program (it exits 0), else says so and returns 1
#   labstop                        ends what runs with the lab's HOME, its X server and window manager
#   labneed COMMAND:PACKAGE ...    stops with the apt-get line for every command not installed
#   labargs MIN MAX ARGS...        a script's --help (its opening comment), or its usage
#                                  message and exit status 2 when the count of ARGS is wrong
# Every line between the front end and tchess lands in $LAB/logs/, written by the logging relay
# tools/logs/enginelog.py. LAB is $LABROOT/NAME, LABROOT by default $TMPDIR/tchess-frontends.
# Needs the Debian packages xvfb openbox imagemagick xdotool python3 and the front end itself:
#   apt-get install xvfb openbox imagemagick xdotool python3      (as root; else with sudo)
export PATH="$PATH:/usr/games"
labroot=${LABROOT:-${TMPDIR:-/tmp}/tchess-frontends}
labtools=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
relay=$labtools/logs/enginelog.py
labusage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }
labargs() {
  local min=$1 max=$2
  shift 2
  case ${1:-} in -h|--help) labusage; exit 0 ;; esac
  if [ $# -lt "$min" ] || [ $# -gt "$max" ]; then
    labusage >&2
    exit 2
  fi
}
labneed() {
  local need missing="" cmd
  for need in "$@"; do
    cmd=${need%%:*}
    command -v "$cmd" >/dev/null 2>&1 || missing="$missing ${need#*:}"
  done
  if [ -n "$missing" ]; then
    echo "not installed:$missing (apt-get install$missing, as root)" >&2
    exit 2
  fi
}
labenv() {
  export LAB=$labroot/$1
  export HOME=$LAB/home XDG_CONFIG_HOME=$LAB/home/.config XDG_DATA_HOME=$LAB/home/.local/share \
         XDG_CACHE_HOME=$LAB/home/.cache XDG_RUNTIME_DIR=$LAB/run DISPLAY=:$2 \
         NO_AT_BRIDGE=1 GTK_USE_PORTAL=0
}
labstart() {
  local name=$1 d=$2 engine
  labneed Xvfb:xvfb openbox:openbox import:imagemagick xdotool:xdotool python3:python3
  engine=$(readlink -f "$3")
  [ -x "$engine" ] || { echo "no engine at $3" >&2; exit 2; }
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
  labkeep="LABROOT=$labroot bash -c '. $labtools/frontends/lab.sh; labenv $name $d; labstop'"
  trap labend EXIT
  # In a script, an interrupt ends it (and so runs labend); a shell typed into keeps its own.
  case $- in *i*) ;; *) trap 'exit 130' INT; trap 'exit 143' TERM HUP ;; esac
  sleep 1
}
labend() {
  if [ "${LABKEEP:-0}" = 1 ]; then
    echo "left running on :${DISPLAY#:}; to end it all: $labkeep" >&2
  elif [ -z "${labstopped:-}" ]; then
    labstop
  fi
}
shot() { import -window root "$LAB/$1.png"; echo "$LAB/$1.png"; }
# xboard's own window positions are not kept by the window manager: once its engine output and
# move list are shown, put the board at the left and the two beside it (needs wmctrl).
xboardwindows() {
  local i board
  for ((i = 0; i < 30; i++)); do
    wmctrl -l | grep -q "Engine Output" && wmctrl -l | grep -q "Move list" && break
    sleep 0.2
  done
  board=$(wmctrl -l | grep -v -e "Engine Output" -e "Move list" | awk '{print $1; exit}')
  wmctrl -i -r "$board" -e 0,0,0,-1,-1
  wmctrl -r "Engine Output" -e 0,560,0,720,560
  wmctrl -r "Move list" -e 0,560,600,720,200
}
labwait() {
  local i
  for ((i = 0; i < 120; i++)); do
    cat "$LAB"/logs/tchess-*.log 2>/dev/null | awk "$1" && return 0
    sleep 0.5
  done
  echo "timed out waiting for: $1" >&2
  return 1
}
labstop() {
  local f p
  # Everything the front end left behind (session buses, portals, engines) carries our HOME.
  for p in /proc/[0-9]*; do
    [ "${p#/proc/}" != "$$" ] && [ "${p#/proc/}" != "$BASHPID" ] || continue
    { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qx "HOME=$LAB/home" && kill "${p#/proc/}" 2>/dev/null
  done
  sleep 1
  for f in wm xvfb; do [ -f "$LAB/$f.pid" ] && kill "$(cat "$LAB/$f.pid")" 2>/dev/null; rm -f "$LAB/$f.pid"; done
  labstopped=1
}
# Run rather than sourced, it can only say what it is.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case ${1:-} in -h|--help) labusage; exit 0 ;; *) labusage >&2; exit 2 ;; esac
fi
