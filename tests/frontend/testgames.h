// Move sequences that end games, typed at the console or sent by a front
// end.
#pragma once

#include <string>
#include <vector>

namespace tchess::testing {

using movelines = std::vector<std::string>;

// Black mates on the fourth ply.
const movelines& foolsmate();
// White mates on the seventh ply.
const movelines& scholarsmate();
// The shortest known stalemate, Black stalemated after White's tenth move.
const movelines& stalemate();
// Both knights out and back twice after 1. e4 e5: the position after 1...
// e5 occurs for the third time.
movelines repeatedafteropening();
// The same from the start: the initial position is its first occurrence,
// so it stands for the third time at the eighth ply.
movelines repeatedfromstart();
// 1. e4 d5 2. exd5 Qxd5 and the knights out and back twice: the position
// after the capture stands for the third time at the eighth ply after it.
movelines repeatedaftercapture();
// 1. e4 e5 and then 100 plies without a pawn move, a capture or a repeated
// position.
movelines fiftyquietmoves();
// The same 100 plies from the initial position: the claim comes at the
// 100th ply of the game.
movelines fiftyfromstart();
// The same 100 plies after 1. e4 d5 2. exd5 Qxd5.
movelines fiftyaftercapture();

} // namespace tchess::testing
