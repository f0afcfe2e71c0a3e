"""Opening suites: one position a line, as EPD or FEN.

A line holds a FEN's first four fields (then its two counters, or EPD
operations); '#' starts a comment. Operations read: id "NAME", hmvc N,
fmvn N, and moves "e2e4 e7e5 ...", the moves from the initial position that
reach the line's position; with them an engine is given the opening as the
moves that were played, so that even an engine without set-up commands, or
with its own record of earlier positions, starts from the same game.
"""
import re

from chessboard import Board, FenError

OPERATION = re.compile(r'\s*([A-Za-z]\w*)\s*((?:"[^"]*"|[^;"])*);')


class Opening:
    def __init__(self, name, fen, moves=None, chess960=False):
        self.name, self.fen, self.moves, self.chess960 = name, fen, moves, chess960


def chess960_suite(numbers):
    """The Chess960 start positions of these numbers, as openings."""
    from chess960 import start_fen
    return [Opening(f"Chess960 {n}", start_fen(n), chess960=True) for n in numbers]


def parse_line(text, number):
    text = text.split("#", 1)[0].strip() if not text.lstrip().startswith("#") else ""
    if not text:
        return None
    fields = text.split(None, 4)
    if len(fields) < 4:
        raise FenError(f"line {number}: fewer than four FEN fields")
    fen4 = " ".join(fields[:4])
    rest = fields[4] if len(fields) > 4 else ""
    half, full = "0", "1"
    ops = {}
    counters = re.match(r"(\d+)\s+(\d+)\s*$", rest)
    if counters:
        half, full = counters.groups()
    elif rest:
        for key, value in OPERATION.findall(rest):
            ops[key] = value.strip().strip('"')
        half, full = ops.get("hmvc", half), ops.get("fmvn", full)
    fen = f"{fen4} {half} {full}"
    Board(fen)  # refuses what is not a position
    moves = ops["moves"].split() if ops.get("moves") else None
    return Opening(ops.get("id", f"line {number}"), fen, moves)


def read_suite(path):
    openings = []
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            op = parse_line(text, number)
            if op:
                openings.append(op)
    if not openings:
        raise FenError(f"{path}: no positions")
    return openings
