// The strong search's entry.
//
// strongbestmove(side, how) searches the current position for `side` under
// `limits`, with the contract of findbestmove: the move goes into bmove
// (score = its value) and the value is returned, in centipawns from
// `side`'s point of view; mates are values beyond ±strong::matebound, and
// matein(value) (strong/value.h) gives UCI's "score mate N". Every
// finished iteration is reported through reporting.iteration, the end
// through reporting.end (hopeless at -800 or below, resigns on the third hopeless
// search running, as Classic counts them in resigncounter).
//
// Limits: limits.seconds is not used. With neither softms nor hardms set
// the deepening ends after limits.depth (at most strong::deepest); with a
// clock it also ends there when limits.depth is below 31 (an explicit
// depth), else it runs on to strong::deepest. limits.mate: the search ends
// once it has a mate in that many moves or fewer, or gives up after about
// four plies a move (one ply for a mate in one). softms: no iteration is begun
// once it is spent; hardms, limits.nodes, nodecap and stopsearch end the
// search at once (reporting.poll is called as Classic calls it).
// A search stopped inside an iteration plays the move of the last finished
// one, or the move the unfinished one gave an exact value; one stopped
// before its first iteration ended plays the first legal move. With no
// legal move bmove is emptymove and the value is -mate (checkmated) or 0.
//
// Memory: the searcher (about 5 MB) and the table (sethashsize, default
// 16 MB) are allocated on the first strong search or sizing, never while
// searching.
#pragma once

#include "strong/level.h"

namespace tchess {

struct strongplay {
    // Lines found in each iteration (UCI's MultiPV): each with the moves of
    // the better ones left out, reported best first with their rank in
    // iterationinfo.multipv, and the best played. With 1 it searches exactly
    // the one-line search. searchmoves (search/rootmoves.h) restricts every
    // line.
    int multipv = 1;
    // The level played at (strong/level.h); full strength unless limited.
    playlevel level;
};

int strongbestmove(int side, const strongplay& how = {});

// Forgets everything the strong search learnt (table, history, cached
// values): for a new game, or a new weight table. Allocates nothing.
void strongnewgame();

} // namespace tchess
