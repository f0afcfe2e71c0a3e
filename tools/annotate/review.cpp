#include "tools/annotate/review.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "classic/squaretable.h"
#include "frontend/san.h"
#include "frontend/setup.h"
#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "search/limits.h"
#include "search/lines.h"
#include "classic/search.h"
#include "engine/engine.h"
#include "strong/value.h"

namespace tchess::annotate {

double expected(int value) {
    if (value >= strong::matebound) return 1.0;
    if (value <= -strong::matebound) return 0.0;
    return 1.0 / (1.0 + std::pow(10.0, -value / 400.0));
}

int lossnag(double loss) {
    if (loss >= blunder) return 4;
    if (loss >= mistake) return 2;
    if (loss >= inaccuracy) return 6;
    return 0;
}

std::string scoretext(int value, int side) {
    // Mates counted from the side to move, whose plies decide the moves.
    const int sign = side == white ? 1 : -1;
    char text[32];
    if (strong::ismate(value))
        std::snprintf(text, sizeof text, "#%d", sign * matein(value));
    else
        std::snprintf(text, sizeof text, "%+.2f", sign * value / 100.0);
    return text;
}

namespace {

constexpr int pvplies = 12; // of the best line written as a variation

struct ply {
    move m;
    int side;
    int number; // the move number
    boardflags before;
    std::string san;
    std::vector<int> nags;
    std::vector<std::string> comments;
    std::vector<std::string> variations;
};

// One searched position.
struct position {
    enum { open, mated, stalemated } end = open;
    int value = 0; // from the side to move
    int depth = 0;
    move best{};
    std::vector<std::string> line; // the best line in SAN
};

struct failure {
    std::string text;
    int line;
};

// The legal move of `side` a SAN word names: "e4", "exd5", "Nbd7", "R1e2",
// "e8=Q", "e8Q", "O-O", "0-0-0", with or without +, # and x.
bool sanmove(int side, std::string san, move& out) {
    while (!san.empty() && (san.back() == '+' || san.back() == '#')) san.pop_back();
    movelist legal;
    genmoves(side, legal);
    const bool shortcastle = san == "O-O" || san == "0-0";
    const bool longcastle = san == "O-O-O" || san == "0-0-0";
    if (shortcastle || longcastle) {
        for (int i = 0; i <= legal.last; i++) {
            const move& m = legal.moves[i];
            if (m.special == castling && castlewing(m) == (shortcastle ? 0 : 1)) {
                out = m;
                return true;
            }
        }
        return false;
    }
    int type = pawn;
    size_t at = 0;
    if (!san.empty() && std::strchr("NBRQK", san[0])) {
        type = static_cast<int>(std::strchr(" PNBRQK", san[0]) - " PNBRQK");
        at = 1;
    }
    int promotion = 0;
    if (type == pawn && san.size() >= 2 && std::strchr("NBRQ", san.back())) {
        promotion = static_cast<int>(std::strchr(" PNBRQK", san.back()) - " PNBRQK");
        san.pop_back();
        if (!san.empty() && san.back() == '=') san.pop_back();
    }
    if (san.size() < at + 2) return false;
    const char tf = san[san.size() - 2], tr = san[san.size() - 1];
    if (tf < 'a' || tf > 'h' || tr < '1' || tr > '8') return false;
    const int to = (tf - 'a') + 16 * (tr - '1');
    int fromfile = -1, fromrank = -1;
    for (size_t i = at; i + 2 < san.size(); i++) {
        const char c = san[i];
        if (c >= 'a' && c <= 'h')
            fromfile = c - 'a';
        else if (c >= '1' && c <= '8')
            fromrank = c - '1';
        else if (c != 'x' && c != ':' && c != '-')
            return false;
    }
    int found = 0;
    for (int i = 0; i <= legal.last; i++) {
        const move& m = legal.moves[i];
        if (m.to != to || board.squares[m.from].piece != type) continue;
        if (fromfile >= 0 && m.from % 16 != fromfile) continue;
        if (fromrank >= 0 && m.from / 16 != fromrank) continue;
        if ((m.special > 1 ? m.special : 0) != promotion) continue;
        out = m;
        found++;
    }
    return found == 1;
}

int suffixnag(const std::string& s) {
    static const char* const suffixes[] = {"", "!", "?", "!!", "??", "!?", "?!"};
    for (int i = 1; i <= 6; i++)
        if (s == suffixes[i]) return i;
    return 0;
}

std::string nagtext(int nag) {
    return std::string(1, '$').append(std::to_string(nag));
}

std::string tokentext(const token& t) {
    switch (t.kind) {
    case tok::nag:
        return std::string(1, '$').append(t.text);
    case tok::comment:
        return "{" + t.text + "}";
    default:
        return t.text;
    }
}

// The game's text wrapped at 79 characters, a comment's words across lines.
class movetext {
  public:
    void word(std::string w) {
        if (w.empty()) return;
        // A line may not begin with the escape character.
        const bool glue = w[0] == '%';
        if (!line_.empty() && !glue && line_.size() + 1 + w.size() > 79) {
            out_ += line_;
            out_ += '\n';
            line_.clear();
        }
        if (!line_.empty()) line_ += ' ';
        line_ += w;
    }
    void comment(const std::string& text) {
        std::vector<std::string> words;
        size_t p = 0;
        while (p < text.size()) {
            while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) p++;
            const size_t b = p;
            while (p < text.size() && !std::isspace(static_cast<unsigned char>(text[p]))) p++;
            if (p > b) words.push_back(text.substr(b, p - b));
        }
        if (words.empty()) {
            word("{}");
            return;
        }
        words.front() = "{" + words.front();
        words.back() += "}";
        for (std::string& w : words) word(std::move(w));
    }
    // A variation's text as read: its comments keep their words.
    void text(const std::string& t) {
        size_t p = 0;
        while (p < t.size()) {
            while (p < t.size() && t[p] == ' ') p++;
            if (p >= t.size()) break;
            if (t[p] == '{') {
                const size_t e = t.find('}', p);
                const size_t end = e == std::string::npos ? t.size() : e;
                std::string inner = t.substr(p + 1, end - p - 1);
                // Glued to a bracket before or after: kept as its own words.
                comment(inner);
                p = end + 1;
                continue;
            }
            const size_t b = p;
            while (p < t.size() && t[p] != ' ') p++;
            word(t.substr(b, p - b));
        }
    }
    // Closes a variation against its last word.
    void close() { line_ += ')'; }
    std::string finish() {
        if (!line_.empty()) out_ += line_ + '\n';
        return std::move(out_);
    }

  private:
    std::string out_, line_;
};

std::string escaped(const std::string& v) {
    std::string out;
    for (char c : v) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// What the hooks saw of the last search.
int lastdepth = 0;
pvlist lastline;
int lastvalue = 0;

void oniteration(const iterationinfo& info) {
    if (info.multipv <= 1) lastdepth = info.depth;
}
void onend(const searchend& end) {
    lastline = *end.pv;
    lastvalue = end.value;
}

void searchposition(int side, const reviewsettings& settings, position& p) {
    movelist legal;
    genmoves(side, legal);
    if (legal.last < 0) {
        p.value = nomovevalue(side, -strong::mate);
        p.end = p.value != 0 ? position::mated : position::stalemated;
        return;
    }
    reporter hooks;
    hooks.iteration = oniteration;
    hooks.end = onend;
    theengine().choosestyle(playstyle::strong);
    compplayer = side;
    searchlimits wanted;
    wanted.depth = settings.depth > 0 ? settings.depth : 31;
    if (settings.ms > 0) {
        wanted.softms = settings.ms;
        wanted.hardms = settings.ms;
    }
    lastdepth = 0;
    lastline.count = 0;
    const int value = theengine().go(side, wanted, hooks);
    p.value = value;
    p.best = bmove;
    p.depth = lastdepth;
    // The line in SAN, each move checked against the legal ones.
    std::vector<std::pair<move, boardflags>> played;
    int s = side;
    for (int i = lastline.count; i >= 1 && lastline.count - i < pvplies; i--) {
        const move& want = lastline.moves[i];
        movelist ml;
        genmoves(s, ml);
        int k = 0;
        while (k <= ml.last && !equalmoves(ml.moves[k], want)) k++;
        if (k > ml.last) break;
        if (i == lastline.count && !equalmoves(ml.moves[k], bmove)) break;
        const move m = ml.moves[k];
        char san[16];
        santext(s, m, san);
        p.line.push_back(san);
        played.emplace_back(m, board.flags);
        playmove(s, m);
        s = opponent[s];
    }
    while (!played.empty()) {
        s = opponent[s];
        unplaymove(s, played.back().first);
        board.flags = played.back().second;
        played.pop_back();
    }
    if (p.line.empty()) {
        char san[16];
        santext(side, bmove, san);
        p.line.push_back(san);
    }
}

// The mover's expected score from a position's value, and White's.
double whiteexpected(const position& p, int side) {
    if (p.end == position::stalemated) return 0.5;
    const double e = expected(p.value);
    return side == white ? e : 1.0 - e;
}

std::string whitescore(const position& p, int side) {
    if (p.end == position::mated) return "mate";
    if (p.end == position::stalemated) return "stalemate";
    return scoretext(p.value, side);
}

std::string numbered(int number, int side) {
    return std::to_string(number) + (side == white ? "." : "...");
}

bool readgame(const rawgame& game, std::vector<std::pair<std::string, std::string>>& tags,
              std::vector<std::string>& precomments, std::vector<ply>& plies, std::string& result,
              int& tomove, failure& fail) {
    size_t i = 0;
    for (; i < game.tokens.size() && game.tokens[i].kind == tok::tag; i++)
        tags.emplace_back(game.tokens[i].text, game.tokens[i].value);
    std::string fen;
    int fenline = game.line;
    for (size_t k = 0; k < i; k++)
        if (game.tokens[k].text == "FEN") {
            fen = game.tokens[k].value;
            fenline = game.tokens[k].line;
        }
    newgame();
    int side = white, number = 1;
    if (!fen.empty()) {
        const char* error = nullptr;
        side = setupgame(fen.c_str(), &error);
        if (!side) {
            fail = {"the FEN \"" + fen + "\" is not a position: " + (error ? error : ""), fenline};
            return false;
        }
        // The move number is the FEN's sixth field.
        const char* p = fen.c_str();
        for (int field = 0; field < 5 && *p; field++) {
            while (*p && *p != ' ') p++;
            while (*p == ' ') p++;
        }
        if (*p) number = std::max(1, std::atoi(p));
    }
    int depth = 0;
    std::string variation;
    for (; i < game.tokens.size(); i++) {
        const token& t = game.tokens[i];
        if (depth > 0) {
            if (t.kind == tok::open) depth++;
            if (t.kind == tok::close) depth--;
            if (t.kind == tok::result) {
                fail = {"the result inside a variation", t.line};
                return false;
            }
            if (!variation.empty() && variation.back() != '(' && t.kind != tok::close)
                variation += ' ';
            variation += tokentext(t);
            if (depth == 0) plies.back().variations.push_back(std::move(variation));
            continue;
        }
        switch (t.kind) {
        case tok::tag:
        case tok::number:
            break;
        case tok::symbol: {
            move m;
            if (!sanmove(side, t.text, m)) {
                fail = {numbered(number, side) + " " + t.text + " is not a legal move", t.line};
                return false;
            }
            if (board.flags.ply >= maxgameply - 1) {
                fail = {"the game is too long", t.line};
                return false;
            }
            ply p;
            p.m = m;
            p.side = side;
            p.number = number;
            p.before = board.flags;
            char san[16];
            santext(side, m, san);
            p.san = san;
            oldmoves[board.flags.ply] = m;
            flaglist[board.flags.ply] = board.flags;
            playmove(side, m);
            plies.push_back(std::move(p));
            if (side == black) number++;
            side = opponent[side];
            break;
        }
        case tok::suffix: {
            const int nag = suffixnag(t.text);
            if (!nag || plies.empty()) {
                fail = {"\"" + t.text + "\" where a move's suffix cannot be", t.line};
                return false;
            }
            plies.back().nags.push_back(nag);
            break;
        }
        case tok::nag:
            if (!plies.empty()) plies.back().nags.push_back(std::atoi(t.text.c_str()));
            break;
        case tok::comment:
            (plies.empty() ? precomments : plies.back().comments).push_back(t.text);
            break;
        case tok::open:
            if (plies.empty()) {
                fail = {"a variation before the first move", t.line};
                return false;
            }
            depth = 1;
            variation = "(";
            break;
        case tok::close:
            fail = {"a ) without its (", t.line};
            return false;
        case tok::result:
            result = t.text;
            tomove = side;
            return true;
        }
    }
    fail = {"the game has no result", game.tokens.empty() ? game.line : game.tokens.back().line};
    return false;
}

} // namespace

void review(const rawgame& game, const reviewsettings& settings,
            const std::function<void()>& onposition, reviewed& out) {
    out = reviewed{};
    if (!game.error.empty()) {
        out.error = game.error;
        out.errorline = game.errorline;
        return;
    }
    std::vector<std::pair<std::string, std::string>> tags;
    std::vector<std::string> precomments;
    std::vector<ply> plies;
    std::string result;
    failure fail;
    int side = white;
    if (!readgame(game, tags, precomments, plies, result, side, fail)) {
        out.error = fail.text;
        out.errorline = fail.line;
        return;
    }
    const int n = static_cast<int>(plies.size());
    out.plies = n;

    // From the last position back to the first.
    std::vector<position> at(n + 1);
    for (int i = n; i >= 0; i--) {
        searchposition(side, settings, at[i]);
        if (onposition) onposition();
        if (i > 0) {
            const ply& p = plies[i - 1];
            unplaymove(p.side, p.m);
            board.flags = p.before;
            side = p.side;
        }
    }

    // Each move's loss and mark, and each side's figures.
    struct figures {
        int moves = 0;
        double loss = 0;
        int marks[3] = {0, 0, 0}; // inaccuracies, mistakes, blunders
    } sides[3];
    std::vector<int> marks(n, 0);
    double swing = -1;
    int swingply = -1;
    for (int i = 0; i < n; i++) {
        const ply& p = plies[i];
        const position& before = at[i];
        const position& after = at[i + 1];
        const double best = expected(before.value);
        const double got = after.end == position::mated        ? 1.0
                           : after.end == position::stalemated ? 0.5
                                                               : expected(-after.value);
        const double loss = equalmoves(p.m, before.best) ? 0.0 : std::max(0.0, best - got);
        marks[i] = lossnag(loss);
        figures& f = sides[p.side];
        f.moves++;
        f.loss += loss;
        if (marks[i]) f.marks[marks[i] == 6 ? 0 : marks[i] == 2 ? 1 : 2]++;
        const double change =
            std::fabs(whiteexpected(after, opponent[p.side]) - whiteexpected(before, p.side));
        if (change > swing) {
            swing = change;
            swingply = i;
        }
    }

    // The summary.
    std::string summary;
    auto plural = [](int k, const char* one, const char* many) {
        return std::to_string(k) + " " + (k == 1 ? one : many);
    };
    for (int s : {white, black}) {
        const figures& f = sides[s];
        char avg[32];
        std::snprintf(avg, sizeof avg, "%.3f", f.moves ? f.loss / f.moves : 0.0);
        summary += std::string(s == white ? "White" : " Black") + ": average loss " + avg + ", " +
                   plural(f.marks[0], "inaccuracy", "inaccuracies") + ", " +
                   plural(f.marks[1], "mistake", "mistakes") + ", " +
                   plural(f.marks[2], "blunder", "blunders") + ".";
    }
    if (swingply >= 0) {
        const ply& p = plies[swingply];
        char change[16];
        std::snprintf(change, sizeof change, "%.2f", swing);
        summary += " Largest swing: " + numbered(p.number, p.side) + " " + p.san + ", " +
                   whitescore(at[swingply], p.side) + " to " +
                   whitescore(at[swingply + 1], opponent[p.side]) + " (" + change +
                   " in White's expected score).";
    }

    // The game written back.
    std::string text;
    bool annotator = false;
    for (auto& [name, value] : tags) {
        if (name == "Annotator") {
            value = settings.annotator;
            annotator = true;
        }
        text += "[" + name + " \"" + escaped(value) + "\"]\n";
    }
    if (!annotator) text += "[Annotator \"" + escaped(settings.annotator) + "\"]\n";
    text += '\n';
    movetext mt;
    mt.comment(summary);
    for (const std::string& c : precomments) mt.comment(c);
    bool numberneeded = true;
    for (int i = 0; i < n; i++) {
        const ply& p = plies[i];
        if (p.side == white || numberneeded) mt.word(numbered(p.number, p.side));
        mt.word(p.san);
        for (int nag : p.nags)
            if (!marks[i] || nag < 1 || nag > 6) mt.word(nagtext(nag));
        if (marks[i]) mt.word(nagtext(marks[i]));
        for (const std::string& c : p.comments) mt.comment(c);
        const position& after = at[i + 1];
        mt.comment(after.end != position::open
                       ? whitescore(after, opponent[p.side])
                       : whitescore(after, opponent[p.side]) + "/" + std::to_string(after.depth));
        for (const std::string& v : p.variations) mt.text(v);
        if (marks[i]) {
            const position& before = at[i];
            int s = p.side, number = p.number;
            mt.word("(" + numbered(number, s));
            for (size_t k = 0; k < before.line.size(); k++) {
                // After the comment of the first move a number is due in any case.
                if (k > 0 && (s == white || k == 1)) mt.word(numbered(number, s));
                mt.word(before.line[k]);
                if (k == 0)
                    mt.comment(whitescore(before, p.side) + "/" + std::to_string(before.depth));
                if (s == black) number++;
                s = opponent[s];
            }
            mt.close();
        }
        numberneeded = true; // a comment follows every move
    }
    mt.word(result);
    out.pgn = text + mt.finish() + '\n';
}

} // namespace tchess::annotate
