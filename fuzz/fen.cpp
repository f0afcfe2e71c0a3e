// The FEN loader on any text, from one known position a move into a game.
// A rejected text must leave everything as it was and give a reason. An
// accepted one must give a consistent position, the counters it names,
// a record for its ply and plies before it that never count as
// repetitions, written out and read back must give the same position
// down to the piece-list slots, and its legal moves must be those found
// by the plain generator of check.cpp, each made and taken back cleanly.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/initgame.h"
#include "fuzz/check.h"
#include "position/position.h"
#include "classic/transtable.h"

using namespace tchess;
using namespace tchess::fuzz;

namespace {

state decoy;
boardflags decoyrecords[maxplies];

// The whole state a load may touch, put back as the decoy left it.
void restore(int upto) {
    decoy.put();
    if (upto >= maxplies) upto = maxplies - 1;
    std::memcpy(flaglist, decoyrecords, sizeof(boardflags) * (upto + 1));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fixseed(12345);
    initgame();
    board.flags.ply = 0;
    // Not the initial position, a phase not the opening, castling done:
    // whatever a rejected text leaves behind shows.
    loadfen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 3 20");
    move castle = {king, 0, 4, 6, 0, -1, castling, 0};
    playmove(white, castle);
    gamestate = 1;
    decoy = state::take();
    std::memcpy(decoyrecords, flaglist, sizeof decoyrecords);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The loader reads a C string: the text ends at the first zero byte.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* error = "unset";
    const int side = loadfen(text.c_str(), &error);

    if (side == 0) {
        if (!error || !*error) broken("a rejected text gives no reason", "", data, size);
        const std::string changed = differences(state::take(), decoy);
        if (!changed.empty()) broken("a rejected text changed the position", changed, data, size);
        if (std::memcmp(flaglist, decoyrecords, sizeof decoyrecords) != 0)
            broken("a rejected text changed the per-ply records", "", data, size);
        return 0;
    }

    if (side != white && side != black)
        broken("loadfen's result", std::to_string(side), data, size);
    if (error) broken("an accepted text gives a reason", error, data, size);
    const boardflags f = board.flags;
    std::string bad = faults(side, true);
    if (gamestate != 0) bad += " gamestate " + std::to_string(gamestate) + ";";
    if (f.squarescore[0] || f.squarescore[1] || f.squarescore[2]) bad += " squarescore not 0;";
    if ((f.ply & 1) != (side == black ? 1 : 0)) bad += " ply's parity is not the side to move;";
    if (f.ply >= maxgameply) bad += " ply beyond the game's room;";
    for (int p = f.irrevply; p < f.ply; p++)
        if (flaglist[p].hashkey[0] >= 0 && flaglist[p].hashkey[0] < keyrange) {
            bad += " the record of ply " + std::to_string(p) + " before the text is a position;";
            break;
        }
    if (!bad.empty()) broken("an accepted text gives an inconsistent position", bad, data, size);

    // Written out and read back: the same position, slot for slot.
    const std::string again = writefen(side);
    const state loaded = state::take();
    restore(f.ply);
    const char* error2 = nullptr;
    const int side2 = loadfen(again.c_str(), &error2);
    if (side2 != side)
        broken("the position written out is not read back",
               again + (error2 ? ": " : "") + (error2 ? error2 : ""), data, size);
    const std::string diff = differences(state::take(), loaded);
    if (!diff.empty()) broken("the position read back differs", again + ":" + diff, data, size);

    const std::string moves = movefaults(side);
    if (!moves.empty())
        broken("the moves of an accepted position", again + ":" + moves, data, size);

    restore(f.ply + 1);
    return 0;
}
