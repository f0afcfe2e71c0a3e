// The strong search's root restrictions called directly: several lines
// reported best first with distinct first moves, a listed root, and a list
// that names no move of the position, which must leave the root whole
// rather than leave nothing to search.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "search/rootmoves.h"
#include "strongutil.h"

namespace tchess::testing {
namespace {

const char* middlegame = "r1bq1rk1/pp1nbppp/2p1p3/3n2B1/2BP4/2N1PN2/PP3PPP/2RQK2R w K - 1 10";

struct shownline {
    int depth, rank, value;
    std::string first;
};
std::vector<shownline> shown;

void record(const iterationinfo& info) {
    shown.push_back({info.depth, info.multipv, info.value,
                     info.pv->count ? movestring(info.pv->moves[info.pv->count]) : ""});
}

class RootLines : public ::testing::Test {
  protected:
    void SetUp() override {
        shown.clear();
        reporting.iteration = record;
        strongnewgame();
    }
    void TearDown() override {
        reporting.iteration = nullptr;
        searchmoves.count = 0;
        limits = searchlimits{};
    }
};

TEST_F(RootLines, SeveralLinesComeBestFirstWithDistinctMoves) {
    const int side = setup(middlegame);
    const int value = strongsearch(side, 6, 0, strongplay{4, {}});
    for (int depth = 1; depth <= 6; depth++) {
        std::vector<shownline> at;
        for (const shownline& l : shown)
            if (l.depth == depth) at.push_back(l);
        ASSERT_EQ(at.size(), 4u) << depth;
        std::set<std::string> firsts;
        for (size_t k = 0; k < at.size(); k++) {
            EXPECT_EQ(at[k].rank, static_cast<int>(k) + 1);
            if (k) {
                EXPECT_LE(at[k].value, at[k - 1].value) << depth;
            }
            firsts.insert(at[k].first);
        }
        EXPECT_EQ(firsts.size(), 4u) << depth;
    }
    EXPECT_EQ(movestring(bmove), shown[shown.size() - 4].first);
    EXPECT_EQ(value, shown[shown.size() - 4].value);
}

TEST_F(RootLines, AListedRootIsAllThatIsPlayed) {
    const int side = setup(middlegame);
    searchmoves.count = 2;
    searchmoves.moves[0] = textmove(side, "a2a3");
    searchmoves.moves[1] = textmove(side, "h2h4");
    strongsearch(side, 5);
    const std::string played = movestring(bmove);
    EXPECT_TRUE(played == "a2a3" || played == "h2h4") << played;
    for (const shownline& l : shown) EXPECT_TRUE(l.first == "a2a3" || l.first == "h2h4");
}

TEST_F(RootLines, AListOfNoMoveHereSearchesThemAll) {
    const int side = setup(middlegame);
    // A move of another position: no legal move here goes from e8 to e1.
    move stranger = emptymove;
    stranger.from = 0x74;
    stranger.to = 0x04;
    searchmoves.count = 1;
    searchmoves.moves[0] = stranger;
    strongsearch(side, 4);
    EXPECT_NE(textmove(side, movestring(bmove)).from, -1) << movestring(bmove);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().depth, 4);
}

} // namespace
} // namespace tchess::testing
