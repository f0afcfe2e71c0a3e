#!/usr/bin/env python3
"""A scripted engine for the match tool's tests: it plays the moves it is
given, one for each position it is asked about (the move whose index is the
number of moves already played), and can be told to misbehave at a ply.

    fakeengine.py uci|xboard MOVES [--crash-at N] [--sleep-at N:SECONDS]
                  [--claim-at N] [--no-ping] [--no-sd] [--score CP]
"""
import argparse
import sys
import time


def main():
    p = argparse.ArgumentParser()
    p.add_argument("proto", choices=("uci", "xboard"))
    p.add_argument("moves")
    p.add_argument("--crash-at", type=int)
    p.add_argument("--sleep-at")
    p.add_argument("--claim-at", type=int)
    p.add_argument("--no-ping", action="store_true")
    p.add_argument("--no-sd", action="store_true", help="answer sd as an unknown command")
    p.add_argument("--score", type=int, default=0, help="the score it reports, its own view")
    a = p.parse_args()
    script = a.moves.split()
    sleep_ply, sleep_s = (int(x) if i == 0 else float(x)
                          for i, x in enumerate((a.sleep_at or "-1:0").split(":")))

    def out(text):
        sys.stdout.write(text + "\n")
        sys.stdout.flush()

    def answer(ply):
        if ply == a.crash_at:
            sys.exit(3)
        if ply == sleep_ply:
            time.sleep(sleep_s)
        if ply == a.claim_at:
            out("1-0 {White mates}")
            return
        out(("info depth 1 score cp %d pv %s" if a.proto == "uci" else "1 %d 0 1 %s")
            % (a.score, script[ply]))
        out(("bestmove %s" if a.proto == "uci" else "move %s") % script[ply])

    played = 0
    forcing = True
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        cmd = words[0]
        if a.proto == "uci":
            if cmd == "uci":
                out("id name fake")
                out("option name Dummy type spin default 1 min 0 max 9")
                out("uciok")
            elif cmd == "isready":
                out("readyok")
            elif cmd == "position":
                played = len(words) - words.index("moves") - 1 if "moves" in words else 0
            elif cmd == "go":
                answer(played)
        else:
            if cmd == "protover":
                out("feature done=0")
                out("feature usermove=1 setboard=1 colors=0 san=1")
                out("feature ping=%d myname=\"fake\" done=1" % (0 if a.no_ping else 1))
            elif cmd == "sd" and a.no_sd:
                out("Error (unknown command): sd")
            elif cmd == "ping":
                out("pong " + words[1])
            elif cmd == "new":
                played, forcing = 0, True
            elif cmd == "force":
                forcing = True
            elif cmd == "usermove":
                played += 1
                if not forcing:
                    answer(played)
                    played += 1
            elif cmd == "go":
                forcing = False
                answer(played)
                played += 1
        if cmd == "quit":
            break


if __name__ == "__main__":
    main()
