// The strong style's network: the sums kept move by move equal the sums
// from scratch along random playouts with every kind of move, null moves
// and moves taken back; the integer value is the float network's within a
// few centipawns, the same with and without the vector code; a damaged
// file is refused and the network in use kept; a position and its mirror
// with the colours exchanged have the same value for the side to move.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "movegen/movegen.h"
#include "position/zobrist.h"
#include "strong/makemove.h"
#include "strong/nnue.h"
#include "strong/searcher.h"
#include "tools/nnuefloat.h"
#include "strongutil.h"

namespace tchess::testing {
namespace {

namespace nnue = strong::nnue;
using nnuefloat::params;

params randomnetwork(uint64_t seed) {
    params p;
    auto draw = [&](float a) {
        return static_cast<float>((zobrist::splitmix(seed) >> 11) * (1.0 / 9007199254740992.0) * 2 -
                                  1) *
               a;
    };
    for (float& w : p.w1) w = draw(0.15f);
    for (float& b : p.b1) b = draw(0.3f) + 0.2f;
    for (float& w : p.w2) w = draw(0.08f);
    p.b2 = draw(0.1f);
    return p;
}

// Each case runs in its own process, several at once: the name carries the
// process, so that no case reads a file another is writing.
std::string tempfile(const char* name) {
    return ::testing::TempDir() + "tchess-nnue-" + std::to_string(getpid()) + "-" + name;
}

void writefile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

// The network of `p` in use, and the strong search evaluating with it,
// until the end of the scope.
struct usingnetwork {
    explicit usingnetwork(const params& p) {
        const std::string path = tempfile("in-use.nnue");
        writefile(path, nnuefloat::networkbytes(p));
        const char* error = nullptr;
        EXPECT_TRUE(nnue::loadnetwork(path.c_str(), &error)) << error;
        std::remove(path.c_str());
        strong::usenetwork = true;
    }
    ~usingnetwork() {
        strong::usenetwork = before;
        nnue::usebuiltin();
    }
    const bool before = strong::usenetwork;
};

bool samesums(const nnue::accumulator& a, const nnue::accumulator& b) {
    return std::memcmp(a.sums, b.sums, sizeof a.sums) == 0;
}

const char* starts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
};

TEST(StrongNetwork, SumsKeptMoveByMoveEqualSumsFromScratch) {
    const usingnetwork net(randomnetwork(11));
    auto s = std::make_unique<strong::searcher>();
    uint64_t seed = 5;
    int castles = 0, enpassants = 0, promotions = 0, captures = 0, nulls = 0, takenback = 0;
    for (const char* fen : starts) {
        for (int game = 0; game < 12; game++) {
            int side = setup(fen);
            // A new root on the same ply: the sums of the last game's root
            // must not be taken for this one's.
            s->rootply = board.flags.ply;
            s->keys[s->rootply] = zobristkey(side);
            s->side = side;
            struct made {
                move m;
                boardflags saved;
                bool null;
            };
            std::vector<made> line;
            for (int step = 0; step < 90 && board.flags.ply - s->rootply < strong::maxply; step++) {
                const uint64_t r = zobrist::splitmix(seed);
                const bool check = incheck(s->side, piecetable[s->side][0]) != 0;
                if (r % 9 == 0 && !line.empty()) {
                    const made last = line.back();
                    line.pop_back();
                    if (last.null)
                        strong::unmakenull(*s, last.saved);
                    else
                        strong::unmakemove(*s, last.m, last.saved);
                    takenback++;
                } else if (r % 9 == 1 && !check) {
                    made n{emptymove, {}, true};
                    strong::makenull(*s, n.saved);
                    line.push_back(n);
                    nulls++;
                } else {
                    movelist ml;
                    genmoves(s->side, ml);
                    if (ml.last < 0) break;
                    made n{ml.moves[(r >> 8) % (ml.last + 1)], {}, false};
                    // The rare kinds of move, whenever there is one, half the time.
                    for (int i = 0; i <= ml.last && (r >> 40) % 2; i++) {
                        const move& o = ml.moves[i];
                        if (o.special != 0 ||
                            (o.piece == king && (o.to - o.from == 2 || o.from - o.to == 2)))
                            n.m = o;
                    }
                    const move& m = n.m;
                    if (m.special == -1) enpassants++;
                    if (m.special > 0) promotions++;
                    if (m.captured > 0) captures++;
                    if (m.piece == king && (m.to - m.from == 2 || m.from - m.to == 2)) castles++;
                    strong::makemove(*s, m, n.saved);
                    line.push_back(n);
                }
                // Sums are asked for now and then: the ones between are
                // brought up to date several moves at a time.
                if ((r >> 20) % 3 == 0) {
                    nnue::accumulator fresh;
                    nnue::refresh(nnue::current(), fresh);
                    ASSERT_TRUE(samesums(s->accumulatorhere(), fresh))
                        << fen << ", game " << game << ", step " << step;
                }
            }
        }
    }
    EXPECT_GT(castles, 0);
    EXPECT_GT(enpassants, 0);
    EXPECT_GT(promotions, 0);
    EXPECT_GT(captures, 0);
    EXPECT_GT(nulls, 0);
    EXPECT_GT(takenback, 0);
}

TEST(StrongNetwork, AnotherNetworkOnTheSameRootIsSummedAnew) {
    const usingnetwork first(randomnetwork(1));
    auto s = std::make_unique<strong::searcher>();
    const int side = setup(starts[1]);
    s->rootply = board.flags.ply;
    s->keys[s->rootply] = zobristkey(side);
    const nnue::accumulator before = s->accumulatorhere();
    const usingnetwork second(randomnetwork(2));
    nnue::accumulator fresh;
    nnue::refresh(nnue::current(), fresh);
    EXPECT_FALSE(samesums(before, fresh)) << "the two networks should differ";
    EXPECT_TRUE(samesums(s->accumulatorhere(), fresh));
}

// The features of the position on the board, for the float network.
nnuefloat::features featuresofboard(int side) {
    nnuefloat::features f;
    f.stm = side == white ? 0 : 1;
    for (int sq = 0; sq < 64; sq++) {
        const square& q = board.squares[(sq >> 3) * 16 + (sq & 7)];
        if (!q.piece) continue;
        f.f[0][f.n] = static_cast<int16_t>(nnue::feature(white, q.color, q.piece, sq));
        f.f[1][f.n] = static_cast<int16_t>(nnue::feature(black, q.color, q.piece, sq));
        f.n++;
    }
    return f;
}

// Positions along random playouts from the starts, each visited by `visit`
// with the side to move.
void playouts(uint64_t seed, int games, const std::function<void(int)>& visit) {
    for (const char* fen : starts)
        for (int game = 0; game < games; game++) {
            int side = setup(fen);
            for (int ply = 0; ply < 60; ply++) {
                visit(side);
                movelist ml;
                genmoves(side, ml);
                if (ml.last < 0) break;
                playmove(side, ml.moves[zobrist::splitmix(seed) % (ml.last + 1)]);
                side = opponent[side];
            }
        }
}

// Rounding every weight to its step moves a value by no more than this.
constexpr float tolerance = 10.0f; // centipawns

TEST(StrongNetwork, IntegerValueIsTheFloatNetworksWithinTolerance) {
    const params p = randomnetwork(3);
    const usingnetwork net(p);
    double total = 0, spread = 0, worst = 0;
    int count = 0;
    playouts(9, 4, [&](int side) {
        nnue::accumulator acc;
        nnue::refresh(nnue::current(), acc);
        nnue::forceplain(true);
        const int plain = nnue::output(nnue::current(), acc, side);
        nnue::forceplain(false);
        const int vector = nnue::output(nnue::current(), acc, side);
        EXPECT_EQ(plain, vector) << "with " << nnue::simdname();
        float us[nnuefloat::H], them[nnuefloat::H];
        const float reference = nnuefloat::forward(p, featuresofboard(side), us, them);
        EXPECT_NEAR(vector, reference, tolerance);
        total += std::abs(vector - reference);
        worst = std::max(worst, static_cast<double>(std::abs(vector - reference)));
        spread += std::abs(reference);
        count++;
    });
    // A network whose values were all near zero would pass the tolerance
    // whatever the integers did.
    EXPECT_GT(spread / count, 5 * tolerance);
    EXPECT_LT(total / count, tolerance / 3) << "largest difference " << worst;
    std::printf("%d positions: mean difference %.2f cp, largest %.2f, mean value %.0f\n", count,
                total / count, worst, spread / count);
}

TEST(StrongNetwork, VectorAndPlainSumsAgree) {
    const usingnetwork net(randomnetwork(4));
    auto s = std::make_unique<strong::searcher>();
    uint64_t seed = 17;
    for (const char* fen : starts) {
        int side = setup(fen);
        s->rootply = board.flags.ply;
        s->keys[s->rootply] = zobristkey(side);
        s->side = side;
        nnue::accumulator sums = s->accumulatorhere();
        for (int ply = 0; ply < 40; ply++) {
            movelist ml;
            genmoves(s->side, ml);
            if (ml.last < 0) break;
            const move m = ml.moves[zobrist::splitmix(seed) % (ml.last + 1)];
            const nnue::change c = nnue::changeof(s->side, m);
            boardflags saved;
            strong::makemove(*s, m, saved);
            nnue::accumulator plain, vector;
            nnue::forceplain(true);
            nnue::applychange(nnue::current(), sums, plain, c);
            nnue::forceplain(false);
            nnue::applychange(nnue::current(), sums, vector, c);
            ASSERT_TRUE(samesums(plain, vector)) << fen << ", ply " << ply;
            sums = vector;
        }
    }
}

// The mirror of the board's position: ranks turned, colours exchanged.
std::string mirrorfen(int side) {
    std::string out;
    for (int r = 0; r < 8; r++) { // White's first rank becomes Black's eighth
        int empty = 0;
        for (int f = 0; f < 8; f++) {
            const square& q = board.squares[r * 16 + f];
            if (!q.piece) {
                empty++;
                continue;
            }
            if (empty) out += static_cast<char>('0' + empty);
            empty = 0;
            const char c = " pnbrqk"[q.piece];
            out += q.color == black ? static_cast<char>(c - 'a' + 'A') : c;
        }
        if (empty) out += static_cast<char>('0' + empty);
        if (r < 7) out += '/';
    }
    return out + (side == white ? " b - - 0 1" : " w - - 0 1");
}

int valuehere(int side) {
    nnue::accumulator acc;
    nnue::refresh(nnue::current(), acc);
    return nnue::output(nnue::current(), acc, side);
}

TEST(StrongNetwork, MirroredPositionHasTheSameValueForTheSideToMove) {
    for (const bool builtin : {false, true}) {
        const usingnetwork net(randomnetwork(6));
        if (builtin) nnue::usebuiltin();
        std::vector<std::pair<std::string, int>> seen;
        playouts(21, 1, [&](int side) {
            seen.emplace_back(mirrorfen(side), valuehere(side));
        });
        int differing = 0;
        for (const auto& [fen, value] : seen) {
            const int side = setup(fen);
            EXPECT_EQ(valuehere(side), value) << fen << (builtin ? " (built-in)" : "");
            differing += value != seen.front().second;
        }
        EXPECT_GT(differing, 0) << "every position has the same value"
                                << (builtin ? " (built-in)" : "");
    }
}

std::vector<uint8_t> readbytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StrongNetwork, BuiltInNetworkIsTheFileOfTheSources) {
    const std::vector<uint8_t> file = readbytes(TCHESS_NETWORK_FILE);
    ASSERT_EQ(file.size(), nnue::filebytes);
    static nnue::network fromfile;
    const char* error = nullptr;
    ASSERT_TRUE(nnue::readnetwork(file.data(), file.size(), fromfile, &error)) << error;
    nnue::usebuiltin();
    const nnue::network& builtin = nnue::current();
    EXPECT_EQ(builtin.checksum, fromfile.checksum);
    EXPECT_EQ(std::memcmp(builtin.weights, fromfile.weights, sizeof fromfile.weights), 0);
    EXPECT_EQ(std::memcmp(builtin.output, fromfile.output, sizeof fromfile.output), 0);
}

struct damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* reason; // a part of the error given
};

// The checksum of the bytes as they now are, so that only the damage
// meant is seen.
void rechecksum(std::vector<uint8_t>& b) {
    const uint32_t c = nnue::crc32(b.data(), b.size() - 4);
    for (int k = 0; k < 4; k++) b[b.size() - 4 + k] = static_cast<uint8_t>(c >> (8 * k));
}

const damage damages[] = {
    {"an empty file", [](std::vector<uint8_t>& b) { b.clear(); }, "not a tchess network"},
    {"another magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "not a tchess network"},
    {"another version",
     [](std::vector<uint8_t>& b) {
         b[8] = 2;
         rechecksum(b);
     },
     "another version"},
    {"another hidden size",
     [](std::vector<uint8_t>& b) {
         b[16] = 128, b[17] = 0;
         rechecksum(b);
     },
     "other sizes"},
    {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 100); }, "cut short"},
    {"cut in the header", [](std::vector<uint8_t>& b) { b.resize(20); }, "not a tchess network"},
    {"a byte too many", [](std::vector<uint8_t>& b) { b.push_back(0); }, "bytes after"},
    {"a weight changed", [](std::vector<uint8_t>& b) { b[1000] ^= 4; }, "checksum"},
    {"the checksum changed", [](std::vector<uint8_t>& b) { b.back() ^= 1; }, "checksum"},
    {"scales out of range",
     [](std::vector<uint8_t>& b) {
         b[24] = b[25] = b[26] = b[27] = 0; // qa 0
         rechecksum(b);
     },
     "scales"},
    {"output weights that could overflow",
     [](std::vector<uint8_t>& b) {
         const size_t output = nnue::headerbytes + (size_t{nnue::inputs} + 1) * nnue::hidden * 2;
         for (size_t i = output; i < output + 4 * nnue::hidden; i += 2) b[i] = 0xff, b[i + 1] = 0x7f;
         rechecksum(b);
     },
     "overflow"},
};

TEST(StrongNetwork, DamagedFilesAreRefusedAndTheNetworkInUseKept) {
    const params p = randomnetwork(8);
    const usingnetwork net(p);
    const std::vector<uint8_t> good = nnuefloat::networkbytes(p);
    static nnue::network scratch;
    const char* error = nullptr;
    ASSERT_TRUE(nnue::readnetwork(good.data(), good.size(), scratch, &error)) << error;
    const int side = setup(starts[1]);
    const uint32_t inuse = nnue::current().checksum;
    const int value = valuehere(side);
    const std::string path = tempfile("damaged.nnue");
    for (const damage& d : damages) {
        std::vector<uint8_t> bytes = good;
        d.apply(bytes);
        error = nullptr;
        EXPECT_FALSE(nnue::readnetwork(bytes.data(), bytes.size(), scratch, &error)) << d.what;
        ASSERT_NE(error, nullptr) << d.what;
        EXPECT_NE(std::strstr(error, d.reason), nullptr) << d.what << ": " << error;
        writefile(path, bytes);
        error = nullptr;
        EXPECT_FALSE(nnue::loadnetwork(path.c_str(), &error)) << d.what;
        EXPECT_NE(error, nullptr) << d.what;
        EXPECT_EQ(nnue::current().checksum, inuse) << d.what;
        EXPECT_EQ(valuehere(side), value) << d.what;
    }
    std::remove(path.c_str());
    error = nullptr;
    EXPECT_FALSE(nnue::loadnetwork(tempfile("no-such-file.nnue").c_str(), &error));
    EXPECT_NE(error, nullptr);
    EXPECT_EQ(nnue::current().checksum, inuse);
}

} // namespace
} // namespace tchess::testing
