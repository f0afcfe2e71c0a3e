// What must hold of the one global position whatever text brought it
// there, worked out here from the squares alone rather than by the engine:
// keys by their definition, piece lists and squares naming each other,
// material and pawn counts, castling rights and the en-passant square
// matching the board, the side that has just moved not in check, and the
// legal moves as a plain generator of this file finds them. Every check
// returns what is wrong, one clause per fault, and nothing when all holds.
// For the fuzz targets only: slow, allocating, and never linked into the
// program.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "position/position.h"

namespace tchess::fuzz {

// The position with `side` to move. `moved`: the header must also be the
// record of its ply, as after a game move or a loaded text.
std::string faults(int side, bool moved);

// The legal moves of `side`, found here, against the engine's genmoves: the
// same moves, each record filled in as the engine's make expects, each
// move leaving a consistent position that matches this file's own make,
// and each take-back restoring squares, lists, counts and header.
std::string movefaults(int side);

// Forsyth-Edwards text of the position, with the move counters from ply
// and irrevply.
std::string writefen(int side);

// Is `sq` attacked by a piece of colour `by`, on the engine's squares.
bool attacked(int sq, int by);

// Squares, piece lists, pawn counts, header, the per-ply records up to a
// bound and the game phase: what a rejected command must leave alone.
struct state {
    square squares[128];
    int32_t table[3][16];
    int32_t pawns[3][8];
    boardflags flags;
    int32_t phase;

    static state take() {
        state s;
        std::memcpy(s.squares, board.squares, sizeof s.squares);
        std::memcpy(s.table, piecetable, sizeof s.table);
        std::memcpy(s.pawns, pawnfield, sizeof s.pawns);
        s.flags = board.flags;
        s.phase = gamestate;
        return s;
    }
    void put() const {
        std::memcpy(board.squares, squares, sizeof squares);
        std::memcpy(piecetable, table, sizeof table);
        std::memcpy(pawnfield, pawns, sizeof pawns);
        board.flags = flags;
        gamestate = phase;
    }
};

// The game record against the board: walks back from the current position
// to ply `base` by the recorded moves (oldmoves) and headers (flaglist),
// compares the position found there with `known` when given, then plays
// the recorded moves forward again, each of which must be a legal move of
// its position, and must arrive at the same position and headers. The side
// to move at ply p is White at even p.
// The position found at `base` is left in `first` when given.
std::string replayfaults(int base, const state* known, state* first = nullptr);

// Names every field in which two states differ.
std::string differences(const state& a, const state& b);

// The square scores are sums gathered since the root of the last search
// and set to 0 by every search: as a game goes on, nothing else about them
// holds. These two leave them out.
bool sameheader(const boardflags& a, const boardflags& b);
std::string samebutscores(state a, state b);

// "e4", "e7e8q".
std::string squarename(int s);
std::string movename(const move& m);

// Reports a broken invariant on standard error, with the input that broke
// it as text, and aborts, so that libFuzzer keeps the input.
[[noreturn]] void broken(const char* what, const std::string& detail, const uint8_t* data,
                         size_t size);

} // namespace tchess::fuzz
