#include "fuzz/check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "movegen/movegen.h"

namespace tchess::fuzz {

namespace {

constexpr int knightsteps[8] = {33, 31, 18, 14, -14, -18, -31, -33};
constexpr int kingsteps[8] = {1, -1, 16, -16, 15, 17, -15, -17};
constexpr int rooksteps[4] = {1, -1, 16, -16};
constexpr int bishopsteps[4] = {15, 17, -15, -17};

bool on(int s) {
    return s >= 0 && s < 128 && (s & 0x88) == 0;
}

// A plain board of this file: type and colour by 0x88 square.
struct cell {
    int type, color;
};
struct plain {
    cell c[128];
    static plain now() {
        plain p;
        for (int s = 0; s < 128; s++) p.c[s] = {board.squares[s].piece, board.squares[s].color};
        return p;
    }
};

bool attackedon(const plain& p, int sq, int by) {
    const int pawnfrom = by == white ? -16 : 16;
    for (int d : {-1, 1}) {
        const int s = sq + pawnfrom + d;
        if (on(s) && p.c[s].type == pawn && p.c[s].color == by) return true;
    }
    for (int d : knightsteps)
        if (on(sq + d) && p.c[sq + d].type == knight && p.c[sq + d].color == by) return true;
    for (int d : kingsteps)
        if (on(sq + d) && p.c[sq + d].type == king && p.c[sq + d].color == by) return true;
    for (int pass = 0; pass < 2; pass++) {
        const int* steps = pass == 0 ? rooksteps : bishopsteps;
        const int line = pass == 0 ? rook : bishop;
        for (int i = 0; i < 4; i++) {
            int s = sq + steps[i];
            while (on(s) && p.c[s].type == 0) s += steps[i];
            if (on(s) && p.c[s].color == by && (p.c[s].type == line || p.c[s].type == queen))
                return true;
        }
    }
    return false;
}

int kingof(const plain& p, int color) {
    for (int s = 0; s < 128; s++)
        if (on(s) && p.c[s].type == king && p.c[s].color == color) return s;
    return -1;
}

// A move of this file's generator: promo 0 or the new piece's type.
// A castling keeps its king's squares (a Chess960 king may also step
// there) and names its rook's start square.
struct plainmove {
    int from, to, promo;
    bool ep, castle;
    int rookfrom = -1;
    bool operator<(const plainmove& o) const {
        return from != o.from ? from < o.from
               : to != o.to   ? to < o.to
               : promo != o.promo ? promo < o.promo
                                  : castle < o.castle;
    }
    bool operator==(const plainmove& o) const {
        return from == o.from && to == o.to && promo == o.promo && castle == o.castle;
    }
};

plain made(const plain& p, const plainmove& m) {
    plain q = p;
    const cell mover = q.c[m.from];
    q.c[m.to] = mover;
    q.c[m.from] = {0, 0};
    if (m.promo) q.c[m.to].type = m.promo;
    if (m.ep) q.c[m.to - forward(mover.color)] = {0, 0};
    if (m.castle) {
        // Both leave before either arrives.
        const cell rook = p.c[m.rookfrom];
        const int rto = (m.from & 0x70) + ((m.to & 7) == 6 ? 5 : 3);
        q = p;
        q.c[m.from] = {0, 0};
        q.c[m.rookfrom] = {0, 0};
        q.c[m.to] = mover;
        q.c[rto] = rook;
    }
    return q;
}

std::vector<plainmove> plainlegal(int side, const boardflags& f) {
    const plain p = plain::now();
    const int opp = opponent[side];
    std::vector<plainmove> out;
    auto add = [&](int from, int to, int promo, bool ep = false, bool castle = false,
                   int rookfrom = -1) {
        const plainmove m{from, to, promo, ep, castle, rookfrom};
        const plain q = made(p, m);
        const int k = kingof(q, side);
        if (k >= 0 && !attackedon(q, k, opp)) out.push_back(m);
    };
    auto pawnto = [&](int from, int to) {
        if ((to >> 4) == 0 || (to >> 4) == 7)
            for (int promo = knight; promo <= queen; promo++) add(from, to, promo);
        else
            add(from, to, 0);
    };
    const int ahead = forward(side);
    for (int s = 0; s < 128; s++) {
        if (!on(s) || p.c[s].color != side) continue;
        const int t = p.c[s].type;
        if (t == pawn) {
            if (on(s + ahead) && p.c[s + ahead].type == 0) {
                pawnto(s, s + ahead);
                const int startrank = side == white ? 1 : 6;
                if ((s >> 4) == startrank && p.c[s + 2 * ahead].type == 0) add(s, s + 2 * ahead, 0);
            }
            for (int d : {-1, 1}) {
                const int to = s + ahead + d;
                if (on(to) && p.c[to].color == opp) pawnto(s, to);
            }
        } else if (t == knight || t == king) {
            for (int d : t == knight ? knightsteps : kingsteps)
                if (on(s + d) && p.c[s + d].color != side) add(s, s + d, 0);
        } else {
            std::vector<int> steps;
            if (t != bishop) steps.insert(steps.end(), rooksteps, rooksteps + 4);
            if (t != rook) steps.insert(steps.end(), bishopsteps, bishopsteps + 4);
            for (int d : steps) {
                int to = s + d;
                while (on(to) && p.c[to].type == 0) {
                    add(s, to, 0);
                    to += d;
                }
                if (on(to) && p.c[to].color == opp) add(s, to, 0);
            }
        }
    }
    // En passant: the pawn that has just made its double step, taken by a
    // pawn beside it on the square it crossed.
    const int e = f.epsquare;
    if (on(e) && p.c[e].type == pawn && p.c[e].color == opp && on(e + ahead) &&
        p.c[e + ahead].type == 0)
        for (int d : {-1, 1})
            if (on(e + d) && p.c[e + d].type == pawn && p.c[e + d].color == side)
                add(e + d, e + ahead, 0, true);
    // Castling by the rook's start square: every square king and rook
    // cross or reach empty but for the two, no square of the king's way
    // attacked (its start and target too); add tests the end position.
    const int k = kingof(p, side);
    for (int wing = 0; wing < 2 && k >= 0; wing++) {
        if (!(wing == 0 ? f.kcastle : f.qcastle)[side]) continue;
        const int r = castlerook[side][wing];
        const int kto = (k & 0x70) + (wing == 0 ? 6 : 2), rto = (k & 0x70) + (wing == 0 ? 5 : 3);
        const int low = std::min({k, kto, r, rto}), high = std::max({k, kto, r, rto});
        bool clear = true;
        for (int s = low; s <= high; s++) clear = clear && (s == k || s == r || p.c[s].type == 0);
        for (int s = std::min(k, kto); s <= std::max(k, kto); s++)
            clear = clear && !attackedon(p, s, opp);
        if (clear) add(k, kto, 0, false, true, r);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string names(const std::vector<plainmove>& ms) {
    std::string out;
    for (const plainmove& m : ms) {
        out += " " + squarename(m.from) + squarename(m.to);
        if (m.promo) out += "  nbrq"[m.promo];
    }
    return out;
}

} // namespace

bool sameheader(const boardflags& a, const boardflags& b) {
    boardflags x = a, y = b;
    for (int c = 0; c < 3; c++) x.squarescore[c] = y.squarescore[c] = 0;
    return std::memcmp(&x, &y, sizeof x) == 0;
}

std::string samebutscores(state a, state b) {
    for (int c = 0; c < 3; c++) a.flags.squarescore[c] = b.flags.squarescore[c] = 0;
    return differences(a, b);
}

std::string squarename(int s) {
    if (!on(s)) return "#" + std::to_string(s);
    return std::string{static_cast<char>('a' + (s & 7)), static_cast<char>('1' + (s >> 4))};
}

std::string movename(const move& m) {
    std::string out = squarename(m.from) + squarename(m.to);
    if (m.special > 1 && m.special < 6) out += "  nbrq"[m.special];
    return out;
}

bool attacked(int sq, int by) {
    return attackedon(plain::now(), sq, by);
}

std::string faults(int side, bool moved) {
    std::string out;
    auto fault = [&out](const std::string& s) { out += " " + s + ";"; };
    const boardflags& f = board.flags;
    if (side != white && side != black) {
        fault("no side to move (" + std::to_string(side) + ")");
        return out;
    }

    for (int j = 0; j < 2; j++) {
        int64_t sum = 0;
        for (int s = 0; s < 128; s++) {
            if (!on(s)) continue;
            const square& q = board.squares[s];
            if (q.piece < 0 || q.piece > king || q.color < 0 || q.color > black) continue;
            const int row = q.piece == 0 ? 0 : q.color == white ? q.piece : q.piece + 6;
            sum += transtindex[j][row][s];
        }
        if (f.hashkey[j] != sum % keyrange)
            fault("hashkey[" + std::to_string(j) + "] " + std::to_string(f.hashkey[j]) +
                  ", by definition " + std::to_string(sum % keyrange));
    }

    int material[3] = {0, -40, -40}, pawns[3][8] = {}, kings[3] = {}, count[3] = {};
    for (int s = 0; s < 128; s++) {
        const square& q = board.squares[s];
        if (!on(s)) {
            if (q.piece != 0 || q.index != -1 || q.color != 0)
                fault("off-board record " + std::to_string(s) + " not empty");
            continue;
        }
        if (q.piece == 0) {
            if (q.index != -1 || q.color != 0) fault("empty " + squarename(s) + " not {0,-1,0}");
            continue;
        }
        if (q.piece < pawn || q.piece > king || q.color < white || q.color > black || q.index < 0 ||
            q.index > 15) {
            fault(squarename(s) + " holds {" + std::to_string(q.piece) + "," +
                  std::to_string(q.index) + "," + std::to_string(q.color) + "}");
            continue;
        }
        if (piecetable[q.color][q.index] != s)
            fault(squarename(s) + " not named by piecetable[" + std::to_string(q.color) + "][" +
                  std::to_string(q.index) + "]");
        count[q.color]++;
        if (q.piece == king)
            kings[q.color]++;
        else
            material[q.color] += piecevalue[q.piece];
        if (q.piece == pawn) {
            pawns[q.color][s & 7]++;
            if ((s >> 4) == 0 || (s >> 4) == 7) fault("a pawn on " + squarename(s));
        }
    }
    for (int c = white; c <= black; c++) {
        const std::string cs = std::to_string(c);
        for (int i = 0; i < 16; i++) {
            const int s = piecetable[c][i];
            if (s == -1) continue;
            if (!on(s) || board.squares[s].color != c || board.squares[s].index != i)
                fault("piecetable[" + cs + "][" + std::to_string(i) + "] = " + std::to_string(s) +
                      " names no such piece");
        }
        if (kings[c] != 1) fault(std::to_string(kings[c]) + " kings of colour " + cs);
        const int k = piecetable[c][0];
        if (!on(k) || board.squares[k].piece != king || board.squares[k].color != c)
            fault("entry 0 of colour " + cs + " is not its king");
        if (f.material[c] != material[c])
            fault("material[" + cs + "] " + std::to_string(f.material[c]) + ", pieces " +
                  std::to_string(material[c]));
        for (int file = 0; file < 8; file++)
            if (pawnfield[c][file] != pawns[c][file])
                fault("pawnfield[" + cs + "][" + std::to_string(file) + "] " +
                      std::to_string(pawnfield[c][file]) + ", board " +
                      std::to_string(pawns[c][file]));
        const int home = c == white ? 0 : 112;
        auto holds = [&](int s, int type) {
            return on(s) && board.squares[s].piece == type && board.squares[s].color == c;
        };
        const bool kinghome = k >= home && k < home + 8;
        if ((f.kcastle[c] != 0 && f.kcastle[c] != 1) || (f.qcastle[c] != 0 && f.qcastle[c] != 1))
            fault("castling rights of colour " + cs + " not 0 or 1");
        if (f.kcastle[c] && !(kinghome && holds(castlerook[c][0], rook) && castlerook[c][0] > k))
            fault("king-side right of colour " + cs + " without king and rook at home");
        if (f.qcastle[c] && !(kinghome && holds(castlerook[c][1], rook) && castlerook[c][1] < k))
            fault("queen-side right of colour " + cs + " without king and rook at home");
    }
    if (f.kcastle[0] != 0 || f.qcastle[0] != 0 || f.material[0] != 0)
        fault("an entry of no colour was written");

    const int mover = opponent[side];
    if (f.epsquare != -1) {
        const int e = f.epsquare;
        const int rank = mover == white ? 3 : 4;
        if (!on(e) || (e >> 4) != rank || board.squares[e].piece != pawn ||
            board.squares[e].color != mover || board.squares[e - forward(mover)].piece != 0)
            fault("en-passant square " + squarename(e) + " without the pawn that stepped there");
    }

    const int mk = piecetable[mover][0];
    if (on(mk) && board.squares[mk].piece == king && attacked(mk, side))
        fault("the side that has just moved is in check");

    if (f.ply < 0 || f.ply >= maxplies) fault("ply " + std::to_string(f.ply) + " out of range");
    if (f.irrevply < 0 || f.irrevply > f.ply + 1)
        fault("irrevply " + std::to_string(f.irrevply) + " beyond ply " + std::to_string(f.ply));
    if (moved && f.ply >= 0 && f.ply < maxplies && !sameheader(flaglist[f.ply], f))
        fault("flaglist[ply] is not the header");
    return out;
}

std::string movefaults(int side) {
    std::string out;
    auto fault = [&out](const std::string& s) { out += " " + s + ";"; };
    const boardflags f = board.flags;
    const std::vector<plainmove> expected = plainlegal(side, f);

    const state before = state::take();
    movelist ml;
    genmoves(side, ml);
    if (ml.last < -1 || ml.last >= maxmoves) {
        fault("move list ends at " + std::to_string(ml.last));
        return out;
    }
    const std::string changed = differences(state::take(), before);
    if (!changed.empty()) fault("genmoves changed the position:" + changed);

    std::vector<plainmove> got;
    const plain p = plain::now();
    const int opp = opponent[side];
    for (int i = 0; i <= ml.last; i++) {
        const move m = ml.moves[i];
        const std::string name = movename(m);
        if (!on(m.from) || !on(m.to) || p.c[m.from].color != side) {
            fault("move " + name + " is not of a piece of the side to move");
            continue;
        }
        const square& from = board.squares[m.from];
        const bool ep = m.special == -1;
        const int victim = ep ? m.to - forward(side) : m.to;
        const bool castle = m.special == castling;
        const square& taken = board.squares[victim];
        if (m.piece != from.piece || m.index != from.index)
            fault("move " + name + " names another piece");
        if (castle ? m.captured != 0
                   : (m.captured != taken.piece || (taken.piece && m.capindex != taken.index) ||
                      (taken.piece && taken.color != opp) || m.captured == king))
            fault("move " + name + " names another victim");
        if (m.special < castling || m.special == 1 || m.special > queen)
            fault("move " + name + " special " + std::to_string(m.special));
        got.push_back({m.from, m.to, m.special > 0 ? m.special : 0, ep, castle,
                       castle ? castlerook[side][castlewing(m)] : -1});

        // The engine's make against this file's, then the take-back.
        playmove(side, m);
        const std::string after = faults(opp, true);
        if (!after.empty()) fault("after " + name + ":" + after);
        const plain q = made(p, got.back());
        for (int s = 0; s < 128; s++)
            if (on(s) &&
                (q.c[s].type != board.squares[s].piece || q.c[s].color != board.squares[s].color)) {
                fault("after " + name + " " + squarename(s) + " holds another piece");
                break;
            }
        unplaymove(side, m);
        board.flags = f;
        const std::string back = differences(state::take(), before);
        if (!back.empty()) fault("taking back " + name + ":" + back);
        if (!out.empty()) return out;
    }
    std::sort(got.begin(), got.end());
    if (std::adjacent_find(got.begin(), got.end()) != got.end())
        fault("a move is listed twice:" + names(got));
    if (!(got == expected)) {
        std::vector<plainmove> missing, extra;
        std::set_difference(expected.begin(), expected.end(), got.begin(), got.end(),
                            std::back_inserter(missing));
        std::set_difference(got.begin(), got.end(), expected.begin(), expected.end(),
                            std::back_inserter(extra));
        fault("legal moves missing:" + names(missing) + ", not legal:" + names(extra));
    } else {
        for (size_t i = 0; i < got.size(); i++)
            if (got[i].ep != expected[i].ep || got[i].castle != expected[i].castle)
                fault("move" + names({got[i]}) + " made as another kind");
    }
    return out;
}

std::string replayfaults(int base, const state* known, state* firstout) {
    std::string out;
    auto fault = [&out](const std::string& s) { out += " " + s + ";"; };
    const int ply = board.flags.ply;
    if (base < 0 || base > ply || ply >= maxgameply) {
        fault("the game record runs from ply " + std::to_string(base) + " to " +
              std::to_string(ply));
        return out;
    }
    auto sideat = [](int p) { return p % 2 ? black : white; };
    const state last = state::take();
    std::vector<boardflags> records(flaglist + base, flaglist + ply + 1);

    for (int p = ply - 1; p >= base; p--) {
        unplaymove(sideat(p), oldmoves[p]);
        board.flags = flaglist[p];
    }
    const state first = state::take();
    if (firstout) *firstout = first;
    const std::string at = faults(sideat(base), true);
    if (!at.empty()) fault("the game's first position, found by taking the moves back:" + at);
    if (known) {
        state f = first;
        f.phase = known->phase; // the game phase only ever advances
        const std::string diff = samebutscores(f, *known);
        if (!diff.empty()) fault("the game's first position is not the one set:" + diff);
    }
    if (!out.empty()) return out;

    for (int p = base; p < ply; p++) {
        const int side = sideat(p);
        const move& m = oldmoves[p];
        movelist ml;
        genmoves(side, ml);
        bool found = false;
        for (int i = 0; i <= ml.last && !found; i++) {
            const move& g = ml.moves[i];
            found = g.piece == m.piece && g.index == m.index && g.from == m.from && g.to == m.to &&
                    g.captured == m.captured && g.capindex == m.capindex && g.special == m.special;
        }
        if (!found) {
            fault("the move of ply " + std::to_string(p) + ", " + movename(m) +
                  ", is not a legal move of its position " + writefen(side));
            return out;
        }
        playmove(side, m);
        if (!sameheader(board.flags, records[p + 1 - base])) {
            fault("replayed to ply " + std::to_string(p + 1) +
                  ", the header is not the one recorded");
            return out;
        }
    }
    const std::string diff = samebutscores(state::take(), last);
    if (!diff.empty()) fault("the moves replayed arrive elsewhere:" + diff);
    // The replay's own records, scores aside, are the game's.
    std::copy(records.begin(), records.end(), flaglist + base);
    return out;
}

std::string writefen(int side) {
    std::string out;
    for (int rank = 7; rank >= 0; rank--) {
        int gap = 0;
        for (int file = 0; file < 8; file++) {
            const square& q = board.squares[16 * rank + file];
            if (q.piece == 0) {
                gap++;
                continue;
            }
            if (gap) out += static_cast<char>('0' + gap);
            gap = 0;
            const char* letters = q.color == white ? " PNBRQK" : " pnbrqk";
            out += q.piece >= 1 && q.piece <= 6 ? letters[q.piece] : '?';
        }
        if (gap) out += static_cast<char>('0' + gap);
        if (rank) out += '/';
    }
    const boardflags& f = board.flags;
    out += side == white ? " w " : " b ";
    // Each right by its rook's file (Shredder-FEN), which names that rook
    // whatever other rooks stand on its wing.
    std::string rights;
    for (int c = white; c <= black; c++)
        for (int wing = 0; wing < 2; wing++)
            if ((wing == 0 ? f.kcastle : f.qcastle)[c])
                rights += static_cast<char>((c == white ? 'A' : 'a') + (castlerook[c][wing] & 7));
    out += rights.empty() ? "-" : rights;
    out += ' ';
    out += f.epsquare < 0 ? "-" : squarename(f.epsquare - forward(opponent[side]));
    out += " " + std::to_string(f.ply - f.irrevply) + " " + std::to_string(f.ply / 2 + 1);
    return out;
}

std::string differences(const state& a, const state& b) {
    std::string out;
    auto fault = [&out](const std::string& s) { out += " " + s + ";"; };
    for (int s = 0; s < 128; s++) {
        const square &x = a.squares[s], &y = b.squares[s];
        if (x.piece != y.piece || x.index != y.index || x.color != y.color)
            fault("square " + squarename(s) + " {" + std::to_string(x.piece) + "," +
                  std::to_string(x.index) + "," + std::to_string(x.color) + "} vs {" +
                  std::to_string(y.piece) + "," + std::to_string(y.index) + "," +
                  std::to_string(y.color) + "}");
    }
    for (int c = 0; c < 3; c++)
        for (int i = 0; i < 16; i++)
            if (a.table[c][i] != b.table[c][i])
                fault("piecetable[" + std::to_string(c) + "][" + std::to_string(i) + "] " +
                      std::to_string(a.table[c][i]) + " vs " + std::to_string(b.table[c][i]));
    for (int c = 0; c < 3; c++)
        for (int file = 0; file < 8; file++)
            if (a.pawns[c][file] != b.pawns[c][file])
                fault("pawnfield[" + std::to_string(c) + "][" + std::to_string(file) + "] " +
                      std::to_string(a.pawns[c][file]) + " vs " + std::to_string(b.pawns[c][file]));
    const int32_t* x = &a.flags.kcastle[0];
    const int32_t* y = &b.flags.kcastle[0];
    for (int i = 0; i < 17; i++)
        if (x[i] != y[i])
            fault("header[" + std::to_string(i) + "] " + std::to_string(x[i]) + " vs " +
                  std::to_string(y[i]));
    if (a.phase != b.phase)
        fault("gamestate " + std::to_string(a.phase) + " vs " + std::to_string(b.phase));
    return out;
}

void broken(const char* what, const std::string& detail, const uint8_t* data, size_t size) {
    std::fprintf(stderr, "\n==== broken invariant: %s\n====%s\n==== input (%zu bytes):\n", what,
                 detail.c_str(), size);
    std::fwrite(data, 1, size, stderr);
    std::fprintf(stderr, "\n==== end of input\n");
    std::abort();
}

} // namespace tchess::fuzz
