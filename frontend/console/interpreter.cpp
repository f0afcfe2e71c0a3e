#include "frontend/console/interpreter.h"

#include <cctype>
#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/console/booktext.h"
#include "frontend/display.h"
#include "frontend/console/expect.h"
#include "frontend/console/gameloop.h"
#include "frontend/input.h"
#include "frontend/pgn.h"
#include "frontend/console/ponder.h"
#include "frontend/console/report.h"
#include "frontend/settings.h"
#include "frontend/setup.h"
#include "frontend/uci/uci.h"
#include "engine/bookplay.h"
#include "engine/engine.h"
#include "engine/options.h"
#include "movegen/movegen.h"

namespace tchess {

namespace {

move flow(int code) {
    move m = emptymove;
    m.from = code;
    return m;
}

// Shaped as a typed move: file, rank, file, rank first.
bool coordinateshaped(const char* w) {
    if (std::strlen(w) < 4) return false;
    const auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    const auto rank = [](char c) { return c >= '1' && c <= '8'; };
    return file(w[0]) && rank(w[1]) && file(w[2]) && rank(w[3]);
}

bool isresult(const char* line) {
    char second[linesize];
    if (std::sscanf(line, "%*s %255s", second) != 1) return false;
    return !std::strcmp(second, "1-0") || !std::strcmp(second, "0-1") ||
           !std::strcmp(second, "1/2-1/2") || !std::strcmp(second, "*");
}

// The legal move the word names, or nullptr. Only its first four
// characters count, and for a promotion the fifth, which must name a piece;
// castling may also be written O-O or O-O-O. A king's step to a square it
// could also castle to is the step (Chess960 writes that castling as the
// king taking its rook).
const move* findmove(const movelist& legal, const char* word) {
    int from, to;
    if (gameover) return nullptr;
    if (const move* c = castlingword(legal, word)) return c;
    if (!typedsquares(word, from, to)) return nullptr;
    const int wanted = typedpromotion(word);
    const move* chosen = nullptr;
    for (int i = 0; i <= legal.last; i++) {
        const move& m = legal.moves[i];
        if (m.from == from && m.to == to && m.special != castling &&
            (m.special <= 1 || m.special == wanted))
            chosen = &m;
    }
    for (int i = 0; i <= legal.last && !chosen; i++)
        if (castlingtyped(legal.moves[i], from, to)) chosen = &legal.moves[i];
    return chosen;
}

// The word's squares are a legal promotion's: its fifth character, which
// found no move, names no piece.
bool badpromotion(const movelist& legal, const char* word) {
    int from, to;
    if (gameover || !typedsquares(word, from, to)) return false;
    for (int i = 0; i <= legal.last; i++) {
        const move& m = legal.moves[i];
        if (m.from == from && m.to == to && m.special >= 2 && m.special <= 5) return true;
    }
    return false;
}

// A line longer than the reader takes is one command all the same: it is
// refused whole, never read in pieces.
void refuselongline(const char* line) {
    char word[linesize];
    if (!firstword(line, word)) word[0] = '\0';
    std::printf("Error (a line of more than %d characters is not read): %.40s\n", linesize - 1,
                word);
}

// The text after the first word, blanks and the newline trimmed.
void resttext(const char* line, char* out) {
    const char* p = line;
    while (std::isspace(static_cast<unsigned char>(*p))) p++;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) p++;
    while (std::isspace(static_cast<unsigned char>(*p))) p++;
    size_t n = std::strlen(p);
    while (n > 0 && std::isspace(static_cast<unsigned char>(p[n - 1]))) n--;
    std::memcpy(out, p, n);
    out[n] = '\0';
}

// A front end recognises its own probes by the position quoted (pychess
// sets up an empty board to end an analysis, and shows every other
// message); a person is told what is wrong.
void illegalposition(const char* fen, const char* reason) {
    if (xboard != 0)
        std::printf(fen[0] ? "tellusererror Illegal position: %s\n"
                           : "tellusererror Illegal position\n",
                    fen);
    else
        std::printf("Illegal position: %s\n", reason);
}

// ---------------------------------------------------------------- commands

// What a command is handed: the line, its first word, the side to move and
// its legal moves (null when the command runs while the engine thinks).
struct commandline {
    const char* line;
    const char* word;
    int side;
    const movelist* legal;
    bool searching() const { return legal == nullptr; }
};

// A command's result: keep reading, a flow code, or "not this command after
// all" (the line is then read as a move).
constexpr int keepreading = 0;
constexpr int notacommand = 1;

int listcommand(const commandline& c) {
    std::printf("\n");
    for (int i = 0; i <= c.legal->last; i++) {
        char text[6];
        movetext(c.legal->moves[i], text, false);
        std::printf("%s ", text);
    }
    std::printf("\n");
    return keepreading;
}

int newcommand(const commandline&) {
    // A front end names the variant after "new" when it is not standard.
    setchess960(false);
    compplayer = 2;
    fixedtime = 0;
    clockcs = -1;
    ownclockms = levelbasems;
    newgame();
    return flownew;
}

// The options offered to xboard, in their order there, each as
// option="NAME -KIND ...": a combo's choice in use first, a string option
// as a file.
void xboardoptions() {
    const engine& e = theengine();
    for (int place = 1;; place++) {
        const option* o = optionsbegin();
        while (o != optionsend() && o->xboard != place) o++;
        if (o == optionsend()) return;
        const std::string initial = o->initial(e);
        switch (o->kind) {
        case optionkind::check:
            std::printf(" option=\"%s -check %d\"", o->name, initial == "true" ? 1 : 0);
            break;
        case optionkind::spin:
            std::printf(" option=\"%s -spin %s %" PRId64 " %" PRId64 "\"", o->name,
                        initial.c_str(), o->lowest(e), o->highest(e));
            break;
        case optionkind::combo:
            std::printf(" option=\"%s -combo %s", o->name, initial.c_str());
            for (const char* const* c = o->choices; *c; c++)
                if (initial != *c) std::printf(" /// %s", *c);
            std::printf("\"");
            break;
        case optionkind::string:
            std::printf(" option=\"%s -file %s\"", o->name, initial.c_str());
            break;
        case optionkind::button:
            std::printf(" option=\"%s -button\"", o->name);
            break;
        }
    }
}

int protovercommand(const commandline&) {
    // What this program has beyond the first protocol version, declared
    // ahead of the line that ends the front end's wait for features.
    // The style in use is listed first: the front end's default.
    std::printf("feature ping=1 setboard=1 analyze=1 memory=1 smp=1");
    xboardoptions();
    std::printf("\n");
    // The strong style chosen for the whole run is an engine of its own
    // (a front end's entry of its own), and is named apart.
    if (theengine().stylefromcommandline() && theengine().style() == playstyle::strong)
        std::printf("feature colors=1 myname=\"Tarnwick Chess Strong %s\"", TCHESS_VERSION);
    else
        std::printf("feature colors=1 myname=\"Tarnwick Chess\"");
    std::printf(" time=1 pause=0");
    // Classic plays standard chess only, and says so by leaving the
    // variant out: a front end then offers no other.
    std::printf(theengine().style() == playstyle::strong ? " variants=\"normal,fischerandom\""
                                           : " variants=\"normal\"");
    std::printf(" name=1 reuse=1 done=1\n");
    return keepreading;
}

// variant fischerandom: Chess960, set up by the setboard that follows
// (castling written O-O and O-O-O); variant normal: standard chess.
int variantcommand(const commandline& c) {
    char name[linesize];
    resttext(c.line, name);
    if (!std::strcmp(name, "normal")) {
        setchess960(false);
    } else if (!std::strcmp(name, "fischerandom") && theengine().style() == playstyle::strong) {
        setchess960(true);
    } else {
        std::printf(!std::strcmp(name, "fischerandom")
                        ? "Error (the Classic style plays standard chess only): variant %s\n"
                        : "Error (unsupported variant): %s\n",
                    name);
    }
    return keepreading;
}

int setdepthcommand(const commandline& c) {
    const char* p = c.line;
    while (std::isspace(static_cast<unsigned char>(*p))) p++;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) p++;
    int n;
    if (scanint(p, n)) maxdepth = depthsetting = n > 25 ? 25 : (n < 1 ? 1 : n);
    std::printf("maximum search depth is %d plies\n", maxdepth);
    return keepreading;
}

int stcommand(const commandline& c) {
    int n;
    if (!std::strncmp(c.line, "st", 2) && scanint(c.line + 2, n)) {
        maxtime = n;
        fixedtime = 1;
    }
    maxdepth = 32;
    return keepreading;
}

int timecommand(const commandline& c) {
    int n;
    // Centiseconds on the clock, a fortieth of them for this move. Without
    // a number the limit stays: converting it again would turn "no limit"
    // into hours, or a few seconds into none.
    if (!std::strncmp(c.line, "time", 4) && scanint(c.line + 4, n)) {
        clockcs = n < 0 ? 0 : n;
        // Under "st" every move has its fixed time, whatever the clock says.
        if (fixedtime == 0) maxtime = static_cast<int>(static_cast<int64_t>(n) * 10 / 40000);
    }
    // During a search maxdepth counts its iterations; the next search sets
    // it afresh anyway.
    if (!c.searching()) maxdepth = 32;
    return keepreading;
}

int sdcommand(const commandline& c) {
    int n;
    if (!std::strncmp(c.line, "sd", 2) && scanint(c.line + 2, n)) maxdepth = depthsetting = n;
    maxtime = notimelimit;
    fixedtime = 0;
    return keepreading;
}

int resultcommand(const commandline& c) {
    if (!isresult(c.line)) return notacommand;
    // The front end tells how its game ended; a line back would be taken
    // for a second end of the game. The front end has ended the game: a
    // move now would be out of turn.
    if (xboard != 0) return flowself;
    char second[linesize];
    std::sscanf(c.line, "%*s %255s", second);
    if (!std::strcmp(second, "1-0"))
        std::printf("1-0 {White Mates}\n");
    else if (!std::strcmp(second, "0-1"))
        std::printf("0-1 {Black Mates}\n");
    else if (!std::strcmp(second, "1/2-1/2"))
        std::printf("1/2-1/2 {Draw}\n");
    else
        std::printf("* {Game unfinished}\n");
    return keepreading;
}

int xboardcommand(const commandline&) {
    xboard = 1;
    theengine().modestyle(playstyle::classic);
    std::printf("feature done=0\n");
    return keepreading;
}

int pingcommand(const commandline& c) {
    char rest[linesize];
    resttext(c.line, rest);
    std::printf(rest[0] ? "pong %s\n" : "pong\n", rest);
    return keepreading;
}

int setboardcommand(const commandline& c) {
    char fen[linesize];
    resttext(c.line, fen);
    const char* why = nullptr;
    if (setupgame(fen, &why)) return flowsetup;
    illegalposition(fen, why);
    return keepreading;
}

// Edit mode reads its own words until "." and then sets the position up.
int editcommand(const commandline& c) {
    editboard e;
    editstart(e);
    char line[linesize + 1], word[linesize];
    while (readline(line, sizeof line)) {
        if (!wholeline(line)) {
            refuselongline(line);
            continue;
        }
        if (!firstword(line, word)) continue;
        if (!std::strcmp(word, "quit")) return flowquit;
        if (std::strcmp(word, ".")) {
            editword(e, word); // anything else changes nothing
            continue;
        }
        char fen[128];
        editfen(e, c.side, fen, sizeof fen);
        const char* why = nullptr;
        if (setupgame(fen, &why)) return flowsetup;
        illegalposition(fen, why);
        return keepreading;
    }
    return flowquit;
}

// "MIN" or "MIN:SEC" in ms; false for anything else.
bool levelbase(const char* text, int& ms) {
    int minutes = 0, seconds = 0;
    char colon = 0;
    const int got = std::sscanf(text, "%d%c%d", &minutes, &colon, &seconds);
    if (got < 1 || (got >= 2 && colon != ':') || minutes < 0 || seconds < 0) return false;
    const int64_t total = (static_cast<int64_t>(minutes) * 60 + (got == 3 ? seconds : 0)) * 1000;
    ms = static_cast<int>(total > INT_MAX ? INT_MAX : total);
    return true;
}

int levelcommand(const commandline& c) {
    fixedtime = 0;
    // Only the strong style's clock reads the moves, the base and the
    // increment.
    int moves;
    char base[linesize];
    double increment;
    if (std::sscanf(c.line, "level %d %255s %lf", &moves, base, &increment) == 3) {
        levelmoves = moves < 0 ? 0 : moves;
        levelincms =
            increment > 0 && increment < 1e6 ? static_cast<int>(increment * 1000 + 0.5) : 0;
        if (!levelbase(base, levelbasems)) levelbasems = 0;
        ownclockms = levelbasems;
    }
    return keepreading;
}

void sayerror(const char* kind, const char* line) {
    char rest[linesize];
    std::snprintf(rest, sizeof rest, "%s", line);
    size_t n = std::strlen(rest);
    while (n > 0 && std::isspace(static_cast<unsigned char>(rest[n - 1]))) rest[--n] = '\0';
    std::printf("Error (%s): %s\n", kind, rest);
}

const char* sizingerror(sizing s) {
    return s == sizing::outofrange ? "memory takes 1 to 65536 MB"
                                   : "not enough memory: the table is kept";
}

// Sets the option of the table by its name.
optionoutcome setnamed(const char* name, const optionvalue& v) {
    return findoption(name, std::strlen(name))->set(theengine(), v);
}

optionvalue on(bool b) {
    optionvalue v;
    v.on = b;
    return v;
}

optionvalue numbered(int64_t n) {
    optionvalue v;
    v.number = n;
    v.text = std::to_string(n);
    return v;
}

// "style strong|classic" at the console; alone, it names the style.
int stylecommand(const commandline& c) {
    char rest[linesize];
    resttext(c.line, rest);
    playstyle s;
    if (rest[0] && !readstyle(rest, std::strlen(rest), s)) {
        sayerror("style is strong or classic", c.line);
        return keepreading;
    }
    optionvalue v;
    v.text = stylename(s);
    if (rest[0] && setnamed("Style", v).code == optionoutcome::nomemory)
        sayerror(sizingerror(sizing::nomemory), c.line);
    if (xboard == 0) std::printf("style %s\n", stylename(theengine().style()));
    return keepreading;
}

// A level is played by the strong style: setting one chooses it, and says
// so, since the Classic style would otherwise play at full strength.
bool levelchoosesstrong(const char* line) {
    if (theengine().style() == playstyle::strong) return true;
    if (theengine().choosestyle(playstyle::strong) == sizing::nomemory) {
        sayerror(sizingerror(sizing::nomemory), line);
        return false;
    }
    if (xboard == 0)
        std::printf("style %s\n", stylename(theengine().style()));
    else
        std::printf("telluser A level is played by the Strong style: Style is Strong now\n");
    return true;
}

// "level" at the console: the playing level, by Elo, or full strength.
// (In xboard mode "level" sets the clock.)
int playlevelcommand(const commandline& c) {
    char rest[linesize];
    resttext(c.line, rest);
    const option& elo = *findoption("UCI_Elo", 7);
    const int64_t lowest = elo.lowest(theengine()), highest = elo.highest(theengine());
    int n;
    if (!std::strcmp(rest, "full")) {
        setnamed("UCI_LimitStrength", on(false));
    } else if (rest[0] && scanint(rest, n) && n >= lowest && n <= highest) {
        if (!levelchoosesstrong(c.line)) return keepreading;
        setnamed("UCI_LimitStrength", on(true));
        setnamed("UCI_Elo", numbered(n));
    } else if (rest[0]) {
        char why[64];
        std::snprintf(why, sizeof why, "level is full or %" PRId64 " to %" PRId64, lowest, highest);
        sayerror(why, c.line);
        return keepreading;
    }
    if (!theengine().level().limited)
        std::printf("level full\n");
    else if (theengine().style() == playstyle::strong)
        std::printf("level %d\n", theengine().level().elo);
    else
        std::printf("level %d (played by the strong style: style strong)\n", theengine().level().elo);
    return keepreading;
}

// The value of `o` as xboard writes it: false, with the refusal shown, for
// one the option cannot take.
bool xboardvalue(const option& o, const char* value, const char* line, optionvalue& out) {
    const engine& e = theengine();
    out.text = value;
    char why[128];
    int n;
    switch (o.kind) {
    case optionkind::check:
        if (scanint(value, n) && (n == 0 || n == 1)) {
            out.on = n == 1;
            return true;
        }
        std::snprintf(why, sizeof why, "%s is 0 or 1", o.name);
        break;
    case optionkind::spin:
        if (scanint(value, n) && n >= o.lowest(e) && n <= o.highest(e)) {
            out.number = n;
            return true;
        }
        std::snprintf(why, sizeof why, "%s takes %" PRId64 " to %" PRId64, o.name, o.lowest(e),
                      o.highest(e));
        break;
    case optionkind::combo: {
        if (const char* c = choicenamed(o, value, std::strlen(value))) {
            out.text = c;
            return true;
        }
        // The choices in the order of their names.
        const char* a = o.choices[0];
        const char* b = o.choices[1];
        if (std::strcmp(a, b) > 0) std::swap(a, b);
        std::snprintf(why, sizeof why, "%s is %s or %s", o.name, a, b);
        break;
    }
    case optionkind::button:
    case optionkind::string:
        return true;
    }
    sayerror(why, line);
    return false;
}

// "option NAME=VALUE", the front end's setting of a declared option. A
// file that cannot be used is shown to the user, who chose it in a dialog;
// xboard sends its saved options at every start, so a Classic engine says
// nothing of its book here (a dialog each time), only to "bk".
int optioncommand(const commandline& c) {
    char rest[linesize];
    resttext(c.line, rest);
    const char* eq = std::strchr(rest, '=');
    const size_t namelen = eq ? static_cast<size_t>(eq - rest) : 0;
    const option* o = eq ? findoption(rest, namelen) : nullptr;
    if (!o || o->xboard == 0 || std::strncmp(o->name, rest, namelen) != 0) {
        sayerror("unknown option", c.line);
        return keepreading;
    }
    optionvalue v;
    if (!xboardvalue(*o, eq + 1, c.line, v)) return keepreading;
    if (!std::strcmp(o->name, "UCI_LimitStrength") && v.on && !levelchoosesstrong(c.line))
        return keepreading;
    const optionoutcome done = o->set(theengine(), v);
    if (done.code == optionoutcome::nomemory)
        sayerror(sizingerror(sizing::nomemory), c.line);
    else if (done.code == optionoutcome::refused)
        std::printf("tellusererror %s\n", done.why.c_str());
    return keepreading;
}

// "memory N": the strong table's size in MB; Classic's is fixed.
int memorycommand(const commandline& c) {
    char rest[linesize];
    resttext(c.line, rest);
    const option& hash = *findoption("Hash", 4);
    int mb;
    if (!scanint(rest, mb) || mb < hash.lowest(theengine()) || mb > hash.highest(theengine())) {
        sayerror(sizingerror(sizing::outofrange), c.line);
    } else if (hash.set(theengine(), numbered(mb)).code != optionoutcome::done) {
        sayerror(sizingerror(sizing::nomemory), c.line);
    }
    return keepreading;
}

// "cores N": the threads the strong style searches on, as many as the
// front end allows up to what this program runs.
int corescommand(const commandline& c) {
    char rest[linesize];
    resttext(c.line, rest);
    const option& threads = *findoption("Threads", 7);
    const int64_t most = threads.highest(theengine());
    int n;
    if (!scanint(rest, n) || n < threads.lowest(theengine())) {
        sayerror("cores takes a number from 1", c.line);
    } else if (threads.set(theengine(), numbered(n < most ? n : most)).code != optionoutcome::done) {
        sayerror("cannot start the threads", c.line);
    }
    return keepreading;
}

int analyzecommand(const commandline&) {
    analyzing = 1;
    return flownone;
}

int exitcommand(const commandline&) {
    return analyzing != 0 ? flowexit : keepreading;
}

// "." in analysis: where the strong search is, as "stat01: time nodes ply
// left total move" (time in centiseconds, the moves of the root still to
// search in this iteration and all of them). Classic's search, and an
// engine not analysing, have nothing to say.
int statcommand(const commandline& c) {
    if (!c.searching() || analyzing == 0 || theengine().style() != playstyle::strong || progress.depth == 0)
        return keepreading;
    char text[6] = "";
    if (progress.currentnumber > 0) movetext(progress.current, text, false);
    const int left = progress.rootmoves - progress.currentnumber;
    std::printf("stat01: %" PRId64 " %" PRId64 " %d %d %d%s%s\n", searchms() / 10, nodes,
                progress.depth, left < 0 ? 0 : left, progress.rootmoves, text[0] ? " " : "", text);
    return keepreading;
}

int says(const char* text) {
    std::fputs(text, stdout);
    return keepreading;
}

// Classic's answer, word for word for the front ends that know
// it, where it is true: the Classic style, and the console, never ponder.
// The strong style in xboard mode thinks on the opponent's time from now
// on, and the protocol wants no answer.
int hardcommand(const commandline&) {
    ponderon = true;
    return protocolonly() ? keepreading : says("hard (ponder not implemented)\n");
}

int easycommand(const commandline&) {
    ponderon = false;
    return protocolonly() ? keepreading : says("easy (ponder off)\n");
}

// A move for the side to move: the reply the computer expects, or the
// strong style's short search.
int hintcommand(const commandline& c) {
    move m;
    if (!hintmove(c.side, m)) {
        if (xboard == 0) std::printf("No hint: nothing has been searched for this position\n");
        return keepreading;
    }
    char text[6] = "";
    movetext(m, text, false);
    std::printf("Hint: %s\n", text);
    return keepreading;
}

// "pgn FILE" saves the game in a new file; "pgn -f FILE" may replace one.
int pgncommand(const commandline& c) {
    char rest[linesize];
    resttext(c.line, rest);
    const bool replace = !std::strncmp(rest, "-f", 2) && (rest[2] == ' ' || rest[2] == '\t');
    const char* path = rest;
    if (replace) {
        path += 2;
        while (*path == ' ' || *path == '\t') path++;
    }
    if (!*path) {
        sayerror("pgn needs a file name: pgn FILE, or pgn -f FILE to replace one", c.line);
        return keepreading;
    }
    std::string error;
    int moves = 0;
    if (savepgn(path, replace, c.side, error, moves))
        std::printf("Game saved in %s (%d plies)\n", path, moves);
    else
        sayerror(error.c_str(), c.line);
    return keepreading;
}

constexpr const char* helptext =
    "Type a move as its two squares, e2e4 (e1g1 castles); only the first four\n"
    "characters are read, so e2e4! is e2e4. A promotion's fifth character is the\n"
    "piece: q, r, b or n in either case, or 5, 4, 3, 2 (e7e8n a knight); without\n"
    "one the pawn becomes a queen, and e7e8k or e7e8x is refused. Or type one of\n"
    "these commands:\n"
    "  list             the legal moves\n"
    "  go               the computer plays the side to move, now\n"
    "  self             you enter the moves of both sides, until go\n"
    "  undo, back       take back the last move\n"
    "  remove           take back your last move and the computer's reply to it\n"
    "  white, black     the colour the computer plays from the next move on\n"
    "  new              a new game, you play White\n"
    "  hint             a move for you to play\n"
    "  sd N, st N       search N plies deep, or N seconds a move\n"
    "  set_depth N      the depth of a search without a time limit (1 to 25)\n"
    "  level N, full    play at about N Elo (1100 to 1900, strong style), or at full\n"
    "                   strength; level alone names it\n"
    "  style strong|classic   the search that plays\n"
    "  setboard FEN     set up a position; edit sets one up piece by piece\n"
    "  analyze, exit    search the position without end, and stop\n"
    "  bk               the opening book's moves in the position (strong style)\n"
    "  pgn FILE         save the game as PGN in a new file (pgn -f FILE replaces one)\n"
    "  easy, hard       accepted\n"
    "  help             this list\n"
    "  quit             end the program\n";

// The commands at the console; in xboard mode the word is no command.
int helpcommand(const commandline&) {
    if (xboard != 0) return notacommand;
    std::fputs(helptext, stdout);
    return keepreading;
}

// The other protocol, for the rest of the run.
int ucicommandline(const commandline& c) {
    ucicommand(c.line);
    uciloop();
    return flowquit;
}

struct command {
    const char* word;
    int (*run)(const commandline&);
    bool xboardonly;    // unknown at the console, as protocol words are
    bool whilethinking; // needs no position: carried out during a search
};

constexpr int value(int code) {
    return code;
}

#define FLOW(code) [](const commandline&) { return value(code); }
#define SAY(text)                                                                                  \
    [](const commandline&) {                                                                       \
        std::printf(text);                                                                         \
        return keepreading;                                                                        \
    }
#define NOTHING [](const commandline&) { return keepreading; }

const command commands[] = {
    {"list", listcommand, false, false},
    {"go", FLOW(flowgo), false, false},
    {"self", FLOW(flowself), false, false},
    {"back", FLOW(flowback), false, false},
    {"undo", FLOW(flowback), false, false},
    {"black", [](const commandline&) { return compplayer = 2, keepreading; }, false, false},
    {"white", [](const commandline&) { return compplayer = 1, keepreading; }, false, false},
    {"new", newcommand, false, false},
    {"protover", protovercommand, false, false},
    // A front end sends moves after "force" that are only to be recorded,
    // so both colours come from here until "go".
    {"force", FLOW(flowself), false, false},
    {"quit", FLOW(flowquit), false, false},
    {"easy", easycommand, false, true},
    {"hard", hardcommand, false, true},
    {"set_depth", setdepthcommand, false, false},
    {"st", stcommand, false, false},
    {"time", timecommand, false, true},
    {"sd", sdcommand, false, false},
    {"otim", NOTHING, false, true},
    {"result", resultcommand, false, false},
    {"xboard", xboardcommand, false, false},
    {"remove", FLOW(flowremove), false, false},
    {"setboard", setboardcommand, false, false},
    {"variant", variantcommand, false, false},
    {"edit", editcommand, false, false},
    {"analyze", analyzecommand, false, false},
    {"exit", exitcommand, false, false},
    {"uci", ucicommandline, false, false},
    {"ping", pingcommand, true, true},
    {"post", [](const commandline&) { return postmode = 1, keepreading; }, true, true},
    {"nopost", [](const commandline&) { return postmode = 0, keepreading; }, true, true},
    {"level", levelcommand, true, false},
    {"level", playlevelcommand, false, false}, // at the console
    {"option", optioncommand, true, false},
    {"memory", memorycommand, true, false},
    {"cores", corescommand, true, false},
    {"style", stylecommand, false, false},
    {"bk", [](const commandline& c) { return booklisting(c.side), keepreading; }, false, false},
    {"hint", hintcommand, false, false},
    {"help", helpcommand, false, false},
    {"pgn", pgncommand, false, false},
    {"draw", [](const commandline&) { return takedraw() ? says("offer draw\n") : keepreading; },
     true, false},
    // Moves come bare: "feature usermove" is never sent, and a front end
    // that sends it anyway must hear that its move was not taken.
    {"usermove", SAY("Error (unknown command): usermove\n"), true, false},
    // Move now and the status request of analysis mean nothing when idle.
    {"?", NOTHING, true, false},
    {".", statcommand, true, true},
};

#undef FLOW
#undef SAY
#undef NOTHING

const command* findcommand(const char* word) {
    for (const command& c : commands)
        if (!std::strcmp(word, c.word) && (!c.xboardonly || xboard != 0)) return &c;
    return nullptr;
}

} // namespace

int carryout(const char* line) {
    char word[linesize];
    if (!firstword(line, word)) return keepreading;
    const command* c = findcommand(word);
    if (!c || !c->whilethinking) return keepreading;
    const int code = c->run({line, word, 0, nullptr});
    return code == notacommand ? keepreading : code;
}

move playermove(int side, int maxlines) {
    movelist legal;
    genmoves(side, legal);
    // 255 characters and the newline.
    char line[linesize + 1], word[linesize];
    for (int lines = 1;; lines++) {
        if (maxlines > 0 && lines > maxlines) return flow(flownone);
        if (xboard == 0)
            std::printf("Tchess: enter move >\n");
        else if (!protocolonly())
            std::printf("\n");
        if (!readline(line, sizeof line)) return flow(flowquit);
        if (!wholeline(line)) {
            refuselongline(line);
            continue;
        }
        if (line[0] == '\n') continue;
        if (!firstword(line, word)) continue;

        if (const command* c = findcommand(word)) {
            const int code = c->run({line, word, side, &legal});
            if (code < 0) return flow(code);
            if (code == keepreading) continue;
        }
        if (const move* m = findmove(legal, word)) {
            return *m;
        } else if (xboard == 0 && badpromotion(legal, word)) {
            std::printf("Error (a pawn promotes to q, r, b or n): %s\n", word);
        } else if (xboard == 0) {
            std::printf("Error (unknown command): %s\n", word);
        } else if (coordinateshaped(word) || word[0] == 'O' || word[0] == '0') {
            // A front end takes silence for acceptance, and both sides would
            // then wait for ever.
            std::printf("Illegal move: %s\n", word);
        }
    }
}

} // namespace tchess
