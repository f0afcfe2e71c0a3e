#!/usr/bin/env python3
"""The strong search over UCI and xboard as an analyst uses it: mates it
is asked for, analysis with no depth ceiling, the last line before bestmove.

    analysis_test.py TCHESS [STOCKFISH]

The mates are published problems and games; each was checked with Debian's
stockfish ("go mate N": a mate in N, and its first move). When tchess
answers with another first move, stockfish (when there is one) must find
the mate in N - 1 after it.
"""
import os
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "frontend"))
from enginepipe import Engine  # noqa: E402

TCHESS = sys.argv[1] if len(sys.argv) > 1 else "build/tchess"
STOCKFISH = sys.argv[2] if len(sys.argv) > 2 else "/usr/games/stockfish"

PAWNENDING = "8/8/3k4/8/2PK4/8/8/8 w - - 0 1"
KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
QUEENSACRIFICE = "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1"

# (what it is, position, moves to the mate, stockfish's first move)
MATES = [
    ("Win at Chess 1", QUEENSACRIFICE, 2, "g3g6"),
    ("Win at Chess 5, Black mates",
     "5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1", 2, "c6c4"),
    ("Morphy, the Opera game, 16.Qb8+",
     "4kb1r/p2n1ppp/4q3/4p1B1/4P3/1Q6/PPP2PPP/2KR4 w k - 0 1", 2, "b3b8"),
    ("Legal's mate",
     "rn1qkbnr/ppp2p1p/3p2p1/4N3/2B1P3/2N5/PPPP1PPP/R1BbK2R w KQkq - 0 6", 2, "c4f7"),
    ("Anderssen, the Immortal game, 21.Nxg7+",
     "r1b1k1nr/p2p1ppp/n2B4/1p1NPN1P/6P1/3P1Q2/P1P1K3/q5b1 w kq - 2 21", 3, "f5g7"),
    ("Reti-Tartakower 1910, 9.Qd8+",
     "rnb1kb1r/pp3ppp/2p5/4q3/4n3/3Q4/PPPB1PPP/2KR1BNR w kq - 0 9", 3, "d3d8"),
    ("The Holy Grail problem",
     "Bq1B1K2/3PpN2/P3Pp2/P1p2P2/2Pk1b1R/1p6/pN1P1P2/QR6 w - - 0 1", 4, "a6a7"),
    ("Ed. Lasker-Thomas 1912, 14.f4+",
     "rn3r2/pbppq1p1/1p2pN2/6k1/3P2N1/3B4/PPP2PPP/R3K2R w KQ - 3 14", 4, "f2f4"),
    ("Ed. Lasker-Thomas 1912, 13.Neg4+",
     "rn3r2/pbppq1p1/1p2pN1k/4N3/3P4/3B4/PPP2PPP/R3K2R w KQ - 1 13", 5, "e5g4"),
    ("Ed. Lasker-Thomas 1912, 12.Nxf6+",
     "rn3r2/pbppq1pk/1p2pb2/4N3/3PN3/3B4/PPP2PPP/R3K2R w KQ - 0 12", 6, "e4f6"),
]


def words(line):
    w = line.split()
    f = {}
    for name in ("depth", "nodes", "time"):
        if name in w:
            f[name] = int(w[w.index(name) + 1])
    if "score" in w:
        i = w.index("score")
        f["score"] = (w[i + 1], int(w[i + 2]))
    if "pv" in w:
        f["pv"] = w[w.index("pv") + 1:]
    return f


def search(fen, go, stopafter=None, protocol="uci", handmade=False):
    """The lines up to bestmove of one go; with stopafter, stop is sent then;
    with handmade, under the hand-made evaluation rather than the network."""
    e = Engine([TCHESS, "--style=strong"])
    timer = None
    try:
        e.send("uci")
        e.until("uciok")
        e.send("setoption name OwnBook value false")
        if handmade:
            e.send("setoption name UseNNUE value false")
        e.send("position fen " + fen)
        e.send(go)
        if stopafter is not None:
            timer = threading.Timer(stopafter, lambda: e.send("stop"))
            timer.start()
        out = e.until("bestmove")
    finally:
        if timer:
            timer.join()
        e.close()
    return out


def lines(out):
    return [words(l) for l in out if l.startswith("info") and " pv " in l]


def matedafter(fen, move, n):
    """Stockfish finds the side to move mated in n after `move`."""
    e = Engine([STOCKFISH])
    try:
        e.send("uci")
        e.until("uciok")
        e.send("position fen %s moves %s" % (fen, move))
        e.send("go mate %d movetime 20000" % n)
        out = e.until("bestmove")
    finally:
        e.close()
    scored = [words(l) for l in out if " score " in l]
    return bool(scored) and scored[-1]["score"] == ("mate", -n)


class Mates(unittest.TestCase):
    def test_go_mate_finds_every_published_mate(self):
        for name, fen, n, first in MATES:
            with self.subTest(name):
                out = search(fen, "go mate %d" % n)
                last = lines(out)[-1]
                kind, moves = last["score"]
                self.assertEqual(kind, "mate", out[-3:])
                self.assertTrue(0 < moves <= n, out[-3:])
                best = out[-1].split()[1]
                self.assertEqual(last["pv"][0], best)
                if best != first:
                    if not os.access(STOCKFISH, os.X_OK):
                        self.skipTest("another first move, and no stockfish to judge it")
                    self.assertTrue(matedafter(fen, best, moves - 1), (best, out[-3:]))

    def test_queen_sacrifice_mate_within_depth_four(self):
        # The hand-made evaluation's king attack keeps the search from
        # razoring the quiet mate away; the network has no such term and
        # does not find it in time.
        out = search(QUEENSACRIFICE, "go depth 4", handmade=True)
        found = [l for l in lines(out) if l.get("score") == ("mate", 2)]
        self.assertTrue(found and found[0]["depth"] <= 4, out)
        self.assertEqual(out[-1].split()[1], "g3g6")


class NoCeiling(unittest.TestCase):
    # No bound below strong::deepest stops the deepening: a depth asked for
    # is reached, a million nodes of this pawn ending go past 31 plies, and
    # so does go infinite until its stop. (go, stop after seconds, the
    # deepest line's depth exactly, the last line's nodes above)
    DEEPENING = [
        ("go depth 60", None, 60, None),
        ("go nodes 1000000", None, None, 500000),
        ("go infinite", 2.0, None, None),
    ]

    def test_the_deepening_goes_past_31(self):
        for go, stopafter, exactly, nodes in self.DEEPENING:
            with self.subTest(go):
                shown = lines(search(PAWNENDING, go, stopafter=stopafter))
                deepest = max(l["depth"] for l in shown)
                self.assertEqual(shown[-1]["depth"], deepest)
                self.assertGreater(deepest, 31)
                if exactly is not None:
                    self.assertEqual(deepest, exactly)
                if nodes is not None:
                    self.assertGreater(shown[-1]["nodes"], nodes)

    def test_xboard_analysis_deepens(self):
        e = Engine([TCHESS, "--style=strong"])
        try:
            e.send("xboard")
            e.send("protover 2")
            while "done=1" not in e.until("feature")[-1]:
                pass
            e.send("setboard " + PAWNENDING)
            e.send("post")
            e.send("analyze")
            time.sleep(2.0)
            e.send("exit")
            e.send("ping 1")
            out = e.until("pong 1")
        finally:
            e.close()
        depths = [int(l.split()[0]) for l in out if l[:1].isdigit()]
        self.assertGreater(max(depths), 31, out[-5:])


class LastLine(unittest.TestCase):
    def test_line_before_bestmove_tells_the_whole_search(self):
        for go in ("go infinite", "go nodes 300000"):
            with self.subTest(go):
                out = search(KIWIPETE, go, stopafter=1.5 if go == "go infinite" else None)
                self.assertTrue(out[-2].startswith("info") and " pv " in out[-2], out[-3:])
                last = words(out[-2])
                shown = lines(out)
                self.assertEqual(last["nodes"], max(l["nodes"] for l in shown))
                self.assertEqual(last["pv"][0], out[-1].split()[1])
                if go == "go infinite":
                    # Stop came 1.5 s after go; its last iteration ended long before.
                    self.assertGreaterEqual(last["time"], 1000)
                else:
                    self.assertGreaterEqual(last["nodes"], 300000)


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        sys.exit(0)
    unittest.main(argv=sys.argv[:1])
