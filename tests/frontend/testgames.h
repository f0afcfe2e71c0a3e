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
// The same from the start: the initial position lies outside the
// repetition window, so its return at the eighth ply is only its second
// counted occurrence, and the position after 1. Nf3 is the first to occur
// three times, at the ninth.
movelines repeatedfromstart();
// 1. e4 e5 and then 100 plies without a pawn move, a capture or a repeated
// position.
movelines fiftyquietmoves();

} // namespace tchess::testing
