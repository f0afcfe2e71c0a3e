#!/usr/bin/env python3
"""Random sessions over a live tchess: a front end's or a person's moves and
commands in random order (new, force, go, undo, remove, setboard, edit,
analyze/exit, ?, sd/st, time/otim, result, ping, list, ...), in xboard mode
and at the console. Every move the engine prints, every list, board, claim
and result is checked against Debian's stockfish as referee (its legal
moves by "go perft 1"). A session fails on an illegal move, a false or
missing result, a refused legal move, an unknown line, a hang, a crash or
anything on standard error (a sanitizer's report: run it on a build made
with -DTCHESS_SANITIZE=ON).

    tools/sessions/randomsessions.py --tchess build/tchess --sessions 200

Each session is seeded from --seed and its number, so the driver's side of
a failed session can be replayed; the lines it sent are printed with the
fault. Exit status 0 when every session passed, 1 otherwise, 2 for a usage
error (no tchess, no stockfish).
"""
import argparse
import os
import random
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from consolesession import ConsoleSession  # noqa: E402
from engine import Engine  # noqa: E402
from game import Finding  # noqa: E402
from oracle import Oracle, OracleError  # noqa: E402
from xboardsession import XboardSession  # noqa: E402


def options():
    a = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                formatter_class=argparse.RawDescriptionHelpFormatter,
                                epilog="\n\n".join(__doc__.split("\n\n")[1:]))
    a.add_argument("--tchess", default="build/tchess", help="the program (default build/tchess)")
    a.add_argument("--stockfish", default=None,
                   help="the referee (default: stockfish on the PATH or /usr/games/stockfish)")
    a.add_argument("--mode", choices=["xboard", "console", "both"], default="both",
                   help="which front end to play (default both, in turn)")
    a.add_argument("--style", choices=["classic", "strong", "both"], default="both",
                   help="the style that plays (default both: each front end in both, in turn)")
    a.add_argument("--sessions", type=int, default=20, help="how many sessions (default 20)")
    a.add_argument("--steps", type=int, default=40, help="steps in each session (default 40)")
    a.add_argument("--seed", type=int, default=1, help="the first session's seed (default 1)")
    a.add_argument("--time", type=float, default=600,
                   help="no session is begun after this many seconds (default 600)")
    a.add_argument("--reply-timeout", type=float, default=30,
                   help="seconds an answer may take before it counts as a hang (default 30)")
    a.add_argument("--keep-going", action="store_true", help="go on after a failed session")
    a.add_argument("--quiet", action="store_true", help="print failures and the summary only")
    o = a.parse_args()
    if o.sessions < 0 or o.steps < 1 or o.time <= 0 or o.reply_timeout <= 0:
        a.error("counts and times must be positive")
    return o


def referee(path):
    for candidate in ([path] if path else ["stockfish", "/usr/games/stockfish"]):
        found = shutil.which(candidate)
        if found:
            return found
    return None


def session(o, oracle, number):
    seed = o.seed + number
    rng = random.Random(seed)
    mode = o.mode if o.mode != "both" else ("xboard", "console")[number % 2]
    args = [] if mode == "xboard" else rng.choice([[], [], ["-pW"], ["-pS"]])
    style = o.style if o.style != "both" else ("classic", "strong")[number // 2 % 2]
    engine = Engine(o.tchess, ["--style=" + style] + args)
    play = (XboardSession if mode == "xboard" else ConsoleSession)(engine, oracle, rng,
                                                                    o.reply_timeout)
    finding = None
    try:
        play.run(o.steps, time.monotonic() + max(o.reply_timeout, 60))
    except Finding as f:
        finding = str(f)
    except OracleError as f:
        finding = f"the referee failed: {f}"
    status = engine.close(timeout=10)
    err = engine.stderr()
    if finding is None:
        if status is None:
            finding = "hang: the program did not end after quit"
        elif status != 0:
            finding = f"the program ended with status {status}"
    if err.strip():
        finding = (finding + "\n" if finding else "") + "standard error:\n" + err[-3000:]
    return mode, seed, args, play.steps, finding, engine.transcript


def report(number, mode, seed, args, steps, finding, transcript):
    print(f"session {number} ({mode}{' ' + ' '.join(args) if args else ''}, seed {seed}): "
          f"FAILED after {steps} steps: {finding}")
    sent = [l for d, l in transcript if d == "<"]
    print("  lines sent:", repr("\n".join(sent) + "\n"))
    print("  last lines received:")
    for line in [l for d, l in transcript if d == ">"][-40:]:
        print("    " + line)


def main():
    o = options()
    if not os.access(o.tchess, os.X_OK):
        print(f"randomsessions: no program at {o.tchess}", file=sys.stderr)
        return 2
    ref = referee(o.stockfish)
    if not ref:
        print("randomsessions: stockfish not found (apt-get install stockfish)", file=sys.stderr)
        return 2
    oracle = Oracle(ref)
    start = time.monotonic()
    failed = done = 0
    try:
        for number in range(o.sessions):
            if time.monotonic() - start > o.time:
                break
            mode, seed, args, steps, finding, transcript = session(o, oracle, number)
            done += 1
            if finding:
                failed += 1
                report(number, mode, seed, args, steps, finding, transcript)
                if not o.keep_going:
                    break
            elif not o.quiet:
                print(f"session {number} ({mode}{' ' + ' '.join(args) if args else ''}, "
                      f"seed {seed}): {steps} steps, passed")
    finally:
        oracle.close()
    print(f"{done} sessions, {failed} failed, {time.monotonic() - start:.0f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
