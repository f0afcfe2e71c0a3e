// Piece activity for the strong evaluation: how many squares each knight,
// bishop, rook and queen reaches (empty or enemy-held and not guarded by an
// enemy pawn), and how hard the pieces bear on the enemy king's squares.
// Reads the board only; colour-blind like the rest of the evaluation.
#pragma once

namespace tchess::strong {

struct activityscore {
    int reach[7] = {}; // safe squares beyond the typical count, summed by type
    int danger = 0;    // the attack on the enemy king, a middlegame bonus
};

// The activity of `side`'s pieces, for `side`.
activityscore activity(int side);

} // namespace tchess::strong
