#include "strong/movepick.h"

#include "strong/see.h"

namespace tchess::strong {

namespace {

constexpr int scorett = 1 << 30;
constexpr int scoregood = 1 << 28;
constexpr int scorekiller = 1 << 27;
constexpr int scorebad = -(1 << 28);

inline int sq64(int s) {
    return (s & 7) + ((s & 0x70) >> 1);
}

} // namespace

int mvvlva(const move& m) {
    const int victim = m.captured > 0 ? seevalue[m.captured] : 0;
    const int promoted = m.special > 0 ? seevalue[m.special] : 0;
    return (victim + promoted) * 8 - m.piece;
}

movepicker::movepicker(searcher& s, movelist& list, int ply, packedmove ttmove)
    : ml(list), side(s.side) {
    const plyentry& e = s.stack[ply];
    const move& previous = ply > 0 ? s.stack[ply - 1].current : emptymove;
    const packedmove counter = previous.from >= 0
                                   ? s.counter[opponent[s.side]][previous.special > 0 ? previous.special : previous.piece][sq64(previous.to)]
                                   : 0;
    for (int i = 0; i <= ml.last; i++) {
        move& m = ml.moves[i];
        if (samemove(ttmove, m)) {
            m.score = scorett;
        } else if (istactical(m)) {
            // Good until the exchange, looked at only when the move's turn
            // comes, shows otherwise.
            const bool under = m.special > 0 && m.special != queen;
            m.score = under ? scorebad - (1 << 20) + mvvlva(m) : scoregood + mvvlva(m);
        } else {
            const packedmove p = packmove(m);
            if (p == e.killers[0])
                m.score = scorekiller + 2;
            else if (p == e.killers[1])
                m.score = scorekiller + 1;
            else if (p == counter)
                m.score = scorekiller;
            else
                m.score = s.history[s.side][sq64(m.from)][sq64(m.to)];
        }
    }
}

move* movepicker::pick(movekind& kind) {
    move* m;
    for (;;) {
        if (next > ml.last) return nullptr;
        int best = next;
        for (int i = next + 1; i <= ml.last; i++)
            if (ml.moves[i].score > ml.moves[best].score) best = i;
        if (best != next) {
            const move t = ml.moves[best];
            ml.moves[best] = ml.moves[next];
            ml.moves[next] = t;
        }
        m = &ml.moves[next];
        const int sc = m->score;
        // A capture of a cheaper piece (or a promotion) that loses in the
        // exchange waits among the bad captures.
        if (sc >= scoregood && sc < scorett) {
            const int victim = m->captured > 0 ? seevalue[m->captured] : 0;
            const int mover = m->special > 0 ? seevalue[pawn] : seevalue[m->piece];
            if (victim < mover && see(side, *m) < 0) {
                m->score = scorebad + mvvlva(*m);
                continue;
            }
        }
        next++;
        break;
    }
    const int sc = m->score;
    kind = sc == scorett         ? kindtt
           : sc >= scoregood     ? kindgood
           : sc > scorekiller    ? kindkiller
           : sc == scorekiller   ? kindcounter
           : sc < -(1 << 27)     ? kindbad
                                 : kindquiet;
    return m;
}

} // namespace tchess::strong
