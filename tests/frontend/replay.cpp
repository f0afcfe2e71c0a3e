#include "replay.h"

#include <cctype>
#include <set>

#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "movetext.h"
#include "search/repetition.h"
#include "testutil.h"

namespace tchess::testing {

namespace {

std::string text(const move& m) {
    std::string s = {char('a' + m.from % 16), char('1' + m.from / 16), char('a' + m.to % 16),
                     char('1' + m.to / 16)};
    if (m.special >= knight) s += " PNBRQK"[m.special];
    return s;
}

// The squares alone, as the engine's position keys see them.
std::string layout(int side) {
    std::string s(1, char('0' + side));
    for (int sq = 0; sq < 128; sq++)
        if (onboard(sq)) s += char('a' + board.squares[sq].piece + 7 * board.squares[sq].color);
    return s;
}

bool extend(int side, size_t count, std::set<std::string>& seen, std::vector<std::string>& line) {
    if (line.size() == count) return true;
    movelist ml;
    genmoves(side, ml);
    for (int i = 0; i <= ml.last; i++) {
        const move m = ml.moves[i];
        if (m.piece == pawn || m.captured != 0) continue;
        const boardflags saved = board.flags;
        oldmoves[saved.ply] = m;
        flaglist[saved.ply] = saved;
        playmove(side, m);
        movelist replies;
        genmoves(opponent[side], replies);
        if (replies.last >= 0 && seen.insert(layout(side)).second) {
            line.push_back(text(m));
            if (extend(opponent[side], count, seen, line)) return true;
            line.pop_back();
        }
        unplaymove(side, m);
        board.flags = saved;
    }
    return false;
}

} // namespace

// One game at a time: the engine has one board.
replay::replay() : tomove(white) {
    freshgame();
}

bool replay::play(const std::string& t) {
    const move m = textmove(tomove, t);
    if (m.from < 0) return false;
    const int p = board.flags.ply;
    oldmoves[p] = m;
    flaglist[p] = board.flags;
    playmove(tomove, m);
    tomove = opponent[tomove];
    return true;
}

std::vector<std::string> replay::legal() const {
    movelist ml;
    genmoves(tomove, ml);
    std::vector<std::string> moves;
    for (int i = 0; i <= ml.last; i++) moves.push_back(text(ml.moves[i]));
    return moves;
}

std::vector<std::string> replay::ranks() const {
    std::vector<std::string> out;
    for (int rank = 7; rank >= 0; rank--) {
        std::string line = "|";
        for (int file = 0; file < 8; file++) {
            const square& q = board.squares[16 * rank + file];
            line += " PNBRQKpnbrqk"[q.piece + (q.color == black ? 6 : 0)];
            line += '|';
        }
        out.push_back(line);
    }
    return out;
}

ending replay::over() const {
    movelist ml;
    genmoves(tomove, ml);
    if (ml.last < 0)
        return incheck(tomove, piecetable[tomove][0]) ? ending::mate : ending::stalemate;
    if (board.flags.ply - board.flags.irrevply > 99) return ending::fiftymoves;
    if (repetition() > 2) return ending::repetition;
    return ending::none;
}

std::vector<std::string> replay::quietmoves(int count) {
    std::set<std::string> seen = {layout(opponent[tomove])};
    std::vector<std::string> line;
    if (!extend(tomove, static_cast<size_t>(count), seen, line)) return {};
    if (count % 2) tomove = opponent[tomove];
    return line;
}

std::vector<std::string> initialranks() {
    return {"|r|n|b|q|k|b|n|r|", "|p|p|p|p|p|p|p|p|", "| | | | | | | | |", "| | | | | | | | |",
            "| | | | | | | | |", "| | | | | | | | |", "|P|P|P|P|P|P|P|P|", "|R|N|B|Q|K|B|N|R|"};
}

} // namespace tchess::testing
