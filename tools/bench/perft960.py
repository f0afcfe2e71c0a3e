#!/usr/bin/env python3
"""Compare tchess-perft's Chess960 leaf counts with stockfish's.

    tools/bench/perft960.py [--numbers 0-959] [--sample 60] [--played 50] [--depth 5]
                      [--fens FILE] [--perft build/tchess-perft] [--stockfish PATH]
                      [--seed 1] [--table DEPTH]

The positions are Chess960 start positions chosen by number (--numbers, of
which --sample are drawn at random; 0 takes them all), positions reached by
play from such starts (--played of them: from a random start, 4 to 40
plies, each move drawn from stockfish's own list of legal moves, its FEN
taken from stockfish's "d"), and the FENs of a file (--fens, one a line).
Every position is counted to --depth plies by both programs (stockfish with
UCI_Chess960 on, "position fen ...", "go perft N"); a difference is printed
with both programs' counts per move. The exit status is 1 when any count
differs, 2 on bad arguments.

--table DEPTH prints, instead of a comparison, the positions with
stockfish's counts at DEPTH as rows for a table of test cases.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "match"))

from chess960 import parse_numbers, start_fen  # noqa: E402


class Stockfish:
    def __init__(self, command):
        self.proc = subprocess.Popen([command], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.send("uci")
        self.until("uciok")
        self.send("setoption name UCI_Chess960 value true")
        self.send("isready")
        self.until("readyok")

    def send(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()

    def until(self, prefix):
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("stockfish exited")
            line = line.rstrip("\n")
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def divide(self, fen, depth, moves=()):
        self.send(f"position fen {fen}" + (" moves " + " ".join(moves) if moves else ""))
        self.send(f"go perft {depth}")
        lines = self.until("Nodes searched:")
        counts = {}
        for line in lines[:-1]:
            move, colon, count = line.partition(": ")
            if colon and count.isdigit() and " " not in move:
                counts[move] = int(count)
        return counts, int(lines[-1].split(":")[1])

    def fen(self, fen, moves):
        self.send(f"position fen {fen}" + (" moves " + " ".join(moves) if moves else ""))
        self.send("d")
        lines = self.until("Checkers:")
        return next(l[5:] for l in lines if l.startswith("Fen: "))

    def close(self):
        self.send("quit")
        self.proc.wait(timeout=10)


def tchess_divide(perft, fen, depth):
    out = subprocess.run([perft, "--divide", "--chess960", fen, str(depth)], capture_output=True, text=True,
                         check=False)
    if out.returncode != 0:
        return None, out.stderr.strip()
    counts, total = {}, None
    for line in out.stdout.splitlines():
        move, colon, count = line.partition(": ")
        if move == "Nodes searched":
            total = int(count)
        elif colon and count.isdigit():
            counts[move] = int(count)
    return counts, total


def played_positions(stockfish, count, numbers, rng):
    positions = []
    while len(positions) < count:
        number = rng.choice(numbers)
        start = start_fen(number)
        moves = []
        for _ in range(rng.randint(4, 40)):
            legal, _ = stockfish.divide(start, 1, moves)
            if not legal:
                break
            moves.append(rng.choice(sorted(legal)))
        if stockfish.divide(start, 1, moves)[0]:
            positions.append((f"From{number}Ply{len(moves)}", stockfish.fen(start, moves)))
    return positions


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter,
                                 epilog=__doc__.split("\n\n", 2)[2])
    ap.add_argument("--numbers", default="0-959", help="start numbers: 0-959, 518, 0-9,700")
    ap.add_argument("--sample", type=int, default=60, help="start positions drawn (0: all)")
    ap.add_argument("--played", type=int, default=50, help="positions reached by play")
    ap.add_argument("--fens", help="a file of FENs, one a line")
    ap.add_argument("--depth", type=int, default=5)
    ap.add_argument("--perft", default="build/tchess-perft")
    ap.add_argument("--stockfish", default=shutil.which("stockfish") or "/usr/games/stockfish")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--table", type=int, metavar="DEPTH", help="print test-table rows instead")
    args = ap.parse_args()
    try:
        numbers = parse_numbers(args.numbers)
    except ValueError as e:
        ap.error(str(e))
    if not 1 <= args.depth <= 8 or args.sample < 0 or args.played < 0:
        ap.error("--depth is 1 to 8; --sample and --played are counts")
    rng = random.Random(args.seed)
    chosen = numbers if args.sample == 0 else sorted(rng.sample(numbers, min(args.sample,
                                                                              len(numbers))))
    stockfish = Stockfish(args.stockfish)
    positions = [(f"Start{n}", start_fen(n)) for n in chosen]
    positions += played_positions(stockfish, args.played, numbers, rng)
    if args.fens:
        with open(args.fens, encoding="utf-8") as f:
            positions += [(f"Line{i}", l.strip()) for i, l in enumerate(f, 1) if l.strip()]

    if args.table:
        for name, fen in positions:
            _, total = stockfish.divide(fen, args.table)
            print(f'    {{"{name}", "{fen}", {args.table}, {total}}},')
        stockfish.close()
        return 0

    differ = 0
    for name, fen in positions:
        theirs, their_total = stockfish.divide(fen, args.depth)
        ours, our_total = tchess_divide(args.perft, fen, args.depth)
        same = ours is not None and our_total == their_total
        print(f"{'same' if same else 'DIFFERS'} {args.depth} {their_total} {our_total} "
              f"[{name}] {fen}", flush=True)
        if not same:
            differ += 1
            if ours is None:
                print(f"  tchess-perft refused it: {our_total}")
                continue
            for move in sorted(set(theirs) | set(ours)):
                if theirs.get(move) != ours.get(move):
                    print(f"  {move}: stockfish {theirs.get(move)}, tchess {ours.get(move)}")
    stockfish.close()
    print(f"{len(positions) - differ} of {len(positions)} positions agree at depth {args.depth}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
