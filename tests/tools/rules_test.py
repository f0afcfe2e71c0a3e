#!/usr/bin/env python3
"""The match tool's own chess bookkeeping and arithmetic: moves applied,
FEN written back, what counts for a repetition, dead positions, move text
for the PGN, and the Elo and SPRT figures."""
import math
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "match"))

from chessboard import Board, FenError, insufficient_material, read_move, san  # noqa: E402
from openings import parse_line  # noqa: E402
import stats  # noqa: E402


class PlayTest(unittest.TestCase):
    # (position, move, position after)
    CASES = [
        ("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 10", "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 4 10"),
        ("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 3 10", "e8c8", "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 4 11"),
        ("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", "R3k2r/8/8/8/8/8/8/4K2R b Kk - 0 1"),
        ("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", "4k3/8/3P4/8/8/8/8/4K3 b - - 0 2"),
        ("4k3/8/8/8/3p4/8/4P3/4K3 w - - 5 9", "e2e4", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 9"),
        ("4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", "N3k3/8/8/8/8/8/8/4K3 b - - 0 1"),
        ("1n2k3/P7/8/8/8/8/8/4K3 w - - 7 1", "a7b8q", "1Q2k3/8/8/8/8/8/8/4K3 b - - 0 1"),
    ]

    def test_moves(self):
        for before, move, after in self.CASES:
            with self.subTest(move=move, fen=before):
                board = Board(before)
                board.play(move)
                self.assertEqual(board.fen(), after)

    def test_bad_fens_refused(self):
        for fen in ("", "8/8/8/8/8/8/8/8 w - - 0 1", "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w",
                    "4k3/8/8/8/8/8/8/4K3 x - - 0 1", "4k3/8/8/8/8/8/8/4K3 w KX - 0 1",
                    "4k3/8/8/8/8/8/8/4K3 w - - -1 1", "4k3/8/8/8/8/8/8/4KK2 w - - 0 1"):
            with self.subTest(fen=fen):
                with self.assertRaises(FenError):
                    Board(fen)


class Chess960Test(unittest.TestCase):
    # (position, move as the referee lists it, position after, xboard text, SAN)
    CASES = [
        ("4k3/8/8/8/8/8/8/5K1R w K - 0 1", "f1h1", "4k3/8/8/8/8/8/8/5RK1 b - - 1 1", "O-O", "O-O"),
        ("4k3/8/8/8/8/8/8/4K1R1 w G - 0 1", "e1g1", "4k3/8/8/8/8/8/8/5RK1 b - - 1 1", "O-O", "O-O"),
        ("4k3/8/8/8/8/8/8/R1K5 w A - 0 1", "c1a1", "4k3/8/8/8/8/8/8/2KR4 b - - 1 1", "O-O-O",
         "O-O-O"),
        ("1r1k4/8/8/8/8/8/8/4K3 b b - 0 1", "d8b8", "2kr4/8/8/8/8/8/8/4K3 w - - 1 2", "O-O-O",
         "O-O-O"),
        # a king's step beside its rook, and a rook leaving its start square
        ("4k3/8/8/8/8/8/8/5K1R w K - 0 1", "f1g1", "4k3/8/8/8/8/8/8/6KR b - - 1 1", "f1g1", "Kg1"),
        ("rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", "h1h8", "rk5R/8/8/8/8/8/8/RK6 b Aa - 0 1", "h1h8",
         "Rxh8+"),
        # KQkq name the outermost rook of each wing
        ("nrbkqrbn/pppppppp/8/8/8/8/PPPPPPPP/NRBKQRBN w KQkq - 0 1", "e2e4",
         "nrbkqrbn/pppppppp/8/8/4P3/8/PPPP1PPP/NRBKQRBN b FBfb e3 0 1", "e2e4", "e4"),
    ]

    def test_moves(self):
        for before, move, after, xboard, text in self.CASES:
            with self.subTest(move=move, fen=before):
                board = Board(before, chess960=True)
                self.assertEqual(board.xboard_text(move), xboard)
                legal = [move]
                self.assertEqual(san(board, move, legal, "+" in text, False), text)
                self.assertEqual(read_move(board, xboard, legal), move)
                board.play(move)
                self.assertEqual(board.fen(), after)

    def test_xfen_names_the_outermost_rook_by_its_wing(self):
        for fen, xfen in (("rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", "rk5r/8/8/8/8/8/8/RK5R w KQkq - 0 1"),
                          ("4k3/8/8/8/8/8/8/RR2K3 w B - 0 1", "4k3/8/8/8/8/8/8/RR2K3 w B - 0 1")):
            with self.subTest(fen=fen):
                self.assertEqual(Board(fen, chess960=True).xfen(), xfen)

    def test_start_numbers(self):
        from chess960 import back_rank
        self.assertEqual(back_rank(518), "RNBQKBNR")
        self.assertEqual(back_rank(0), "BBQNNRKR")
        self.assertEqual(back_rank(959), "RKRNNQBB")
        self.assertEqual(len({back_rank(n) for n in range(960)}), 960)


class CheckTest(unittest.TestCase):
    CASES = [
        ("4k3/8/8/8/8/8/8/R3K3 b - - 0 1", False),
        ("4k3/8/8/8/8/8/8/4R1K1 b - - 0 1", True),
        ("4k3/8/8/1B6/8/8/8/6K1 b - - 0 1", True),
        ("4k3/8/8/1B6/2p5/8/8/6K1 b - - 0 1", True),
        ("4k3/8/2n5/1B6/8/8/8/6K1 b - - 0 1", False),
        ("4k3/3P4/8/8/8/8/8/6K1 b - - 0 1", True),
        ("4k3/4P3/8/8/8/8/8/6K1 b - - 0 1", False),
        ("4k3/8/5N2/8/8/8/8/6K1 b - - 0 1", True),
        ("8/8/8/8/8/8/3p4/4K1k1 w - - 0 1", True),
        ("8/8/8/8/8/8/4p3/4K1k1 w - - 0 1", False),
    ]

    def test_in_check(self):
        for fen, check in self.CASES:
            with self.subTest(fen=fen):
                self.assertEqual(Board(fen).in_check(), check)


class RepetitionTest(unittest.TestCase):
    def test_en_passant_counts_only_when_a_capture_is_legal(self):
        # After e2e4 with a black pawn on d4 the capture d4e3 is possible: the
        # position differs from the same one without the double step.
        board = Board("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1")
        board.play("e2e4")
        with_capture = board.repetition_key(["d4e3", "d4d3", "e8e7"])
        without = board.repetition_key(["d4d3", "e8e7"])  # the capture would be illegal
        plain = Board("4k3/8/8/8/3pP3/8/8/4K3 b - - 0 1").repetition_key(["d4d3", "e8e7"])
        self.assertNotEqual(with_capture, plain)
        self.assertEqual(without, plain)

    def test_castling_rights_count(self):
        a = Board("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1").repetition_key([])
        b = Board("r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1").repetition_key([])
        c = Board("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1").repetition_key([])
        self.assertEqual(len({a, b, c}), 3)


class MaterialTest(unittest.TestCase):
    CASES = [
        ("4k3/8/8/8/8/8/8/4K3 w - - 0 1", True),
        ("4k3/8/8/8/8/8/8/4KN2 w - - 0 1", True),
        ("4k3/8/8/8/8/8/8/2b1K3 w - - 0 1", True),
        ("4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", False),
        ("2b1k3/8/8/8/8/8/8/4KB2 w - - 0 1", True),    # bishops on one colour
        ("3bk3/8/8/8/8/8/8/4KB2 w - - 0 1", False),    # and on both
        ("4k3/8/8/8/8/8/8/3NKb2 w - - 0 1", False),
        ("4k3/8/8/8/8/8/P7/4K3 w - - 0 1", False),
        ("4k3/8/8/8/8/8/8/4K2R w - - 0 1", False),
    ]

    def test_dead_positions(self):
        for fen, dead in self.CASES:
            with self.subTest(fen=fen):
                self.assertEqual(insufficient_material(Board(fen)), dead)


class SanTest(unittest.TestCase):
    # (position, move, legal moves that matter, check, mate, text)
    CASES = [
        ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", ["g1f3", "b1c3"],
         False, False, "Nf3"),
        ("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", [], False, False, "O-O"),
        ("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", [], True, False, "O-O-O+"),
        ("4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", "a1d1", ["a1d1", "f1d1"], False, False, "Rad1"),
        ("4k3/8/8/R7/8/8/8/R5K1 w - - 0 1", "a1a3", ["a1a3", "a5a3"], False, False, "R1a3"),
        ("4k3/8/8/8/8/2Q1Q3/8/2Q3K1 w - - 0 1", "e3d2", ["e3d2", "c3d2", "c1d2"], False, False,
         "Qed2"),
        ("4k3/8/8/8/8/Q7/8/Q1Q3K1 w - - 0 1", "a1b2", ["a1b2", "a3b2", "c1b2"], False, False,
         "Qa1b2"),
        ("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", [], False, False, "exd6"),
        ("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", [], True, False, "axb8=Q+"),
        ("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", [], True, True, "Ra8#"),
        ("4k3/8/8/8/8/8/4n3/4K3 w - - 0 1", "e1e2", [], False, False, "Kxe2"),
    ]

    def test_san(self):
        for fen, move, legal, check, mate, text in self.CASES:
            with self.subTest(move=move, fen=fen):
                self.assertEqual(san(Board(fen), move, legal or [move], check, mate), text)


class ReadMoveTest(unittest.TestCase):
    CASTLES = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"
    KNIGHTS = "4k3/8/8/3p4/4P3/8/8/1N2KN2 w - - 0 1"
    PROMOTE = "3nk3/2P5/8/8/8/8/8/4K3 w - - 0 1"
    # (position, legal moves, what the engine sent, the move it means or None)
    CASES = [
        (CASTLES, ["e1g1", "e1c1", "a1a2"], "O-O", "e1g1"),
        (CASTLES, ["e1g1", "e1c1", "a1a2"], "0-0-0", "e1c1"),
        (CASTLES, ["e1g1", "e1c1", "a1a2"], "e1g1", "e1g1"),
        (CASTLES, ["e1g1", "e1c1", "a1a2"], "Ra2", "a1a2"),
        (KNIGHTS, ["b1d2", "f1d2", "e4d5", "e4e5"], "Nd2", None),
        (KNIGHTS, ["b1d2", "f1d2", "e4d5", "e4e5"], "Nbd2", "b1d2"),
        (KNIGHTS, ["b1d2", "f1d2", "e4d5", "e4e5"], "exd5+", "e4d5"),
        (KNIGHTS, ["b1d2", "f1d2", "e4d5", "e4e5"], "e5", "e4e5"),
        (KNIGHTS, ["b1d2", "f1d2", "e4d5", "e4e5"], "Nc3", None),
        (PROMOTE, ["c7c8q", "c7c8n", "c7d8q", "c7d8n"], "cxd8=N#", "c7d8n"),
        (PROMOTE, ["c7c8q", "c7c8n", "c7d8q", "c7d8n"], "c7c8Q", "c7c8q"),
        (PROMOTE, ["c7c8q", "c7c8n", "c7d8q", "c7d8n"], "c8", None),
        (PROMOTE, ["c7c8q", "c7c8n", "c7d8q", "c7d8n"], "resign", None),
    ]

    def test_read_move(self):
        for fen, legal, text, move in self.CASES:
            with self.subTest(text=text, fen=fen):
                self.assertEqual(read_move(Board(fen), text, legal), move)


class SuiteLineTest(unittest.TestCase):
    def test_lines(self):
        op = parse_line('rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 id "x 1"; '
                        'moves "e2e4"; hmvc 0; fmvn 1; ce 30;', 1)
        self.assertEqual((op.name, op.moves), ("x 1", ["e2e4"]))
        self.assertEqual(op.fen, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1")
        op = parse_line("4k3/8/8/8/8/8/8/4K2R w K - 7 33", 5)
        self.assertEqual((op.name, op.moves, op.fen.split()[4:]), ("line 5", None, ["7", "33"]))
        self.assertIsNone(parse_line("  # a comment", 2))
        with self.assertRaises(FenError):
            parse_line("4k3/8/8 w - -", 3)


class StatsTest(unittest.TestCase):
    def test_elo(self):
        self.assertAlmostEqual(stats.elo(0.5), 0.0)
        self.assertAlmostEqual(stats.elo(0.75), 190.848, places=2)
        self.assertAlmostEqual(stats.elo(stats.score_of(-123.0)), -123.0)
        self.assertEqual(stats.elo(1.0), math.inf)

    def test_interval(self):
        # 60 wins, 20 draws, 20 losses: score 0.7, per-game variance 0.16.
        e, pm = stats.trinomial(60, 20, 20)
        self.assertAlmostEqual(e, stats.elo(0.7))
        se = math.sqrt(0.16 / 100)
        self.assertAlmostEqual(pm, (stats.elo(0.7 + 1.959964 * se) - stats.elo(0.7 - 1.959964 * se)) / 2)
        self.assertEqual(stats.trinomial(5, 0, 0)[1], math.inf)
        e, pm = stats.pentanomial([0, 10, 20, 10, 0])
        self.assertAlmostEqual(e, 0.0)
        self.assertGreater(pm, 0)

    def test_sprt(self):
        sprt = stats.Sprt(0, 5, 0.05, 0.05)
        self.assertAlmostEqual(sprt.lower, math.log(0.05 / 0.95))
        self.assertAlmostEqual(sprt.upper, math.log(0.95 / 0.05))
        strong = [10, 40, 200, 300, 150]
        weak = strong[::-1]
        self.assertEqual(sprt.verdict(sprt.llr(strong)), "H1")
        self.assertEqual(sprt.verdict(sprt.llr(weak)), "H0")
        self.assertIsNone(sprt.verdict(sprt.llr([1, 2, 3, 2, 1])))
        self.assertEqual(sprt.llr([0, 0, 0, 0, 0]), 0.0)
        # A few pairs all alike are no evidence either way (the normal
        # approximation divided by their near-zero variance and stopped a
        # test after its first pair).
        for few in ([0, 0, 0, 0, 1], [0, 0, 0, 0, 3], [2, 0, 0, 0, 0], [0, 1, 0, 0, 1]):
            self.assertIsNone(sprt.verdict(sprt.llr(few)), few)
        # Many pairs: the exact form agrees with the normal approximation.
        many = [20, 100, 500, 130, 25]
        n, m, v = stats._mean_var((0.0, 0.25, 0.5, 0.75, 1.0), many)
        s0, s1 = stats.score_of(0), stats.score_of(5)
        self.assertAlmostEqual(sprt.llr(many), n * (s1 - s0) * (2 * m - s0 - s1) / (2 * v), delta=0.05)


if __name__ == "__main__":
    unittest.main()
