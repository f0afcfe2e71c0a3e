"""The referee of a session: Debian's stockfish, in a process of its own,
asked only for the legal moves of a position ("go perft 1") and for its FEN
and checkers ("d"). Nothing here decides legality by itself."""
import subprocess


class OracleError(Exception):
    pass


class Position:
    """A position as the referee sees it: where it came from, its legal
    moves (lower-case coordinates, "e7e8q"), its FEN and whether the side to
    move is in check."""

    def __init__(self, legal, fen, incheck):
        self.legal = legal
        self.fen = fen
        self.incheck = incheck

    @property
    def fields(self):
        return self.fen.split()

    @property
    def key(self):
        # Pieces, side to move, castling and the en-passant capture: the
        # referee names an en-passant square only where a capture is there.
        return " ".join(self.fields[:4])

    @property
    def halfmoves(self):
        return int(self.fields[4])

    @property
    def tomove(self):
        return self.fields[1]


class Oracle:
    def __init__(self, binary):
        try:
            self.p = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, text=True, bufsize=1)
        except OSError as e:
            raise OracleError(f"cannot start {binary}: {e}") from e
        self.cache = {}
        self.send("uci")
        self.until(lambda l: l == "uciok")

    def send(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def until(self, done):
        lines = []
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise OracleError("the referee ended")
            line = line.rstrip("\n")
            lines.append(line)
            if done(line):
                return lines

    def position(self, base, moves):
        """The position after `moves` (a tuple) from `base`, a FEN or
        "startpos"."""
        k = (base, moves)
        if k in self.cache:
            return self.cache[k]
        where = "startpos" if base == "startpos" else "fen " + base
        self.send(f"position {where} moves {' '.join(moves)}" if moves else f"position {where}")
        self.send("go perft 1")
        out = self.until(lambda l: l.startswith("Nodes searched"))
        legal = set()
        for line in out:
            head, sep, count = line.partition(": ")
            if sep and count.strip() == "1" and 4 <= len(head) <= 5:
                legal.add(head)
        self.send("d")
        out = self.until(lambda l: l.startswith("Checkers:"))
        fen = next(l[5:] for l in out if l.startswith("Fen: "))
        checkers = out[-1][len("Checkers:"):].strip()
        pos = Position(legal, fen, bool(checkers))
        self.cache[k] = pos
        if len(self.cache) > 20000:
            self.cache.clear()
        return pos

    def close(self):
        try:
            self.send("quit")
            self.p.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.p.kill()
