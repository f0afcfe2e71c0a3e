// The engine: the one thing a front end talks to. It owns the style that
// plays (Classic or Strong), the options (engine/options.h), the tables of
// both styles, the strong style's threads, the opening book's choice and
// the playing level, and runs every search: go() resets everything a
// search leaves behind (limits, stop request, node counts, poll, progress,
// hooks, the root moves it was restricted to) before it starts the chosen
// style, so no search sees what the one before it left. Classic's own
// globals (the board, bmove, its table) stay Classic's.
//
// Front ends fill a searchlimits, hand go() the hooks they want to hear
// the search through, and change a running search only through stop(),
// ponderhit() and running(). They never choose a style's entry, size a
// table or start a thread themselves.
//
// Adding an option: one row in the table of engine/options.cpp (name,
// kind, default, range or choices, the handler that sets it), and, when the
// option is a value the searches read, a field in `settings` below. The UCI
// `option` lines, the xboard `feature option=` list and the UCI and xboard
// setting of it then follow; the manual's and docs/protocols.md's option
// tables must name it (a test compares them with the table).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "position/position.h"
#include "search/limits.h"
#include "search/rootmoves.h"
#include "strong/level.h"

namespace tchess {

enum class playstyle { classic, strong };

// "strong" or "classic", in any letter case.
bool readstyle(const char* text, size_t length, playstyle& out);
// "Strong" or "Classic".
const char* stylename(playstyle s);

enum class sizing {
    done,       // sized now, or remembered for when the strong style plays
    outofrange, // not 1 to maxhashmb: nothing changed
    nomemory,   // the memory could not be had: the old table is kept
};

class engine {
public:
    engine();

    // What the options set that is not the style, the table or the threads.
    struct settings {
        int64_t moveoverhead = 30; // "Move Overhead": ms kept back on each move (UCI)
        int multipv = 1;           // "MultiPV": lines the strong search finds
        bool analysing = false;    // "UCI_AnalyseMode": the book is not played
        playlevel level;           // "UCI_LimitStrength", "UCI_Elo"
        bool chess960 = false;     // "UCI_Chess960": castling is the king taking its rook
    };

    // ------------------------------------------------------------ searching
    // Searches the position on the board for `side` under `limits`, heard
    // through `hooks`, on the root moves of `only` when it names some; the
    // move goes into bmove (score = its value) and the value is returned.
    // Everything a search reads of its driver is set afresh first.
    int go(int side, const searchlimits& asked, const reporter& hooks,
           const rootmovelist* only = nullptr);
    // The search under way unwinds at once and plays what it has.
    void stop();
    // The search under way is on the clock from now on: no iteration begun
    // after `softms`, stopped at `hardms` (milliseconds from its start; 0
    // leaves a limit as it is).
    void ponderhit(int64_t softms, int64_t hardms);
    // The limits of the search under way, for the hooks that tighten them.
    searchlimits& running();

    // ------------------------------------------------------------ the game
    // The position of `fen` on the board, a game's start: the side to move,
    // or 0 (with the reason in `error`) for a text that is no legal
    // position, the board then as it was.
    int position(const char* fen, const char** error = nullptr);
    // A new game: fresh hash keys, and both styles forget what they learnt
    // (Classic's table is cleared when it next searches).
    void newgame();
    // Both styles' tables and the strong search's history forgotten (UCI's
    // Clear Hash): Classic's table when it next searches.
    void clearhash();
    // The seed of the hash keys, the book's draws and a level's draws (0:
    // the clock's).
    void seed(int64_t n);

    // ------------------------------------------------------------ the style
    playstyle style() const { return chosen; }
    // The style from now on; choosing Strong sizes its table as last asked.
    sizing choosestyle(playstyle s);
    // A mode's own default (Classic at the console and over xboard,
    // Strong over UCI), unless the command line chose.
    void modestyle(playstyle s);
    // --style=strong|classic: the style for the whole run.
    void commandlinestyle(playstyle s);
    bool stylefromcommandline() const { return fromcommandline; }

    // ------------------------------------------------------------ the table
    // The strong table's size in MB as the front end asks for it: sized at
    // once while the strong style plays, remembered otherwise.
    sizing askhashsize(int64_t mb);
    // The size last asked for.
    int askedhashmb() const { return askedmb; }
    // The table the next strong search will have: the one held; before the
    // first search has sized one, the default it will then take, or, while
    // Classic plays, the size kept for Strong.
    int keptmb() const;
    int maxhashmb() const;
    // Permille of the strong table in use.
    int hashfull() const;

    // ------------------------------------------------------------ threads
    int threads() const;
    int maxthreads() const;
    // False, with as many threads as could be had, when `n` cannot be run.
    bool setthreads(int n);

    // Classic's table hits and stores since the last search began (or the
    // counts were cleared); clearcounts() zeroes them and `nodes`.
    int64_t tablehits() const;
    int64_t tableadds() const;
    void clearcounts();

    // ------------------------------------------------------------ the rest
    settings& options() { return set; }
    const settings& options() const { return set; }
    // The level the strong style plays at (full strength unless limited).
    playlevel& level() { return set.level; }

private:
    sizing applyhash();
    // What go() sets before every search.
    void reset(const searchlimits& limits, const reporter& hooks, const rootmovelist* only);

    playstyle chosen = playstyle::classic;
    bool fromcommandline = false;
    int askedmb;
    settings set;
};

// The program's one engine.
engine& theengine();

} // namespace tchess
