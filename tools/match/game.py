"""One game between two engines, decided by the rules and the clocks.

Before every move the referee lists the legal moves; the game ends by
checkmate, stalemate, threefold repetition (FIDE: same side to move, pieces,
castling rights and possible en-passant captures), the fifty-move rule or
insufficient material, checked in that order, so a mate on the hundredth
half-move is a mate. Each engine's clock is kept here by wall time: an
engine whose move arrives more than `margin_ms` after its clock ran out
loses on time (drawn when the other side has a lone king). A move not in the
referee's list, a crash, a false claim or a protocol fault loses the game for
that engine and is recorded as a `Failure`. A referee fault leaves the game
unscored ("*"). Score adjudication only happens when asked for.
"""
import time
from collections import Counter

from chessboard import Board, insufficient_material, read_move, san
from engine import EngineFault, Timeout, MATE
from referee import RefereeError


class Limits:
    """'tc' (base_ms, inc_ms), or 'movetime' / 'depth' / 'nodes' with a value."""

    def __init__(self, mode, value=None, base_ms=0, inc_ms=0):
        self.mode, self.value, self.base_ms, self.inc_ms = mode, value, base_ms, inc_ms

    def pgn_tag(self):
        if self.mode == "tc":
            return f"{self.base_ms / 1000:g}+{self.inc_ms / 1000:g}"
        if self.mode == "movetime":
            return f"{self.value / 1000:g}/move"
        return "-"

    def __str__(self):
        return self.pgn_tag() if self.mode in ("tc", "movetime") else f"{self.mode} {self.value}"


class Clock:
    def __init__(self, limits):
        self.left_ms = limits.base_ms


class Failure:
    def __init__(self, kind, engine, game, detail):
        self.kind, self.engine, self.game, self.detail = kind, engine, game, detail

    def __str__(self):
        who = f"{self.engine}: " if self.engine else ""
        return f"game {self.game}: {who}{self.kind}: {self.detail}"


class Adjudication:
    """Off unless set: draw when both engines' scores stay within draw_cp for
    draw_moves moves each (from move 40); a win when both agree one side is
    ahead by resign_cp for resign_moves moves each."""

    def __init__(self, draw=None, resign=None):
        self.draw, self.resign = draw, resign


class Game:
    def __init__(self, number, opening, limits):
        self.number, self.opening, self.limits = number, opening, limits
        # A Chess960 game always names its start: an xboard engine told the
        # variant would otherwise draw an array of its own.
        self.chess960 = opening.chess960
        self.setup_fen = opening.fen if opening.moves is None and (
            self.chess960 or opening.fen.split()[:4] != Board().fen().split()[:4]) else None
        self.setup_board = Board(opening.fen, self.chess960) if self.setup_fen else None
        self.history = []          # every move from the set-up position (or the start)
        self.xboard_history = []   # the same moves as the xboard protocol writes them
        self.board = None
        self.sans, self.comments = [], []
        self.result, self.reason, self.termination = "*", "", "unterminated"
        self.failures = []
        self.adjudicated = False
        self.first_fen = None      # the position the engines' game starts from

    def finish(self, result, reason, termination="normal"):
        self.result, self.reason, self.termination = result, reason, termination

    def fault(self, kind, engine, white_side, detail, termination):
        self.failures.append(Failure(kind, engine.name if engine else None, self.number, detail))
        if engine is None:
            self.finish("*", f"Tool fault: {detail}", termination)
        else:
            side = "White" if white_side else "Black"
            self.finish("0-1" if white_side else "1-0", f"{side} {kind}: {detail}", termination)


def _opening_board(game, referee):
    op = game.opening
    if game.setup_fen:
        return Board(game.setup_fen, game.chess960)
    board = Board(op.fen if op.moves is None else Board().fen(), game.chess960)
    for m in op.moves or []:
        legal, _ = referee.ask(board)
        if m not in legal:
            raise RefereeError(f"opening {op.name}: {m} is not legal in {board.fen()}")
        game.xboard_history.append(board.xboard_text(m))
        board.play(m)
        game.history.append(m)
    if op.moves is not None and board.fen().split()[:3] != op.fen.split()[:3]:
        raise RefereeError(f"opening {op.name}: its moves reach {board.fen()}, not {op.fen}")
    return board


def play(game, white, black, referee, margin_ms, move_timeout, adjudication):
    """Play game with white and black (Engine objects); fills in game."""
    try:
        board = _opening_board(game, referee)
    except RefereeError as e:
        game.fault("referee error", None, True, str(e), "abandoned")
        return game
    game.board = board
    game.first_fen = board.fen()
    limits = game.limits
    clocks = (Clock(limits), Clock(limits))
    seen = Counter()
    scores = []                    # (white's view, mover was white)
    for engine in (white, black):
        try:
            engine.new_game(game)
        except EngineFault as e:
            game.fault(e.kind, engine, engine is white, str(e), "abandoned")
            return game

    last = None                    # (san inputs) of the move just played
    while True:
        try:
            legal, check = referee.ask(board)
        except RefereeError as e:
            game.fault("referee error", None, True, str(e), "abandoned")
            return game
        if last:
            before, move, legal_before = last
            game.sans.append(san(before, move, legal_before, check, check and not legal))
        key = board.repetition_key(legal)
        seen[key] += 1
        mover = "White" if board.white else "Black"
        if not legal:
            if check:
                game.finish("0-1" if board.white else "1-0",
                            f"{'Black' if board.white else 'White'} mates")
            else:
                game.finish("1/2-1/2", "Stalemate")
            return game
        if seen[key] >= 3:
            game.finish("1/2-1/2", "Draw by threefold repetition")
            return game
        if board.halfmoves >= 100:
            game.finish("1/2-1/2", "Draw by the fifty-move rule")
            return game
        if insufficient_material(board):
            game.finish("1/2-1/2", "Draw by insufficient material")
            return game
        if adjudication and _adjudicate(game, board, scores, adjudication):
            return game

        engine = white if board.white else black
        other = black if board.white else white
        clock = clocks[0] if board.white else clocks[1]
        # An engine held to its own depth plays untimed; its clock is not charged.
        limits = engine.setup.limits(game.limits)
        if limits.mode == "tc":
            allowed = clock.left_ms + margin_ms
        elif limits.mode == "movetime":
            allowed = limits.value + margin_ms
        else:
            allowed = move_timeout * 1000
        deadline = time.monotonic() + allowed / 1000
        try:
            reply = engine.think(game, limits, clocks, deadline)
        except Timeout:
            if limits.mode in ("tc", "movetime"):
                _lost_on_time(game, engine, board, allowed - margin_ms, margin_ms)
            else:
                game.fault("protocol error", engine, board.white,
                           f"no move within {move_timeout:g} s", "abandoned")
            return game
        except EngineFault as e:
            game.fault(e.kind, engine, board.white, str(e),
                       "abandoned" if e.kind == "crash" else "rules infraction")
            return game
        used = (reply.at - reply.sent) * 1000
        if limits.mode == "tc":
            clock.left_ms -= used
            if clock.left_ms < -margin_ms:
                _lost_on_time(game, engine, board, clock.left_ms + used, margin_ms, used)
                return game
        elif limits.mode == "movetime" and used > limits.value + margin_ms:
            _lost_on_time(game, engine, board, limits.value, margin_ms, used)
            return game
        if reply.resigned:
            game.finish("0-1" if board.white else "1-0", f"{mover} resigns")
            return game
        if reply.claim:
            game.fault("protocol error", engine, board.white,
                       f"claimed {reply.claim!r} in a game that goes on", "rules infraction")
            return game
        if reply.move not in legal and reply.any_notation:
            reply.move = read_move(board, reply.move, legal) or reply.move
        if reply.move not in legal:
            game.fault("illegal move", engine, board.white,
                       f"{reply.move} in {board.fen()}", "rules infraction")
            return game
        if limits.mode == "tc":
            clock.left_ms += limits.inc_ms
        if reply.score is not None:
            scores.append((reply.score if board.white else -reply.score, board.white))
        game.comments.append(_comment(reply, used))
        last = (board.copy(), reply.move, legal)
        text = board.xboard_text(reply.move)
        board.play(reply.move)
        game.history.append(reply.move)
        game.xboard_history.append(text)
        other.opponent_moved(reply.move, text)


def _lost_on_time(game, engine, board, had_ms, margin_ms, used=None):
    took = f"took {used:.0f} ms" if used is not None else "no move"
    detail = f"{took} with {had_ms:.0f} ms left (margin {margin_ms} ms)"
    game.failures.append(Failure("time forfeit", engine.name, game.number, detail))
    side, other = ("White", "Black") if board.white else ("Black", "White")
    lone_king = all(p in "Kk" or p.isupper() == board.white for p in board.pieces.values())
    if lone_king:
        game.finish("1/2-1/2", f"{side} forfeits on time; {other} cannot mate", "time forfeit")
    else:
        game.finish("0-1" if board.white else "1-0", f"{side} forfeits on time", "time forfeit")


def _comment(reply, used):
    parts = []
    if reply.score is not None:
        s = reply.score
        if abs(s) >= MATE - 1000:
            plies = MATE - abs(s)
            parts.append(f"{'+' if s > 0 else '-'}M{(plies + 1) // 2}")
        else:
            parts.append(f"{s / 100:+.2f}")
        if reply.depth is not None:
            parts[-1] += f"/{reply.depth}"
    parts.append(f"{used / 1000:.3f}s")
    return " ".join(parts)


def _adjudicate(game, board, scores, adj):
    if adj.resign:
        n, cp = adj.resign
        recent = scores[-2 * n:]
        if len(recent) == 2 * n:
            if all(s >= cp for s, _ in recent):
                game.adjudicated = True
                game.finish("1-0", f"Adjudicated: both engines see White ahead by {cp} cp",
                            "adjudication")
                return True
            if all(s <= -cp for s, _ in recent):
                game.adjudicated = True
                game.finish("0-1", f"Adjudicated: both engines see Black ahead by {cp} cp",
                            "adjudication")
                return True
    if adj.draw and board.fullmoves > 40:
        n, cp = adj.draw
        recent = scores[-2 * n:]
        if len(recent) == 2 * n and all(abs(s) <= cp for s, _ in recent):
            game.adjudicated = True
            game.finish("1/2-1/2", f"Adjudicated draw: both engines within {cp} cp",
                        "adjudication")
            return True
    return False
