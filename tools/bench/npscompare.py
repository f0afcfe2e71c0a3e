#!/usr/bin/env python3
"""Nodes a second of UCI engines on the same positions, one thread each.

    tools/bench/npscompare.py [--movetime MS] ENGINE [ENGINE ...]

ENGINE is NAME=COMMAND[;OPTION=VALUE...], e.g.
    hand=build/tchess;UseNNUE=false  net=build/tchess;UseNNUE=true
    ethereal=/usr/games/ethereal-chess
Each engine searches each position for --movetime ms (default 3000) after
"ucinewgame" and the options (Threads 1 always); its speed on a position is
the nps of its last info line, and the figure printed is the total of its
nodes over the total of its time. A benchmark, not a test: it only reports.
"""
import argparse
import subprocess
import sys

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


def measure(command, options, movetime):
    p = subprocess.Popen(command.split(), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         text=True, bufsize=1)

    def send(line):
        p.stdin.write(line + "\n")

    def until(word):
        lines = []
        for line in p.stdout:
            lines.append(line)
            if line.startswith(word):
                return lines
        raise RuntimeError(f"{command}: ended before {word}")

    try:
        send("uci")
        until("uciok")
        send("setoption name Threads value 1")
        for name, value in options:
            send(f"setoption name {name} value {value}")
        nodes = ms = 0
        for pos in POSITIONS:
            send("ucinewgame")
            send(f"position {pos}")
            send("isready")
            until("readyok")
            send(f"go movetime {movetime}")
            last = None
            for line in until("bestmove"):
                words = line.split()
                if words[:1] == ["info"] and "nodes" in words and "time" in words:
                    last = words
            if last:
                n = int(last[last.index("nodes") + 1])
                t = int(last[last.index("time") + 1])
                nodes += n
                ms += t
        send("quit")
        p.wait(timeout=10)
        return nodes, ms
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--movetime", type=int, default=3000)
    ap.add_argument("engines", nargs="+")
    a = ap.parse_args()
    for spec in a.engines:
        name, _, rest = spec.partition("=")
        parts = rest.split(";")
        options = [tuple(o.split("=", 1)) for o in parts[1:] if o]
        nodes, ms = measure(parts[0], options, a.movetime)
        print(f"{name:12} {nodes:>12} nodes {ms:>7} ms {nodes * 1000 // max(ms, 1):>10} nodes/s")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
