#!/usr/bin/env python3
"""How quickly tchess answers as a UCI engine, measured the way a front end
measures it: from writing a command to reading the answer.

    tools/bench/ucibench.py [--tchess build/tchess] [--searches 100] [--pause-ms 200]

It measures, over --searches searches each:
  movetime  "go movetime 1000" -> "bestmove": the whole move as the client sees
            it (it must stay under 1000 ms);
  stop      "stop" during "go infinite" -> "bestmove";
  isready   "isready" during "go infinite" -> "readyok".
and prints the median and the worst of each, in milliseconds. A benchmark,
not a test: it fails nothing, it only reports.
"""
import argparse
import os
import random
import select
import statistics
import subprocess
import sys
import time

# Positions of every kind, searched in turn.
POSITIONS = [
    "startpos",
    "fen r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "fen r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 1 5",
    "fen r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10",
    "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "fen 8/pp3k2/2p2p2/3p2p1/3P2P1/2P2P2/PP3K2/8 w - - 0 1",
]


class Engine:
    def __init__(self, path):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.fd = self.p.stdout.fileno()
        self.buffer = b""

    def send(self, line):
        self.p.stdin.write((line + "\n").encode())
        self.p.stdin.flush()

    def waitfor(self, prefix, timeout=60.0):
        """The first line starting with prefix, and the time it was read."""
        end = time.monotonic() + timeout
        while True:
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                text = line.decode(errors="replace")
                if text.startswith(prefix):
                    return text, time.monotonic()
            left = end - time.monotonic()
            if left <= 0:
                raise TimeoutError("no '%s' within %.0f s" % (prefix, timeout))
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                chunk = os.read(self.fd, 65536)
                if not chunk:
                    raise EOFError("the engine has ended")
                self.buffer += chunk

    def quit(self):
        self.send("quit")
        self.p.wait(10)


def summary(name, values):
    values = sorted(values)
    print("%-9s n=%d median %.1f ms  p95 %.1f ms  worst %.1f ms" % (
        name, len(values), statistics.median(values),
        values[min(len(values) - 1, int(0.95 * len(values)))], values[-1]))
    return values[-1]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--tchess", default=os.path.join(here, "..", "..", "build", "tchess"))
    ap.add_argument("--searches", type=int, default=100)
    ap.add_argument("--movetime", type=int, default=1000)
    ap.add_argument("--pause-ms", type=int, default=200,
                    help="longest time a search runs before stop or isready (random from 20 ms)")
    ap.add_argument("--skip-movetime", action="store_true")
    args = ap.parse_args()

    e = Engine(args.tchess)
    e.send("uci")
    e.waitfor("uciok")
    e.send("isready")
    e.waitfor("readyok")
    rng = random.Random(1)

    worst = {}
    if not args.skip_movetime:
        spent = []
        for i in range(args.searches):
            e.send("position " + POSITIONS[i % len(POSITIONS)])
            e.send("isready")
            e.waitfor("readyok")
            t0 = time.monotonic()
            e.send("go movetime %d" % args.movetime)
            _, t1 = e.waitfor("bestmove", timeout=args.movetime / 1000 + 30)
            spent.append((t1 - t0) * 1000)
        worst["movetime"] = summary("movetime", spent)

    stops, readies = [], []
    for i in range(args.searches):
        e.send("position " + POSITIONS[i % len(POSITIONS)])
        e.send("go infinite")
        e.waitfor("info depth 1 ")
        time.sleep(rng.uniform(0.02, max(0.02, args.pause_ms / 1000)))
        t0 = time.monotonic()
        e.send("isready")
        _, t1 = e.waitfor("readyok")
        readies.append((t1 - t0) * 1000)
        time.sleep(rng.uniform(0.0, 0.05))
        t0 = time.monotonic()
        e.send("stop")
        _, t1 = e.waitfor("bestmove")
        stops.append((t1 - t0) * 1000)
    worst["stop"] = summary("stop", stops)
    worst["isready"] = summary("isready", readies)
    e.quit()

    limits = {"movetime": args.movetime, "stop": 20, "isready": 20}
    for name, value in worst.items():
        verdict = "under" if value < limits[name] else "NOT under"
        print("%-9s worst %.1f ms is %s %d ms" % (name, value, verdict, limits[name]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
