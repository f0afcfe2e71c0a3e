// Static exchange evaluation: the material a capture wins or loses on its
// square when both sides keep recapturing with their least valuable piece
// and either may stop when going on would lose. Sliders behind the pieces
// that capture join in (x-rays); pins are not looked at. The board is as
// before when it returns.
#pragma once

#include "position/position.h"

namespace tchess::strong {

// Piece values of the exchange, by type (the king counts as priceless).
constexpr int seevalue[7] = {0, 100, 320, 330, 500, 950, 20000};

// What `side` wins by playing `m` (a capture, promotion or quiet move onto
// a square the other side may take on), in centipawns.
int see(int side, const move& m);

} // namespace tchess::strong
