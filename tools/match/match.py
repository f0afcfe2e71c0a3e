#!/usr/bin/env python3
"""Play a match between two chess engines and say which is stronger.

    tools/match/match.py --engine name=new cmd=./build/tchess proto=uci option.Style=Strong \\
                         --engine name=fairymax cmd=fairymax proto=xboard \\
                         --tc 10+0.1 --games 20 --concurrency 8 \\
                         --openings tools/openings/gnubook8.epd --pgn games.pgn

Each opening of the suite is played twice, the first engine taking White in
the odd-numbered game and Black in the even one. Every move is checked by a
referee program; time forfeits, illegal moves, crashes and protocol errors
are failures: each is printed as it happens, counted in the summary, and
makes the exit status 1 (2: the match could not be run as asked).
"""
import argparse
import math
import os
import random
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from engine import EngineFault, EngineSpec  # noqa: E402
from game import Adjudication, Game, Limits, play  # noqa: E402
from openings import chess960_suite, read_suite, Opening  # noqa: E402
from chess960 import parse_numbers  # noqa: E402
from chessboard import START_FEN, FenError  # noqa: E402
from pgn import game_pgn  # noqa: E402
from referee import RefereeError, make_referee  # noqa: E402
import stats  # noqa: E402

EPILOG = """engine settings (one --engine per engine, the first is the one scored):
  name=NAME            the name in the output and the PGN (default: the program's)
  cmd=COMMAND          the command line, quoted when it has spaces
  proto=uci|xboard     the protocol (default uci)
  dir=DIR              the working directory to start it in
  depth=N              this engine searches N plies a move whatever the limit
                       (UCI: go depth N; xboard: sd N with a clock it cannot
                       run out of); its clock is not kept, the limit below
                       is the other engine's
  option.NAME=VALUE    an engine option: UCI setoption, xboard option (the
                       engine must offer it); as many as needed

limits (one of them; default --tc 10+0.1):
  --tc BASE+INC        seconds for the game plus seconds added after each move;
                       the tool keeps both clocks by wall time
  --movetime MS        milliseconds a move (xboard: st, so whole seconds)
  --depth N            N plies a move (xboard: sd)
  --nodes N            N nodes a move (UCI engines only)

failures: a move that arrives more than --margin ms after the clock ran out
loses on time; a move the referee does not list, a crash, or a protocol fault
loses the game for that engine. Each is named in the output and counted.
"""


def parse_tc(text):
    base, _, inc = text.partition("+")
    try:
        if ":" in base:
            minutes, seconds = base.split(":")
            base_s = int(minutes) * 60 + float(seconds)
        else:
            base_s = float(base)
        inc_s = float(inc) if inc else 0.0
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a time control: {text!r} (e.g. 10+0.1)") from None
    if base_s <= 0 or inc_s < 0:
        raise argparse.ArgumentTypeError(f"not a time control: {text!r}")
    return Limits("tc", base_ms=base_s * 1000, inc_ms=inc_s * 1000)


def parse_pairs(text_args, keys, what):
    out = {}
    for arg in text_args:
        key, eq, value = arg.partition("=")
        if not eq or key not in keys:
            raise argparse.ArgumentTypeError(f"{what}: expected {', '.join(keys)} as KEY=VALUE")
        out[key] = float(value)
    missing = [k for k in keys if k not in out]
    if missing:
        raise argparse.ArgumentTypeError(f"{what}: missing {', '.join(missing)}")
    return out


def parse_adjudication(text):
    try:
        moves, cp = text.split(":")
        return int(moves), int(cp)
    except ValueError:
        raise argparse.ArgumentTypeError(f"expected MOVES:CENTIPAWNS, not {text!r}") from None


def positive(text):
    value = int(text)
    if value < 1:
        raise argparse.ArgumentTypeError(f"must be at least 1: {text}")
    return value


def arguments(argv):
    p = argparse.ArgumentParser(prog="match.py", description=__doc__.split("\n\n")[0],
                                epilog=EPILOG, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--engine", nargs="+", action="append", required=True, metavar="KEY=VALUE",
                   help="an engine: name=, cmd=, proto=, dir=, depth=, option.NAME= (twice)")
    limit = p.add_mutually_exclusive_group()
    limit.add_argument("--tc", type=parse_tc, help="time control BASE+INC in seconds")
    limit.add_argument("--movetime", type=positive, help="milliseconds a move")
    limit.add_argument("--depth", type=positive, help="plies a move")
    limit.add_argument("--nodes", type=positive, help="nodes a move (UCI only)")
    p.add_argument("--openings", help="EPD or FEN file, one position a line (default: the "
                   "initial position)")
    p.add_argument("--chess960", metavar="NUMBERS",
                   help="play Chess960 from these start numbers (0-959, as 0-9,518,700-719) "
                   "instead of --openings: UCI engines get UCI_Chess960, xboard engines "
                   "variant fischerandom")
    p.add_argument("--chess960-sample", type=positive, metavar="N",
                   help="of the --chess960 numbers, N drawn at random (from the --shuffle "
                   "seed, else 1)")
    p.add_argument("--shuffle", type=int, metavar="SEED",
                   help="take the openings in a random order drawn from SEED")
    p.add_argument("--games", type=positive,
                   help="games to play, rounded up to even (default: each opening twice)")
    p.add_argument("--concurrency", type=positive, default=1, help="games at once (default 1)")
    p.add_argument("--referee", default="stockfish",
                   help="the legal-move generator: stockfish[=PATH] (default) or "
                   "perft=PATH/tchess-perft")
    p.add_argument("--margin", type=int, default=100, metavar="MS",
                   help="how far past its clock an engine's move may arrive (default 100 ms)")
    p.add_argument("--move-timeout", type=float, default=300, metavar="S",
                   help="with --depth or --nodes, how long a move may take (default 300 s)")
    p.add_argument("--pgn", help="write the games to this file")
    p.add_argument("--event", default="tchess match", help="the PGN's Event tag")
    p.add_argument("--sprt", nargs=4, metavar="KEY=VALUE",
                   help="elo0=E0 elo1=E1 alpha=A beta=B: stop when the test decides")
    p.add_argument("--draw-adjudication", type=parse_adjudication, metavar="MOVES:CP",
                   help="draw when both engines score within CP for MOVES moves each, "
                   "from move 40 (off by default)")
    p.add_argument("--resign-adjudication", type=parse_adjudication, metavar="MOVES:CP",
                   help="a win when both engines agree on CP or more for MOVES moves each "
                   "(off by default)")
    p.add_argument("--log", help="write every line to and from the engines to this file")
    args = p.parse_args(argv)
    if len(args.engine) != 2:
        p.error("give exactly two --engine")
    try:
        args.specs = [EngineSpec(e) for e in args.engine]
        if args.sprt:
            args.sprt = stats.Sprt(**parse_pairs(args.sprt, ("elo0", "elo1", "alpha", "beta"),
                                                 "--sprt"))
    except (ValueError, argparse.ArgumentTypeError) as e:
        p.error(str(e))
    if args.specs[0].name == args.specs[1].name:
        args.specs[1].name += "-2"
    if args.movetime:
        args.limits = Limits("movetime", args.movetime)
        if args.movetime % 1000 and any(s.proto == "xboard" and s.depth is None
                                        for s in args.specs):
            p.error("--movetime for an xboard engine must be whole seconds: st takes seconds")
    elif args.depth:
        args.limits = Limits("depth", args.depth)
    elif args.nodes:
        args.limits = Limits("nodes", args.nodes)
        if any(s.proto != "uci" and s.depth is None for s in args.specs):
            p.error("--nodes needs UCI engines: xboard has no node limit")
    else:
        args.limits = args.tc or parse_tc("10+0.1")
    return args


class Match:
    def __init__(self, args, openings):
        self.args, self.openings = args, openings
        self.total = args.games or 2 * len(openings)
        self.total += self.total % 2
        self.next_index = 0
        self.lock = threading.Lock()
        self.stop = False
        self.wins = self.draws = self.losses = 0
        self.unscored = 0
        self.adjudicated = 0
        self.failures = []
        self.pair_points = {}           # opening round -> points of the first engine so far
        self.pairs = [0, 0, 0, 0, 0]
        self.sprt_verdict = None
        self.log = open(args.log, "w", buffering=1) if args.log else None
        self.pgn = open(args.pgn, "w") if args.pgn else None

    def take(self):
        with self.lock:
            if self.stop or self.next_index >= self.total:
                return None
            i = self.next_index
            self.next_index += 1
            return i

    def say(self, text):
        print(text, flush=True)

    def worker(self):
        engines = [None, None]
        try:
            referee = make_referee(self.args.referee)
        except RefereeError as e:
            with self.lock:
                self.failures.append(f"referee: {e}")
                self.say(f"Failure: referee: {e}")
                self.stop = True
            return
        try:
            while True:
                i = self.take()
                if i is None:
                    break
                for k in (0, 1):
                    if engines[k] is None or not engines[k].alive():
                        if engines[k] is not None:
                            engines[k].kill()
                        try:
                            engines[k] = self.args.specs[k].start(self.log)
                        except EngineFault as e:
                            with self.lock:
                                self.failures.append(
                                    f"game {i + 1}: {self.args.specs[k].name}: {e.kind}: "
                                    f"at start-up: {e}")
                                self.say(f"Failure: {self.failures[-1]}")
                                self.stop = True
                            return
                first_white = i % 2 == 0
                opening = self.openings[(i // 2) % len(self.openings)]
                game = Game(i + 1, opening, self.args.limits)
                white, black = engines if first_white else engines[::-1]
                play(game, white, black, referee, self.args.margin, self.args.move_timeout,
                     Adjudication(self.args.draw_adjudication, self.args.resign_adjudication))
                for e in (white, black):
                    try:
                        e.game_over(game.result, game.reason)
                    except EngineFault as f:
                        game.failures.append(_late_failure(game, e, f))
                        e.kill()
                # An engine at fault is in a state nobody knows, and one that said
                # reuse=0 wants a new process: start them again.
                for k in (0, 1):
                    if any(f.engine == engines[k].name for f in game.failures) \
                            or not engines[k].reusable():
                        engines[k].quit()
                self.record(i, game, white.name, black.name, first_white)
        finally:
            for e in engines:
                if e is not None:
                    e.quit()
            referee.close()

    def record(self, i, game, white, black, first_white):
        with self.lock:
            points = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}.get(game.result)
            if points is None:
                self.unscored += 1
            else:
                points = points if first_white else 1 - points
                if points == 1:
                    self.wins += 1
                elif points == 0:
                    self.losses += 1
                else:
                    self.draws += 1
                key = i // 2
                if key in self.pair_points:
                    self.pairs[int(round(2 * (self.pair_points.pop(key) + points)))] += 1
                else:
                    self.pair_points[key] = points
            self.adjudicated += game.adjudicated
            for f in game.failures:
                self.failures.append(str(f))
                self.say(f"Failure: {f}")
            self.say(f"Game {game.number} ({game.opening.name}): {white} vs {black}: "
                     f"{game.result} {{{game.reason}}}")
            self.say(self.score_line())
            if self.pgn:
                self.pgn.write(game_pgn(game, white, black, self.args.event, self.args.limits))
                self.pgn.flush()
            sprt = self.args.sprt
            if sprt and not self.sprt_verdict:
                verdict = sprt.verdict(sprt.llr(self.pairs))
                if verdict:
                    self.sprt_verdict = verdict
                    self.stop = True

    def score_line(self):
        a, b = (s.name for s in self.args.specs)
        n = self.wins + self.draws + self.losses
        pct = (self.wins + self.draws / 2) / n if n else 0.0
        return (f"Score of {a} vs {b}: {self.wins} - {self.losses} - {self.draws} "
                f"[{pct:.3f}] {n}")

    def summary(self):
        a, b = (s.name for s in self.args.specs)
        n = self.wins + self.draws + self.losses
        self.say("")
        self.say(f"Finished: {n} games scored of {self.total}"
                 + (f", {self.unscored} unscored" if self.unscored else ""))
        self.say(self.score_line())
        if n:
            e, pm = stats.trinomial(self.wins, self.draws, self.losses)
            self.say(f"Elo difference: {_num(e)} +/- {_num(pm)} (95 %, trinomial, {n} games)")
        if sum(self.pairs):
            e, pm = stats.pentanomial(self.pairs)
            self.say(f"Elo difference: {_num(e)} +/- {_num(pm)} (95 %, pentanomial, "
                     f"{sum(self.pairs)} pairs {self.pairs})")
        sprt = self.args.sprt
        if sprt:
            llr = sprt.llr(self.pairs)
            verdict = {"H1": f"H1 accepted (elo >= {sprt.elo1:g})",
                       "H0": f"H0 accepted (elo <= {sprt.elo0:g})",
                       None: "no decision yet"}[self.sprt_verdict or sprt.verdict(llr)]
            self.say(f"SPRT: elo0 {sprt.elo0:g} elo1 {sprt.elo1:g} alpha {sprt.alpha:g} beta "
                     f"{sprt.beta:g}: LLR {llr:.2f} [{sprt.lower:.2f}, {sprt.upper:.2f}]: {verdict}")
        if self.adjudicated:
            self.say(f"Adjudicated by score: {self.adjudicated} games")
        kinds = (("time forfeit", "time forfeits"), ("illegal move", "illegal moves"),
                 ("crash", "crashes"), ("protocol error", "protocol errors"),
                 ("referee error", "referee errors"))
        counts = [(plural, sum(1 for f in self.failures if f": {k}: " in f)) for k, plural in kinds]
        self.say(f"Failures: {len(self.failures)} ("
                 + ", ".join(f"{k} {v}" for k, v in counts) + ")")
        for f in self.failures:
            self.say(f"  {f}")


def _late_failure(game, engine, fault):
    from game import Failure
    return Failure(fault.kind, engine.name, game.number, f"after the game: {fault}")


def _num(x):
    if not math.isfinite(x):
        return "inf" if x > 0 else "-inf"
    return f"{x + 0.0:.1f}".replace("-0.0", "0.0")


def main(argv):
    args = arguments(argv)
    if args.chess960 and args.openings:
        print("match.py: --chess960 and --openings are two suites: give one", file=sys.stderr)
        return 2
    try:
        if args.chess960:
            numbers = parse_numbers(args.chess960)
            if args.chess960_sample:
                rng = random.Random(1 if args.shuffle is None else args.shuffle)
                numbers = sorted(rng.sample(numbers, min(args.chess960_sample, len(numbers))))
            openings = chess960_suite(numbers)
        else:
            openings = (read_suite(args.openings) if args.openings
                        else [Opening("start", START_FEN, [])])
    except (OSError, FenError, ValueError) as e:
        print(f"match.py: {e}", file=sys.stderr)
        return 2
    if args.shuffle is not None:
        random.Random(args.shuffle).shuffle(openings)
    match = Match(args, openings)
    a, b = (s.name for s in args.specs)
    own = "".join(f", {s.name} at depth {s.depth}" for s in args.specs if s.depth)
    match.say(f"Match: {a} vs {b}, {match.total} games at {args.limits}{own}, "
              f"{len(openings)} openings, referee {args.referee}, concurrency {args.concurrency}")
    threads = [threading.Thread(target=match.worker) for _ in range(args.concurrency)]
    for t in threads:
        t.start()
    try:
        for t in threads:
            t.join()
    except KeyboardInterrupt:
        match.stop = True
        for t in threads:
            t.join()
    match.summary()
    if match.pgn:
        match.pgn.close()
    if any("at start-up" in f or f.startswith("referee:") for f in match.failures):
        return 2
    return 1 if match.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
