"""The legal-move generators a match trusts instead of the engines it plays.

A referee answers one question about a position given as FEN: the list of
legal moves in coordinate notation, and whether the side to move is in
check. Two are offered, both programs of their own:

  StockfishReferee  Debian's stockfish, one process per game: "go perft 1"
                    lists the moves, "d" gives its FEN and checkers, and its
                    FEN is compared with ours so that a fault in the tool's
                    own bookkeeping of the position shows at once.
  PerftReferee      this project's perft-verified tchess-perft, one process
                    per question ("--divide FEN 1").

A referee that dies, stalls or disagrees raises RefereeError: the game is
then reported as failed by the tool, never scored.
"""
import queue
import subprocess
import threading


class RefereeError(RuntimeError):
    pass


TIMEOUT = 30.0


class StockfishReferee:
    name = "stockfish"

    def __init__(self, command="stockfish"):
        try:
            self.proc = subprocess.Popen([command], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=subprocess.DEVNULL, text=True, bufsize=1)
        except OSError as e:
            raise RefereeError(f"cannot start the referee {command!r}: {e}") from None
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self._send("uci")
        self._until(lambda l: l == "uciok")
        self.chess960 = False

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def _send(self, text):
        try:
            self.proc.stdin.write(text + "\n")
            self.proc.stdin.flush()
        except OSError:
            raise RefereeError("the referee stopped reading") from None

    def _until(self, done):
        got = []
        while True:
            try:
                line = self.lines.get(timeout=TIMEOUT)
            except queue.Empty:
                raise RefereeError("the referee did not answer") from None
            if line is None:
                raise RefereeError("the referee exited")
            got.append(line)
            if done(line):
                return got

    def ask(self, board):
        fen = board.fen()
        if board.chess960 != self.chess960:
            self._send(f"setoption name UCI_Chess960 value {'true' if board.chess960 else 'false'}")
            self.chess960 = board.chess960
        self._send(f"position fen {fen}")
        self._send("go perft 1")
        lines = self._until(lambda l: l.startswith("Nodes searched:"))
        moves = [l.split(":")[0] for l in lines[:-1] if l.count(":") == 1 and l.endswith(": 1")]
        if int(lines[-1].split(":")[1]) != len(moves):
            raise RefereeError(f"the referee's move count does not add up for {fen}")
        # "d" only after perft has finished: stockfish prints perft from another thread.
        self._send("d")
        lines = self._until(lambda l: l.startswith("Checkers:"))
        theirs = next((l[5:].split() for l in lines if l.startswith("Fen: ")), None)
        ours = fen.split()
        # Stockfish drops an en-passant square no pawn can use; the rest must agree.
        if theirs is None or theirs[:3] + theirs[4:] != ours[:3] + ours[4:]:
            raise RefereeError(f"the referee read {fen} as {' '.join(theirs or [])}")
        check = bool(lines[-1][len("Checkers:"):].split())
        return moves, check

    def close(self):
        try:
            self._send("quit")
            self.proc.wait(timeout=5)
        except (RefereeError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()


class PerftReferee:
    name = "tchess-perft"

    def __init__(self, command):
        self.command = command

    def ask(self, board):
        fen = board.fen()
        try:
            out = subprocess.run([self.command, "--divide"] +
                                 (["--chess960"] if board.chess960 else []) + [fen, "1"],
                                 capture_output=True, text=True, timeout=TIMEOUT)
        except (OSError, subprocess.TimeoutExpired) as e:
            raise RefereeError(f"the referee failed on {fen}: {e}") from None
        if out.returncode != 0:
            raise RefereeError(f"the referee refused {fen}: {out.stderr.strip()}")
        lines = out.stdout.splitlines()
        # It writes the promotion piece in upper case ("e7e8Q").
        moves = [l.split(":")[0].lower() for l in lines
                 if l.endswith(": 1") and not l.startswith("Nodes searched")]
        total = next((l for l in lines if l.startswith("Nodes searched:")), None)
        if total is None or int(total.split(":")[1]) != len(moves):
            raise RefereeError(f"the referee's move count does not add up for {fen}")
        return moves, board.in_check()

    def close(self):
        pass


def make_referee(choice):
    """'stockfish', 'stockfish=/path', or 'perft=/path/to/tchess-perft'."""
    kind, _, path = choice.partition("=")
    if kind == "stockfish":
        from engine import find_program
        return StockfishReferee(path or find_program("stockfish"))
    if kind == "perft":
        return PerftReferee(path or "tchess-perft")
    raise RefereeError(f"unknown referee {choice!r} (stockfish[=PATH] or perft=PATH)")
