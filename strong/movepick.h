// Move ordering for the strong search, in stages. A full-width node's
// picker hands out the table's move first, rebuilt from its 16 bits
// before anything is generated: it cuts most nodes it is found in, and
// then the other moves are never listed. Only when it is spent are the
// legal moves generated and scored in bands: captures and promotions
// (most valuable victim and least valuable attacker first), the two
// killers, the counter-move, the quiet moves by history, and last the
// losing captures and under-promotions. They are handed out one at a
// time, best first, so a node that cuts off early never sorts the rest;
// a capture of a cheaper piece is looked at by SEE only when its turn
// comes, and one that loses material drops among the losing captures. A
// move's stage is read from its score's band. Quiescence gives the picker
// a list it has generated itself.
#pragma once

#include "position/position.h"
#include "strong/searcher.h"

namespace tchess::strong {

enum movekind : int { kindtt, kindgood, kindkiller, kindcounter, kindquiet, kindbad };

struct movepicker {
    searcher* s;
    movelist* ml;
    int side;
    int ply;
    packedmove ttmove;
    int next = 0;
    bool sorted = false; // what is left is in order
    // Full width: the table's move, then the legal moves generated into
    // `list` when they are first needed. At the root, moves the searcher
    // leaves out (searcher::skippedatroot) are never handed out.
    movepicker(searcher& s, movelist& list, int ply, packedmove ttmove);
    // The moves already in `list`, the table's move among them first.
    movepicker(searcher& s, movelist& list, int ply, packedmove ttmove, bool listed);
    // The next move, or nullptr when none is left; `kind` tells its stage.
    move* pick(movekind& kind);
    // The last move handed out is the table's, not yet known to be legal:
    // it may leave the king in check, which the caller finds on making it.
    bool unverified() const { return fromtable; }
    // Generation found no legal move (mate or stalemate, if nothing was
    // played before it).
    bool nomoves() const { return stage == stagelist && legal == 0; }

  private:
    enum stages { stagetable, stagegenerate, stagelist };
    int stage;
    bool tableout = false;  // the first stage handed out the table's move
    bool fromtable = false; // ... as the last move handed out
    int legal = -1;
    move table;
    bool rootskips = false;
    void score();
    move* picklisted(movekind& kind);
};

// The table's move as a full record when it can be played here by the
// piece on its square, castling aside; it may still leave the king in
// check, which the caller finds on making it.
bool tablemove(int side, packedmove p, move& out);

// Captures (en passant too) and promotions change material.
inline bool istactical(const move& m) {
    return m.captured > 0 || m.special > 0;
}

// Most valuable victim first, the cheaper attacker first among equals.
int mvvlva(const move& m);

} // namespace tchess::strong
