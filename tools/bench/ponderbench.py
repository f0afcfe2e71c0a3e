#!/usr/bin/env python3
"""How fast tchess answers after a ponder hit and after a miss, over xboard.

    ponderbench.py --tchess PATH [--stockfish PATH] [--moves N] [--ponder S]
                   [--clock CS] [--seed N]

tchess plays White in the strong style with "hard" and "post", on a clock of
CS centiseconds ("time"/"otim" before every move). After each of its moves it
ponders for S seconds; the opponent then plays the reply tchess expects (its
"hint") or, every other move, another legal move (listed by stockfish's
"go perft 1"). The time from the opponent's move to tchess's is measured;
the medians of hits and misses are printed. Ends every process it starts.
"""
import argparse
import random
import statistics
import subprocess
import sys
import time


class Engine:
    def __init__(self, args):
        self.p = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                  bufsize=1)

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def waitfor(self, prefix):
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise EOFError("the engine ended")
            line = line.rstrip("\n")
            if line.startswith(prefix):
                return line

    def close(self):
        try:
            self.send("quit")
            self.p.wait(timeout=5)
        except Exception:
            self.p.kill()
            self.p.wait()


def legalmoves(stockfish, moves):
    stockfish.send("position startpos moves " + " ".join(moves))
    stockfish.send("go perft 1")
    found = []
    while True:
        line = stockfish.p.stdout.readline().strip()
        if line.startswith("Nodes searched"):
            return found
        if ":" in line and len(line.split(":")[0]) in (4, 5):
            found.append(line.split(":")[0])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog=__doc__.split("\n\n", 1)[1])
    ap.add_argument("--tchess", required=True)
    ap.add_argument("--stockfish", default="/usr/games/stockfish")
    ap.add_argument("--moves", type=int, default=20, help="opponent moves (half hits, half misses)")
    ap.add_argument("--ponder", type=float, default=4.0, help="seconds of pondering before each reply")
    ap.add_argument("--clock", type=int, default=30000, help="tchess's clock in centiseconds")
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    tchess = Engine([a.tchess, "--style=strong", "--book=none"])
    stockfish = Engine([a.stockfish])
    hits, misses = [], []
    try:
        for line in ("xboard", "protover 2", "new", "hard", "post", "level 0 5 0", "force"):
            tchess.send(line)
        moves = []
        tchess.send("time %d" % a.clock)
        tchess.send("otim %d" % a.clock)
        tchess.send("go")
        moves.append(tchess.waitfor("move ").split()[1])
        for i in range(a.moves):
            time.sleep(a.ponder)
            tchess.send("hint")
            predicted = tchess.waitfor("Hint: ").split()[1]
            legal = legalmoves(stockfish, moves)
            hit = i % 2 == 0 and predicted in legal
            others = [m for m in legal if m != predicted]
            if not others:
                break
            reply = predicted if hit else rng.choice(others)
            tchess.send("time %d" % a.clock)
            tchess.send("otim %d" % a.clock)
            start = time.monotonic()
            tchess.send(reply)
            answer = tchess.waitfor("move ").split()[1]
            took = time.monotonic() - start
            (hits if hit else misses).append(took)
            print("%-4s %-5s %-5s %.3f s" % ("hit" if hit else "miss", reply, answer, took),
                  flush=True)
            moves += [reply, answer]
            if not legalmoves(stockfish, moves):
                break
    finally:
        tchess.close()
        stockfish.close()
    if hits:
        print("hits   %2d median %.3f s" % (len(hits), statistics.median(hits)))
    if misses:
        print("misses %2d median %.3f s" % (len(misses), statistics.median(misses)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
