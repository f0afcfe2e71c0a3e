#include "frontend/gameloop.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "frontend/display.h"
#include "frontend/input.h"
#include "frontend/interpreter.h"
#include "frontend/settings.h"
#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "position/position.h"
#include "search/limits.h"
#include "search/repetition.h"
#include "search/search.h"
#include "search/transtable.h"

namespace tchess {

namespace {

// Takes back `count` plies; nothing when fewer have been played.
bool takeback(int& side, int count) {
    if (board.flags.ply < count) return false;
    for (int i = 0; i < count; i++) {
        const int p = board.flags.ply;
        unplaymove(opponent[side], oldmoves[p - 1]);
        board.flags = flaglist[p - 1];
        side = opponent[side];
    }
    gameover = false;
    displayboard();
    return true;
}

// The protocol's result line: xboard takes no notice of the draw claim and
// would otherwise wait for a move for ever.
void announce(int code, int mover) {
    if (code == 1) {
        std::printf(mover == white ? "1-0 {White mates}\n" : "0-1 {Black mates}\n");
        return;
    }
    movelist ml;
    genmoves(opponent[mover], ml);
    if (ml.last < 0)
        std::printf("1/2-1/2 {Stalemate}\n");
    else if (board.flags.ply - board.flags.irrevply > 99)
        std::printf("1/2-1/2 {Draw by fifty move rule}\n");
    else if (repetition() > 2)
        std::printf("1/2-1/2 {Draw by repetition}\n");
    else
        std::printf("1/2-1/2 {Draw}\n");
}

// While the computer thinks at the console, typed lines wait for the next
// prompt; only "quit" or an input that has ended with every line read
// ends the program at once.
bool quitting = false;

void consolepoll() {
    if (!inputwaiting()) return;
    char line[linesize], word[linesize];
    int waiting = 0;
    for (; peekline(waiting, line); waiting++)
        if (std::sscanf(line, "%255s", word) == 1 && !std::strcmp(word, "quit")) quitting = true;
    // Lines still to be read are commands the sender gave before it ended
    // its input (a script piped in, a front end's last words): the move is
    // made and they are carried out. Only an input with nothing left in it
    // ends the search at once.
    if (inputended() && waiting == 0) quitting = true;
    if (quitting) stopsearch = 1;
}

} // namespace

int gameloop() {
    quitting = false;
    int side = white;
    for (;;) {
        nodes = transhits = transadds = 0;
        const std::time_t start = std::time(nullptr);
        if (compboth != 0) compplayer = side;
        if (humanboth != 0) compplayer = opponent[side];

        if (side == compplayer && !gameover) {
            displayboard();
            limits = searchlimits{};
            limits.seconds = maxtime;
            limits.depth = depthsetting;
            searchpoll = consolepoll;
            findbestmove(side);
            searchpoll = nullptr;
            if (quitting) return 0;
            if (xboard != 0 && resigncounter == 3) {
                // The front end has ended the game on "resign": a move now
                // would be out of turn, or taken for one of the next game.
                gameover = true;
                continue;
            }
            char text[6];
            movetext(bmove, text, true);
            std::printf("\nmove %s\n", text);
        } else {
            bmove = playermove(side);
        }

        if (bmove.from < 0) {
            switch (bmove.from) {
            case flowgo:
                compplayer = side;
                humanboth = 0;
                break;
            case flowself:
                compplayer = opponent[side];
                humanboth = 1;
                break;
            case flowback:
                if (takeback(side, 1)) humanboth = 1;
                break;
            case flowremove:
                takeback(side, 2);
                break;
            case flowquit:
                return 0;
            case flownew:
                board.flags.ply = 0;
                side = white;
                humanboth = 0;
                gameover = false;
                break;
            default:
                break;
            }
            continue;
        }

        int elapsed = static_cast<int>(std::time(nullptr) - start);
        if (elapsed == 0) elapsed = 1;
        if (disppv != 0 && side == compplayer) {
            std::printf("Nodes = %" PRId64 " Hits = %" PRId64 " Adds = %" PRId64 "\n", nodes,
                        transhits, transadds);
            std::printf("Nodes per second = %" PRId64 "\n", (nodes + transhits) / elapsed);
        }

        const int p = board.flags.ply;
        oldmoves[p] = bmove;
        flaglist[p] = board.flags;
        playmove(side, bmove);
        if (dispboard != 0) displayboard();
        int code = evalgame(side);
        // Unreachable through the fifty-move rule; it keeps every record
        // within its bounds all the same.
        if (code == 4 && board.flags.ply >= maxgameply) code = 3;
        const int mover = side;
        side = side == white ? black : white;
        if (code != 4) {
            if (xboard == 0) return 0;
            announce(code, mover);
            gameover = true;
        }
    }
}

} // namespace tchess
