// Positions other than the start, for tests and tools. Everything is parsed
// into locals first, so a rejected text leaves the board as it was.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "movegen/attack.h"
#include "position/position.h"

namespace tchess {

namespace {

int piecefromletter(char c, int& color) {
    const char* letters = " PNBRQKpnbrqk";
    const char* at = c ? std::strchr(letters + 1, c) : nullptr;
    if (!at) return 0;
    const int code = static_cast<int>(at - letters);
    color = code > 6 ? black : white;
    return code > 6 ? code - 6 : code;
}

int fail(const char** error, const char* why) {
    if (error) *error = why;
    return 0;
}

// A reason that quotes the offending field (cut short when long): the text
// lives until the next rejection.
char quoted[96];
int failquoting(const char** error, const char* why, const char* field) {
    size_t n = 0;
    while (field[n] && field[n] != ' ' && n < 40) n++;
    std::snprintf(quoted, sizeof quoted, "%s '%.*s'", why, static_cast<int>(n), field);
    return fail(error, quoted);
}

// A number field of the text: digits only, below a limit.
bool readcount(const char*& p, int limit, int& out) {
    if (*p < '0' || *p > '9') return false;
    long n = 0;
    while (*p >= '0' && *p <= '9') {
        n = n * 10 + (*p++ - '0');
        if (n > limit) return false;
    }
    out = static_cast<int>(n);
    return true;
}

} // namespace

int loadfen(const char* fen, const char** error) {
    if (!fen) return fail(error, "no position given");
    square sq[128];
    for (square& q : sq) q = {0, -1, 0};

    const char* p = fen;
    while (*p == ' ') p++;
    if (!*p) return fail(error, "no position given");
    int rank = 7, file = 0;
    for (; *p && *p != ' '; p++) {
        if (*p == '/') {
            if (file < 8) return fail(error, "a rank holds fewer than eight squares");
            if (rank == 0) return fail(error, "the board field has more than eight ranks");
            rank--;
            file = 0;
        } else if (*p >= '0' && *p <= '9') {
            if (*p == '0') return fail(error, "a count of empty squares is 0");
            file += *p - '0';
            if (file > 8) return fail(error, "a rank holds more than eight squares");
        } else {
            int color = 0;
            const int type = piecefromletter(*p, color);
            if (!type) {
                char letter[2] = {*p, '\0'};
                return failquoting(error, "unknown piece letter", letter);
            }
            if (file > 7) return fail(error, "a rank holds more than eight squares");
            if (type == pawn && (rank == 0 || rank == 7))
                return fail(error, "a pawn stands on the first or last rank");
            sq[16 * rank + file] = {type, -1, color};
            file++;
        }
    }
    if (rank != 0) return fail(error, "the board field has fewer than eight ranks");
    if (file != 8) return fail(error, "a rank holds fewer than eight squares");

    while (*p == ' ') p++;
    int side;
    if (!*p) return fail(error, "no side to move");
    if ((*p != 'w' && *p != 'b') || (p[1] && p[1] != ' '))
        return failquoting(error, "the side to move is not w or b:", p);
    side = *p == 'w' ? white : black;
    p++;

    // Piece lists: each piece on the slot it holds in the initial position
    // where that slot is free, the king always on 0; further pieces (a
    // promoted piece, a second pawn on a file) on free slots from 15 down.
    int32_t table[3][16];
    for (auto& row : table)
        for (int32_t& e : row) e = -1;
    int32_t material[3] = {0, -40, -40};
    int32_t pawns[3][8] = {};
    int kings[3] = {0, 0, 0};
    for (int pass = 0; pass < 2; pass++) {
        for (int s = 0; s < 128; s++) {
            if (!onboard(s) || sq[s].piece == 0 || (pass == 1 && sq[s].index >= 0)) continue;
            const int c = sq[s].color, t = sq[s].piece;
            int slot = -1;
            if (pass == 0) {
                if (t == king)
                    slot = 0;
                else if (t == queen)
                    slot = 1;
                else if (t == rook)
                    slot = table[c][2] < 0 ? 2 : 3;
                else if (t == bishop) {
                    // Slot 4 is the bishop of the c-file's square colour:
                    // dark for White (c1), light for Black (c8).
                    const bool dark = ((s >> 4) + (s & 7)) % 2 == 0;
                    slot = dark == (c == white) ? 4 : 5;
                } else if (t == knight)
                    slot = table[c][6] < 0 ? 6 : 7;
                else
                    slot = 8 + (s & 7);
                if (table[c][slot] >= 0) continue;
            } else {
                for (int i = 15; i >= 1 && slot < 0; i--)
                    if (table[c][i] < 0) slot = i;
                if (slot < 0) return fail(error, "a side has more than sixteen pieces");
            }
            table[c][slot] = s;
            sq[s].index = slot;
            if (t == king)
                kings[c]++;
            else
                material[c] += piecevalue[t];
            if (t == pawn) pawns[c][s & 7]++;
        }
    }
    if (kings[white] != 1 || kings[black] != 1)
        return fail(error, "each side needs exactly one king");

    while (*p == ' ') p++;
    int32_t kc[3] = {0, 0, 0}, qc[3] = {0, 0, 0};
    int32_t rooks[3][2] = {{0, 0}, {7, 0}, {119, 112}};
    // The fields after the side to move may be left out: no castling, no
    // en-passant square, clocks at zero.
    if (*p == '-') {
        p++;
    } else if (*p) {
        const char* field = p;
        for (; *p && *p != ' '; p++) {
            const char letter = *p;
            const bool upper = letter >= 'A' && letter <= 'Z';
            const int c = upper ? white : black;
            const char lower = upper ? static_cast<char>(letter - 'A' + 'a') : letter;
            if (lower != 'k' && lower != 'q' && (lower < 'a' || lower > 'h'))
                return failquoting(error, "bad castling field", field);
            // A right needs the king on its back rank with a rook of its
            // colour on that wing: K and Q name the outermost rook, a file
            // letter the rook on that file. Any other right is dropped.
            const int home = c == white ? 0 : 112;
            int k = -1;
            for (int f = 0; f < 8; f++)
                if (sq[home + f].piece == king && sq[home + f].color == c) k = home + f;
            if (k < 0) continue;
            auto rookon = [&](int s) { return sq[s].piece == rook && sq[s].color == c; };
            int r = -1;
            if (lower == 'k') {
                for (int s = home + 7; s > k && r < 0; s--)
                    if (rookon(s)) r = s;
            } else if (lower == 'q') {
                for (int s = home; s < k && r < 0; s++)
                    if (rookon(s)) r = s;
            } else if (rookon(home + lower - 'a') && home + lower - 'a' != k) {
                r = home + lower - 'a';
            }
            if (r < 0) continue;
            const int wing = r > k ? 0 : 1;
            (wing == 0 ? kc : qc)[c] = 1;
            rooks[c][wing] = r;
        }
    }

    while (*p == ' ') p++;
    int32_t ep = -1;
    const char* epfield = p;
    if (*p == '-') {
        p++;
    } else if (*p >= 'a' && *p <= 'h' && (p[1] == '3' || p[1] == '6')) {
        // The text names the square behind the pawn; the board keeps the
        // pawn's own square, and only when the double step really happened.
        const int behind = (p[0] - 'a') + 16 * (p[1] - '1');
        const int mover = opponent[side];
        const int pawnsq = behind + forward(mover);
        const int startsq = behind - forward(mover);
        if ((p[1] == '3') == (mover == white) && sq[pawnsq].piece == pawn &&
            sq[pawnsq].color == mover && sq[behind].piece == 0 && sq[startsq].piece == 0)
            ep = pawnsq;
        p += 2;
    } else if (*p) {
        return failquoting(error, "bad en-passant field", epfield);
    }
    if (*p && *p != ' ') return failquoting(error, "bad en-passant field", epfield);

    int halfmove = 0, fullmove = 1;
    while (*p == ' ') p++;
    if (*p) {
        const char* field = p;
        if (!readcount(p, maxgameply, halfmove) || (*p && *p != ' '))
            return failquoting(error, "bad halfmove clock", field);
        while (*p == ' ') p++;
        field = p;
        if (*p && (!readcount(p, maxgameply, fullmove) || fullmove < 1 || (*p && *p != ' ')))
            return failquoting(error, "bad move number", field);
        while (*p == ' ') p++;
        if (*p) return failquoting(error, "unexpected text after the move number:", p);
    }
    int ply = 2 * (fullmove - 1) + (side == black ? 1 : 0);
    // A clock beyond the plies the move number allows (a game set up from
    // a later position) is kept all the same: the game is taken to have
    // begun that many plies back, so that the fifty-move rule counts them.
    if (halfmove > ply) ply = halfmove + ((halfmove & 1) != (side == black ? 1 : 0));
    if (ply >= maxgameply)
        return fail(error, halfmove > ply - 2 ? "halfmove clock too large" : "move number too large");

    // The side that has just moved must not be in check: its king could be
    // taken, which no move list is made for. The test needs the new board.
    const boardtype savedboard = board;
    int32_t savedtable[3][16];
    std::memcpy(savedtable, piecetable, sizeof savedtable);
    std::memcpy(board.squares, sq, sizeof sq);
    // Row 0 belongs to no colour and stays as initboard left it.
    std::memcpy(piecetable[white], table[white], 2 * sizeof table[white]);
    initattacktab();
    if (incheck(opponent[side], piecetable[opponent[side]][0])) {
        board = savedboard;
        std::memcpy(piecetable, savedtable, sizeof savedtable);
        return fail(error, "the side not to move is in check");
    }

    std::memcpy(pawnfield, pawns, sizeof pawns);
    boardflags& f = board.flags;
    for (int c = 0; c < 3; c++) {
        f.kcastle[c] = kc[c];
        f.qcastle[c] = qc[c];
        f.material[c] = c ? material[c] : 0;
        f.squarescore[c] = 0;
    }
    f.epsquare = ep;
    std::memcpy(castlerook, rooks, sizeof rooks);
    f.ply = ply;
    f.irrevply = ply - halfmove;
    computekeys(f.hashkey);
    gamestate = 0;
    // The plies before the text's position are unknown: give them a key that
    // no position has, so they never count as a repetition.
    for (int i = 0; i < ply; i++) {
        flaglist[i] = f;
        flaglist[i].hashkey[0] = -1;
    }
    flaglist[ply] = f;
    if (error) *error = nullptr;
    return side;
}

void writefen(int side, char* out, int size) {
    char text[100];
    int n = 0;
    for (int rank = 7; rank >= 0; rank--) {
        int gap = 0;
        for (int file = 0; file < 8; file++) {
            const square& q = board.squares[16 * rank + file];
            if (q.piece == 0) {
                gap++;
                continue;
            }
            if (gap) text[n++] = static_cast<char>('0' + gap);
            gap = 0;
            text[n++] = (q.color == white ? " PNBRQK" : " pnbrqk")[q.piece];
        }
        if (gap) text[n++] = static_cast<char>('0' + gap);
        if (rank) text[n++] = '/';
    }
    text[n++] = ' ';
    text[n++] = side == black ? 'b' : 'w';
    text[n++] = ' ';
    const int castlingat = n;
    const boardflags& f = board.flags;
    for (int c = white; c <= black; c++) {
        const int home = c == white ? 0 : 112;
        for (int wing = 0; wing < 2; wing++) {
            if (!(wing == 0 ? f.kcastle : f.qcastle)[c]) continue;
            // K or Q when the right's rook is the outermost of its wing,
            // which is how X-FEN reads those letters; its file otherwise.
            const int r = castlerook[c][wing];
            bool outermost = true;
            for (int s = wing == 0 ? home + 7 : home; s != r; s += wing == 0 ? -1 : 1)
                if (board.squares[s].piece == rook && board.squares[s].color == c) outermost = false;
            char letter = outermost ? (wing == 0 ? 'k' : 'q') : static_cast<char>('a' + (r & 7));
            if (c == white) letter = static_cast<char>(letter - 'a' + 'A');
            text[n++] = letter;
        }
    }
    if (n == castlingat) text[n++] = '-';
    text[n] = '\0';
    // The square behind the pawn, as the text names it.
    char ep[3] = "-";
    if (f.epsquare >= 0) {
        const int behind = f.epsquare - forward(opponent[side]);
        ep[0] = static_cast<char>('a' + (behind & 7));
        ep[1] = static_cast<char>('1' + (behind >> 4));
        ep[2] = '\0';
    }
    const int halfmove = f.ply - f.irrevply;
    std::snprintf(out, static_cast<size_t>(size), "%s %s %d %d", text, ep, halfmove,
                  f.ply / 2 + 1);
}

} // namespace tchess
