// The draw claim by repetition as a front end meets it, through the binary:
// xboard forfeits an engine whose claim is false, so a position counts
// again only with its castling rights and en-passant capture as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtchess.h"

namespace tchess::testing {
namespace {

struct claimcase {
    const char* name;
    std::vector<const char*> moves; // from the initial position, in force mode
    bool claims;
};
void PrintTo(const claimcase& c, std::ostream* out) {
    *out << c.name;
}

const claimcase claimcases[] = {
    // The position after the last move stood once before with the castling
    // rights still there, and once without them: twice, not three times.
    {"castlingrightslost",
     {"e2e4", "e7e5", "e1e2", "e8e7", "e2e1", "e7e8", "g1f3", "g8f6", "f3g1", "f6g8"},
     false},
    {"castlingrightslostthreetimes",
     {"e2e4", "e7e5", "e1e2", "e8e7", "e2e1", "e7e8", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3",
      "g8f6", "f3g1", "f6g8"},
     true},
    // After d7d5 e5xd6 en passant was possible, and after the knights'
    // walks it is not.
    {"enpassantonce",
     {"e2e4", "a7a6", "e4e5", "d7d5", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1",
      "f6g8"},
     false},
    {"enpassantoncethenthreetimes",
     {"e2e4", "a7a6", "e4e5", "d7d5", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1",
      "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
     true},
    // With no white pawn beside d5 the double step gives no right at all.
    {"noenpassantpawn",
     {"e2e4", "d7d5", "g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
     true},
};

class Claim : public ::testing::TestWithParam<claimcase> {};

TEST_P(Claim, XboardClaimsOnlyTheThirdOccurrence) {
    const claimcase& c = GetParam();
    std::string script = "xboard\nprotover 2\nnew\nforce\n";
    for (const char* m : c.moves) script += std::string(m) + "\n";
    const runresult r = runtchess({}, script + "quit\n");
    ASSERT_TRUE(endedcleanly(r)) << r.out;
    const bool claimed = r.out.find("1/2-1/2 {Draw by repetition}") != std::string::npos;
    EXPECT_EQ(claimed, c.claims) << r.out;
    EXPECT_EQ(r.out.find("Claim a draw!") != std::string::npos, c.claims) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Repetition, Claim, ::testing::ValuesIn(claimcases),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace tchess::testing
