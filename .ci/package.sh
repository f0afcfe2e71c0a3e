#!/usr/bin/env bash
# CI: tchess installed the way a player gets it. A build with GoogleTest
# hidden (the program and tools only, and the one message naming the
# package), `cmake --install` with a prefix and DESTDIR checked file by
# file, the manual pages linted, the Debian package built, checked by
# lintian (errors fail) and installed, and xboard started with a fresh HOME
# and -autoInstall "ALL", passing only when its saved engine list holds
# tchess's three entries (Classic and Strong over xboard, UCI through
# polyglot) under three names, and each entry, picked by its name, starts
# what it says and plays a game under its own name. Runs as root; needs lintian
# groff-base mandoc man-db dpkg-dev xboard xvfb xauth fairymax polyglot.
# Leaves the package installed.
#
# Usage: .ci/package.sh    (as root)
set -euo pipefail
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }
case ${1:-} in -h|--help) usage; exit 0 ;; esac
[ $# -eq 0 ] || { usage >&2; exit 2; }
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package check FAILED: $*" >&2
  exit 1
}
version=$(sed -n 's/^project(tchess VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt"

echo "== configure and build with GoogleTest hidden"
build=$scratch/build
cmake -S . -B "$build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DTCHESS_WERROR=ON \
  >"$scratch/configure.out" 2>&1 || { cat "$scratch/configure.out"; fail "configure"; }
[ "$(grep -c 'libgtest-dev' "$scratch/configure.out")" -eq 1 ] ||
  { cat "$scratch/configure.out"; fail "not one message naming libgtest-dev"; }
cmake --build "$build" -j"$(nproc)" >"$scratch/build.out" 2>&1 ||
  { cat "$scratch/build.out"; fail "build"; }
for t in tchess tchess-perft tchess-bench tchess-annotate; do [ -x "$build/$t" ] || fail "$t not built"; done
[ ! -e "$build/tests" ] || fail "tests configured without GoogleTest"

echo "== cmake --install with a prefix and DESTDIR"
prefix=/opt/tchess-ci
dest=$scratch/dest
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >/dev/null
root=$dest$prefix
expected="games/tchess
games/tchess-annotate
games/tchess-bench
games/tchess-perft
share/doc/tchess/copyright
share/games/plugins/logos/tchess.png
share/games/plugins/uci/tchess.eng
share/games/plugins/xboard/tchess-strong.eng
share/games/plugins/xboard/tchess.eng
share/man/man6/tchess-annotate.6
share/man/man6/tchess-bench.6
share/man/man6/tchess-perft.6
share/man/man6/tchess.6"
got=$(cd "$dest" && find . ! -type d | sed "s|^\.$prefix/||" | sort)
[ "$got" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$got"))"
for t in tchess tchess-perft tchess-bench tchess-annotate; do
  [ -x "$root/games/$t" ] || fail "$t not executable"
  "$root/games/$t" --version | grep -qx "$t\( (tchess)\)\? $version" || fail "$t --version"
done
for page in tchess tchess-perft tchess-bench tchess-annotate; do
  cmp -s "man/$page.6" "$root/share/man/man6/$page.6" || fail "$page.6 differs from man/"
done
cmp -s packaging/copyright "$root/share/doc/tchess/copyright" || fail "copyright"
[ "$(head -c 8 "$root/share/games/plugins/logos/tchess.png" | od -An -tx1 | tr -d ' ')" = \
  89504e470d0a1a0a ] || fail "the logo is not a PNG"
for file in xboard/tchess xboard/tchess-strong uci/tchess; do
  case $file in
    uci/*) word=" uci" ;;
    *-strong) word=" --style=strong" ;;
    *) word=" --style=classic" ;;
  esac
  plugin=$(printf 'plugin spec 0.0\n%s/games/tchess%s\nchess' "$prefix" "$word")
  [ "$(cat "$root/share/games/plugins/$file.eng")" = "$plugin" ] ||
    fail "$file plugin file: $(cat "$root/share/games/plugins/$file.eng")"
done

echo "== manual pages linted"
for page in man/*.6; do
  grep -q "^\.TH .* \"tchess $version\" " "$page" || fail "$page does not name version $version"
done
for page in man/*.6; do
  out=$( { groff -man -ww -z "$page"; mandoc -T lint -W all "$page"; } 2>&1) || true
  [ -z "$out" ] || fail "$page: $out"
  MANWIDTH=80 man -l "$page" 2>&1 >/dev/null | grep . && fail "man -l $page warns"
done

echo "== Debian package"
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack"
deb=$build/tchess_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/games/tchess ./usr/games/tchess-perft ./usr/games/tchess-bench \
  ./usr/games/tchess-annotate ./usr/share/man/man6/tchess-annotate.6.gz \
  ./usr/share/man/man6/tchess.6.gz ./usr/share/games/plugins/xboard/tchess.eng \
  ./usr/share/games/plugins/xboard/tchess-strong.eng \
  ./usr/share/games/plugins/uci/tchess.eng ./usr/share/doc/tchess/copyright \
  ./usr/share/doc/tchess/changelog.gz; do
  grep -qx "$f" <<<"$contents" || fail "package lacks $f"
done
# What the package manager shows of it names what it holds: both styles, both protocols.
description=$(dpkg-deb -f "$deb" Description)
for word in Classic Strong xboard UCI level; do
  grep -q "$word" <<<"$description" || fail "the package's description never says $word: $description"
done
lintian --allow-root --display-info "$deb" >"$scratch/lintian.out" 2>&1 || true
cat "$scratch/lintian.out"
if grep -q '^E:' "$scratch/lintian.out"; then fail "lintian errors"; fi

echo "== xboard finds the installed engine by itself, and each entry plays"
# Start from a system without the package, so that the first run shows
# that the check can fail, then install it and look again.
if dpkg -s tchess >/dev/null 2>&1; then dpkg -r tchess >/dev/null; fi
savedlist() { # settings file written by xboard -> its engine list
  sed -n '/^-firstChessProgramNames {/,/^}/p' "$1"
}
listname() { # a line of the engine list -> the name xboard lists it by and
  # picks it by: a quoted nickname before -fcp, else the command (one word,
  # or a quoted string) without its folder
  local line=$1 cmd
  case $line in
    \"*\"\ -fcp*) cmd=${line#\"}; echo "${cmd%%\"*}"; return ;;
    \"*) cmd=${line#\"}; cmd=${cmd%%\"*} ;;
    \'*) cmd=${line#\'}; cmd=${cmd%%\'*} ;;
    *) cmd=${line%% *} ;;
  esac
  echo "${cmd##*/}"
}
runxboard() { # name xboard-arguments...: one short game of the first engine
  # against fairymax, with a fresh HOME and an engine list of fairymax alone
  # (xboard reads the user's own ~/.xboardrc by the password file, whatever
  # HOME says, and would list what that one holds); the settings saved on exit go to
  # $scratch/NAME.xboardrc, the debug log to NAME.debug, the game to NAME.pgn
  local name=$1
  shift
  rm -rf "$scratch/home" "$scratch/run" && mkdir "$scratch/home" "$scratch/run"
  # timeout leads its own process group (setsid) and signals all of it, so
  # Xvfb, xboard and both engines go if anything hangs. fairymax crashes on
  # xboard's "computer" command, hence the empty -secondComputerString.
  (cd "$scratch/run" && HOME=$scratch/home PATH=/usr/games:$PATH exec setsid timeout -k 10 90 \
    xvfb-run --server-num=81 -a -s "-screen 0 1280x1024x24" \
    xboard -firstChessProgramNames "fairymax" -autoInstall "ALL" "$@" -scp fairymax -sd "$scratch/run" \
    -secondComputerString "" -soundProgram true -mg 1 -tc 0:10 -adjudicateDrawMoves 2 \
    -xexit -saveSettingsOnExit true -saveSettingsFile "$scratch/$name.xboardrc" \
    -debug -nameOfDebugFile "$scratch/$name.debug" -sgf "$scratch/$name.pgn") \
    >"$scratch/$name.out" 2>&1 </dev/null ||
    { cat "$scratch/$name.out"; fail "xboard ($name) did not end cleanly by itself"; }
  [ -s "$scratch/$name.xboardrc" ] || fail "xboard ($name) saved no settings"
}
runxboard before -fcp "$build/tchess"
if savedlist "$scratch/before.xboardrc" | grep -q /usr/games/tchess; then
  fail "tchess listed before the package was installed"
fi
dpkg -i "$deb" >/dev/null
/usr/games/tchess --version | grep -qx "tchess $version" || fail "/usr/games/tchess --version"
if grep -rqs 'path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d; then
  echo "note: dpkg leaves manual pages out on this machine; man tchess not checked"
else
  [ "$(man -w tchess)" = /usr/share/man/man6/tchess.6.gz ] || fail "man -w tchess"
fi
runxboard after -fcp fairymax -firstComputerString ""
entries=$(savedlist "$scratch/after.xboardrc" | grep /usr/games/tchess) ||
  fail "xboard's saved engine list lacks tchess"
echo "$entries"
[ "$(wc -l <<<"$entries")" -eq 3 ] || fail "not three tchess entries in xboard's list"
names=$(while read -r line; do listname "$line"; done <<<"$entries")
[ "$(sort -u <<<"$names" | wc -l)" -eq 3 ] || fail "two entries of one name: $(echo $names)"
# Each entry, picked by its name as the engine menu picks it, must start
# what it says and play: tchess itself in xboard mode (in the Strong style,
# named apart, for the entry that says so), or polyglot with tchess behind
# it for the entry that carries -fUCI.
n=0
while read -r line; do
  name=$(listname "$line")
  n=$((n + 1))
  runxboard "pick$n" -settingsFile "$scratch/after.xboardrc" -fe "$name"
  started=$(grep -m1 'StartChildProcess' "$scratch/pick$n.debug" | sed 's/^[^)]*) //')
  echo "\"$name\" started: $started"
  if [[ $line == *-fUCI* ]]; then
    [[ $started == polyglot\ *-ec\ \"/usr/games/tchess* ]] || fail "\"$name\" did not start polyglot"
    # polyglot names the engine after UCI's "id name"
    grep -q '<first : feature .*myname="Tarnwick Chess' "$scratch/pick$n.debug" ||
      fail "\"$name\": tchess did not speak UCI behind polyglot"
  elif [[ $line == *--style=strong* ]]; then
    [ "$started" = "/usr/games/tchess --style=strong" ] ||
      fail "\"$name\" did not start /usr/games/tchess --style=strong"
    grep -q '<first : feature colors=1 myname="Tarnwick Chess Strong ' "$scratch/pick$n.debug" ||
      fail "\"$name\": tchess did not play the Strong style under its own name"
  else
    [ "$started" = "/usr/games/tchess --style=classic" ] ||
      fail "\"$name\" did not start /usr/games/tchess --style=classic"
    grep -q '<first : feature ping=1 setboard=1 analyze=1' "$scratch/pick$n.debug" ||
      fail "\"$name\": tchess did not speak the xboard protocol"
    grep -q '<first : feature colors=1 myname="Tarnwick Chess" ' "$scratch/pick$n.debug" ||
      fail "\"$name\": tchess did not name itself as the Classic engine"
  fi
  grep -q '<first : move ' "$scratch/pick$n.debug" || fail "\"$name\" made no move"
  grep -q '^\[White "Tarnwick Chess' "$scratch/pick$n.pgn" &&
    grep -qE '^\[Result "(1-0|0-1|1/2-1/2)"\]' "$scratch/pick$n.pgn" ||
    fail "\"$name\" played no finished game: $(cat "$scratch/pick$n.pgn")"
done <<<"$entries"
echo "package checks passed"
