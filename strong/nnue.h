// The strong search's learned evaluation: a network of one hidden layer
// whose first layer is kept up to date as moves are made and taken back.
//
// Inputs: 768 piece-square features per point of view (the piece's colour
// relative to that side, its type, its square with the board turned for
// Black), into `hidden` sums per side sharing one set of weights: the
// accumulators, int16. The side to move's sums and then the other's,
// clipped to 0..qa, meet `2 * hidden` output weights; the value is
// (Σ clipped · weight + bias) · scale / (qa · qb) centipawns for the side
// to move. The same position with the colours exchanged has the same
// value: the inputs of each side's view are those of the other's in the
// mirror.
//
// File (little-endian): "TCNNUE\0\0", uint32 version (1), uint32 inputs
// (768), uint32 hidden (256), int32 scale, int32 qa, int32 qb; int16
// weights[768][hidden] (by feature), int16 biases[hidden], int16
// output[2 * hidden] (the mover's side first), int32 output bias; uint32
// CRC-32 (the zlib one) of every byte before it. Nothing may follow.
#pragma once

#include <cstddef>
#include <cstdint>

#include "position/position.h"

namespace tchess::strong {

// The strong search evaluates with the network rather than the hand-made
// evaluation.
extern bool usenetwork;

} // namespace tchess::strong

namespace tchess::strong::nnue {

constexpr int inputs = 768;
constexpr int hidden = 256;
constexpr uint32_t version = 1;
constexpr char magic[8] = {'T', 'C', 'N', 'N', 'U', 'E', 0, 0};
constexpr size_t headerbytes = 8 + 6 * 4;
constexpr size_t filebytes =
    headerbytes + (size_t{inputs} * hidden + hidden + 2 * hidden) * 2 + 4 + 4;

struct network {
    alignas(64) int16_t weights[inputs * hidden];
    alignas(64) int16_t biases[hidden];
    alignas(64) int16_t output[2 * hidden];
    int32_t outputbias;
    int32_t scale, qa, qb;
    uint32_t checksum;
};

// The feature of a piece (colour 1 White, 2 Black; type 1..6; square 0..63,
// a1 = 0) seen from `view`'s side.
inline int feature(int view, int colour, int type, int sq) {
    const int relative = colour == view ? 0 : 1;
    const int seen = view == 1 ? sq : sq ^ 56;
    return relative * 384 + (type - 1) * 64 + seen;
}

struct accumulator {
    alignas(64) int16_t sums[2][hidden]; // by view: [0] White's, [1] Black's
};

// CRC-32 of `n` bytes, as zlib's crc32 gives it.
uint32_t crc32(const uint8_t* data, size_t n);

// Reads a network from the bytes of a file. False with a reason in `error`
// (and `out` unspecified) when they are not a network this build can use.
bool readnetwork(const uint8_t* data, size_t n, network& out, const char** error);

// The network in use: the one built into the program unless another was
// loaded. Loading a file that cannot be read keeps the one in use and says
// why in `error`.
const network& current();
bool loadnetwork(const char* path, const char** error);
// The built-in network again.
void usebuiltin();
// Bumped each time the network in use changes, so that sums computed for
// another one are not taken for current.
uint32_t generation();

// The accumulator of the position on the board, from nothing.
void refresh(const network& net, accumulator& acc);
// The board's change by one move, as feature changes per view.
struct change {
    int8_t nadd = 0, nsub = 0;
    int16_t add[2][2], sub[2][2]; // [view][k]
};
void applychange(const network& net, const accumulator& from, accumulator& to, const change& c);

// What `m`, just made by `side`, changed on the board.
inline change changeof(int side, const move& m) {
    auto sq = [](int s88) { return (s88 & 7) + ((s88 & 0x70) >> 1); };
    change c;
    auto add = [&](int colour, int type, int s88) {
        c.add[0][c.nadd] = static_cast<int16_t>(feature(1, colour, type, sq(s88)));
        c.add[1][c.nadd] = static_cast<int16_t>(feature(2, colour, type, sq(s88)));
        c.nadd++;
    };
    auto sub = [&](int colour, int type, int s88) {
        c.sub[0][c.nsub] = static_cast<int16_t>(feature(1, colour, type, sq(s88)));
        c.sub[1][c.nsub] = static_cast<int16_t>(feature(2, colour, type, sq(s88)));
        c.nsub++;
    };
    sub(side, m.piece, m.from);
    add(side, m.special > 0 ? m.special : m.piece, m.to);
    if (m.captured > 0)
        sub(opponent[side], m.captured, m.special == -1 ? m.to - forward(side) : m.to);
    else if (m.piece == king && (m.to - m.from == 2 || m.from - m.to == 2)) {
        const bool kingside = m.to > m.from;
        sub(side, rook, kingside ? m.from + 3 : m.from - 4);
        add(side, rook, kingside ? m.from + 1 : m.from - 1);
    }
    return c;
}
// The value for `side` (1 White, 2 Black) from the sums.
int output(const network& net, const accumulator& acc, int side);

// Whether the processor's vector instructions are used ("avx2" or "plain").
const char* simdname();
// Forces the plain code (for the tests that compare the two).
void forceplain(bool plain);

} // namespace tchess::strong::nnue
