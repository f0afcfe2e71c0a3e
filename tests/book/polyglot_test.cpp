// Debian's polyglot, when it is installed, as a second oracle: it makes a
// book from games the test plays and writes as PGN, and at every position
// of every game the move played there must be among the book's moves for
// that position, with no entry naming an illegal move. The games favour
// castling, en passant and promotion whenever one is legal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/choose.h"
#include "bookfile.h"
#include "testutil.h"

namespace tchess::testing {
namespace {

std::string findpolyglot() {
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    dirs += ":/usr/games"; // where Debian puts it, often not on PATH
    std::istringstream in(dirs);
    for (std::string dir; std::getline(in, dir, ':');) {
        const std::string path = dir + "/polyglot";
        if (!dir.empty() && access(path.c_str(), X_OK) == 0) return path;
    }
    return "";
}

bool castling(const move& m) {
    return m.piece == king && (m.to - m.from == 2 || m.from - m.to == 2);
}

std::string sqtext(int s) {
    return {static_cast<char>('a' + (s & 7)), static_cast<char>('1' + (s >> 4))};
}

// Standard algebraic notation, from the legal moves of the position; the
// check signs are left out, as PGN readers allow.
std::string san(const move& m, const movelist& legal) {
    if (castling(m)) return m.to > m.from ? "O-O" : "O-O-O";
    std::string s;
    if (m.piece == pawn) {
        if (m.captured) s += sqtext(m.from)[0] + std::string("x");
        s += sqtext(m.to);
        if (m.special > 0) s += std::string("=") + " PNBRQK"[m.special];
        return s;
    }
    s += " PNBRQK"[m.piece];
    bool other = false, samefile = false, samerank = false;
    for (int i = 0; i <= legal.last; i++) {
        const move& o = legal.moves[i];
        if (o.piece != m.piece || o.to != m.to || o.from == m.from) continue;
        other = true;
        samefile |= (o.from & 7) == (m.from & 7);
        samerank |= (o.from >> 4) == (m.from >> 4);
    }
    if (other)
        s += !samefile   ? sqtext(m.from).substr(0, 1)
             : !samerank ? sqtext(m.from).substr(1)
                         : sqtext(m.from);
    if (m.captured) s += 'x';
    return s + sqtext(m.to);
}

struct game {
    std::vector<std::string> moves; // coordinates
    std::string pgn;
};

game playgame(uint64_t seed, int plies) {
    freshgame();
    game g;
    uint64_t state = seed;
    std::ostringstream text;
    text << "[Event \"book test\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"" << seed
         << "\"]\n[White \"a\"]\n[Black \"b\"]\n[Result \"1/2-1/2\"]\n\n";
    int side = white;
    for (int ply = 0; ply < plies; ply++, side = opponent[side]) {
        movelist legal;
        genmoves(side, legal);
        if (legal.last < 0) break;
        std::vector<int> rare;
        for (int i = 0; i <= legal.last; i++)
            if (castling(legal.moves[i]) || legal.moves[i].special != 0) rare.push_back(i);
        const uint64_t r = bookrandom(state);
        const int pick = !rare.empty() && (r & 1)
                             ? rare[(r >> 1) % rare.size()]
                             : static_cast<int>((r >> 1) % static_cast<uint64_t>(legal.last + 1));
        const move m = legal.moves[pick];
        if (side == white) text << (ply / 2 + 1) << ". ";
        text << san(m, legal) << " ";
        g.moves.push_back(movename(m));
        playmove(side, m);
    }
    text << "1/2-1/2\n\n";
    g.pgn = text.str();
    return g;
}

TEST(PolyglotBook, EveryPositionOfItsGamesIsFound) {
    const std::string polyglot = findpolyglot();
    if (polyglot.empty()) GTEST_SKIP() << "Debian's polyglot is not installed";

    std::vector<game> games;
    std::string pgn;
    for (uint64_t seed = 1; seed <= 80; seed++) {
        games.push_back(playgame(seed, 160));
        pgn += games.back().pgn;
    }
    const scratchfile pgnfile("games.pgn", pgn);
    const scratchfile bin("games.bin", "");
    std::remove(bin.c_str());
    const std::string command = polyglot + " make-book -pgn " + pgnfile.path + " -bin " + bin.path +
                                " -min-game 1 >" + bin.path + ".log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::remove((bin.path + ".log").c_str());
    std::string error;
    ASSERT_TRUE(openbook(bin.c_str(), error)) << error;

    int positions = 0, castles = 0, passants = 0, promotions = 0;
    for (size_t g = 0; g < games.size(); g++) {
        freshgame();
        int side = white;
        for (size_t ply = 0; ply < games[g].moves.size(); ply++, side = opponent[side]) {
            booklist list;
            bookmoves(side, list);
            const std::string& played = games[g].moves[ply];
            bool found = false;
            for (int i = 0; i < list.count; i++) {
                if (movename(list.choices[i].m) != played) continue;
                found = true;
                const move& m = list.choices[i].m;
                castles += castling(m);
                passants += m.special == -1;
                promotions += m.special > 0;
            }
            ASSERT_TRUE(found) << "game " << g + 1 << " ply " << ply << ": " << played;
            EXPECT_EQ(list.ignored, 0) << "game " << g + 1 << " ply " << ply;
            positions++;
            ASSERT_TRUE(playtext(side, played));
        }
    }
    closebook();
    // The games must have met what the format writes its own way.
    EXPECT_GT(castles, 10);
    EXPECT_GT(passants, 10);
    EXPECT_GT(promotions, 10);
    std::printf("%d positions of %zu games found; played there: %d castlings, %d en-passant "
                "captures, %d promotions\n",
                positions, games.size(), castles, passants, promotions);
}

} // namespace
} // namespace tchess::testing
