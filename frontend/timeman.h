// How long one search on the clock may take, in milliseconds, from the
// clock the front end sends. A soft target ends the deepening (no
// iteration starts once it is spent; the Strong search scales it by what
// its iterations show, never past the hard limit) and a hard limit stops
// the search, whose best move so far is played. The front end's delay
// (the reserve) is taken off the clock once, for this move: the moves
// after it pay theirs from what they find on the clock then.
// Guarantees, for any input: 1 <= soft <= hard; the hard limit never
// exceeds three quarters of the time left minus the reserve when that is
// 4 ms or more, nor the time left minus the reserve when that is 1 ms or
// more (otherwise it is 1 ms: a move must still be made); a longer clock
// or a larger increment never gives a shorter plan; without a control
// the target is at least a 25th of the time left minus the reserve (and
// half of it at most), plus three quarters of the increment while that
// fits (clockplan); a fixed move time T gives the hard limit T minus the
// smaller of the reserve and a tenth of T. The console's and xboard's
// whole-second rules use none of it.
#pragma once

#include <cstdint>

namespace tchess {

struct timeplan {
    int64_t softms;
    int64_t hardms;
};

// Moves a clock without a control ("sudden death") is shared out over:
// the game goes on, and the target is what each move may spend on
// average when every move takes a little more than it.
constexpr int32_t suddendeathmoves = 25;
// Moves to the control are counted up to this many.
constexpr int32_t maxmovestogo = 50;
// The hard limit is this many targets at most: room for the Strong
// search's extensions of the target, and for an iteration begun before
// the target was spent.
constexpr int32_t hardtargets = 5;

// `left` and `increment` for the side to move; `movestogo` 0 when the
// clock has no control; `overhead` the front end's delay on this move,
// kept in reserve and never spent.
timeplan clockplan(int64_t left, int64_t increment, int32_t movestogo, int64_t overhead);

// Classic's plan: an even share of the clock and the increments to come
// over `evensharemoves` moves (or those to the control), half of it as
// the target and three shares as the hard limit. Classic's iterations grow
// several times over, and a target scaled as Strong scales it does not
// fit them. The same guarantees.
constexpr int32_t evensharemoves = 40;
timeplan evenshareplan(int64_t left, int64_t increment, int32_t movestogo, int64_t overhead);

// A fixed time for the move, as a hard limit: all of it but the reserve,
// or but a tenth of it when that is less.
timeplan movetimeplan(int64_t movetime, int64_t overhead);

// Whether a search on the clock should begin another iteration `elapsed`
// ms after its start: the next one is expected to take the last one's
// `lastms` times the growth from the one before (`beforems`, 0 when
// unknown), between 2 and 8 times, and one the hard limit would cut short
// is not begun. For Classic: the Strong deepening judges its own.
bool worthdeepening(int64_t elapsed, int64_t lastms, int64_t beforems, int64_t hardms);

// The tighter of two plans, limit by limit.
timeplan tighter(const timeplan& a, const timeplan& b);

} // namespace tchess
