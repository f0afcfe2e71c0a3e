// The book's moves of a position from a book the test writes: castling in
// the format's king-takes-rook form, promotions, en passant, entries that
// name no legal move, weight 0, repeated moves, and the choice by weight
// from a seeded generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/choose.h"
#include "book/key.h"
#include "bookfile.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

const char* startfen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* castlefen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";

struct written {
    const char* move; // coordinate text, or "" for the code given
    uint16_t code;
    uint16_t weight;
};

// A book of these entries for the position of `fen`, and entries for
// another position around them, so the lookup has neighbours.
int openwith(const char* fen, const std::vector<written>& moves) {
    const int side = setup(fen);
    const uint64_t key = bookkey(side);
    std::vector<rawentry> entries;
    if (key > 0) entries.push_back({key - 1, bookcodeof("a2a3"), 9});
    for (const written& w : moves)
        entries.push_back({key, *w.move ? bookcodeof(w.move) : w.code, w.weight});
    if (key < UINT64_MAX) entries.push_back({key + 1, bookcodeof("a2a3"), 9});
    const std::string bytes = bookbytes(entries);
    std::string error;
    EXPECT_TRUE(loadbook(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), error))
        << error;
    return side;
}

// "e2e4:10 d2d4:5" in the order listed.
std::string listed(const booklist& list) {
    std::string out;
    for (int i = 0; i < list.count; i++) {
        if (i) out += ' ';
        out += movename(list.choices[i].m);
        out += ':';
        out += std::to_string(list.choices[i].weight);
    }
    return out;
}

TEST(BookMoves, DecodesTheFormatsBitFields) {
    const struct {
        uint16_t code;
        int from, to, promotion;
    } cases[] = {
        {0x031C, 0x14, 0x34, 0},  // e2e4
        {0x0000, 0x00, 0x00, 0},  // a1a1, the format's empty move
        {0x0FFF, 0x77, 0x77, 0},  // h8h8
        {0x0E3F, 0x70, 0x77, 0},  // a8h8: the six square bits of each end apart
        {0x1C3F, 0x60, 0x77, 2},  // a7h8, knight
        {0x2C3F, 0x60, 0x77, 3},  // bishop
        {0x3C3F, 0x60, 0x77, 4},  // rook
        {0x4C3F, 0x60, 0x77, 5},  // queen
        {0x5C3F, 0x60, 0x77, -1}, // no such piece
        {0x7C3F, 0x60, 0x77, -1}, {0x8C3F, 0x60, 0x77, 0}, // the top bit is not part of the move
    };
    for (const auto& c : cases) {
        const bookcode d = decodebookmove(c.code);
        EXPECT_EQ(d.from, c.from) << std::hex << c.code;
        EXPECT_EQ(d.to, c.to) << std::hex << c.code;
        EXPECT_EQ(d.promotion, c.promotion) << std::hex << c.code;
    }
}

TEST(BookMoves, LegalEntriesHeaviestFirstOthersIgnored) {
    const int side = openwith(startfen, {
                                            {"d2d4", 0, 5},
                                            {"", 0, 3}, // a1a1
                                            {"e2e5", 0, 7},
                                            {"e7e5", 0, 2}, // Black's move
                                            {"g1f3", 0, 0},
                                            {"e2e4", 0, 10},
                                            {"c2c4", 0, 5},
                                        });
    booklist list;
    EXPECT_EQ(bookmoves(side, list), 4);
    EXPECT_EQ(listed(list), "e2e4:10 d2d4:5 c2c4:5 g1f3:0");
    EXPECT_EQ(list.ignored, 3);
    EXPECT_EQ(list.total, 20);
    EXPECT_EQ(list.choices[0].code, bookcodeof("e2e4"));
    // The records are the generator's own, ready for playmove.
    EXPECT_EQ(list.choices[0].m.piece, pawn);
    EXPECT_EQ(list.choices[0].m.index, 8 + 4);
    closebook();
}

TEST(BookMoves, CastlingWrittenAsKingTakesRook) {
    const struct {
        const char* fen;
        const char* entry;
        const char* played; // "" when the entry must be ignored
    } cases[] = {
        {castlefen, "e1h1", "e1g1"},
        {castlefen, "e1a1", "e1c1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8h8", "e8g8"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8a8", "e8c8"},
        // The king's own two-file step is castling too.
        {castlefen, "e1g1", "e1g1"},
        // No right, a blocked path, a king in check: no castling.
        {"r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", "e1h1", ""},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", "e1a1", ""},
        {"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq - 0 1", "e1h1", ""},
        {"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq - 0 1", "e1a1", ""},
        {"r3k2r/8/8/8/8/8/4q3/R3K2R w KQkq - 0 1", "e1h1", ""},
        // Black's corner named by White, an enemy rook on the corner.
        {castlefen, "e8h8", ""},
        {"4k3/8/8/8/8/8/8/4K2r w - - 0 1", "e1h1", ""},
        // A king away from home beside its rook: a plain move, not castling.
        {"4k3/8/8/8/8/8/8/5K1R w - - 0 1", "f1h1", ""},
        {"4k3/8/8/8/8/8/8/5K1R w - - 0 1", "f1g1", "f1g1"},
    };
    for (const auto& c : cases) {
        const int side = openwith(c.fen, {{c.entry, 0, 1}});
        booklist list;
        bookmoves(side, list);
        EXPECT_EQ(listed(list), *c.played ? std::string(c.played) + ":1" : "")
            << c.fen << " " << c.entry;
        if (list.count == 1) { EXPECT_EQ(list.choices[0].m.piece, king) << c.entry; }
        closebook();
    }
}

TEST(BookMoves, PromotionsKeepTheirPiece) {
    const uint16_t nopiece = bookcodeof("b7b8");
    const int side = openwith("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
                              {
                                  {"b7b8q", 0, 40},
                                  {"b7a8r", 0, 30},
                                  {"b7b8n", 0, 20},
                                  {"b7b8b", 0, 10},
                                  {"", nopiece, 50},                                  // no piece
                                  {"", static_cast<uint16_t>(nopiece | 5 << 12), 60}, // none such
                                  {"", static_cast<uint16_t>(nopiece | 7 << 12), 70},
                              });
    booklist list;
    bookmoves(side, list);
    EXPECT_EQ(listed(list), "b7b8Q:40 b7a8R:30 b7b8N:20 b7b8B:10");
    EXPECT_EQ(list.ignored, 3);
    const int pieces[] = {queen, rook, knight, bishop};
    for (int i = 0; i < list.count; i++) EXPECT_EQ(list.choices[i].m.special, pieces[i]);
    EXPECT_EQ(list.choices[1].m.captured, rook);
    closebook();
}

TEST(BookMoves, EnPassant) {
    const int side = openwith("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
                              {{"e5f6", 0, 3}, {"e5d6", 0, 2}});
    booklist list;
    bookmoves(side, list);
    EXPECT_EQ(listed(list), "e5f6:3");
    EXPECT_EQ(list.choices[0].m.special, -1);
    EXPECT_EQ(list.ignored, 1);
    closebook();
}

// A move repeated adds up, to no more than one entry can weigh.
TEST(BookMoves, RepeatedMovesAddUp) {
    const int side = openwith(startfen, {{"e2e4", 0, 100},
                                         {"d2d4", 0, 65535},
                                         {"e2e4", 0, 200},
                                         {"d2d4", 0, 65535},
                                         {"d2d4", 0, 1}});
    booklist list;
    bookmoves(side, list);
    EXPECT_EQ(listed(list), "d2d4:65535 e2e4:300");
    EXPECT_EQ(list.total, 65535 + 300);
    closebook();
}

TEST(BookMoves, NoBookNoPositionNoMove) {
    closebook();
    setup(startfen);
    booklist list;
    EXPECT_EQ(bookmoves(white, list), 0);
    move m = emptymove;
    EXPECT_FALSE(bookmove(white, 0, m));
    EXPECT_EQ(m.from, -1);

    // In the book, but for Black to move only.
    openwith("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", {{"e7e5", 0, 1}});
    setup(startfen);
    EXPECT_EQ(bookmoves(white, list), 0);
    EXPECT_EQ(bookmoves(black, list), 1);

    // Only weight 0: listed, never played.
    const int side = openwith(startfen, {{"e2e4", 0, 0}, {"d2d4", 0, 0}});
    EXPECT_EQ(bookmoves(side, list), 2);
    EXPECT_FALSE(bookmove(side, 12345, m));
    EXPECT_EQ(m.from, -1);
    closebook();
}

TEST(BookMoves, LeaveTheBoardAlone) {
    const int side = openwith("r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1",
                              {{"e1h1", 0, 1}, {"b7a8q", 0, 1}, {"a1a8", 0, 1}});
    const snapshot before = snapshot::take();
    booklist list;
    bookmoves(side, list);
    move m;
    EXPECT_TRUE(bookmove(side, 99, m));
    EXPECT_TRUE(same(snapshot::take(), before));
    closebook();
}

// The draw splits the high half of the number among the weights in list
// order: weights 3, 1 and 0 take a quarter, three quarters and nothing.
TEST(BookPick, ByTheHighHalfOfTheNumber) {
    booklist list;
    list.count = 3;
    list.choices[0].weight = 3;
    list.choices[1].weight = 1;
    list.choices[2].weight = 0;
    list.total = 4;
    const struct {
        uint64_t random;
        int index;
    } cases[] = {
        {0, 0},
        {0x00000000FFFFFFFFULL, 0}, // the low half plays no part
        {0xBFFFFFFF00000000ULL, 0},
        {0xBFFFFFFFFFFFFFFFULL, 0},
        {0xC000000000000000ULL, 1},
        {0xFFFFFFFFFFFFFFFFULL, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bookpick(list, c.random), c.index) << std::hex << c.random;
    list.total = 0;
    list.choices[0].weight = list.choices[1].weight = 0;
    EXPECT_EQ(bookpick(list, 0), -1);
    list.count = 0;
    EXPECT_EQ(bookpick(list, 0), -1);
}

// The reference stream of splitmix64 from seed 0.
TEST(BookPick, GeneratorIsSplitmix) {
    uint64_t state = 0;
    EXPECT_EQ(bookrandom(state), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(bookrandom(state), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(bookrandom(state), 0x06C45D188009454FULL);
}

// Drawn many times, each move comes up in proportion to its weight, never
// one of weight 0; the same seed draws the same moves again.
TEST(BookPick, DrawsFollowTheWeights) {
    const int side =
        openwith(startfen, {{"e2e4", 0, 60}, {"d2d4", 0, 30}, {"c2c4", 0, 10}, {"g1f3", 0, 0}});
    auto draw = [&](uint64_t seed, int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; i++) {
            move m;
            EXPECT_TRUE(bookmove(side, bookrandom(seed), m));
            out.push_back(movename(m));
        }
        return out;
    };
    const int n = 20000;
    const std::vector<std::string> drawn = draw(7, n);
    std::map<std::string, int> seen;
    for (const std::string& m : drawn) seen[m]++;
    // Four standard deviations of a count of n draws at chance p.
    const struct {
        const char* move;
        double p;
    } expected[] = {{"e2e4", 0.6}, {"d2d4", 0.3}, {"c2c4", 0.1}, {"g1f3", 0}};
    for (const auto& e : expected) {
        const double mean = n * e.p, spread = 4 * std::sqrt(n * e.p * (1 - e.p)) + 0.5;
        EXPECT_NEAR(seen[e.move], mean, spread) << e.move;
    }
    EXPECT_EQ(draw(7, 200), std::vector<std::string>(drawn.begin(), drawn.begin() + 200));
    EXPECT_NE(draw(8, 200), std::vector<std::string>(drawn.begin(), drawn.begin() + 200));
    closebook();
}

} // namespace
} // namespace tchess::testing
