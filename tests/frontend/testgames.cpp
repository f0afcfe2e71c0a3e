/*
 * Builds the move lists from fixed openings, a knight shuffle and quiet moves found by replaying a
 * game. The fixed games are returned by reference to function-local statics, the composed ones by
 * value.
 */
#include "testgames.h"

#include "replay.h"

namespace tchess::testing {

namespace {
// Four plies that restore both the position and the side to move. Played twice, they show the
// starting position at plies 0, 4 and 8, three times in all.
const movelines knightsout = {"g1f3", "g8f6", "f3g1", "f6g8"};

movelines joined(std::initializer_list<movelines> parts) {
    movelines all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

const movelines capture = {"e2e4", "d7d5", "e4d5", "d8d5"};

// The quiet moves are sought from the position the opening leads to. If none come back the result
// is empty, without even the opening.
movelines quietafter(const movelines& opening) {
    replay game;
    for (const auto& m : opening) game.play(m);
    const movelines quiet = game.quietmoves(100);
    return quiet.empty() ? movelines{} : joined({opening, quiet});
}

} // namespace

const movelines& foolsmate() {
    static const movelines moves = {"f2f3", "e7e5", "g2g4", "d8h4"};
    return moves;
}

const movelines& scholarsmate() {
    static const movelines moves = {"e2e4", "e7e5", "d1h5", "b8c6", "f1c4", "g8f6", "h5f7"};
    return moves;
}

const movelines& stalemate() {
    static const movelines moves = {"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4",
                                    "a6h6", "a5c7", "f7f6", "c7d7", "e8f7", "d7b7", "d8d3",
                                    "b7b8", "d3h7", "b8c8", "f7g6", "c8e6"};
    return moves;
}

movelines repeatedafteropening() {
    return joined({{"e2e4", "e7e5"}, knightsout, knightsout});
}

movelines repeatedfromstart() {
    return joined({knightsout, knightsout});
}

movelines repeatedaftercapture() {
    return joined({capture, knightsout, knightsout});
}

movelines fiftyquietmoves() {
    return quietafter({"e2e4", "e7e5"});
}

movelines fiftyfromstart() {
    return quietafter({});
}

movelines fiftyaftercapture() {
    return quietafter(capture);
}

} // namespace tchess::testing
