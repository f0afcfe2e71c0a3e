#!/usr/bin/env bash
# CTest entry: the match needs a real xboard, an X server and a peer engine.
# Without them the test is reported as skipped (77), never as passed.
for tool in xboard xvfb-run xauth fairymax; do
  if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "/usr/games/$tool" ]; then
    echo "skipped: $tool is not installed (tests/frontend/xboard/install-deps.sh installs it)"
    exit 77
  fi
done
export PATH="$PATH:/usr/games"
exec "$(dirname "$0")/run_match.sh" "$@"
