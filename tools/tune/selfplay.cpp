// tchess-selfplay [--ms=N] [--nodes=N] [--first=I] [--count=N] [--random=N]
//                 [--suite=EPD] [--self] [--weights=FILE] [--positions=FILE]
//                 [--without=TECHNIQUE]...:
// the strong style against the classic one inside one process, or with
// --without (or --self) against itself with those techniques turned off
// (both sides then start every move from an empty table and history, so
// that neither learns from the other's searches). --nodes limits each
// move to N nodes instead of a clock, so that a run plays the same games
// every time. --suite takes the openings from an EPD file's positions.
// --weights gives the opponent the strong evaluation with the weight
// table of FILE (as tchess-tune writes it) instead of the built-in one.
// --positions appends the quiet positions of every game to FILE, one a
// line as a FEN followed by the game's result for White (1, 0.5 or 0):
// the data the evaluation is tuned on. Each move is searched for N
// milliseconds (default 100) under the millisecond limits, from a few
// openings (or, with --random, N openings of eight random plies from the
// start, the same in every run) with each played by both colours. Games end by the rules
// (mate, stalemate, fifty moves, threefold repetition) or as a draw after
// 400 plies. Prints each result and the strong side's score. A quick look
// at strength, not the match tool: one game at a time, no clocks.
//
// The strong style evaluates by hand here, the evaluation these games
// compare and tune, unless --network is given.
//
// tchess-selfplay --data=FILE [--threads=N] [--nodes=N] [--plies=N]
//                 [--games=N] [--minutes=N] [--seed=N] [--suite=EPD] [--network]:
// training positions for the network. The strong style plays itself, one
// game on each of N threads (default 1), every move searched to N nodes
// (default 8000), from the suite's openings (every position of the file
// in turn) after N random plies (default 4). The quiet positions (not in
// check, the move chosen neither takes nor promotes, no mate seen) are
// appended to FILE with their score and the game's result, in the records
// of tools/trainingdata.h. Games are adjudicated: a win when both sides
// see at least 1,500 for the same side for four plies, a draw after move
// 40 when both see no more than 10 for twelve plies. It ends after
// --games games or --minutes minutes. The threads share the transposition
// table, so a run with more than one is not repeated exactly.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/initgame.h"
#include "frontend/settings.h"
#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "position/zobrist.h"
#include "search/limits.h"
#include "search/repetition.h"
#include "classic/search.h"
#include "classic/transtable.h"
#include "engine/engine.h"
#include "strong/evaluate.h"
#include "strong/nnue.h"
#include "strong/play.h"
#include "strong/searcher.h"
#include "strong/techniques.h"
#include "strong/tt.h"
#include "strong/weightsfile.h"
#include "strong/weighttable.h"
#include "strong/value.h"
#include "tools/trainingdata.h"

namespace {

const char* openings[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "rnbqkb1r/ppp1pppp/5n2/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 1 3",
    "rnbqkbnr/pp2pppp/2p5/3p4/3PP3/8/PPP2PPP/RNBQKBNR w KQkq - 0 3",
    "rnbqkb1r/pppp1ppp/4pn2/8/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 0 3",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
    "rnbqkbnr/ppp1pppp/8/3p4/3P4/5N2/PPP1PPPP/RNBQKB1R b KQkq - 1 2",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "rnbqk2r/pppp1ppp/4pn2/8/1bPP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4",
    "rnbqkbnr/pppp1ppp/4p3/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq - 0 2",
    "rn1qkbnr/pp2pppp/2p5/5b2/3PN3/8/PPP2PPP/R1BQKBNR w KQkq - 1 5",
};
constexpr int nopenings = sizeof openings / sizeof openings[0];

// The opponent: classic, or strong without these.
const char* without[16];
int nwithout = 0;
int randomopenings = 0;
bool selfgames = false;
tchess::strong::evalweights otherweights;
bool otherweighted = false;
int64_t movenodes = 0;

// Openings read from an EPD suite, as FEN text.
std::vector<std::string> suite;

bool readsuite(const char* path) {
    std::FILE* f = std::fopen(path, "r");
    if (!f) return false;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        if (line[0] == '#' || line[0] == '\n') continue;
        // The first four fields are the position; the move counters follow.
        std::string fen;
        const char* p = line;
        for (int field = 0; field < 4 && *p; field++) {
            while (*p == ' ') p++;
            while (*p && *p != ' ' && *p != '\n') fen += *p++;
            fen += ' ';
        }
        suite.push_back(fen + "0 1");
    }
    std::fclose(f);
    return !suite.empty();
}

// Positions of the running game worth tuning on, as FEN, until its result
// is known.
std::FILE* positionsfile = nullptr;
std::vector<std::string> gamepositions;

// The placement and side to move; castling and en passant are left out
// as the evaluation reads neither.
std::string fenof(int side) {
    using namespace tchess;
    std::string out;
    for (int r = 7; r >= 0; r--) {
        int empty = 0;
        for (int f = 0; f < 8; f++) {
            const square& q = board.squares[r * 16 + f];
            if (!q.piece) {
                empty++;
                continue;
            }
            if (empty) out += static_cast<char>('0' + empty);
            empty = 0;
            const char c = " pnbrqk"[q.piece];
            out += q.color == white ? static_cast<char>(c - 'a' + 'A') : c;
        }
        if (empty) out += static_cast<char>('0' + empty);
        if (r) out += '/';
    }
    out += side == white ? " w - - 0 1" : " b - - 0 1";
    return out;
}

// Opening `o` of the random ones: eight plies of random legal moves from
// the start, drawn from a generator seeded with `o`.
void randomopening(int o) {
    using namespace tchess;
    uint64_t state = 0x5eed0000u + static_cast<uint64_t>(o);
    int side = white;
    for (int ply = 0; ply < 8; ply++) {
        movelist ml;
        genmoves(side, ml);
        if (ml.last < 0) return;
        const move m = ml.moves[zobrist::splitmix(state) % (ml.last + 1)];
        oldmoves[board.flags.ply] = m;
        flaglist[board.flags.ply] = board.flags;
        playmove(side, m);
        side = opponent[side];
    }
}

// 1 White won, 2 Black won, 0 draw.
int playgame(int o, int strongside, int64_t ms) {
    using namespace tchess;
    fixseed(1);
    initgame();
    strongnewgame();
    resigncounter = 0;
    gamepositions.clear();
    int side = loadfen(!suite.empty()   ? suite[o].c_str()
                       : randomopenings ? openings[0]
                                        : openings[o]);
    if (randomopenings && suite.empty()) {
        randomopening(o);
        side = (board.flags.ply & 1) ? black : white;
        if (evalgame(opponent[side]) != 4) return 0;
    }
    for (int plies = 0; plies < 400; plies++) {
        if (nwithout || selfgames) {
            theengine().choosestyle(playstyle::strong);
            strong::enabled = strong::techniques{};
            if (otherweighted)
                strong::useweights(side == strongside ? &strong::weighttable : &otherweights);
            if (side != strongside)
                for (int i = 0; i < nwithout; i++) strong::disable(without[i]);
            strongnewgame();
        } else {
            theengine().choosestyle(side == strongside ? playstyle::strong : playstyle::classic);
        }
        compplayer = side;
        searchlimits wanted;
        wanted.depth = 31;
        if (movenodes) {
            wanted.nodes = movenodes;
        } else {
            wanted.softms = ms / 2;
            wanted.hardms = ms;
        }
        const int value = theengine().go(side, wanted, reporter{});
        if (bmove.from < 0) return 0;
        // Quiet: not in check, and the search's choice neither takes nor
        // promotes, nor sees a mate; the tuner reads static values, which
        // know nothing of exchanges under way.
        if (positionsfile && plies >= 4 && bmove.captured <= 0 && bmove.special == 0 &&
            value > -2000 && value < 2000 && !incheck(side, piecetable[side][0]))
            gamepositions.push_back(fenof(side));
        const int p = board.flags.ply;
        oldmoves[p] = bmove;
        flaglist[p] = board.flags;
        playmove(side, bmove);
        const int code = evalgame(side);
        if (code == 1) return side;
        if (code == 3) return 0;
        side = opponent[side];
    }
    return 0;
}

// The data mode.
struct datarun {
    std::FILE* out = nullptr;
    int threads = 1;
    int64_t nodes = 8000;
    int plies = 4;
    int64_t games = -1;
    int64_t minutes = -1;
    uint64_t seed = 1;
    std::atomic<int64_t> next{0};
    std::mutex lock; // the file, the counts, and loadfen's one global
    int64_t played = 0, written = 0;
    int wins = 0, draws = 0, losses = 0;
    std::chrono::steady_clock::time_point start;
    std::atomic<bool> halt{false}; // never set: the helpers' stopping path
};

void torecord(tchess::data::record& r, int side, int value, int ply) {
    using namespace tchess;
    int8_t squares[64];
    for (int sq = 0; sq < 64; sq++) {
        const square& q = board.squares[(sq >> 3) * 16 + (sq & 7)];
        squares[sq] = q.piece ? static_cast<int8_t>((q.color == white ? 0 : 6) + q.piece - 1) : -1;
    }
    data::pack(r, squares);
    r.score = static_cast<int16_t>(value);
    r.stm = side == white ? 0 : 1;
    r.ply = static_cast<uint16_t>(ply < 65535 ? ply : 65535);
}

// Neither side can mate: bare kings, or a lone minor piece.
bool deadmaterial() {
    using namespace tchess;
    int minors = 0;
    for (int c = white; c <= black; c++)
        for (int k = 1; k < 16; k++) {
            const int s = piecetable[c][k];
            if (s < 0) continue;
            const int p = board.squares[s].piece;
            if (p == pawn || p == rook || p == queen) return false;
            if (p) minors++;
        }
    return minors <= 1;
}

// One game from opening `g`: its result for White (1, 0.5, 0), and the
// quiet positions in `out` with their results filled in.
double datagame(datarun& run, tchess::strong::searcher& s, int64_t g,
                std::vector<tchess::data::record>& out) {
    using namespace tchess;
    out.clear();
    int side;
    {
        std::lock_guard<std::mutex> l(run.lock);
        side = loadfen(suite[static_cast<size_t>(g) % suite.size()].c_str());
    }
    if (!side) return -1;
    std::memset(s.keys, 0, sizeof s.keys);
    s.keys[board.flags.ply] = zobristkey(side);
    uint64_t state = run.seed * 0x9e3779b97f4a7c15u + static_cast<uint64_t>(g);
    for (int i = 0; i < run.plies; i++) {
        movelist ml;
        genmoves(side, ml);
        if (ml.last < 0) return -1;
        const move m = ml.moves[zobrist::splitmix(state) % (ml.last + 1)];
        playmove(side, m);
        side = opponent[side];
        s.keys[board.flags.ply] = zobristkey(side);
    }
    s.clearhistory();
    s.clearvalues();
    std::vector<int> whitesides; // each record's side, for its result
    int winning = 0, level = 0; // plies in a row of a clear win / a level game
    int winner = 0;
    double result = 0.5;
    for (int plies = 0; plies < 400; plies++) {
        movelist root;
        genmoves(side, root);
        const bool check = incheck(side, piecetable[side][0]) != 0;
        if (root.last < 0) {
            result = check ? (side == white ? 0 : 1) : 0.5;
            break;
        }
        if (board.flags.ply - board.flags.irrevply >= 100 || deadmaterial()) break;
        int seen = 0;
        const int p = board.flags.ply;
        const int low = board.flags.irrevply < 0 ? 0 : board.flags.irrevply;
        for (int i = p - 2; i >= low; i -= 2)
            if (s.keys[i] == s.keys[p]) seen++;
        if (seen >= 2) break;

        s.side = side;
        s.nodes = 0;
        s.stopped = false;
        s.rootply = p;
        s.stopat = run.nodes;
        s.nrootskip = 0;
        s.rootrestricted = false;
        s.mating = 0;
        s.agehistory();
        move best = root.moves[0];
        int value = 0;
        for (int depth = 1; depth <= strong::deepest; depth++) {
            const int v = strong::searchiteration(s, depth, value);
            if (s.stopped) {
                if (s.partial) best = s.partialbest, value = s.partialvalue;
                break;
            }
            value = v;
            best = s.pv[0][0];
        }
        if (!check && best.captured <= 0 && best.special == 0 && !strong::ismate(value)) {
            data::record r;
            torecord(r, side, value, p);
            out.push_back(r);
            whitesides.push_back(side);
        }
        // Adjudication: the score from White's side, as both players see it.
        const int forwhite = side == white ? value : -value;
        const int clear = forwhite >= 1500 ? white : forwhite <= -1500 ? black : 0;
        winning = clear && clear == winner ? winning + 1 : clear ? 1 : 0;
        winner = clear;
        level = plies >= 80 && std::abs(value) <= 10 ? level + 1 : 0;
        if (winning >= 4) {
            result = winner == white ? 1 : 0;
            break;
        }
        if (level >= 12) break;
        playmove(side, best);
        side = opponent[side];
        s.keys[board.flags.ply] = zobristkey(side);
    }
    for (size_t i = 0; i < out.size(); i++) {
        const double mine = whitesides[i] == white ? result : 1 - result;
        out[i].result = static_cast<uint8_t>(mine * 2);
    }
    return result;
}

void datathread(datarun& run) {
    using namespace tchess;
    std::unique_ptr<strong::searcher> s(new strong::searcher());
    std::atomic<int64_t> published{0};
    s->halt = &run.halt;
    s->published = &published;
    std::vector<data::record> records;
    records.reserve(512);
    for (;;) {
        const int64_t g = run.next.fetch_add(1);
        if (run.games >= 0 && g >= run.games) return;
        if (run.minutes >= 0 && std::chrono::steady_clock::now() - run.start >=
                                    std::chrono::minutes(run.minutes))
            return;
        const double r = datagame(run, *s, g, records);
        if (r < 0) continue;
        std::lock_guard<std::mutex> l(run.lock);
        std::fwrite(records.data(), sizeof(data::record), records.size(), run.out);
        std::fflush(run.out);
        run.played++;
        run.written += static_cast<int64_t>(records.size());
        if (r == 1) run.wins++;
        else if (r == 0) run.losses++;
        else run.draws++;
        if (run.played % 50 == 0) {
            const double secs =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - run.start).count();
            std::fprintf(stderr, "%lld games (+%d =%d -%d for White), %lld positions, %.0f a second\n",
                         static_cast<long long>(run.played), run.wins, run.draws, run.losses,
                         static_cast<long long>(run.written), run.written / secs);
        }
    }
}

int datamode(datarun& run) {
    if (suite.empty() && !readsuite("tools/openings/gnubook8.epd")) {
        std::fprintf(stderr, "tchess-selfplay: no openings (give --suite=EPD)\n");
        return 2;
    }
    tchess::strong::sethashsize(64);
    tchess::strong::enabled = tchess::strong::techniques{};
    run.start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < run.threads; i++) threads.emplace_back(datathread, std::ref(run));
    for (std::thread& t : threads) t.join();
    std::fprintf(stderr, "%lld games, %lld positions\n", static_cast<long long>(run.played),
                 static_cast<long long>(run.written));
    std::fclose(run.out);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    static datarun run;
    bool datawanted = false;
    tchess::strong::usenetwork = false;
    int64_t ms = 100;
    int first = 0, count = -1;
    for (int i = 1; i < argc; i++) {
        if (!std::strncmp(argv[i], "--ms=", 5))
            ms = std::atoll(argv[i] + 5);
        else if (!std::strncmp(argv[i], "--first=", 8))
            first = std::atoi(argv[i] + 8);
        else if (!std::strncmp(argv[i], "--count=", 8))
            count = std::atoi(argv[i] + 8);
        else if (!std::strncmp(argv[i], "--random=", 9))
            randomopenings = std::atoi(argv[i] + 9);
        else if (!std::strncmp(argv[i], "--nodes=", 8))
            movenodes = std::atoll(argv[i] + 8);
        else if (!std::strncmp(argv[i], "--suite=", 8) && readsuite(argv[i] + 8))
            continue;
        else if (!std::strncmp(argv[i], "--data=", 7) && (run.out = std::fopen(argv[i] + 7, "ab")))
            datawanted = true;
        else if (!std::strncmp(argv[i], "--threads=", 10) && std::atoi(argv[i] + 10) > 0)
            run.threads = std::atoi(argv[i] + 10);
        else if (!std::strncmp(argv[i], "--plies=", 8))
            run.plies = std::atoi(argv[i] + 8);
        else if (!std::strncmp(argv[i], "--games=", 8))
            run.games = std::atoll(argv[i] + 8);
        else if (!std::strncmp(argv[i], "--minutes=", 10))
            run.minutes = std::atoll(argv[i] + 10);
        else if (!std::strncmp(argv[i], "--seed=", 7))
            run.seed = std::strtoull(argv[i] + 7, nullptr, 10);
        else if (!std::strcmp(argv[i], "--network"))
            tchess::strong::usenetwork = true;
        else if (!std::strncmp(argv[i], "--positions=", 12) &&
                 (positionsfile = std::fopen(argv[i] + 12, "a")))
            continue;
        else if (!std::strncmp(argv[i], "--weights=", 10)) {
            if (!tchess::strong::readweights(argv[i] + 10, otherweights)) {
                std::fprintf(stderr, "tchess-selfplay: no weight table in %s\n", argv[i] + 10);
                return 2;
            }
            otherweighted = selfgames = true;
            tchess::strong::sethashsize(4);
        } else if (!std::strcmp(argv[i], "--self")) {
            selfgames = true;
            tchess::strong::sethashsize(4);
        } else if (!std::strncmp(argv[i], "--without=", 10) && nwithout < 16 &&
                   tchess::strong::disable(argv[i] + 10)) {
            without[nwithout++] = argv[i] + 10;
            tchess::strong::enabled = tchess::strong::techniques{};
            tchess::strong::sethashsize(4);
        } else {
            std::fprintf(stderr,
                         "usage: tchess-selfplay [--ms=N] [--nodes=N] [--first=I] [--count=N] "
                         "[--random=N] [--suite=EPD] [--self] [--weights=FILE] [--positions=FILE] "
                         "[--without=TECHNIQUE]...\n"
                         "       tchess-selfplay --data=FILE [--threads=N] [--nodes=N] [--plies=N] "
                         "[--games=N] [--minutes=N] [--seed=N] [--suite=EPD] [--network]\n");
            return 2;
        }
    }
    if (datawanted) {
        if (movenodes > 0) run.nodes = movenodes;
        return datamode(run);
    }
    double score = 0;
    int games = 0, wins = 0, draws = 0, losses = 0;
    const int last = !suite.empty()   ? static_cast<int>(suite.size())
                     : randomopenings ? randomopenings
                                      : nopenings;
    if (count < 0) count = last;
    for (int o = first; o < first + count && o < last; o++) {
        // Against itself with nothing turned off, the colours swapped would
        // replay the same game.
        const int lastside =
            selfgames && !nwithout && !otherweighted ? tchess::white : tchess::black;
        for (int strongside = tchess::white; strongside <= lastside; strongside++) {
            const int r = playgame(o, strongside, ms);
            if (positionsfile) {
                const char* result = r == 0 ? "0.5" : (r == tchess::white ? "1" : "0");
                for (const std::string& fen : gamepositions)
                    std::fprintf(positionsfile, "%s %s\n", fen.c_str(), result);
                std::fflush(positionsfile);
            }
            const char* text =
                r == 0 ? "draw" : (r == strongside ? "strong wins" : "opponent wins");
            games++;
            if (r == 0) {
                draws++;
                score += 0.5;
            } else if (r == strongside) {
                wins++;
                score += 1;
            } else {
                losses++;
            }
            std::fprintf(stderr, "opening %2d strong %s: %s\n", o,
                         strongside == 1 ? "white" : "black", text);
        }
    }
    const double p = games ? score / games : 0;
    std::fprintf(stderr, "strong +%d =%d -%d of %d: %.1f %%", wins, draws, losses, games, 100 * p);
    if (p > 0 && p < 1) std::fprintf(stderr, " (%+.0f Elo)", -400 * std::log10(1 / p - 1));
    std::fprintf(stderr, "\n");
    return 0;
}
