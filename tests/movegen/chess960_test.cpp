// Chess960: castling by the rook's start square, checked against counts
// and move lists that stockfish gave (UCI_Chess960 on, "go perft"), by
// tools/bench/perft960.py --table and by hand for the castling cases.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "boardcheck.h"
#include "movegen/movegen.h"
#include "perftcase.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

// Start positions by number and positions reached by play from them.
const perftcase chess960[] = {
    {"Start49", "bnnbrqkr/pppppppp/8/8/8/8/PPPPPPPP/BNNBRQKR w KQkq - 0 1", 4, 194525},
    {"Start59", "nnrqbkrb/pppppppp/8/8/8/8/PPPPPPPP/NNRQBKRB w KQkq - 0 1", 4, 194855},
    {"Start74", "nnrkbbqr/pppppppp/8/8/8/8/PPPPPPPP/NNRKBBQR w KQkq - 0 1", 4, 196075},
    {"Start96", "bbqnrnkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNRNKR w KQkq - 0 1", 4, 203888},
    {"Start154", "nrnqbbkr/pppppppp/8/8/8/8/PPPPPPPP/NRNQBBKR w KQkq - 0 1", 4, 167750},
    {"Start331", "nrqkbrnb/pppppppp/8/8/8/8/PPPPPPPP/NRQKBRNB w KQkq - 0 1", 4, 163311},
    {"Start374", "nrbkrbnq/pppppppp/8/8/8/8/PPPPPPPP/NRBKRBNQ w KQkq - 0 1", 4, 163365},
    {"Start404", "rbbqnnkr/pppppppp/8/8/8/8/PPPPPPPP/RBBQNNKR w KQkq - 0 1", 4, 204305},
    {"Start548", "rbbnknqr/pppppppp/8/8/8/8/PPPPPPPP/RBBNKNQR w KQkq - 0 1", 4, 203087},
    {"Start596", "rbbqnkrn/pppppppp/8/8/8/8/PPPPPPPP/RBBQNKRN w KQkq - 0 1", 4, 202437},
    {"Start666", "rnkrbbnq/pppppppp/8/8/8/8/PPPPPPPP/RNKRBBNQ w KQkq - 0 1", 4, 196231},
    {"Start840", "rbknbrqn/pppppppp/8/8/8/8/PPPPPPPP/RBKNBRQN w KQkq - 0 1", 4, 167806},
    {"From931Ply36", "2rr2n1/Bkpppp1p/p7/4bn2/1P2P3/PR2P2N/3K1P1P/3R1Q1b w - - 1 19", 4, 1487178},
    {"From381Ply10", "r1kbrnbq/1pp1pp1p/pnQp4/6p1/3P2P1/6NP/PPP1PP2/NRKBR1B1 w EBe - 0 6", 4, 688628},
    {"From476Ply33", "rbn1Q1bq/r5pp/ppn3Bk/8/2pP1pp1/8/PP2PB1P/R1NNKR2 b FA - 5 17", 4, 1266491},
    {"From593Ply33", "1r2n1rn/q3pk2/pbb4p/2pp4/1p1Np1p1/1PP2PP1/PR1P1KRP/BQ1B3N b - - 1 17", 4, 1220145},
    {"From459Ply29", "rn1kbqrb/5pp1/5n2/3pp2p/pPpPPPPP/2PN1Q2/P2K2B1/RN2B1R1 b ga - 1 15", 4, 900451},
    {"From378Ply40", "nr1r4/k1p1pbbp/p6n/P2pPBp1/8/2PP2PP/P3NP2/2KRB3 w - - 1 21", 4, 596188},
    {"From355Ply27", "1nr1r1bb/p1pk2p1/2n2p1p/4p3/1R1NP3/P6P/P1PP1PP1/B2K1Q1B b - - 1 14", 4, 978848},
    {"From712Ply20", "rb1kqnnr/ppp1p1p1/3p3p/5p1P/QPP5/3PN1P1/P1BP1P2/R2KB1NR w - - 1 11", 4, 657150},
    {"From530Ply35", "b1krqb2/1p1npppr/4Pn2/3B3p/pP1N1PQP/P1pP2P1/2P5/B1R1K1NR b - - 3 18", 4, 516899},
    {"From910Ply15", "r1qr1bbn/p1kp2pp/2pn4/4Pp2/Pp6/1P2B1P1/1QPPP1BP/RK1RN2N b DA - 1 8", 4, 1172416},
    {"From825Ply13", "rknbb1rn/3pq1pp/4pp2/Npp5/6P1/P4PN1/1PPPP1RP/RK1BBQ2 b Aga - 0 7", 4, 844022},
    {"From444Ply16", "1b1n1kbr/1pq1pp1p/rn4p1/p1pp4/2NP4/1PP1NP2/P3P1PP/RB2QKBR w HAh - 2 9", 4, 1133426},
};

class Chess960Perft : public ::testing::TestWithParam<perftcase> {};
TEST_P(Chess960Perft, MatchesStockfish) {
    runperft(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Chess960, Chess960Perft, ::testing::ValuesIn(chess960), perftname);

// The move as UCI_Chess960 writes it: castling as the king taking its rook.
std::string kingtakesrook(const move& m) {
    const int side = (m.from >> 4) == 0 ? white : black;
    const int to = m.special == castling ? castlerook[side][castlewing(m)] : m.to;
    return sqname(m.from) + sqname(to);
}

struct castlecase {
    const char* name;
    const char* fen;
    const char* castle; // king from, rook's square
    bool legal;
    const char* kingto; // where king and rook stand after it
    const char* rookto;
    uint64_t depth4; // stockfish's count at depth 4
};
void PrintTo(const castlecase& c, std::ostream* out) {
    *out << c.name;
}

const castlecase castles[] = {
    {"KingOnTheRooksTarget", "4k3/8/8/8/8/8/8/5K1R w K - 0 1", "f1h1", true, "g1", "f1", 6659},
    {"RookOnTheKingsTarget", "4k3/8/8/8/8/8/8/4K1R1 w G - 0 1", "e1g1", true, "g1", "f1", 6539},
    {"KingStaysKingSide", "4k3/8/8/8/8/8/8/6KR w K - 0 1", "g1h1", true, "g1", "f1", 5571},
    {"KingStaysQueenSide", "4k3/8/8/8/8/8/8/R1K5 w Q - 0 1", "c1a1", true, "c1", "d1", 6672},
    {"RookStaysQueenSide", "4k3/8/8/8/8/8/8/3RK3 w Q - 0 1", "e1d1", true, "c1", "d1", 4965},
    {"RookStaysKingSide", "4k3/8/8/8/8/8/8/4KR2 w K - 0 1", "e1f1", true, "g1", "f1", 4432},
    {"OtherRookBetween", "4k3/8/8/8/8/8/8/RR2K3 w A - 0 1", "e1a1", false, "", "", 14576},
    {"InnerRookCastles", "4k3/8/8/8/8/8/8/RR2K3 w B - 0 1", "e1b1", true, "c1", "d1", 14954},
    {"BlackOtherRookBetween", "rr2k3/8/8/8/8/8/8/4K3 b a - 0 1", "e8a8", false, "", "", 14576},
    {"CheckOnTheKingsPath", "4r1k1/8/8/8/8/8/8/1K5R w K - 0 1", "b1h1", false, "", "", 57010},
    {"CheckOnTheKingsTarget", "4k1r1/8/8/8/8/8/8/1K5R w K - 0 1", "b1h1", false, "", "", 55042},
    {"AttackOnTheRooksPathOnly", "1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1a1", true, "c1", "d1", 57729},
    {"RookShieldsTheTarget", "k7/8/8/8/8/8/8/rR3K2 w B - 0 1", "f1b1", false, "", "", 13685},
    {"KingInCheck", "4k3/1r6/8/8/8/8/8/1K5R w K - 0 1", "b1h1", false, "", "", 18414},
    {"OtherRookOnTheKingsTarget", "4k3/8/8/8/8/8/8/RKR5 w AC - 0 1", "b1a1", false, "", "", 13108},
    {"KingCrossesItsRook", "4k3/8/8/8/8/8/8/RKR5 w AC - 0 1", "b1c1", true, "g1", "f1", 13108},
    {"BlackKingOnTheRooksTarget", "1r1k4/8/8/8/8/8/8/4K3 b b - 0 1", "d8b8", true, "c8", "d8", 7177},
};

int squareat(const char* text) {
    return (text[0] - 'a') + 16 * (text[1] - '1');
}

class Castling960 : public ::testing::TestWithParam<castlecase> {};

// Listed exactly when stockfish lists it; made, it puts king and rook on
// the g/c and f/d files with the board's keys, lists and header exact, and
// taken back it restores everything.
TEST_P(Castling960, IsListedAndMadeAsStockfishHasIt) {
    const castlecase& c = GetParam();
    const int side = setup(c.fen);
    ASSERT_NE(side, 0);
    movelist ml;
    genmoves(side, ml);
    const move* found = nullptr;
    for (int i = 0; i <= ml.last; i++)
        if (ml.moves[i].special == castling && kingtakesrook(ml.moves[i]) == c.castle)
            found = &ml.moves[i];
    ASSERT_EQ(found != nullptr, c.legal) << c.fen;
    EXPECT_EQ(perft(side, 4), c.depth4);
    if (!found) return;

    const snapshot before = snapshot::take();
    auto count = [side] {
        int n = 0;
        for (int s = 0; s < 128; s++) n += onboard(s) && board.squares[s].color == side;
        return n;
    };
    const int pieces = count();
    const move m = *found;
    const boardflags saved = board.flags;
    playmove(side, m);
    const square& k = board.squares[squareat(c.kingto)];
    const square& r = board.squares[squareat(c.rookto)];
    EXPECT_TRUE(k.piece == king && k.color == side) << c.name;
    EXPECT_TRUE(r.piece == rook && r.color == side) << c.name;
    EXPECT_EQ(piecetable[side][0], squareat(c.kingto));
    EXPECT_EQ(piecetable[side][r.index], squareat(c.rookto));
    EXPECT_EQ(board.flags.kcastle[side] + board.flags.qcastle[side], 0);
    EXPECT_EQ(count(), pieces) << "a piece vanished or doubled";
    EXPECT_TRUE(consistent());
    unplaymove(side, m);
    board.flags = saved;
    EXPECT_TRUE(same(snapshot::take(), before));
}
std::string castlename(const ::testing::TestParamInfo<castlecase>& param) {
    return param.param.name;
}
INSTANTIATE_TEST_SUITE_P(Edges, Castling960, ::testing::ValuesIn(castles), castlename);

// A right belongs to its rook: the rook leaving its start square, or a
// capture there, takes that right and no other; another rook arriving on
// the square does not bring it back.
TEST(Castling960Rights, AreLostWithTheirRookOnly) {
    const struct {
        const char* moves;
        int k1, q1, k2, q2;
    } cases[] = {
        {"b1b2", 1, 0, 1, 1},
        {"g1g2", 0, 1, 1, 1},
        {"e2e3 g8g1", 0, 1, 0, 1},
        {"g1g2 b8b7 g2g1", 0, 1, 1, 0},
        {"d1c1", 0, 0, 1, 1},
        {"e2e4 d8e8", 1, 1, 0, 0},
    };
    for (const auto& c : cases) {
        int side = setup("1r1k2r1/8/8/8/8/8/4P3/1R1K2R1 w GBgb - 0 1");
        ASSERT_NE(side, 0);
        std::string list = c.moves, word;
        for (size_t at = 0; at <= list.size(); at++) {
            if (at < list.size() && list[at] != ' ') {
                word += list[at];
                continue;
            }
            playmove(side, parsemove(word));
            side = opponent[side];
            word.clear();
        }
        const boardflags& f = board.flags;
        EXPECT_EQ(f.kcastle[white], c.k1) << c.moves;
        EXPECT_EQ(f.qcastle[white], c.q1) << c.moves;
        EXPECT_EQ(f.kcastle[black], c.k2) << c.moves;
        EXPECT_EQ(f.qcastle[black], c.q2) << c.moves;
        EXPECT_TRUE(consistent()) << c.moves;
    }
}

} // namespace
} // namespace tchess::testing
