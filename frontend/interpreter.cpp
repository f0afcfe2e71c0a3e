#include "frontend/interpreter.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/display.h"
#include "frontend/gameloop.h"
#include "frontend/input.h"
#include "frontend/settings.h"
#include "frontend/uci.h"
#include "movegen/movegen.h"

namespace tchess {

bool gameover = false;

namespace {

move flow(int code) {
    move m = emptymove;
    m.from = code;
    return m;
}

// The piece a fifth character names; a queen for anything else.
int promotionchoice(char c) {
    switch (c) {
    case 'n':
    case 'N':
    case '2':
        return knight;
    case 'b':
    case 'B':
    case '3':
        return bishop;
    case 'r':
    case 'R':
    case '4':
        return rook;
    default:
        return queen;
    }
}

bool coordinateshaped(const char* w) {
    const size_t n = std::strlen(w);
    if (n != 4 && n != 5) return false;
    const auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    const auto rank = [](char c) { return c >= '1' && c <= '8'; };
    if (!file(w[0]) || !rank(w[1]) || !file(w[2]) || !rank(w[3])) return false;
    return n == 4 || std::strchr("qrbnQRBN", w[4]) != nullptr;
}

void listmoves(const movelist& legal) {
    std::printf("\n");
    for (int i = 0; i <= legal.last; i++) {
        const move& m = legal.moves[i];
        std::printf("%c%d%c%d ", 'a' + m.from % 16, m.from / 16 + 1, 'a' + m.to % 16,
                    m.to / 16 + 1);
    }
    std::printf("\n");
}

void result(const char* line) {
    char second[linesize];
    if (std::sscanf(line, "%*s %255s", second) != 1) second[0] = '\0';
    if (!std::strcmp(second, "1-0"))
        std::printf("1-0 {White Mates}\n");
    else if (!std::strcmp(second, "0-1"))
        std::printf("0-1 {Black Mates}\n");
    else if (!std::strcmp(second, "1/2-1/2"))
        std::printf("1/2-1/2 {Draw}\n");
    else if (!std::strcmp(second, "*"))
        std::printf("* {Game unfinished}\n");
}

bool isresult(const char* line) {
    char second[linesize];
    if (std::sscanf(line, "%*s %255s", second) != 1) return false;
    return !std::strcmp(second, "1-0") || !std::strcmp(second, "0-1") ||
           !std::strcmp(second, "1/2-1/2") || !std::strcmp(second, "*");
}

// The legal move the word names, or nullptr.
const move* findmove(const movelist& legal, const char* word) {
    int from, to;
    if (gameover || !typedsquares(word, from, to)) return nullptr;
    const int wanted = promotionchoice(word[4]);
    const move* chosen = nullptr;
    for (int i = 0; i <= legal.last; i++) {
        const move& m = legal.moves[i];
        if (m.from == from && m.to == to && (m.special <= 0 || m.special == wanted)) chosen = &m;
    }
    return chosen;
}

} // namespace

bool scanint(const char* text, int& out) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p))) p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    int64_t n = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        if (n <= INT_MAX) n = n * 10 + (*p - '0');
        p++;
    }
    if (negative) n = -n;
    out = static_cast<int>(n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : n));
    return true;
}

move playermove(int side) {
    movelist legal;
    genmoves(side, legal);
    char line[linesize], word[linesize];
    for (;;) {
        std::printf(xboard == 0 ? "Tchess: enter move >\n" : "\n");
        if (!readline(line)) return flow(flowquit);
        if (line[0] == '\n') continue;
        if (std::sscanf(line, "%255s", word) != 1) continue;
        const auto is = [&word](const char* command) { return !std::strcmp(word, command); };
        int n;

        if (is("list")) {
            listmoves(legal);
        } else if (is("go")) {
            return flow(flowgo);
        } else if (is("self")) {
            return flow(flowself);
        } else if (is("back") || is("undo")) {
            return flow(flowback);
        } else if (is("black")) {
            compplayer = 2;
        } else if (is("white")) {
            compplayer = 1;
        } else if (is("new")) {
            compplayer = 2;
            initgame();
            return flow(flownew);
        } else if (is("protover")) {
            std::printf("feature colors=1 myname=\"Tarnwick Chess\"");
            std::printf(" time=1 pause=0");
            std::printf(" name=1 reuse=1 done=1\n");
        } else if (is("force")) {
            // A front end sends moves after "force" that are only to be
            // recorded, so both colours come from here until "go".
            return flow(flowself);
        } else if (is("quit")) {
            return flow(flowquit);
        } else if (is("easy")) {
            std::printf("easy (ponder off)\n");
        } else if (is("hard")) {
            std::printf("hard (ponder not implemented)\n");
        } else if (is("set_depth")) {
            const char* p = line;
            while (std::isspace(static_cast<unsigned char>(*p))) p++;
            while (*p && !std::isspace(static_cast<unsigned char>(*p))) p++;
            if (scanint(p, n)) maxdepth = depthsetting = n > 25 ? 25 : (n < 1 ? 1 : n);
            std::printf("maximum search depth is %d plies\n", maxdepth);
        } else if (is("st")) {
            if (!std::strncmp(line, "st", 2) && scanint(line + 2, n)) maxtime = n;
            maxdepth = 32;
        } else if (is("time")) {
            // Centiseconds on the clock, a fortieth of them for this move.
            // Without a number the limit stays: converting it again would
            // turn "no limit" into hours, or a few seconds into none.
            if (!std::strncmp(line, "time", 4) && scanint(line + 4, n))
                maxtime = static_cast<int>(static_cast<int64_t>(n) * 10 / 40000);
            maxdepth = 32;
        } else if (is("sd")) {
            if (!std::strncmp(line, "sd", 2) && scanint(line + 2, n)) maxdepth = depthsetting = n;
            maxtime = notimelimit;
        } else if (is("otim")) {
        } else if (is("result") && isresult(line)) {
            result(line);
        } else if (is("xboard")) {
            xboard = 1;
            std::printf("feature done=0\n");
        } else if (is("remove")) {
            return flow(flowremove);
        } else if (is("uci")) {
            // The other protocol, for the rest of the run.
            ucicommand(line);
            uciloop();
            return flow(flowquit);
        } else if (const move* m = findmove(legal, word)) {
            return *m;
        } else if (xboard == 0) {
            std::printf("Error (unknown command): %s\n", word);
        } else if (coordinateshaped(word)) {
            // A front end takes silence for acceptance, and both sides would
            // then wait for ever.
            std::printf("Illegal move: %s\n", word);
        }
    }
}

} // namespace tchess
