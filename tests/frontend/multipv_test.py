#!/usr/bin/env python3
"""Several lines (MultiPV) and searchmoves through the real binary over UCI.

    multipv_test.py TCHESS STOCKFISH

Every line's moves are checked against Debian's stockfish ("go perft 1"
lists the legal moves of a position), a program nobody here wrote. Exit
status 77 when there is no stockfish to ask.
"""
import os
import sys
import unittest

from enginepipe import Engine, legalmoves

if sys.argv[1:2] in (["-h"], ["--help"]):
    print(__doc__.strip())
    sys.exit(0)

TCHESS = sys.argv[1] if len(sys.argv) > 1 else "build/tchess"
STOCKFISH = sys.argv[2] if len(sys.argv) > 2 else "/usr/games/stockfish"

START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
MIDDLEGAME = "r1bq1rk1/pp2bppp/2n2n2/3p4/3P4/2NB1N2/PP3PPP/R1BQ1RK1 w - - 0 10"
THREEMOVES = "7k/8/8/8/8/8/8/K7 w - - 0 1"  # Ka2, Kb1, Kb2
PROMOTION = "8/P7/8/8/8/8/6k1/4K3 w - - 0 1"  # a7a8 to four pieces


class Referee:
    def __init__(self):
        self.engine = Engine([STOCKFISH])
        self.engine.send("uci")
        self.engine.until("uciok")
        self.cache = {}

    def legal(self, fen, moves=()):
        key = (fen, tuple(moves))
        if key not in self.cache:
            tail = " moves " + " ".join(moves) if moves else ""
            self.cache[key] = legalmoves(self.engine, "fen %s%s" % (fen, tail))
        return self.cache[key]

    def playable(self, fen, line):
        """Every move of the line is legal where it is played."""
        for i, m in enumerate(line):
            if m not in self.legal(fen, line[:i]):
                return False
        return True


def fields(info):
    """The words of an info line: its numbers by name, its score and its line."""
    w = info.split()
    f = {}
    for name in ("depth", "multipv", "nodes"):
        if name in w:
            f[name] = int(w[w.index(name) + 1])
    i = w.index("score")
    kind, n = w[i + 1], int(w[i + 2])
    # Mates rank beyond every centipawn value, a nearer one higher.
    f["value"] = n if kind == "cp" else (100000 - n if n > 0 else -100000 - n)
    f["pv"] = w[w.index("pv") + 1:]
    return f


def search(options, fen, go, style="strong"):
    """The info lines and the bestmove of one go."""
    e = Engine([TCHESS, "--style=" + style])
    try:
        e.send("uci")
        e.until("uciok")
        for name, value in options:
            e.send("setoption name %s value %s" % (name, value))
        e.send("position fen " + fen)
        e.send(go)
        out = e.until("bestmove")
    finally:
        status = e.close()
    assert status == 0, status
    return [l for l in out if l.startswith("info")], out[-1].split()[1]


def bydepth(infos):
    lines = {}
    for l in infos:
        if " pv " in l and " multipv " in l:
            f = fields(l)
            lines.setdefault(f["depth"], []).append(f)
    return lines


class Refereed(unittest.TestCase):
    """One stockfish for the whole class, to check every line it is shown."""
    referee = None

    @classmethod
    def setUpClass(cls):
        cls.referee = Referee()

    @classmethod
    def tearDownClass(cls):
        cls.referee.engine.close()


class MultiPV(Refereed):
    def test_three_lines_ranked_by_value_distinct_and_legal(self):
        for fen in (START, KIWIPETE, MIDDLEGAME):
            with self.subTest(fen=fen):
                infos, best = search([("MultiPV", 3)], fen, "go depth 7")
                depths = bydepth(infos)
                self.assertEqual(sorted(depths), list(range(1, 8)), infos)
                for depth, lines in depths.items():
                    self.assertEqual([l["multipv"] for l in lines], [1, 2, 3], lines)
                    values = [l["value"] for l in lines]
                    self.assertEqual(values, sorted(values, reverse=True), (depth, lines))
                    firsts = [l["pv"][0] for l in lines]
                    self.assertEqual(len(set(firsts)), 3, (depth, firsts))
                    for l in lines:
                        self.assertTrue(self.referee.playable(fen, l["pv"]), (depth, l["pv"]))
                self.assertEqual(best, depths[7][0]["pv"][0])

    def test_more_lines_asked_than_moves_gives_every_move_once(self):
        for fen in (THREEMOVES, PROMOTION):
            with self.subTest(fen=fen):
                infos, best = search([("MultiPV", 256)], fen, "go depth 4")
                legal = self.referee.legal(fen)
                for depth, lines in bydepth(infos).items():
                    firsts = [l["pv"][0] for l in lines]
                    self.assertEqual(sorted(firsts), sorted(legal), depth)
                    self.assertEqual([l["multipv"] for l in lines], list(range(1, len(legal) + 1)))
                self.assertIn(best, legal)

    def test_out_of_range_is_refused_and_the_setting_kept(self):
        for value in ("0", "257", "three", "-1"):
            with self.subTest(value=value):
                infos, _ = search([("MultiPV", 2), ("MultiPV", value)], START, "go depth 3")
                self.assertIn("info string MultiPV takes 1 to 256, not %s" % value, infos)
                self.assertEqual([l["multipv"] for l in bydepth(infos)[3]], [1, 2])

    # One line shown, asked for or not: Classic shows one whatever is
    # asked, and says so. The line names no rank.
    ONELINE = [
        ("strong", 1, MIDDLEGAME, "go depth 5", None),
        ("classic", 3, START, "go depth 3",
         "info string MultiPV needs the Strong style: one line is shown"),
    ]

    def test_one_line_shown_says_no_rank(self):
        for style, asked, fen, go, said in self.ONELINE:
            with self.subTest(style=style, asked=asked):
                infos, best = search([("MultiPV", asked)], fen, go, style=style)
                if said:
                    self.assertIn(said, infos)
                self.assertTrue(any(" pv " in l for l in infos))
                self.assertFalse(any(" multipv " in l for l in infos), infos)
                self.assertIn(best, self.referee.legal(fen))


class SearchMoves(Refereed):
    # Moves no search would choose, so that a root left whole would show.
    CASES = [
        ("strong", 1, START, ["a2a3", "h2h3"]),
        ("strong", 3, START, ["a2a3", "h2h3"]),
        ("strong", 2, KIWIPETE, ["a2a4", "g2h3", "e1d1"]),
        ("strong", 1, PROMOTION, ["a7a8n", "e1d2"]),
        ("classic", 1, START, ["a2a3", "h2h3"]),
        ("classic", 1, KIWIPETE, ["a2a4", "e1d1"]),
    ]

    def test_only_the_listed_moves_begin_a_line(self):
        for style, lines, fen, moves in self.CASES:
            with self.subTest(style=style, lines=lines, fen=fen):
                go = "go depth 5 searchmoves " + " ".join(moves)
                infos, best = search([("MultiPV", lines)], fen, go, style)
                self.assertIn(best, moves)
                shown = [fields(l) for l in infos if " pv " in l]
                self.assertTrue(shown)
                for f in shown:
                    self.assertIn(f["pv"][0], moves, f)
                    self.assertTrue(self.referee.playable(fen, f["pv"]), f)
                if lines > 1:
                    for depth, ranked in bydepth(infos).items():
                        self.assertEqual(len(ranked), min(lines, len(moves)), depth)

    def test_a_list_of_no_legal_move_searches_them_all(self):
        infos, best = search([], START, "go depth 3 searchmoves e2e5 zz")
        self.assertIn("info string searchmoves names no legal move: every move is searched",
                      infos)
        self.assertIn(best, self.referee.legal(START))

    def test_the_next_search_has_every_move_again(self):
        e = Engine([TCHESS, "--style=strong"])
        try:
            e.send("uci")
            e.until("uciok")
            e.send("position startpos")
            e.send("go depth 4 searchmoves h2h4")
            self.assertEqual(e.until("bestmove")[-1].split()[1], "h2h4")
            e.send("go depth 4")
            self.assertNotEqual(e.until("bestmove")[-1].split()[1], "h2h4")
        finally:
            e.close()


if __name__ == "__main__":
    if not (os.path.isfile(STOCKFISH) and os.access(STOCKFISH, os.X_OK)):
        print("no stockfish at %s: skipped" % STOCKFISH)
        sys.exit(77)
    unittest.main(argv=sys.argv[:1], verbosity=1)
