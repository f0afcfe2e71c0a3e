#!/usr/bin/env python3
"""The match tool against scripted engines: every way a game ends, by the
rules or by a fault, shows in the result line, the PGN and the failure count.

The referee is tchess-perft (TCHESS_PERFT names it), so no outside program
is needed.
"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
MATCH = os.path.join(HERE, "..", "..", "tools", "match", "match.py")
FAKE = os.path.join(HERE, "fakeengine.py")
PERFT = os.environ.get("TCHESS_PERFT", "tchess-perft")
MOVE41 = os.path.join(HERE, "move41.epd")

FOOLS_MATE = "f2f3 e7e5 g2g4 d8h4"
# Both sides promote, taking a rook; the script then runs out (a crash).
PROMOTIONS = "a2a4 h7h5 a4a5 h5h4 a5a6 h4h3 a6b7 h3g2 b7a8q g2h1q"
# Knights out and back twice: the initial position for the third time at ply 8.
SHUFFLE = "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3"


def engine(name, proto, *args):
    cmd = " ".join([sys.executable, FAKE, proto] + [f"'{a}'" for a in args])
    return ["--engine", f"name={name}", f"cmd={cmd}", f"proto={proto}"]


def run(white, black, *extra):
    with tempfile.TemporaryDirectory() as tmp:
        pgn = os.path.join(tmp, "games.pgn")
        out = subprocess.run([sys.executable, MATCH] + white + black +
                             ["--games", "2", "--referee", f"perft={PERFT}", "--pgn", pgn,
                              *extra], capture_output=True, text=True, timeout=120)
        with open(pgn) as f:
            games = f.read()
    return out, games


class EndingsTest(unittest.TestCase):
    # (what, white engine, black engine, limits, result line of game 1,
    #  failure kind and the engine at fault or None, text in the PGN)
    CASES = [
        ("mate over UCI", ("uci", FOOLS_MATE), ("uci", FOOLS_MATE), ["--depth", "1"],
         "0-1 {Black mates}", None, "2. g4 {+0.00/1"),
        ("mate over xboard, usermove and ping", ("xboard", FOOLS_MATE), ("xboard", FOOLS_MATE),
         ["--depth", "1"], "0-1 {Black mates}", None, "Qh4#"),
        ("xboard without ping", ("xboard", FOOLS_MATE, "--no-ping"), ("uci", FOOLS_MATE),
         ["--depth", "1"], "0-1 {Black mates}", None, "Qh4#"),
        ("threefold repetition", ("uci", SHUFFLE), ("xboard", SHUFFLE), ["--tc", "30+0"],
         "1/2-1/2 {Draw by threefold repetition}", None, "[PlyCount \"8\"]"),
        ("promotions", ("uci", PROMOTIONS), ("xboard", PROMOTIONS), ["--depth", "1"],
         "0-1 {White crash: exited (status 1)}", ("crash", "one"), "5. bxa8=Q {+0.00/1"),
        ("resign adjudication", ("uci", SHUFFLE, "--score", "500"),
         ("xboard", SHUFFLE, "--score", "-500"), ["--depth", "1", "--resign-adjudication", "2:400"],
         "1-0 {Adjudicated: both engines see White ahead by 400 cp}", None,
         "[Termination \"adjudication\"]"),
        ("draw adjudication from move 40", ("uci", SHUFFLE), ("uci", SHUFFLE),
         ["--depth", "1", "--draw-adjudication", "2:10", "--openings", MOVE41],
         "1/2-1/2 {Adjudicated draw: both engines within 10 cp}", None, "[PlyCount \"4\"]"),
        ("no draw adjudication before move 40", ("uci", SHUFFLE), ("uci", SHUFFLE),
         ["--depth", "1", "--draw-adjudication", "2:10"],
         "1/2-1/2 {Draw by threefold repetition}", None, "[PlyCount \"8\"]"),
        ("illegal move", ("uci", FOOLS_MATE), ("uci", "e7e5 e7e4"), ["--depth", "1"],
         "1-0 {Black illegal move: e7e4", ("illegal move", "two"), "[Termination \"rules infraction\"]"),
        ("crash", ("uci", FOOLS_MATE, "--crash-at", "2"), ("uci", FOOLS_MATE), ["--depth", "1"],
         "0-1 {White crash: exited (status 3)}", ("crash", "one"), "[Termination \"abandoned\"]"),
        ("time forfeit", ("uci", FOOLS_MATE, "--sleep-at", "2:3"), ("uci", FOOLS_MATE),
         ["--tc", "1+0", "--margin", "50"], "0-1 {White forfeits on time}", ("time forfeit", "one"),
         "[Termination \"time forfeit\"]"),
        ("false claim", ("xboard", FOOLS_MATE, "--claim-at", "2"), ("uci", FOOLS_MATE),
         ["--depth", "1"], "0-1 {White protocol error: claimed", ("protocol error", "one"), "1. f3"),
    ]

    def test_endings(self):
        for what, w, b, limits, result, failure, in_pgn in self.CASES:
            with self.subTest(what):
                out, games = run(engine("one", *w), engine("two", *b), *limits)
                game1 = next(l for l in out.stdout.splitlines() if l.startswith("Game 1 "))
                self.assertIn(result, game1, out.stdout)
                self.assertIn(in_pgn, games)
                self.assertEqual(games.count("[Event "), 2)
                summary = next(l for l in out.stdout.splitlines() if l.startswith("Failures:"))
                self.assertEqual("Adjudicated by score: 2 games" in out.stdout,
                                 "adjudication" in what and "no draw" not in what, out.stdout)
                if failure:
                    kind, culprit = failure
                    self.assertEqual(out.returncode, 1, out.stdout)
                    self.assertRegex(summary, rf"\b{kind}(e?s)? [12]\b")
                    self.assertIn(f"game 1: {culprit}: {kind}:", out.stdout)
                else:
                    self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
                    self.assertTrue(summary.startswith("Failures: 0 "), summary)

    def test_depth_key_holds_one_engine_to_a_depth_off_the_clock(self):
        # Engine one (White in game 1) is held to a depth and takes 1.5 s over
        # its second move in a game of 1 second: that is no forfeit, its
        # opponent still plays the clock, and each is told its own limit.
        for proto, told_one in (("uci", ["go depth 2"]),
                                ("xboard", ["level 0 1000 0", "sd 2"])):
            with self.subTest(proto):
                with tempfile.TemporaryDirectory() as tmp:
                    log = os.path.join(tmp, "log")
                    out, _ = run(engine("one", proto, FOOLS_MATE, "--sleep-at", "2:1.5")
                                 + ["depth=2"], engine("two", "uci", FOOLS_MATE),
                                 "--tc", "1+0", "--margin", "50", "--log", log)
                    with open(log) as f:
                        lines = [l.split(None, 2)[1:] for l in f]
                self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
                self.assertIn("Game 1 (start): one vs two: 0-1 {Black mates}", out.stdout)
                self.assertIn("one at depth 2", out.stdout)
                sent = {who.split("[")[0]: [] for who, _ in lines}
                for who, text in lines:
                    if text.startswith("> "):
                        sent[who.split("[")[0]].append(text[2:].strip())
                for command in told_one:
                    self.assertIn(command, sent["one"])
                self.assertFalse(any(c.startswith(("go wtime", "time ", "otim "))
                                     for c in sent["one"]), sent["one"])
                self.assertTrue(any(c.startswith("go wtime") for c in sent["two"]), sent["two"])
                self.assertNotIn("go depth 2", sent["two"])

    def test_xboard_engine_without_sd_is_a_fault_not_a_wait(self):
        out, _ = run(engine("one", "xboard", FOOLS_MATE, "--no-sd") + ["depth=3"],
                     engine("two", "uci", FOOLS_MATE), "--tc", "5+0", "--move-timeout", "20")
        self.assertEqual(out.returncode, 1, out.stdout)
        self.assertIn("game 1: one: protocol error: does not take sd: "
                      "'Error (unknown command): sd'", out.stdout)

    def test_depth_key_refused_unless_a_depth(self):
        for value in ("0", "x", "-3"):
            with self.subTest(value):
                out = subprocess.run([sys.executable, MATCH] + engine("one", "uci", FOOLS_MATE)
                                     + [f"depth={value}"] + engine("two", "uci", FOOLS_MATE),
                                     capture_output=True, text=True, timeout=60)
                self.assertEqual(out.returncode, 2, out.stdout)
                self.assertIn("depth must be a whole number of plies", out.stderr)

    def test_missing_option_stops_the_match(self):
        out, _ = run(engine("one", "uci", FOOLS_MATE) + ["option.Dummy=2"],
                     engine("two", "uci", FOOLS_MATE) + ["option.NoSuch=1"], "--depth", "1")
        self.assertEqual(out.returncode, 2, out.stdout)
        self.assertIn("two: protocol error: at start-up: offers no option 'NoSuch'", out.stdout)

    def test_usage(self):
        out = subprocess.run([sys.executable, MATCH, "--help"], capture_output=True, text=True)
        self.assertEqual(out.returncode, 0)
        for word in ("--engine", "--tc", "--sprt", "--concurrency", "--openings", "proto=uci"):
            self.assertIn(word, out.stdout)
        out = subprocess.run([sys.executable, MATCH, "--engine", "cmd=x", "--tc", "ten"],
                             capture_output=True, text=True)
        self.assertEqual(out.returncode, 2)


if __name__ == "__main__":
    unittest.main()
