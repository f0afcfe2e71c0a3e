#include "book/choose.h"

#include <algorithm>

#include "book/book.h"
#include "book/key.h"
#include "movegen/movegen.h"

namespace tchess {

namespace {

// The format writes castling as the king taking its own rook, so that the
// same code serves Chess960. On the standard board that is the king on its
// home square and the rook on a corner of its rank; the engine plays it as
// the king's two-file step.
void castlingtoking(int side, bookcode& c) {
    const int home = side == white ? 4 : 116;
    if (c.from != home || (c.to != home - 4 && c.to != home + 3)) return;
    const square& k = board.squares[c.from];
    const square& r = board.squares[c.to];
    if (k.piece != king || k.color != side || r.piece != rook || r.color != side) return;
    c.to = c.to > c.from ? c.from + 2 : c.from - 2;
}

bool names(const move& m, const bookcode& c) {
    const int promotion = m.special > 0 ? m.special : 0;
    return m.from == c.from && m.to == c.to && promotion == c.promotion;
}

} // namespace

bookcode decodebookmove(uint16_t code) {
    const int tofile = code & 7, torow = (code >> 3) & 7;
    const int fromfile = (code >> 6) & 7, fromrow = (code >> 9) & 7;
    // The format numbers the pieces from the knight, 1 to 4.
    const int piece = (code >> 12) & 7;
    const int promotion = piece == 0 ? 0 : piece <= 4 ? piece + 1 : -1;
    return {16 * fromrow + fromfile, 16 * torow + tofile, promotion};
}

int bookmoves(int side, booklist& out) {
    out.count = 0;
    out.ignored = 0;
    out.total = 0;
    const auto found = bookfind(bookkey(side));
    if (found.empty()) return 0;

    movelist legal;
    genmoves(side, legal);
    for (const bookentry& e : found) {
        bookcode c = decodebookmove(e.move);
        castlingtoking(side, c);
        int at = -1;
        for (int i = 0; i <= legal.last && at < 0; i++)
            if (names(legal.moves[i], c)) at = i;
        if (at < 0) {
            out.ignored++;
            continue;
        }
        int listed = -1;
        for (int i = 0; i < out.count && listed < 0; i++)
            if (out.choices[i].m.from == c.from && out.choices[i].m.to == c.to &&
                out.choices[i].m.special == legal.moves[at].special)
                listed = i;
        if (listed < 0) {
            listed = out.count++;
            out.choices[listed] = {legal.moves[at], 0, e.move};
        }
        // Repeats of a move add up to what one entry can weigh at most,
        // which keeps the total below 2^24 however the file repeats them.
        bookchoice& choice = out.choices[listed];
        const int32_t sum = std::min<int32_t>(choice.weight + e.weight, maxbookweight);
        out.total += sum - choice.weight;
        choice.weight = sum;
    }

    // Heaviest first, equal weights kept in the order of the file: an
    // insertion sort over a list of a few moves.
    for (int i = 1; i < out.count; i++) {
        const bookchoice moving = out.choices[i];
        int j = i;
        for (; j > 0 && out.choices[j - 1].weight < moving.weight; j--)
            out.choices[j] = out.choices[j - 1];
        out.choices[j] = moving;
    }
    return out.count;
}

int bookpick(const booklist& list, uint64_t random) {
    if (list.total <= 0) return -1;
    // The high half of the number scaled to the total: every weight unit
    // gets an equal share of the 2^32 values, to within one in 2^32 / total
    // (the total is below 2^24: 256 moves of 16-bit weights).
    const uint64_t total = static_cast<uint64_t>(list.total);
    uint64_t point = ((random >> 32) * total) >> 32;
    for (int i = 0; i < list.count; i++) {
        const uint64_t w = static_cast<uint64_t>(list.choices[i].weight);
        if (point < w) return i;
        point -= w;
    }
    return -1;
}

bool bookmove(int side, uint64_t random, move& out) {
    booklist list;
    bookmoves(side, list);
    const int i = bookpick(list, random);
    if (i < 0) return false;
    out = list.choices[i].m;
    return true;
}

uint64_t bookrandom(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace tchess
