#include "frontend/console/gameloop.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "frontend/console/booktext.h"
#include "frontend/display.h"
#include "frontend/console/expect.h"
#include "frontend/input.h"
#include "frontend/console/interpreter.h"
#include "frontend/console/listen.h"
#include "frontend/console/ponder.h"
#include "frontend/console/report.h"
#include "frontend/settings.h"
#include "frontend/setup.h"
#include "frontend/timeman.h"
#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "position/position.h"
#include "engine/engine.h"
#include "search/limits.h"
#include "search/repetition.h"
#include "classic/search.h"
#include "strong/value.h"

namespace tchess {

namespace {

// Takes back `count` plies; nothing when fewer have been played since the
// game's first position.
bool takeback(int& side, int count) {
    if (board.flags.ply - count < firstply) return false;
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

// Mate or stalemate of the side to move: 1 or 3, as evalgame gives them;
// 4 while it has a move.
int nomove(int side) {
    movelist ml;
    genmoves(side, ml);
    if (ml.last >= 0) return 4;
    return incheck(side, piecetable[side][0]) ? 1 : 3;
}

// A draw the side to move may claim: the fifty-move rule or a third
// occurrence. Only where a move is left: otherwise it is mate or stalemate.
bool claimable(int side) {
    if (nomove(side) != 4) return false;
    return board.flags.ply - board.flags.irrevply > 99 || repetition() > 2;
}

// Whether the computer's move gives a draw that can be claimed: the
// protocol's "offer draw" must come before the move it is about.
bool claimafter(int side, const move& m) {
    const boardflags saved = board.flags;
    playmove(side, m);
    const bool claim = claimable(opponent[side]);
    unplaymove(side, m);
    board.flags = saved;
    return claim;
}

// The protocol's result line: xboard takes no notice of the draw claim and
// would otherwise wait for a move for ever. A claimed draw is offered as
// well, since some front ends take only an offer; and the game stays
// playable after a claim, because the front end decides whether it ends.
// True when the game is over: the side to move has no move.
bool announce(int code, int mover, bool offered = false) {
    if (code == 1) {
        std::printf(mover == white ? "1-0 {White mates}\n" : "0-1 {Black mates}\n");
        return true;
    }
    if (nomove(opponent[mover]) != 4) {
        std::printf("1/2-1/2 {Stalemate}\n");
        return true;
    }
    if (xboard != 0 && !offered) std::printf("offer draw\n");
    if (board.flags.ply - board.flags.irrevply > 99)
        std::printf("1/2-1/2 {Draw by fifty move rule}\n");
    else
        std::printf("1/2-1/2 {Draw by repetition}\n");
    return false;
}

// evalgame without its draw claim, which is no protocol line: the result
// line that follows says it.
int endofgame(int mover) {
    if (!protocolonly()) return evalgame(mover);
    const int code = nomove(opponent[mover]);
    if (code != 4) return code;
    return board.flags.ply - board.flags.irrevply > 99 || repetition() > 2 ? 3 : 4;
}

void gameoverhelp() {
    std::printf("The game is over: pgn FILE saves it, undo takes a move back, new starts "
                "another, quit ends the program\n");
}

// The records hold the game up to this ply; what would follow cannot be
// kept, so the game ends there, scored by nobody.
void recordfull() {
    std::printf("%sThe game has reached move %d, the last this program can record: it ends "
                "here without a result\n",
                xboard != 0 ? "tellusererror " : "", maxgameply / 2);
}

// The side to move: every move played adds one ply, and every position set
// up gives White an even ply and Black an odd one.
int sidefromply() {
    return (board.flags.ply & 1) ? black : white;
}

// Analysis: no limit but the deepest iteration; nothing of it is played,
// and it counts for no resignation.
void analyse(int side) {
    movelist ml;
    genmoves(side, ml);
    if (ml.last < 0) return;
    searchlimits wanted;
    wanted.depth = strong::deepest; // Classic stops at its own 31
    const int resigns = resigncounter;
    const move kept = bmove;
    startlistening();
    theengine().go(side, wanted, gamereports(analyzepoll));
    resigncounter = resigns;
    bmove = kept;
}

// What a front end's clock loses on each move beyond the search itself.
constexpr int64_t xboardreserve = 10;

// The strong style keeps time in milliseconds: Classic's whole-second
// share of the clock is no time at all once fewer than 40 seconds are
// left. Over xboard the protocol's bounds stay: the N seconds of "st N",
// all but a tenth of the move's own clock under st, a quarter of a game's
// clock. Without any clock the depth setting ends the search.
// The engine keeps its own clock from "level" while no "time" has come in
// this game; a level of no time at all (Knights' "level 40 0 0") is none.
bool ownclock() {
    return xboard != 0 && clockcs < 0 && (levelbasems > 0 || levelincms > 0);
}

void strongmovelimits(searchlimits& out) {
    const bool fixed = fixedtime != 0 && maxtime < notimelimit;
    int64_t clockms = clockcs >= 0 ? static_cast<int64_t>(clockcs) * 10 : -1;
    if (ownclock()) clockms = std::max<int64_t>(ownclockms, 0);
    const int64_t reserve = xboard != 0 ? xboardreserve : 0;
    timeplan plan;
    if (xboard != 0 && clockms >= 0 && !fixed) {
        // The moves to the next control, counted from the game's start.
        const int made = (board.flags.ply - firstply) / 2;
        const int togo = levelmoves > 0 ? levelmoves - made % levelmoves : 0;
        plan = clockplan(clockms, levelincms, togo, reserve);
        plan.hardms = std::min<int64_t>(plan.hardms, std::max<int64_t>(clockms / 4, 1));
    } else if (maxtime < notimelimit) {
        plan = movetimeplan(1000 * static_cast<int64_t>(maxtime < 0 ? 0 : maxtime), reserve);
        if (xboard != 0 && clockms >= 0)
            plan.hardms = std::min(
                plan.hardms, std::max<int64_t>(clockms - std::max<int64_t>(clockms / 10, 50), 1));
    } else {
        return;
    }
    plan.softms = std::min(plan.softms, plan.hardms);
    out.softms = plan.softms;
    out.hardms = plan.hardms;
    out.depth = 31; // as deep as the clock allows
}

std::chrono::steady_clock::time_point enginestart;
bool startedbyhit = false;

// The own clock after the engine's move (`made` its moves of the game so
// far, this one included): its thinking off, the increment on, and the
// base again when a control is reached.
void ownclockmoved(int made) {
    if (!ownclock()) return;
    const int64_t spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - enginestart)
                              .count();
    ownclockms += levelincms - spent;
    if (levelmoves > 0 && made % levelmoves == 0) ownclockms += levelbasems;
}

} // namespace

void engineclockstarts() {
    enginestart = std::chrono::steady_clock::now();
    startedbyhit = true;
}

searchlimits movelimits() {
    searchlimits out;
    out.seconds = maxtime;
    out.depth = depthsetting;
    if (theengine().style() == playstyle::strong) {
        strongmovelimits(out);
        return out;
    }
    if (xboard == 0) return out;
    int64_t hard = 0;
    if (maxtime < notimelimit) hard = 2000 * static_cast<int64_t>(maxtime < 0 ? 0 : maxtime) + 1000;
    const bool fixed = fixedtime != 0 && maxtime >= 1 && maxtime < notimelimit;
    if (fixed) hard = 1000 * static_cast<int64_t>(maxtime);
    if (clockcs >= 0) {
        // Under st the clock a front end sends is the move's own (xboard
        // sends "time 200" before every move of "st 2"): all of it but a
        // tenth, kept for the messages, may be spent. A game's clock is
        // spent a quarter at most on one move.
        const int64_t clockms = static_cast<int64_t>(clockcs) * 10;
        int64_t bound = fixed ? clockms - std::max<int64_t>(clockms / 10, 50) : clockms / 4;
        if (bound < 1) bound = 1;
        if (hard == 0 || bound < hard) hard = bound;
    }
    out.hardms = hard;
    return out;
}

int gameloop() {
    startlistening();
    firstply = board.flags.ply; // the game starts here: nothing before it to take back
    int side = sidefromply();
    for (;;) {
        theengine().clearcounts();
        const std::time_t start = std::time(nullptr);
        if (compboth != 0) compplayer = side;
        if (humanboth != 0) compplayer = opponent[side];

        // Lines that stopped a search without a move are carried out first.
        const int pending = stopwhy == stopcause::command ? stoplines : 0;
        stopwhy = stopcause::nostop;
        bool computermove = false;
        bool offered = false;
        if (analyzing != 0) {
            if (pending == 0) {
                analyse(side);
                if (stopwhy == stopcause::quit) return 0;
            }
            // After a search stopped by a line, that line alone, and the
            // analysis starts again; after one that ended by itself, lines
            // until the position changes.
            int budget = pending;
            if (stopwhy == stopcause::command) {
                budget = stoplines;
                stopwhy = stopcause::nostop;
            }
            bmove = playermove(side, budget);
        } else if (side == compplayer && !gameover && pending == 0) {
            if (const int code = nomove(side); code != 4) {
                // However the game came here, there is no move to search
                // for: the game is over.
                announce(code, opponent[side]);
                gameover = true;
                continue;
            }
            if (!startedbyhit) enginestart = std::chrono::steady_clock::now();
            startedbyhit = false;
            displayboard();
            if (ponderedmove(side, bmove)) {
                // Found while the opponent thought; its lines are out.
            } else if (bookturn(side, bmove)) {
                resigncounter = 0; // the book never plays a lost position
            } else {
                const searchlimits wanted = movelimits();
                startlistening();
                const int resigns = resigncounter;
                theengine().go(side, wanted, gamereports(xboard != 0 ? xboardpoll : consolepoll));
                if (stopwhy == stopcause::quit) return 0;
                if (stopwhy == stopcause::command) {
                    resigncounter = resigns; // no move, so no hopeless move either
                    continue;
                }
            }
            if (xboard != 0 && resigncounter == 3) {
                // The front end has ended the game on "resign": a move now
                // would be out of turn, or taken for one of the next game.
                gameover = true;
                continue;
            }
            if (xboard != 0 && claimafter(side, bmove)) {
                std::printf("offer draw\n");
                offered = true;
            }
            char text[6];
            movetext(bmove, text, true);
            std::printf(protocolonly() ? "move %s\n" : "\nmove %s\n", text);
            computermove = true;
        } else if (pending != 0 || !ponderturn(side, bmove)) {
            bmove = playermove(side, pending);
        }

        if (bmove.from < 0) {
            forgetponder();
            if (bmove.from != flowgo && bmove.from != flowself) forgetexpected();
            switch (bmove.from) {
            case flowgo:
                if (analyzing != 0) break;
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
                side = white;
                humanboth = 0;
                break;
            case flowsetup:
                side = sidefromply();
                displayboard();
                if (analyzing == 0) {
                    // A position that is already over ends the game; one
                    // with a draw to claim is claimed, and at the console
                    // that ends it too.
                    const int code = endofgame(opponent[side]);
                    if (code != 4 && (announce(code, opponent[side]) || xboard == 0))
                        gameover = true;
                }
                break;
            case flowexit:
                analyzing = 0;
                humanboth = 1;
                // Analysis may have reached a mate or a stalemate: the game
                // goes on from there, so it is over.
                if (const int code = nomove(side); code != 4) {
                    announce(code, opponent[side]);
                    gameover = true;
                }
                break;
            default:
                break;
            }
            continue;
        }

        int elapsed = static_cast<int>(std::time(nullptr) - start);
        if (elapsed == 0) elapsed = 1;
        if (disppv != 0 && computermove && !protocolonly()) {
            std::printf("Nodes = %" PRId64 " Hits = %" PRId64 " Adds = %" PRId64 "\n", nodes,
                        theengine().tablehits(), theengine().tableadds());
            std::printf("Nodes per second = %" PRId64 "\n",
                        (nodes + theengine().tablehits()) / elapsed);
        }

        const int p = board.flags.ply;
        if (computermove) ownclockmoved((p - firstply) / 2 + 1);
        oldmoves[p] = bmove;
        flaglist[p] = board.flags;
        playmove(side, bmove);
        if (computermove) computermoved(side, bmove);
        if (dispboard != 0) displayboard();
        const int mover = side;
        side = opponent[side];
        const bool full = board.flags.ply >= maxgameply;
        if (analyzing != 0) {
            // No claims, no end: only the position counts, as long as it
            // can be recorded.
            if (full) {
                recordfull();
                gameover = true;
            }
            continue;
        }
        const int code = endofgame(mover);
        if (code != 4) {
            if (xboard == 0) {
                // A script's game ends the program, as it always did; a
                // person at a terminal is told the result and may still
                // save the game, take moves back or start another.
                if (!inputterminal()) return 0;
                announce(code, mover);
                gameoverhelp();
                gameover = true;
            } else if (announce(code, mover, offered)) {
                gameover = true;
            }
        } else if (full) {
            recordfull();
            if (xboard == 0 && !inputterminal()) return 0;
            if (xboard == 0) gameoverhelp();
            gameover = true;
        }
    }
}

} // namespace tchess
