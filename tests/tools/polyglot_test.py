#!/usr/bin/env python3
"""The opening suite's Polyglot keys against the test keys the format's
documentation publishes, the book's move encoding, and the shipped suite:
every line a position that its own moves reach."""
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "openings"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "match"))

import polyglot  # noqa: E402
from chessboard import Board  # noqa: E402
from openings import read_suite  # noqa: E402

SUITE = os.path.join(HERE, "..", "..", "tools", "openings", "gnubook8.epd")

# The documentation's test positions: the moves from the initial position,
# the FEN they reach, and its key.
TEST_KEYS = [
    ("", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0x463b96181691fc9c),
    ("e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0x823c9b50fd114196),
    ("e2e4 d7d5", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2",
     0x0756b94461c50fb0),
    ("e2e4 d7d5 e4e5", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2",
     0x662fafb965db29d4),
    ("e2e4 d7d5 e4e5 f7f5", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
     0x22a48b5a8e47ff78),
    ("e2e4 d7d5 e4e5 f7f5 e1e2", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 1 3",
     0x652a607ca3f242c1),
    ("e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", "rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 2 4",
     0x00fdd303c946bdd9),
    ("a2a4 b7b5 h2h4 b5b4 c2c4", "rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3",
     0x3c8123ea7b067637),
    ("a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3",
     "rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 1 4", 0x5c3f9b829b279560),
]


class KeyTest(unittest.TestCase):
    def test_documented_keys(self):
        for moves, fen, key in TEST_KEYS:
            with self.subTest(moves or "start"):
                board = Board()
                for m in moves.split():
                    board.play(m)
                self.assertEqual(board.fen(), fen)
                self.assertEqual(polyglot.key(board), key)
                self.assertEqual(polyglot.key(Board(fen)), key)

    def test_table_is_the_documented_one(self):
        self.assertEqual(len(polyglot.RANDOM64), 781)
        self.assertEqual(polyglot.RANDOM64[0], 0x9D39247E33776D41)
        self.assertEqual(polyglot.RANDOM64[780], 0xF8D626AAAF278509)


class BookTest(unittest.TestCase):
    def test_moves_decoded_and_castling_as_king_move(self):
        start = Board()
        castle = Board("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1")
        promo = Board("8/P7/8/8/8/8/8/k6K w - - 0 1")
        # (board, encoded move, weight, what it reads as)
        rows = [(start, (1 << 9) | (4 << 6) | (3 << 3) | 4, 12135, "e2e4"),
                (castle, (0 << 9) | (4 << 6) | (0 << 3) | 7, 10, "e1g1"),
                (castle, (0 << 9) | (4 << 6) | (0 << 3) | 0, 9, "e1c1"),
                (promo, (6 << 9) | (0 << 6) | (7 << 3) | 0 | (4 << 12), 5, "a7a8q"),
                (promo, (6 << 9) | (0 << 6) | (7 << 3) | 0 | (1 << 12), 4, "a7a8n")]
        with tempfile.NamedTemporaryFile(suffix=".bin") as f:
            entries = sorted((polyglot.key(b), raw, w) for b, raw, w, _ in rows)
            for k, raw, w in entries:
                f.write(struct.pack(">QHHI", k, raw, w, 0))
            f.flush()
            book = polyglot.Book(f.name)
        self.assertEqual(book.moves(start), [("e2e4", 12135)])
        self.assertEqual(book.moves(castle), [("e1g1", 10), ("e1c1", 9)])
        self.assertEqual(book.moves(promo), [("a7a8q", 5), ("a7a8n", 4)])
        self.assertEqual(book.moves(Board("8/8/8/8/8/8/8/k6K w - - 0 1")), [])

    @unittest.skipUnless(os.path.exists("/usr/share/games/gnuchess/book.bin"), "no gnuchess-book")
    def test_gnuchess_book_start(self):
        moves = polyglot.Book("/usr/share/games/gnuchess/book.bin").moves(Board())
        self.assertEqual(moves[:4], [("e2e4", 12135), ("d2d4", 11257), ("g1f3", 3745),
                                     ("c2c4", 3294)])


class SuiteTest(unittest.TestCase):
    def test_shipped_suite(self):
        suite = read_suite(SUITE)
        self.assertGreaterEqual(len(suite), 900)
        seen = set()
        for op in suite:
            board = Board()
            for m in op.moves:
                board.play(m)
            self.assertEqual(len(op.moves), 8, op.name)
            self.assertEqual(board.fen().split()[:3], op.fen.split()[:3], op.name)
            self.assertEqual(board.fen().split()[4:], op.fen.split()[4:], op.name)
            seen.add(tuple(op.fen.split()[:4]))
        self.assertEqual(len(seen), len(suite), "a position twice")


if __name__ == "__main__":
    unittest.main()
