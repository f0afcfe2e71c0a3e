#!/usr/bin/env python3
"""Make the opening suite: balanced positions 8 plies into a Polyglot book.

    tools/openings/makesuite.py [--book /usr/share/games/gnuchess/book.bin]
        [--plies 8] [--share 0.03] [--count 1000] [--window 50] [--depth 14]
        [--stockfish stockfish] [--jobs 4] > tools/openings/gnubook8.epd

The walk follows, from the initial position, every book move that has at
least --share of the weight of the moves stored for its position, to --plies
plies; a line's weight is the product of its moves' shares, and positions
reached by several lines add them up. Every book move is checked against
Debian's stockfish's own list of legal moves. The positions, heaviest first,
are then searched by stockfish to a fixed --depth (one thread, a new game
each, so the values repeat from run to run), and those within --window
centipawns either way are kept until there are --count. Each EPD line gives
the position, its rank, the heaviest line of moves that reaches it, the move
counters and stockfish's value: the same book and stockfish give the same
file.
"""
import argparse
import os
import sys
import threading
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "match"))
sys.path.insert(0, HERE)

from chessboard import Board  # noqa: E402
from polyglot import Book  # noqa: E402
from referee import StockfishReferee  # noqa: E402
from engine import EngineSpec, EngineFault, find_program  # noqa: E402


def walk(book, referee, plies, share):
    """{position key: [weight, board, heaviest line, its weight, key]} at `plies` plies."""
    found = {}

    def visit(board, line, weight):
        if len(line) == plies:
            legal, _ = referee.ask(board)
            key = board.repetition_key(legal)
            entry = found.setdefault(key, [0.0, board, line, 0.0, key])
            entry[0] += weight
            if weight > entry[3]:
                entry[1:4] = [board, line, weight]
            return
        moves = book.moves(board)
        total = sum(w for _, w in moves)
        if not moves:
            return
        legal, _ = referee.ask(board)
        for move, w in moves:
            if w < share * total:
                break
            if move not in legal:
                print(f"makesuite: book move {move} is not legal in {board.fen()}; left out",
                      file=sys.stderr)
                continue
            child = board.copy()
            child.play(move)
            visit(child, line + [move], weight * w / total)

    visit(Board(), [], 1.0)
    return found


class Judge:
    """Stockfish's value of a position from the side to move, at a fixed depth."""

    def __init__(self, command, depth):
        self.depth = depth
        spec = EngineSpec(["name=stockfish", f"cmd={command}", "proto=uci",
                           "option.Threads=1", "option.Hash=16"])
        self.engine = spec.start()

    def value(self, board, line):
        e = self.engine
        e.send("ucinewgame")
        e.sync()
        e.send("position startpos moves " + " ".join(line))
        e.send(f"go depth {self.depth}")
        score = None
        while True:
            text, _ = e.readline(None)
            words = text.split()
            if words[:1] == ["info"] and "score" in words and "lowerbound" not in words \
                    and "upperbound" not in words:
                i = words.index("score")
                score = (words[i + 1], int(words[i + 2]))
            elif words[:1] == ["bestmove"]:
                return score


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--book", default="/usr/share/games/gnuchess/book.bin")
    p.add_argument("--plies", type=int, default=8)
    p.add_argument("--share", type=float, default=0.03,
                   help="least share of a position's book weight a move needs (default 0.03)")
    p.add_argument("--count", type=int, default=1000)
    p.add_argument("--window", type=int, default=50, help="centipawns either way (default 50)")
    p.add_argument("--depth", type=int, default=14, help="stockfish's depth (default 14)")
    p.add_argument("--stockfish", default="stockfish")
    p.add_argument("--jobs", type=int, default=4, help="stockfish processes at once")
    args = p.parse_args(argv)
    args.stockfish = find_program(args.stockfish)

    book = Book(args.book)
    referee = StockfishReferee(args.stockfish)
    found = walk(book, referee, args.plies, args.share)
    referee.close()
    ranked = sorted(found.values(), key=lambda e: (-e[0], e[1].fen()))
    print(f"makesuite: {len(ranked)} positions at {args.plies} plies", file=sys.stderr)

    judges = [Judge(args.stockfish, args.depth) for _ in range(args.jobs)]
    free = list(judges)
    lock = threading.Lock()

    def judge(entry):
        with lock:
            j = free.pop()
        try:
            return j.value(entry[1], entry[2])
        finally:
            with lock:
                free.append(j)

    kept = []
    batch = 4 * args.jobs
    with ThreadPoolExecutor(args.jobs) as pool:
        for start in range(0, len(ranked), batch):
            chunk = ranked[start:start + batch]
            for entry, score in zip(chunk, pool.map(judge, chunk)):
                if score and score[0] == "cp" and abs(score[1]) <= args.window:
                    kept.append((entry, score[1]))
            if len(kept) >= args.count:
                break
    for j in judges:
        j.engine.quit()
    kept = kept[:args.count]
    print(f"makesuite: kept {len(kept)} within {args.window} cp", file=sys.stderr)

    print(f"# {len(kept)} positions {args.plies} plies into {os.path.basename(args.book)}, "
          f"each within {args.window} cp by stockfish at depth {args.depth}; made by "
          f"tools/openings/makesuite.py")
    for rank, (entry, cp) in enumerate(kept, 1):
        _, board, line, _, entry_key = entry
        # Only an en-passant square a pawn can use, as the repetition rule counts it.
        legal_ep = entry_key[3]
        fen4 = " ".join(board.fen().split()[:3] + [legal_ep])
        print(f'{fen4} id "gnubook8 {rank:04d}"; moves "{" ".join(line)}"; '
              f'hmvc {board.halfmoves}; fmvn {board.fullmoves}; ce {cp}; acd {args.depth};')
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except EngineFault as e:
        sys.exit(f"makesuite: stockfish: {e}")
