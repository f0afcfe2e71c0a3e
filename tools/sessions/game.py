"""The driver's own record of the game the engine should be playing: the
position it started from and the moves played since, judged by the
referee. A session keeps it in step with what the engine accepted and
printed, and checks every move, list and result the engine prints
against it."""

START = "startpos"


class Finding(Exception):
    """A fault of the engine: an illegal move, a false result, a refused
    legal move, a hang, a crash."""


class Game:
    def __init__(self, oracle, base=START):
        self.oracle = oracle
        self.base = base
        self.moves = []

    def position(self, plies=None):
        moves = self.moves if plies is None else self.moves[:plies]
        return self.oracle.position(self.base, tuple(moves))

    def restart(self, base=START):
        self.base = base
        self.moves = []

    def play(self, move):
        self.moves.append(move)

    def takeback(self, count):
        """As the engine does: nothing unless that many plies have been
        played since the position the game started from."""
        if len(self.moves) < count:
            return False
        del self.moves[len(self.moves) - count:]
        return True

    def occurrences(self):
        """How often the current position has stood in this game, itself
        included (FIDE 9.2: same pieces, side, castling and en passant)."""
        key = self.position().key
        return sum(1 for i in range(len(self.moves) + 1) if self.position(i).key == key)

    def ending(self):
        """What the rules say of the position: "mate", "stalemate",
        "fifty", "repetition" or None."""
        pos = self.position()
        if not pos.legal:
            return "mate" if pos.incheck else "stalemate"
        if pos.halfmoves >= 100:
            return "fifty"
        if self.occurrences() >= 3:
            return "repetition"
        return None


def resultkind(line):
    """The ending a result line names, and the score it gives; None for any
    other line."""
    table = {
        "1-0 {White mates}": ("mate", "w"),
        "0-1 {Black mates}": ("mate", "b"),
        "1/2-1/2 {Stalemate}": ("stalemate", None),
        "1/2-1/2 {Draw by repetition}": ("repetition", None),
        "1/2-1/2 {Draw by fifty move rule}": ("fifty", None),
    }
    if line in table:
        return table[line]
    for score in ("1-0", "0-1", "1/2-1/2", "*"):
        if line.startswith(score + " {"):
            return ("other", line)
    return None


def checkresult(game, line):
    """A result line the engine printed must be what the rules say of the
    position it stands for."""
    kind, winner = resultkind(line)
    truth = game.ending()
    if kind == "other":
        raise Finding(f"result line with no rule behind it: {line!r} (the rules say {truth})")
    if kind in ("fifty", "repetition"):
        # Both may hold at once; the engine names the fifty-move rule first.
        pos = game.position()
        holds = pos.legal and (pos.halfmoves >= 100 if kind == "fifty" else game.occurrences() >= 3)
        if not holds:
            raise Finding(f"false claim {line!r}: the rules say {truth} "
                          f"(clock {pos.halfmoves}, {game.occurrences()} occurrences)")
        return kind
    if truth != kind:
        raise Finding(f"false result {line!r}: the rules say {truth}")
    if kind == "mate":
        loser = game.position().tomove
        if winner == loser:
            raise Finding(f"mate given to the wrong side: {line!r}")
    return kind


def checkmove(game, text, what="move"):
    """A move the engine printed ("e7e8Q"), in the referee's form, after it
    has been found legal in the game's position."""
    move = text.lower()
    pos = game.position()
    if move not in pos.legal:
        raise Finding(f"illegal {what} {text!r} in {pos.fen} (legal: {' '.join(sorted(pos.legal))})")
    return move


def checklist(game, line):
    """The `list` command's line: every legal move, each once, promotions
    once per piece with no letter."""
    shown = sorted(line.split())
    expected = sorted(m[:4] for m in game.position().legal)
    if shown != expected:
        raise Finding(f"list {' '.join(shown)} is not the legal moves {' '.join(expected)} "
                      f"of {game.position().fen}")


def islistline(line):
    words = line.split()
    return bool(words) and line.endswith(" ") and all(
        len(w) == 4 and w[0] in "abcdefgh" and w[1] in "12345678" and w[2] in "abcdefgh"
        and w[3] in "12345678" for w in words)


def isthinking(line):
    w = line.split()
    return len(w) >= 4 and all(x.lstrip("-").isdigit() for x in w[:4])
