#include "frontend/pgn.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "frontend/display.h"
#include "frontend/san.h"
#include "frontend/settings.h"
#include "frontend/setup.h"
#include "movegen/attack.h"
#include "movegen/movegen.h"
#include "position/position.h"
#include "search/repetition.h"

namespace tchess {

bool pgnwrites = true;

namespace {

// The full move number and side of the game's first position.
void firstmove(int& number, int& side) {
    // These defaults stand for a game without a FEN, and for each field a short FEN lacks.
    number = 1;
    side = white;
    const char* fen = firstfen();
    if (!*fen) return;
    char placement[128], colour[8], castling[8], ep[8];
    int half = 0, full = 1;
    const int got =
        std::sscanf(fen, "%127s %7s %7s %7s %d %d", placement, colour, castling, ep, &half, &full);
    if (got >= 2 && colour[0] == 'b') side = black;
    if (got >= 6 && full > 0) number = full;
}

const char* resultof(int side) {
    movelist legal;
    genmoves(side, legal);
    if (legal.last >= 0) {
        // A draw by rule ends the console's game; in xboard mode the front
        // end decides, and the game stays playable.
        const bool drawn = board.flags.ply - board.flags.irrevply > 99 || repetition() > 2;
        return gameover && drawn ? "1/2-1/2" : "*";
    }
    if (!incheck(side, piecetable[side][0])) return "1/2-1/2";
    return side == white ? "0-1" : "1-0";
}

struct writer {
    std::string text;
    size_t linestart = 0;
    void word(const std::string& w) {
        // The 1 is the joining space: 75 characters take a word of 4 to exactly 80, while a word
        // of 5 starts a new line.
        if (text.size() > linestart && text.size() - linestart + 1 + w.size() > 80) {
            text += '\n';
            linestart = text.size();
        } else if (text.size() > linestart) {
            text += ' ';
        }
        text += w;
    }
};

} // namespace

bool savepgn(const char* path, bool replace, int side, std::string& error, int& moves) {
    if (!pgnwrites) {
        error = "saving games is off in this build";
        return false;
    }
    const int last = board.flags.ply;
    moves = last - firstply;
    const char* result = resultof(side);

    // Back to the first position, then forward again move by move: each
    // move is named in the position it was played in.
    const boardflags final = board.flags;
    writer body;
    int number, mover;
    firstmove(number, mover);
    int s = side;
    for (int p = last; p > firstply; p--) {
        s = opponent[s];
        unplaymove(s, oldmoves[p - 1]);
        board.flags = flaglist[p - 1];
    }
    for (int p = firstply; p < last; p++) {
        char san[16];
        santext(mover, oldmoves[p], san);
        if (mover == white)
            body.word(std::to_string(number) + ". " + san);
        else if (p == firstply)
            body.word(std::to_string(number) + "... " + san);
        else
            body.word(san);
        playmove(mover, oldmoves[p]);
        if (mover == black) number++;
        mover = opponent[mover];
    }
    board.flags = final;
    body.word(result);

    char date[16] = "????.??.??";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* t = std::localtime(&now)) std::strftime(date, sizeof date, "%Y.%m.%d", t);
    const auto player = [](int colour) {
        const bool computer = compboth != 0 || (humanboth == 0 && compplayer == colour);
        return computer ? "Tarnwick Chess" : "Player";
    };
    std::string tags = "[Event \"Tarnwick Chess game\"]\n[Site \"?\"]\n[Date \"";
    tags += date;
    tags += "\"]\n[Round \"-\"]\n[White \"";
    tags += player(white);
    tags += "\"]\n[Black \"";
    tags += player(black);
    tags += "\"]\n[Result \"";
    tags += result;
    tags += "\"]\n";
    if (chess960()) tags += "[Variant \"Chess960\"]\n";
    if (*firstfen()) {
        tags += "[SetUp \"1\"]\n[FEN \"";
        tags += firstfen();
        tags += "\"]\n";
    }

    // A folder "exists" too, but no replacing would make it a file.
    struct stat info;
    if (stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
        error = std::string("cannot write ") + path + ": " + std::strerror(EISDIR);
        return false;
    }
    FILE* f = std::fopen(path, replace ? "w" : "wx");
    if (!f) {
        error = errno == EEXIST ? std::string(path) + " exists: \"pgn -f " + path + "\" replaces it"
                                : std::string("cannot write ") + path + ": " + std::strerror(errno);
        return false;
    }
    const std::string all = tags + "\n" + body.text + "\n";
    const bool written = std::fwrite(all.data(), 1, all.size(), f) == all.size();
    if (std::fclose(f) != 0 || !written) {
        error = std::string("cannot write ") + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace tchess
