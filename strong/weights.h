// The strong evaluation's weights: every number it adds or subtracts, each
// a middlegame and an endgame value in centipawns, blended by the material
// left. The values live in strong/weighttable.h, a file tchess-tune writes
// anew; this header gives their names and shapes, so that a tool can walk
// the table as one array of pairs (weightfields) and print it back.
#pragma once

#include <cstddef>

namespace tchess::strong {

struct score {
    int mg, eg;
};

struct evalweights {
    score material[7]; // by piece type; the king's is unused
    score pst[7][64];  // by type and square, rank 8 first, for White
    score bishoppair;
    score passed[8];       // the most advanced pawn of a file with no enemy pawn ahead, by rank
    score passedfree[8];   // ... with nothing in its way, by rank
    score passedprotected; // ... guarded by a pawn
    score passedtheirking; // ... per step of the enemy king from its next square, times its rank
    score passedourking;   // ... and of the own king
    score doubled;         // each pawn of a file beyond the first
    score isolated;        // each pawn with no own pawn on a neighbouring file
    score backward;        // the rearmost pawn of a file that no pawn can guard, its step guarded
    score openfile;        // a rook on a file without pawns
    score halfopen;        // a rook on a file without own pawns
    score rookseventh;     // on the seventh, with enemy pawns there or their king on the eighth
    score outpost;     // a knight on the 4th to 6th rank, guarded by a pawn, that no pawn can chase
    score mobility[7]; // each safe square beyond the typical count, by type
    score shelterstep; // a king at home whose pawn in front has stepped forward
    score sheltermissing; // ... or is gone
    score kingopenfile;   // a file without pawns next to the king, or its own
    score kinghalfopen;   // ... without own pawns
    score tempo;          // the side to move
    score edge;           // the bare king one step farther from the centre
    score near;           // the mating king one step nearer to it
    score corner;         // bishop and knight: the bare king nearer a corner it can be mated in
};

// Each field, as a run of pairs from the start of the table.
struct weightfield {
    const char* name;
    int first, count, columns; // columns: 0 for a single pair, else pairs per line
};

#define TCHESS_WEIGHT(field, n, cols)                                                              \
    { #field, static_cast < int>(offsetof(evalweights, field) / sizeof(score)), n, cols }
constexpr weightfield weightfields[] = {
    TCHESS_WEIGHT(material, 7, 7),
    TCHESS_WEIGHT(pst, 7 * 64, 8),
    TCHESS_WEIGHT(bishoppair, 1, 0),
    TCHESS_WEIGHT(passed, 8, 8),
    TCHESS_WEIGHT(passedfree, 8, 8),
    TCHESS_WEIGHT(passedprotected, 1, 0),
    TCHESS_WEIGHT(passedtheirking, 1, 0),
    TCHESS_WEIGHT(passedourking, 1, 0),
    TCHESS_WEIGHT(doubled, 1, 0),
    TCHESS_WEIGHT(isolated, 1, 0),
    TCHESS_WEIGHT(backward, 1, 0),
    TCHESS_WEIGHT(openfile, 1, 0),
    TCHESS_WEIGHT(halfopen, 1, 0),
    TCHESS_WEIGHT(rookseventh, 1, 0),
    TCHESS_WEIGHT(outpost, 1, 0),
    TCHESS_WEIGHT(mobility, 7, 7),
    TCHESS_WEIGHT(shelterstep, 1, 0),
    TCHESS_WEIGHT(sheltermissing, 1, 0),
    TCHESS_WEIGHT(kingopenfile, 1, 0),
    TCHESS_WEIGHT(kinghalfopen, 1, 0),
    TCHESS_WEIGHT(tempo, 1, 0),
    TCHESS_WEIGHT(edge, 1, 0),
    TCHESS_WEIGHT(near, 1, 0),
    TCHESS_WEIGHT(corner, 1, 0),
};
#undef TCHESS_WEIGHT

constexpr int nweights = static_cast<int>(sizeof(evalweights) / sizeof(score));

constexpr int countedweights() {
    int n = 0;
    for (const weightfield& f : weightfields) n += f.count;
    return n;
}
static_assert(countedweights() == nweights, "every weight has a name");

inline const score* weightarray(const evalweights& w) {
    return reinterpret_cast<const score*>(&w);
}
inline score* weightarray(evalweights& w) {
    return reinterpret_cast<score*>(&w);
}

} // namespace tchess::strong
