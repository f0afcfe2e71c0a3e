#include "strong/movepick.h"

#include "movegen/attack.h"
#include "movegen/movegen.h"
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

bool tablemove(int side, packedmove p, move& out) {
    if (!p || (p >> 12) > queen - 1) return false;
    const int from = (p & 7) | ((p & 0x38) << 1), to = ((p >> 6) & 7) | (((p >> 6) & 0x38) << 1);
    const int promo = p >> 12 ? (p >> 12) + 1 : 0;
    const square* b = board.squares;
    const square& piece = b[from];
    const square& target = b[to];
    const int opp = opponent[side];
    if (piece.color != side || target.color == side ||
        (target.color == opp && target.piece == king))
        return false;
    out = {piece.piece, piece.index, from, to, target.piece, target.index, promo, 0};
    if (piece.piece == pawn) {
        const int f = forward(side);
        const bool last = (to >> 4) == (side == white ? 7 : 0);
        if (last != (promo != 0)) return false;
        if (to == from + f) return target.piece == 0;
        if (to == from + 2 * f)
            return (from >> 4) == (side == white ? 1 : 6) && b[from + f].piece == 0 &&
                   target.piece == 0;
        if (to != from + f - 1 && to != from + f + 1) return false;
        if (target.color == opp) return true;
        // En passant: the pawn that has just made its double step beside.
        const int e = board.flags.epsquare;
        if (e < 0 || e != to - f || b[e].color != opp || b[e].piece != pawn) return false;
        out.captured = pawn;
        out.capindex = b[e].index;
        out.special = -1;
        return true;
    }
    if (promo) return false;
    if (piece.piece == king && (to - from == 2 || from - to == 2)) return false;
    return inlined::attacks(from, to) != 0;
}

movepicker::movepicker(searcher& owner, movelist& list, int atply, packedmove tt)
    : s(&owner), ml(&list), side(owner.side), ply(atply), ttmove(tt), stage(stagetable),
      rootskips(atply == 0 && owner.rootrestricted) {}

movepicker::movepicker(searcher& owner, movelist& list, int atply, packedmove tt, bool)
    : s(&owner), ml(&list), side(owner.side), ply(atply), ttmove(tt), stage(stagelist) {
    legal = ml->last + 1;
    score();
}

void movepicker::score() {
    const searcher& sr = *s;
    const plyentry& e = sr.stack[ply];
    const move& previous = ply > 0 ? sr.stack[ply - 1].current : emptymove;
    const packedmove counter =
        previous.from >= 0
            ? sr.counter[opponent[side]][previous.special > 0 ? previous.special : previous.piece]
                        [sq64(previous.to)]
            : 0;
    for (int i = 0; i <= ml->last; i++) {
        move& m = ml->moves[i];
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
                m.score = sr.history[side][sq64(m.from)][sq64(m.to)];
        }
    }
}

move* movepicker::pick(movekind& kind) {
    fromtable = false;
    if (stage == stagetable) {
        stage = stagegenerate;
        if (tablemove(side, ttmove, table) && !(rootskips && s->skippedatroot(table))) {
            tableout = true;
            fromtable = true;
            kind = kindtt;
            return &table;
        }
    }
    if (stage == stagegenerate) {
        stage = stagelist;
        ml->last = -1;
        genmoves(side, *ml);
        legal = ml->last + 1;
        // The table's move, handed out already, is taken out of the list.
        if (tableout) {
            for (int i = 0; i <= ml->last; i++)
                if (samemove(ttmove, ml->moves[i])) {
                    ml->moves[i] = ml->moves[ml->last--];
                    break;
                }
        }
        score();
    }
    for (;;) {
        move* m = picklisted(kind);
        if (!m || !rootskips || !s->skippedatroot(*m)) return m;
    }
}

move* movepicker::picklisted(movekind& kind) {
    move* m;
    for (;;) {
        if (next > ml->last) return nullptr;
        if (sorted) {
            m = &ml->moves[next++];
            break;
        }
        int best = next;
        for (int i = next + 1; i <= ml->last; i++)
            if (ml->moves[i].score > ml->moves[best].score) best = i;
        if (best != next) {
            const move t = ml->moves[best];
            ml->moves[best] = ml->moves[next];
            ml->moves[next] = t;
        }
        m = &ml->moves[next];
        const int sc = m->score;
        if (sc < scorekiller && sc > -(1 << 27)) {
            // Only quiet moves by history and the bad captures are left, and
            // a node that gets this far mostly tries them all: one sort
            // instead of a search of the rest at every turn.
            // Stable, so that equal scores come out alike with every
            // standard library (the web build's and the native one).
            stablesort(ml->moves + next, ml->last + 1 - next,
                       [](const move& a, const move& b) { return a.score > b.score; });
            sorted = true;
            m = &ml->moves[next++];
            break;
        }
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
    kind = sc == scorett       ? kindtt
           : sc >= scoregood   ? kindgood
           : sc > scorekiller  ? kindkiller
           : sc == scorekiller ? kindcounter
           : sc < -(1 << 27)   ? kindbad
                               : kindquiet;
    return m;
}

} // namespace tchess::strong
