// How moves with equal sort keys come out of the generators: in the order
// they were proposed, whatever the standard library's sort would do with
// them, so that every build of the program searches the same tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "boardcheck.h"
#include "movetools.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

// The single-piece generators in piece-list order, unsorted: the order in
// which the whole-side generator proposes its moves. Captures alone, in the
// capture generator's order: for a pawn as it proposes them, for any other
// piece by the victim's place in the enemy's list.
std::vector<move> proposed(int side, bool capturesonly) {
    std::vector<move> out;
    for (int k = 0; k < 16; k++) {
        const int sq = piecetable[side][k];
        if (sq < 0) continue;
        movelist ml;
        const int type = board.squares[sq].piece;
        if (capturesonly && type == pawn) {
            pawnattacks(side, ml, sq);
        } else {
            switch (type) {
            case pawn: pawnmoves(side, ml, sq); break;
            case knight: knightmoves(side, ml, sq); break;
            case bishop: bishopmoves(side, ml, sq); break;
            case rook: rookmoves(side, ml, sq); break;
            case queen:
                bishopmoves(side, ml, sq);
                rookmoves(side, ml, sq);
                break;
            case king: kingmoves(side, ml, sq); break;
            }
        }
        std::vector<move> own(ml.moves, ml.moves + (ml.last + 1));
        if (capturesonly) {
            std::erase_if(own, [](const move& m) { return m.captured <= 0; });
            if (type != pawn)
                std::stable_sort(own.begin(), own.end(), [](const move& a, const move& b) {
                    return a.capindex < b.capindex;
                });
        }
        out.insert(out.end(), own.begin(), own.end());
    }
    return out;
}

// Victim type down, history count down, the promotion piece down (a move
// that does not promote counts as none), then the place in `in`: worked
// out on the places, so no sort decides anything between equal keys.
std::vector<move> keyorder(const std::vector<move>& in) {
    std::vector<size_t> place(in.size());
    std::iota(place.begin(), place.end(), 0);
    std::sort(place.begin(), place.end(), [&](size_t x, size_t y) {
        const move &a = in[x], &b = in[y];
        if (a.captured != b.captured) return a.captured > b.captured;
        if (a.score != b.score) return a.score > b.score;
        const int pa = a.special > 0 ? a.special : 0, pb = b.special > 0 ? b.special : 0;
        if (pa != pb) return pa > pb;
        return x < y;
    });
    std::vector<move> out;
    for (size_t i : place) out.push_back(in[i]);
    return out;
}

::testing::AssertionResult sameorder(const movelist& got, const std::vector<move>& want) {
    if (got.last + 1 != static_cast<int>(want.size()))
        return ::testing::AssertionFailure() << got.last + 1 << " moves, not " << want.size();
    for (size_t i = 0; i < want.size(); i++)
        if (std::memcmp(&got.moves[i], &want[i], sizeof(move)) != 0)
            return ::testing::AssertionFailure() << movename(got.moves[i]) << " at " << i
                                                 << " where " << movename(want[i]) << " belongs";
    return ::testing::AssertionSuccess();
}

struct ordercase {
    const char* name;
    const char* fen;
    uint32_t counts; // history counts drawn from 0 to counts - 1: few, so many ties
};
void PrintTo(const ordercase& c, std::ostream* out) {
    *out << c.name;
}

const ordercase ordercases[] = {
    {"startnohistory", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1},
    {"startfewcounts", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2},
    {"kiwipeteblack", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1", 1},
    {"manycaptures", "r1bqkb1r/1p1p1p1p/p1n1pnp1/1Bp1P1N1/2PP1B2/2N5/PP3PPP/R2QK2R w KQkq - 0 9",
     2},
    {"queens", "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 4},
};

class Order : public ::testing::TestWithParam<ordercase> {};

TEST_P(Order, EqualKeysKeepTheOrderTheyWereProposedIn) {
    const ordercase& c = GetParam();
    const int side = setup(c.fen);
    ASSERT_NE(side, 0);
    std::mt19937 draw(7);
    for (auto& row : movehist)
        for (uint32_t& count : row) count = draw() % c.counts;

    movelist all, caps;
    genmoves(side, all);
    gencaptures(side, caps);
    EXPECT_TRUE(sameorder(all, keyorder(proposed(side, false))));
    EXPECT_TRUE(sameorder(caps, keyorder(proposed(side, true))));
}

INSTANTIATE_TEST_SUITE_P(MoveOrder, Order, ::testing::ValuesIn(ordercases),
                         [](const auto& p) { return std::string(p.param.name); });

// The sort itself, on keys in the index field: long runs of equal keys,
// lists in order, in reverse, and empty, against the same rule on places.
TEST(MoveOrder, StablesortKeepsEqualKeysInPlace) {
    std::mt19937 draw(11);
    std::vector<std::vector<int>> keyruns = {{}, {5}, {1, 1}, {2, 1}};
    for (int n : {17, 40, 218}) {
        std::vector<int> same(n, 3), rising(n), falling(n), few(n);
        std::iota(rising.begin(), rising.end(), 0);
        std::iota(falling.rbegin(), falling.rend(), 0);
        for (int& k : few) k = static_cast<int>(draw() % 4);
        keyruns.insert(keyruns.end(), {same, rising, falling, few});
    }
    for (const std::vector<int>& keys : keyruns) {
        std::vector<move> moves;
        for (size_t i = 0; i < keys.size(); i++)
            moves.push_back({0, keys[i], static_cast<int>(i), 0, 0, 0, 0, 0});
        std::vector<move> want = moves;
        std::sort(want.begin(), want.end(), [](const move& a, const move& b) {
            return a.index != b.index ? a.index > b.index : a.from < b.from;
        });
        stablesort(moves.data(), static_cast<int>(moves.size()),
                   [](const move& a, const move& b) { return a.index > b.index; });
        for (size_t i = 0; i < keys.size(); i++) {
            ASSERT_EQ(moves[i].index, want[i].index) << keys.size() << " keys, at " << i;
            ASSERT_EQ(moves[i].from, want[i].from) << keys.size() << " keys, at " << i;
        }
    }
}

} // namespace
} // namespace tchess::testing
