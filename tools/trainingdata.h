// The training positions tchess-selfplay --data writes and tchess-train
// reads: one 32-byte record per quiet position, little-endian, no header,
// so that files from several runs are joined by concatenation.
//
//   bytes  0..7   occupancy: bit i set when square i holds a piece
//                 (a1 = 0, b1 = 1, ..., h8 = 63)
//   bytes  8..23  the pieces in the order of the occupancy's set bits,
//                 two to a byte, the first in the low nibble: colour * 6 +
//                 type - 1 (White 0..5 and Black 6..11, pawn to king)
//   bytes 24..25  int16: the search's score, centipawns, for the side to move
//   byte  26      the game's result for the side to move: 0 lost, 1 drawn, 2 won
//   byte  27      the side to move: 0 White, 1 Black
//   bytes 28..29  uint16: plies played in the game before this position
//   bytes 30..31  zero
#pragma once

#include <cstdint>
#include <cstring>

namespace tchess::data {

struct record {
    uint64_t occupancy;
    uint8_t pieces[16];
    int16_t score;
    uint8_t result;
    uint8_t stm;
    uint16_t ply;
    uint16_t reserved;
};
static_assert(sizeof(record) == 32);

// Squares 0..63 with piece codes 0..11, -1 for empty, into a record.
inline void pack(record& r, const int8_t (&squares)[64]) {
    std::memset(&r, 0, sizeof r);
    int n = 0;
    for (int sq = 0; sq < 64; sq++) {
        if (squares[sq] < 0) continue;
        r.occupancy |= uint64_t{1} << sq;
        r.pieces[n / 2] |= static_cast<uint8_t>(squares[sq] << (n % 2 ? 4 : 0));
        n++;
    }
}

// The placement back; false when the record holds more than 32 pieces or
// a code beyond 11.
inline bool unpack(const record& r, int8_t (&squares)[64]) {
    int n = 0;
    for (int sq = 0; sq < 64; sq++) {
        squares[sq] = -1;
        if (!(r.occupancy >> sq & 1)) continue;
        if (n >= 32) return false;
        const int code = (r.pieces[n / 2] >> (n % 2 ? 4 : 0)) & 15;
        if (code > 11) return false;
        squares[sq] = static_cast<int8_t>(code);
        n++;
    }
    return true;
}

} // namespace tchess::data
