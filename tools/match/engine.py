"""One engine process and the two protocols the match speaks with it.

`Engine` owns the process: a thread reads its standard output into a queue,
each line stamped with the wall time it arrived, so the clock charges the
engine for its own thinking, not for the tool's. `UciEngine` and
`XboardEngine` turn "set up this game" and "think about this position with
this much time" into each protocol's commands and read the answer back as a
`Reply`. Anything an engine does wrong is an `EngineFault` with a kind the
match counts ("crash", "protocol error"); the game decides what it costs.
"""
import os
import queue
import re
import shlex
import shutil
import subprocess
import threading
import time

STARTUP_TIMEOUT = 10.0     # uci -> uciok, protover -> done=1, ping -> pong
STOP_GRACE = 5.0           # how long a stopped or finished engine may take to settle
UNLIMITED_MIN = 1000       # the xboard clock, in minutes, of an engine held to a depth
MATE = 100000              # scores of this size or more are mates


def find_program(name):
    """A bare program name as the shell would find it, or in /usr/games,
    where Debian puts its chess engines and which is not always on PATH."""
    if os.sep in name or shutil.which(name):
        return name
    games = os.path.join("/usr/games", name)
    return games if os.access(games, os.X_OK) else name


class EngineFault(RuntimeError):
    def __init__(self, kind, text):
        super().__init__(text)
        self.kind = kind


class Timeout(Exception):
    pass


class Reply:
    """An engine's answer to "think": the move, when it arrived, what it said."""

    def __init__(self):
        self.move = None
        self.at = None
        self.score = None      # centipawns from the mover's side; mates as +-(MATE - plies)
        self.depth = None
        self.resigned = False
        self.claim = None      # an xboard "RESULT {comment}" line
        self.any_notation = False  # xboard engines may answer in SAN


class EngineSpec:
    """name=, cmd=, proto=uci|xboard, dir=, depth=N, option.NAME=VALUE (in order)."""

    def __init__(self, text_args):
        self.name, self.cmd, self.proto, self.dir = None, None, "uci", None
        self.depth = None
        self.options = []
        for arg in text_args:
            key, eq, value = arg.partition("=")
            if not eq:
                raise ValueError(f"engine setting without '=': {arg!r}")
            if key == "name":
                self.name = value
            elif key == "cmd":
                self.cmd = shlex.split(value)
                if self.cmd:
                    self.cmd[0] = find_program(self.cmd[0])
            elif key == "proto":
                if value not in ("uci", "xboard"):
                    raise ValueError(f"proto must be uci or xboard, not {value!r}")
                self.proto = value
            elif key == "dir":
                self.dir = value
            elif key == "depth":
                if not value.isdigit() or int(value) < 1:
                    raise ValueError(f"depth must be a whole number of plies, not {value!r}")
                self.depth = int(value)
            elif key.startswith("option.") and len(key) > 7:
                self.options.append((key[7:], value))
            else:
                raise ValueError(f"unknown engine setting {key!r}")
        if not self.cmd:
            raise ValueError("an engine needs cmd=COMMAND")
        if not self.name:
            self.name = self.cmd[0].rsplit("/", 1)[-1]

    def start(self, log=None):
        cls = UciEngine if self.proto == "uci" else XboardEngine
        return cls(self, log)

    def limits(self, game_limits):
        """What this engine plays at: its own depth= if it has one, else the game's."""
        if self.depth is None:
            return game_limits
        from game import Limits
        return Limits("depth", self.depth)


class Engine:
    def __init__(self, setup, log):
        self.setup, self.name, self.log = setup, setup.name, log
        try:
            self.proc = subprocess.Popen(setup.cmd, cwd=setup.dir, stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                         text=True, bufsize=1, errors="replace")
        except OSError as e:
            raise EngineFault("crash", f"cannot start {setup.cmd[0]!r}: {e}") from None
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put((line.rstrip("\r\n"), time.monotonic()))
        self.lines.put((None, time.monotonic()))

    def _note(self, arrow, text):
        if self.log:
            self.log.write(f"{time.monotonic():.3f} {self.name}[{self.proc.pid}] {arrow} {text}\n")

    def send(self, text):
        self._note(">", text)
        try:
            self.proc.stdin.write(text + "\n")
            self.proc.stdin.flush()
        except OSError:
            raise EngineFault("crash", "stopped reading its input (exited?)") from None

    def readline(self, deadline):
        """The next line and its arrival time; Timeout past the deadline."""
        wait = None if deadline is None else max(0.0, deadline - time.monotonic())
        try:
            line, at = self.lines.get(timeout=wait)
        except queue.Empty:
            raise Timeout() from None
        if line is None:
            self.lines.put((None, at))  # stays at end of file for every later read
            try:
                code = self.proc.wait(timeout=2)  # the end of output comes before the exit
            except subprocess.TimeoutExpired:
                code = None
            raise EngineFault("crash", f"exited (status {code})" if code is not None
                              else "closed its output")
        self._note("<", line)
        return line, at

    def wait_for(self, test, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            try:
                line, _ = self.readline(deadline)
            except Timeout:
                raise EngineFault("protocol error", f"no {what} within {timeout:g} s") from None
            if test(line):
                return line

    def opponent_moved(self, move, xboard_text=None):
        pass  # UCI sends the whole game with every search

    def alive(self):
        return self.proc.poll() is None

    def reusable(self):
        return True

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()

    def quit(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=STOP_GRACE)
        except (EngineFault, subprocess.TimeoutExpired):
            self.kill()


def _limits_text_uci(limits, clocks):
    if limits.mode == "tc":
        w, b = clocks
        return (f"go wtime {max(1, int(w.left_ms))} btime {max(1, int(b.left_ms))} "
                f"winc {int(limits.inc_ms)} binc {int(limits.inc_ms)}")
    if limits.mode == "movetime":
        return f"go movetime {limits.value}"
    return f"go {limits.mode} {limits.value}"


class UciEngine(Engine):
    INFO = re.compile(r"\bdepth (\d+)\b.*?\bscore (cp|mate) (-?\d+)")

    def __init__(self, setup, log):
        super().__init__(setup, log)
        self.send("uci")
        offered = {}
        deadline = time.monotonic() + STARTUP_TIMEOUT
        while True:
            try:
                line, _ = self.readline(deadline)
            except Timeout:
                raise EngineFault("protocol error", "no uciok after uci") from None
            m = re.match(r"option name (.+?) type ", line)
            if m:
                offered[m.group(1).lower()] = m.group(1)
            if line.strip() == "uciok":
                break
        self.offered = offered
        self.chess960 = False
        for name, value in setup.options:
            if name.lower() not in offered:
                raise EngineFault("protocol error", f"offers no option {name!r}")
            self.send(f"setoption name {offered[name.lower()]} value {value}")
        self.sync()

    def sync(self):
        self.send("isready")
        self.wait_for(lambda l: l.strip() == "readyok", STARTUP_TIMEOUT, "readyok after isready")

    def new_game(self, game):
        if game.chess960 != self.chess960:
            if "uci_chess960" not in self.offered:
                raise EngineFault("protocol error", "offers no UCI_Chess960 for a Chess960 game")
            self.send(f"setoption name {self.offered['uci_chess960']} value "
                      f"{'true' if game.chess960 else 'false'}")
            self.chess960 = game.chess960
        self.send("ucinewgame")
        self.sync()

    def think(self, game, limits, clocks, deadline):
        start = f"fen {game.setup_fen}" if game.setup_fen else "startpos"
        moves = game.history
        self.send(f"position {start}" + (" moves " + " ".join(moves) if moves else ""))
        self.send(_limits_text_uci(limits, clocks))
        sent = time.monotonic()
        reply = Reply()
        while True:
            try:
                line, at = self.readline(deadline)
            except Timeout:
                self._settle()
                raise
            words = line.split()
            if words[:1] == ["info"] and words[1:2] != ["string"]:
                m = self.INFO.search(line)
                if m:
                    reply.depth = int(m.group(1))
                    v = int(m.group(3))
                    reply.score = v if m.group(2) == "cp" else (
                        MATE - (2 * v - 1) if v > 0 else -MATE - 2 * v)
            elif words[:1] == ["bestmove"]:
                if len(words) < 2:
                    raise EngineFault("protocol error", f"bestmove without a move: {line!r}")
                reply.move, reply.at = words[1], at
                reply.sent = sent
                return reply

    def _settle(self):
        # Its clock has run out: stop it, and let the late bestmove go.
        try:
            self.send("stop")
            self.wait_for(lambda l: l.startswith("bestmove"), STOP_GRACE, "bestmove after stop")
        except EngineFault:
            self.kill()

    def game_over(self, result, comment):
        if self.alive():
            self.sync()


FEATURE = re.compile(r'(\w+)=("[^"]*"|\S+)')
# Features this tool lives up to when an engine asks; anything else is rejected.
UNDERSTOOD = {"ping", "setboard", "usermove", "time", "draw", "sigint", "sigterm", "reuse",
              "analyze", "myname", "variants", "colors", "name", "done", "option", "debug",
              "memory", "smp", "exclude", "setscore", "highlight", "xedit", "nps", "pause",
              "playother", "ics", "egt"}


class XboardEngine(Engine):
    THINKING = re.compile(r"^\s*(\d+)[.&+]?\s+(-?\d+)\s+(\d+)\s+(\d+)")
    RESULT = re.compile(r"^(1-0|0-1|1/2-1/2)\s*(\{.*\})?")

    def __init__(self, setup, log):
        super().__init__(setup, log)
        self.features = {"ping": "0", "setboard": "0", "usermove": "0", "colors": "1",
                         "reuse": "1", "time": "1", "san": "0"}
        self.options = []
        self.pings = 0
        self.send("xboard")
        self.send("protover 2")
        self._negotiate()
        offered = {self._option_name(o).lower(): self._option_name(o) for o in self.options}
        for name, value in setup.options:
            if name.lower() not in offered:
                raise EngineFault("protocol error", f"offers no option {name!r}")
            self.send(f"option {offered[name.lower()]}={value}")
        self.sync()

    @staticmethod
    def _option_name(text):
        return re.split(r"\s+-(?:check|spin|combo|slider|string|file|path|button|save|reset)\b",
                        text, maxsplit=1)[0].strip()

    def _negotiate(self):
        # Two seconds for features unless the engine says done=0, then until done=1.
        deadline = time.monotonic() + 2.0
        while True:
            try:
                line, _ = self.readline(deadline)
            except Timeout:
                return
            if not line.startswith("feature "):
                continue
            for key, value in FEATURE.findall(line[8:]):
                value = value.strip('"')
                if key == "done":
                    if value == "1":
                        self.send("accepted done")
                        return
                    deadline = time.monotonic() + STARTUP_TIMEOUT
                    self.send("accepted done")
                    continue
                if key == "san" and value == "1":
                    self.send("rejected san")  # moves go in coordinate notation
                    continue
                if key == "option":
                    self.options.append(value)
                self.features[key] = value
                self.send(("accepted " if key in UNDERSTOOD else "rejected ") + key)

    def sync(self):
        """Waits until the engine has read everything sent; returns what it said meanwhile."""
        said = []
        if self.features.get("ping") == "1":
            self.pings += 1
            n = self.pings
            self.send(f"ping {n}")
            self.wait_for(lambda l: said.append(l) or l.split()[:2] == ["pong", str(n)],
                          STARTUP_TIMEOUT, f"pong {n} after ping {n}")
        else:
            # Without ping the engine cannot say when it is ready: give it a moment
            # and throw away whatever it said about the last game.
            time.sleep(0.2)
            while True:
                try:
                    said.append(self.readline(time.monotonic())[0])
                except Timeout:
                    break
        return said

    def _move_text(self, move):
        return ("usermove " if self.features.get("usermove") == "1" else "") + move

    def new_game(self, game):
        self.send("new")
        if game.chess960:
            if "fischerandom" not in self.features.get("variants", "").split(","):
                raise EngineFault("protocol error", "does not list fischerandom in its variants")
            self.send("variant fischerandom")
        self.send("force")
        limits = self.setup.limits(game.limits)
        if limits.mode == "tc":
            base = int(round(limits.base_ms / 1000))
            inc = limits.inc_ms / 1000
            self.send(f"level 0 {base // 60}:{base % 60:02d} {inc:g}")
        elif limits.mode == "movetime":
            self.send(f"st {limits.value // 1000}")
        elif limits.mode == "depth":
            # A clock it cannot run out of, so that the depth alone ends its search;
            # no time or otim after it, since an engine may take those to replace sd.
            self.send(f"level 0 {UNLIMITED_MIN} 0")
            self.send(f"sd {limits.value}")
        self.send("post")
        self.send("easy")
        if game.setup_fen:
            if self.features.get("setboard") == "1":
                self.send(f"setboard {game.setup_board.xfen()}")
            elif game.chess960:
                raise EngineFault("protocol error", "has no setboard for a Chess960 start")
            else:
                self._edit(game.setup_board)
        for m in game.xboard_history:
            self.send(self._move_text(m))
        self.playing = False
        self.pending = []
        said = self.sync()
        if limits.mode == "depth":
            # An engine that does not know sd would think on its endless clock
            # until the move timeout: say so before the game instead.
            refused = [l for l in said if re.match(r"(Illegal move|Error)\b.*\bsd\b", l)]
            if refused:
                raise EngineFault("protocol error", f"does not take sd: {refused[0]!r}")

    def _edit(self, board):
        # Edit mode assumes castling wherever king and rook stand at home and
        # never en passant: a position it cannot say is refused, not garbled.
        home = {"K": (4, "K", 7, "R"), "Q": (4, "K", 0, "R"),
                "k": (60, "k", 63, "r"), "q": (60, "k", 56, "r")}
        assumed = "".join(c for c, (ks, k, rs, r) in home.items()
                          if board.pieces.get(ks) == k and board.pieces.get(rs) == r)
        takes_ep = board.ep is not None and any(
            board.pieces.get(board.ep + d) == ("P" if board.white else "p")
            for d in ((-9, -7) if board.white else (7, 9))
            if abs((board.ep + d) % 8 - board.ep % 8) == 1)
        if assumed != board.castling or takes_ep:
            raise EngineFault("protocol error", "has no setboard, and edit mode cannot set up "
                              f"{board.fen()} (castling or en passant)")
        if not board.white:
            self.send("a2a3")  # the protocol's own way to hand Black the move
        self.send("edit")
        self.send("#")
        for colour in (True, False):
            if not colour:
                self.send("c")
            for sq, p in sorted(board.pieces.items()):
                if p.isupper() == colour:
                    self.send(p.upper() + "abcdefgh"[sq % 8] + str(sq // 8 + 1))
        self.send(".")

    def opponent_moved(self, move, xboard_text=None):
        self.pending.append(xboard_text or move)

    def think(self, game, limits, clocks, deadline):
        mine, theirs = (clocks[0], clocks[1]) if game.board.white else (clocks[1], clocks[0])
        colors = self.features.get("colors") != "0"
        if self.playing:
            for m in self.pending[:-1]:
                self.send(self._move_text(m))
            self._clock_times(limits, mine, theirs)
            self.send(self._move_text(self.pending[-1]))
        else:
            for m in self.pending:
                self.send(self._move_text(m))
            if colors:
                self.send("white" if not game.board.white else "black")
            self._clock_times(limits, mine, theirs)
            if colors:
                self.send("white" if game.board.white else "black")
            self.send("go")
            self.playing = True
        self.pending = []
        sent = time.monotonic()
        reply = Reply()
        while True:
            try:
                line, at = self.readline(deadline)
            except Timeout:
                self.send("?")
                raise
            words = line.split()
            m = self.THINKING.match(line)
            if m:
                reply.depth, reply.score = int(m.group(1)), int(m.group(2))
                if abs(reply.score) >= MATE:
                    n = abs(reply.score) - MATE
                    reply.score = (MATE - n) if reply.score > 0 else -(MATE - n)
                continue
            if words[:1] == ["move"] and len(words) >= 2:
                reply.move, reply.at, reply.sent = words[1], at, sent
                reply.any_notation = True
                return reply
            if words[:3] == ["My", "move", "is:"] and len(words) >= 4:
                reply.move, reply.at, reply.sent = words[3], at, sent
                reply.any_notation = True
                return reply
            if words[:1] == ["resign"] or (self.RESULT.match(line) and "resign" in line):
                reply.resigned, reply.at, reply.sent = True, at, sent
                return reply
            r = self.RESULT.match(line)
            if r:
                reply.claim, reply.at, reply.sent = line, at, sent
                return reply
            if line.lower().startswith("illegal move"):
                raise EngineFault("protocol error", f"rejected a legal move: {line!r}")

    def _clock_times(self, limits, mine, theirs):
        if limits.mode == "tc":
            self.send(f"time {max(0, int(mine.left_ms // 10))}")
            self.send(f"otim {max(0, int(theirs.left_ms // 10))}")

    def reusable(self):
        return self.features.get("reuse") != "0"

    def game_over(self, result, comment):
        if not self.alive():
            return
        self.send(f"result {result} {{{comment}}}")
        self.send("force")
        self.sync()
