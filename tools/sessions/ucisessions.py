#!/usr/bin/env python3
"""Random UCI sessions against a live tchess, each move checked by a referee.

    tools/sessions/ucisessions.py [--tchess build/tchess] [--sessions 100] [--seed N]
                         [--jobs 4] [--time-limit 600] [--stockfish PATH]
    tools/sessions/ucisessions.py --session-seed S -v        one session again, shown

Each session starts tchess, sends "uci", then a random mix of position
(the start or a set position, and random legal moves), go (depth, nodes,
movetime, a clock with or without increments and moves to go, mate,
infinite, ponder with and without a clock, and limits below one), stop,
isready, ponderhit, ucinewgame, setoption and debug, empty lines, lines of
more than 255 characters (commands with blanks, positions with blanks
between their moves, now and then past the 128 KB line the program reads,
which it refuses whole) and promotions whose letter names no piece (the
position is set before them), sometimes in one burst,
sometimes with pauses, and ends in one of three ways: stop and isready until
every go has its bestmove, then quit; quit at once, whatever waits; or the
end of its input. A session fails on:
  - an isready not answered within 1 second (--ready-limit), or one never
    answered;
  - a hang: no uciok, a session that does not end, or every go not answered;
  - a bestmove that is not a legal move of the position its go searched
    (the last position sent before it), "0000" when there is one, or a
    ponder move that is not legal after it; the referee is Debian's
    stockfish ("go perft 1") in a separate process;
  - a line that is not UCI, anything on standard error, an exit status but 0.
Session i of a run has the seed N*100003+i, which --session-seed replays
(the same commands; the timing is the machine's). The run is bounded by
--sessions and by --time-limit (no new session starts after it). The last
line is "N passed, N failed". Exit status 0 when every session passed, 1
when one failed, 77 when there is no referee.
"""
import argparse
import os
import queue
import random
import shutil
import subprocess
import sys
import threading
import time

FENS = [
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",      # mate in one
    "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1",      # mated
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",         # stalemate
    "8/P7/8/8/8/8/6k1/4K3 w - - 0 1",         # a promotion
    "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",      # en passant
]

SETOPTIONS = [
    lambda r: "setoption name Move Overhead value %d" % r.randint(0, 100),
    lambda r: "setoption name Clear Hash",
    lambda r: "setoption name Seed value %d" % r.randint(0, 1000),
    lambda r: "setoption name Ponder value %s" % r.choice(["true", "false"]),
    lambda r: "setoption name Nonsense value 3",
    # Both styles, and the strong one's table resized between searches.
    lambda r: "setoption name Style value %s" % r.choice(["Strong", "Classic"]),
    lambda r: "setoption name Hash value %d" % r.choice([1, 2, 16]),
    # Several lines, stopped and cut short like one.
    lambda r: "setoption name MultiPV value %d" % r.choice([1, 2, 5, 256]),
]

UCILINES = ("info ", "bestmove ", "id ", "option ")


class Referee:
    """Debian's stockfish, asked for the legal moves of a position."""

    def __init__(self, path):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.cache = {}

    def legal(self, position):
        if position in self.cache:
            return self.cache[position]
        self.p.stdin.write("position %s\ngo perft 1\n" % position)
        moves = set()
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("the referee has gone")
            line = line.strip()
            if line.startswith("Nodes searched"):
                break
            if ": " in line and not line.startswith("info"):
                moves.add(line.split(":")[0])
        self.cache[position] = moves
        return moves

    def close(self):
        try:
            self.p.stdin.write("quit\n")
            self.p.stdin.flush()
        except (BrokenPipeError, OSError):
            pass
        self.p.wait()


class Engine:
    """A live tchess; a thread reads its lines with the time each came."""

    def __init__(self, path):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE)
        self.lines = []  # (time, text)
        self.cond = threading.Condition()
        self.ended = False
        self.err = b""
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._readerr, daemon=True).start()

    def _read(self):
        for raw in self.p.stdout:
            with self.cond:
                self.lines.append((time.monotonic(), raw.decode(errors="replace").rstrip("\n")))
                self.cond.notify_all()
        with self.cond:
            self.ended = True
            self.cond.notify_all()

    def _readerr(self):
        self.err = self.p.stderr.read()

    def send(self, line):
        try:
            self.p.stdin.write((line + "\n").encode())
            self.p.stdin.flush()
            return True
        except (BrokenPipeError, OSError):
            return False

    def close(self):
        try:
            self.p.stdin.close()
        except (BrokenPipeError, OSError):
            pass

    def count(self, pred):
        with self.cond:
            return sum(1 for _, l in self.lines if pred(l))

    def waituntil(self, pred, timeout):
        """Waits until pred() (called under the lock) holds; False on timeout."""
        end = time.monotonic() + timeout
        with self.cond:
            while not pred():
                left = end - time.monotonic()
                if left <= 0:
                    return False
                self.cond.wait(left)
            return True

    def kill(self):
        if self.p.poll() is None:
            self.p.kill()
        self.p.wait()


# Letters that name no piece a pawn becomes, and none at all: such a
# promotion is no move, and the position is set before it.
BADPROMOTIONS = ["k", "x", "p", "K", "1", ""]

# The longest line the program reads whole, its newline not counted.
LINELIMIT = (1 << 17) - 2


def randomposition(r, referee):
    """A position command's text and the position it sets (None: the line
    is refused whole and sets nothing): a base and random legal moves from
    it; now and then a promotion with a letter that names no piece, or
    blanks that make the line long."""
    if r.random() < 0.6:
        base, start = "startpos", "startpos"
    else:
        fen = r.choice(FENS)
        base, start = "fen " + fen, "fen " + fen
    moves, played = [], []
    for _ in range(r.choice([0, 1, 2, 5, 10, 20, 40])):
        legal = referee.legal(start + (" moves " + " ".join(played) if played else ""))
        if not legal:
            break
        move = r.choice(sorted(legal))
        if len(move) == 5 and r.random() < 0.3:
            moves.append(move[:4] + r.choice(BADPROMOTIONS))
            moves += ["e2e4", "a7a6"][:r.randint(0, 2)]  # never played
            break
        moves.append(move)
        played.append(move)
    sets = base + (" moves " + " ".join(played) if played else "")
    if r.random() < 0.1:
        # Blanks between the words, past 255 characters or the whole limit.
        wide = " " * r.choice([1, 30, 300, 2000, LINELIMIT])
        text = base + (" moves" + "".join(wide + m for m in moves) if moves else wide)
        return text, (sets if len("position " + text) <= LINELIMIT else None)
    return base + (" moves " + " ".join(moves) if moves else ""), sets


def randomgo(r):
    clock = "wtime %d btime %d" % (r.randint(50, 5000), r.randint(50, 5000))
    if r.random() < 0.5:
        clock += " winc %d binc %d" % (r.randint(0, 200), r.randint(0, 200))
    if r.random() < 0.3:
        clock += " movestogo %d" % r.randint(1, 40)
    return r.choice([
        "go depth %d" % r.randint(1, 5),
        "go nodes %d" % r.randint(1, 30000),
        "go movetime %d" % r.randint(1, 150),
        "go " + clock,
        "go infinite",
        "go infinite depth %d" % r.randint(1, 3),
        "go ponder",
        "go ponder " + clock,
        "go mate %d" % r.randint(1, 3),
        "go " + r.choice(["depth 0", "depth -1", "nodes 0", "mate 0", "mate -2", "nodes -7"]),
        "go",
    ])


def script(r, referee):
    """The session's commands and the pause before each (seconds)."""
    commands, sets = [], {}
    burst = r.random() < 0.3
    for _ in range(r.randint(3, 30)):
        kind = r.choices(["position", "go", "stop", "isready", "ponderhit", "ucinewgame",
                          "setoption", "debug", "empty", "long"],
                         [20, 25, 15, 20, 5, 5, 7, 3, 4, 4])[0]
        if kind == "position":
            text, effect = randomposition(r, referee)
            line = "position " + text
            sets[line] = effect
        elif kind == "go":
            line = randomgo(r)
        elif kind == "empty":
            line = r.choice(["", "", " ", "\t", "\r"])
        elif kind == "long":
            # One command however long: blanks inside and after it.
            word = r.choice(["isready", "stop", "ucinewgame", "go", "nonsense"])
            line = word + " " * r.randint(250, 400)
            if word == "go":
                line += "depth %d" % r.randint(1, 3)
        elif kind == "setoption":
            line = r.choice(SETOPTIONS)(r)
        elif kind == "debug":
            line = "debug " + r.choice(["on", "off"])
        else:
            line = kind
        pause = 0 if burst or r.random() < 0.3 else r.uniform(0, 0.04)
        commands.append((pause, line))
    ending = r.choice(["graceful", "graceful", "quit", "eof"])
    return commands, ending, sets


class Failure(Exception):
    pass


def runsession(seed, args, referee, log, stats):
    r = random.Random(seed)
    commands, ending, sets = script(r, referee)
    engine = Engine(args.tchess)
    sent = []  # (time, line)
    isready_times = []

    def readies():
        return [t for t, l in engine.lines if l == "readyok"]

    def checkready(final=False):
        with engine.cond:
            answered = readies()
        now = time.monotonic()
        for i, t in enumerate(isready_times):
            if i < len(answered):
                if answered[i] - t > args.ready_limit:
                    raise Failure("isready %d answered after %.2f s" % (i + 1, answered[i] - t))
            elif now - t > args.ready_limit or final:
                raise Failure("isready %d not answered (%.2f s)" % (i + 1, now - t))

    def send(line):
        now = time.monotonic()
        sent.append((now, line))
        if line.strip() == "isready":
            isready_times.append(now)
        if not engine.send(line):
            raise Failure("the input closed before '%s'" % line)

    try:
        send("uci")
        if not engine.waituntil(lambda: any(l == "uciok" for _, l in engine.lines), 5):
            raise Failure("hang: no uciok")
        if args.threads > 1:
            send("setoption name Threads value %d" % args.threads)
        for pause, line in commands:
            if pause:
                time.sleep(pause)
            checkready()
            send(line)
        gos = sum(1 for _, l in sent if l.startswith("go"))
        if ending == "graceful":
            # stop and isready until every go has its bestmove: each stop
            # ends at most one search, so a few more than the gos suffice.
            for _ in range(gos + 3):
                if engine.count(lambda l: l.startswith("bestmove ")) >= gos:
                    break
                send("stop")
                send("isready")
                want = len(isready_times)
                if not engine.waituntil(lambda: len(readies()) >= want, args.ready_limit * 2):
                    raise Failure("hang: isready after stop not answered")
                engine.waituntil(lambda: sum(1 for _, l in engine.lines
                                             if l.startswith("bestmove ")) >= gos, 0.05)
            if engine.count(lambda l: l.startswith("bestmove ")) < gos:
                raise Failure("hang: %d go, %d bestmove after the stops" %
                              (gos, engine.count(lambda l: l.startswith("bestmove "))))
            send("quit")
        elif ending == "quit":
            send("quit")
        else:
            engine.close()
        if not engine.waituntil(lambda: engine.ended, args.exit_limit):
            raise Failure("hang: the program did not end after its %s" %
                          ("end of input" if ending == "eof" else "quit"))
        try:
            status = engine.p.wait(timeout=args.exit_limit)
        except subprocess.TimeoutExpired:
            raise Failure("hang: the program closed its output but did not exit")
        checkready(final=True)
        stats["bestmoves"] += check(engine, sent, gos, ending, referee, status, sets)
        stats["commands"] += len(sent)
        stats["isready"] += len(isready_times)
        with engine.cond:
            answered = readies()
        for asked, got in zip(isready_times, answered):
            stats["worst"] = max(stats["worst"], got - asked)
        return None
    except Failure as f:
        return str(f)
    finally:
        engine.kill()
        log.append("session seed %d, ending %s" % (seed, ending))
        events = [(t, "> " + l) for t, l in sent] + [(t, "< " + l) for t, l in engine.lines]
        t0 = events[0][0] if events else 0
        for t, l in sorted(events, key=lambda e: e[0]):
            log.append("%8.3f %s" % (t - t0, l))


def check(engine, sent, gos, ending, referee, status, sets):
    if status != 0:
        raise Failure("exit status %d" % status)
    if engine.err:
        raise Failure("standard error: %r" % engine.err[:200])
    out = [l for _, l in engine.lines]
    if "uciok" not in out:
        raise Failure("no uciok")
    for l in out[out.index("uciok") + 1:]:
        if not (l.startswith(UCILINES) or l in ("readyok", "uciok")):
            raise Failure("not a UCI line: %r" % l)
    bestmoves = [l.split() for l in out if l.startswith("bestmove ")]
    inorder(engine.lines, sent)
    # Each go searches the last position sent before it.
    position, searched = "startpos", []
    for _, l in sent:
        if l.startswith("position "):
            if sets.get(l, l) is not None:
                position = sets.get(l, l)
        elif l.strip() == "ucinewgame":
            position = "startpos"
        elif l.startswith("go"):
            searched.append(position)
    if len(bestmoves) > gos:
        raise Failure("%d bestmove for %d go" % (len(bestmoves), gos))
    if ending != "quit" and len(bestmoves) != gos:
        raise Failure("%d bestmove for %d go" % (len(bestmoves), gos))
    for words, pos in zip(bestmoves, searched):
        legal = referee.legal(pos)
        move = words[1] if len(words) > 1 else ""
        if not legal:
            if move != "0000":
                raise Failure("bestmove %s where there is no legal move: %s" % (move, pos))
            continue
        if move not in legal:
            raise Failure("illegal bestmove %s in %s" % (move, pos))
        if len(words) == 4 and words[2] == "ponder":
            after = pos + (" " if " moves " in pos else " moves ") + move
            if words[3] not in referee.legal(after):
                raise Failure("illegal ponder move %s after %s" % (words[3], after))
        elif len(words) != 2:
            raise Failure("malformed: %s" % " ".join(words))
    return len(bestmoves)


def inorder(lines, sent):
    """A readyok asked for after a stop comes after the stopped search's
    bestmove. The search of the k-th go (k gos sent before the stop) was
    the one under way when the stop was read if every earlier go had its
    bestmove by the time the stop was sent: searches run in order."""
    besttimes = [t for t, l in lines if l.startswith("bestmove ")]
    readytimes = [t for t, l in lines if l == "readyok"]
    gos, laststop, asked = 0, None, 0
    for t, l in sent:
        if l.startswith("go"):
            gos += 1
        elif l.strip() == "stop":
            before = sum(1 for b in besttimes if b < t)
            laststop = (gos, before) if gos and before >= gos - 1 else None
        elif l.strip() == "isready":
            asked += 1
            if laststop and asked <= len(readytimes):
                k = laststop[0]
                answered = readytimes[asked - 1]
                if len(besttimes) < k or besttimes[k - 1] > answered:
                    raise Failure("readyok %d (asked after a stop) came before the bestmove "
                                  "of go %d" % (asked, k))


def main():
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n\n")[0],
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog=__doc__.split("\n\n", 2)[2])
    parser.add_argument("--tchess", default="build/tchess", help="the program (build/tchess)")
    parser.add_argument("--stockfish", default=None,
                        help="the referee (stockfish on PATH, or /usr/games/stockfish)")
    parser.add_argument("--sessions", type=int, default=100, help="how many sessions (100)")
    parser.add_argument("--seed", type=int, default=None,
                        help="the run's seed (by default from the clock, and printed)")
    parser.add_argument("--session-seed", type=int, default=None,
                        help="run the one session with this seed")
    parser.add_argument("--jobs", type=int, default=4, help="sessions side by side (4)")
    parser.add_argument("--time-limit", type=float, default=600,
                        help="no session starts after this many seconds (600)")
    parser.add_argument("--ready-limit", type=float, default=1.0,
                        help="seconds an isready may wait for its readyok (1)")
    parser.add_argument("--exit-limit", type=float, default=5.0,
                        help="seconds the program may take to end after quit (5)")
    parser.add_argument("--threads", type=int, default=1,
                        help="the Strong style's threads in every session (1)")
    parser.add_argument("-v", "--verbose", action="store_true",
                        help="show every session's lines, both ways, timed")
    args = parser.parse_args()

    referee_path = args.stockfish or shutil.which("stockfish") or (
        "/usr/games/stockfish" if os.access("/usr/games/stockfish", os.X_OK) else None)
    if not referee_path or not os.access(referee_path, os.X_OK):
        print("ucisessions: no referee: install Debian's stockfish (apt-get install stockfish)")
        sys.exit(77)
    if not os.access(args.tchess, os.X_OK):
        sys.exit("ucisessions: no program at %s (build it, or give --tchess)" % args.tchess)

    if args.session_seed is not None:
        seeds = [args.session_seed]
    else:
        base = args.seed if args.seed is not None else int(time.time()) % 100000
        print("seed %d" % base, flush=True)
        seeds = [base * 100003 + i for i in range(args.sessions)]

    start = time.monotonic()
    work = queue.Queue()
    for s in seeds:
        work.put(s)
    results, lock = [], threading.Lock()
    stats = {"commands": 0, "bestmoves": 0, "isready": 0, "worst": 0.0}

    def worker():
        referee = Referee(referee_path)
        try:
            while time.monotonic() - start < args.time_limit:
                try:
                    seed = work.get_nowait()
                except queue.Empty:
                    return
                log, mine = [], {"commands": 0, "bestmoves": 0, "isready": 0, "worst": 0.0}
                failure = runsession(seed, args, referee, log, mine)
                with lock:
                    for key in ("commands", "bestmoves", "isready"):
                        stats[key] += mine[key]
                    stats["worst"] = max(stats["worst"], mine["worst"])
                    results.append((seed, failure))
                    if args.verbose or failure:
                        print("\n".join(log), flush=True)
                    if failure:
                        print("FAILED session seed %d: %s\n  again: %s --tchess %s "
                              "--threads %d --session-seed %d -v"
                              % (seed, failure, sys.argv[0], args.tchess, args.threads, seed),
                              flush=True)
        finally:
            referee.close()

    threads = [threading.Thread(target=worker) for _ in range(max(1, args.jobs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    took = time.monotonic() - start
    failed = [f for _, f in results if f]
    hangs = sum(1 for f in failed if f.startswith("hang"))
    print("%d sessions in %.1f s, %d hangs; %d commands, %d bestmoves refereed, %d isready "
          "(the slowest readyok %.0f ms)" % (len(results), took, hangs, stats["commands"],
                                             stats["bestmoves"], stats["isready"],
                                             stats["worst"] * 1000))
    print("%d passed, %d failed" % (len(results) - len(failed), len(failed)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
