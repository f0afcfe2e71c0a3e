// The book key against the test keys that the format's description gives,
// reached both from the text of each position and by playing its moves
// from the start; the en-passant term only when a pawn can take; and the
// random numbers against that description when it is installed.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "book/key.h"
#include "book/randoms.h"
#include "bookfile.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

struct documented {
    const char* moves;
    const char* fen;
    uint64_t key;
};

// Every test position of the description, with its key as printed there.
const documented testkeys[] = {
    {"", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0x463b96181691fc9cULL},
    {"e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0x823c9b50fd114196ULL},
    {"e2e4 d7d5", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2",
     0x0756b94461c50fb0ULL},
    {"e2e4 d7d5 e4e5", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2",
     0x662fafb965db29d4ULL},
    {"e2e4 d7d5 e4e5 f7f5", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
     0x22a48b5a8e47ff78ULL},
    {"e2e4 d7d5 e4e5 f7f5 e1e2", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 0 3",
     0x652a607ca3f242c1ULL},
    {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", "rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4",
     0x00fdd303c946bdd9ULL},
    {"a2a4 b7b5 h2h4 b5b4 c2c4", "rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3",
     0x3c8123ea7b067637ULL},
    {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3",
     "rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4", 0x5c3f9b829b279560ULL},
};

TEST(BookKey, DocumentedKeysFromText) {
    for (const documented& d : testkeys) {
        const int side = setup(d.fen);
        EXPECT_EQ(bookkey(side), d.key) << d.fen;
    }
}

// Played, the castling rights and the square of the double step come from
// the engine's own make, not from a text.
TEST(BookKey, DocumentedKeysByPlaying) {
    for (const documented& d : testkeys) {
        freshgame();
        int side = white;
        std::istringstream in(d.moves);
        for (std::string m; in >> m; side = opponent[side])
            ASSERT_TRUE(playtext(side, m)) << d.moves << ": " << m;
        EXPECT_EQ(bookkey(side), d.key) << d.moves;
    }
}

// The file of a double step counts only when a pawn of the side to move
// stands beside the pawn that made it, even when taking it would be
// illegal; the same position without the square tells the term apart.
TEST(BookKey, EnPassantOnlyWhenAPawnCanTake) {
    struct passant {
        const char* with;
        const char* without;
        int file; // -1: the term must not be there
    } cases[] = {
        // A black pawn beside the double-stepped pawn on d4.
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "4k3/8/8/8/3Pp3/8/8/4K3 b - - 0 1", 3},
        // Beside it on the h-file, from the a-file side of the board edge.
        {"4k3/8/8/8/6pP/8/8/4K3 b - h3 0 1", "4k3/8/8/8/6pP/8/8/4K3 b - - 0 1", 7},
        {"4k3/8/8/Pp6/8/8/8/4K3 w - b6 0 1", "4k3/8/8/Pp6/8/8/8/4K3 w - - 0 1", 1},
        // Pinned to its king on the rank: the capture is illegal, the term stays.
        {"8/8/8/8/k2Pp2Q/8/8/4K3 b - d3 0 1", "8/8/8/8/k2Pp2Q/8/8/4K3 b - - 0 1", 3},
        // No pawn beside: none on the rank, one of the wrong colour, one two files off.
        {"4k3/8/8/8/3P4/8/8/4K3 b - d3 0 1", "4k3/8/8/8/3P4/8/8/4K3 b - - 0 1", -1},
        {"4k3/8/8/8/2PP4/8/8/4K3 b - d3 0 1", "4k3/8/8/8/2PP4/8/8/4K3 b - - 0 1", -1},
        {"4k3/8/8/8/3P1p2/8/8/4K3 b - d3 0 1", "4k3/8/8/8/3P1p2/8/8/4K3 b - - 0 1", -1},
        // An h-file pawn and a pawn on the a-file of the next rank up: no wrap.
        {"4k3/8/8/p7/7P/8/8/4K3 b - h3 0 1", "4k3/8/8/p7/7P/8/8/4K3 b - - 0 1", -1},
    };
    for (const passant& c : cases) {
        const int side = setup(c.with);
        ASSERT_NE(board.flags.epsquare, -1) << c.with;
        const uint64_t with = bookkey(side);
        setup(c.without);
        const uint64_t without = bookkey(side);
        const uint64_t expected = c.file < 0 ? 0 : polyglot::randoms[772 + c.file];
        EXPECT_EQ(with ^ without, expected) << c.with;
    }
}

// Each castling right, and the side to move, is its own term.
TEST(BookKey, CastlingRightsAndTurn) {
    const char* board8 = "r3k2r/8/8/8/8/8/8/R3K2R";
    const struct {
        const char* rights;
        int offsets[4];
    } cases[] = {
        {"K", {768, -1}},
        {"Q", {769, -1}},
        {"k", {770, -1}},
        {"q", {771, -1}},
        {"KQkq", {768, 769, 770, 771}},
    };
    setup(std::string(board8) + " w - - 0 1");
    const uint64_t bare = bookkey(white);
    for (const auto& c : cases) {
        setup(std::string(board8) + " w " + c.rights + " - 0 1");
        uint64_t expected = 0;
        for (int o : c.offsets)
            if (o >= 0) expected ^= polyglot::randoms[o];
        EXPECT_EQ(bookkey(white) ^ bare, expected) << c.rights;
    }
    EXPECT_EQ(bookkey(white) ^ bookkey(black), polyglot::randoms[780]);
}

TEST(BookKey, LeavesTheBoardAlone) {
    setup("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const snapshot before = snapshot::take();
    bookkey(white);
    bookkey(black);
    EXPECT_TRUE(same(snapshot::take(), before));
}

// The numbers in the program against the description itself, read here
// without the generator that wrote them.
TEST(BookKey, RandomsAreTheDescriptionsNumbers) {
    std::ifstream in("/usr/share/doc/polyglot/book_format.html");
    if (!in) GTEST_SKIP() << "Debian's polyglot is not installed (apt-get install polyglot)";
    std::stringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    const size_t start = html.find("Random64[781]");
    ASSERT_NE(start, std::string::npos);
    const std::string table = html.substr(start, html.find("};", start) - start);
    const std::regex number("U64\\(0x([0-9A-Fa-f]{16})\\)");
    int i = 0;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), number);
         it != std::sregex_iterator(); ++it, ++i) {
        ASSERT_LT(i, 781);
        EXPECT_EQ(polyglot::randoms[i], std::stoull((*it)[1].str(), nullptr, 16)) << "number " << i;
    }
    EXPECT_EQ(i, 781);
}

} // namespace
} // namespace tchess::testing
