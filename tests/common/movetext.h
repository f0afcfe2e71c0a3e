// Squares and moves written as coordinate text in the tests: "e4",
// "e2e4", a promotion with its piece's letter in either case ("a7a8q" as
// UCI writes it, "a7a8Q" as the console does) or, without a letter, to a
// queen.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>

#include "movegen/movegen.h"
#include "position/position.h"

namespace tchess::testing {

// The 0x88 square of a name such as "e4" (its first two characters).
inline constexpr int squareat(const char* name) {
    return 16 * (name[1] - '1') + (name[0] - 'a');
}

// Whether `m` is the move written `text`.
inline bool written(const move& m, const std::string& text) {
    if (text.size() != 4 && text.size() != 5) return false;
    if (m.from != squareat(text.c_str()) || m.to != squareat(text.c_str() + 2)) return false;
    const bool promotion = m.special >= knight && m.special <= queen;
    if (text.size() == 4) return !promotion || m.special == queen;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[4])));
    const char* letters = "nbrq";
    const char* found = letter != '\0' ? std::strchr(letters, letter) : nullptr;
    return promotion && found && m.special == knight + (found - letters);
}

// The move of `ml` written `text`, or nullptr.
inline const move* findtext(const movelist& ml, const std::string& text) {
    for (int i = 0; i <= ml.last; i++)
        if (written(ml.moves[i], text)) return &ml.moves[i];
    return nullptr;
}

// The legal move of `side` written `text`, or emptymove.
inline move textmove(int side, const std::string& text) {
    movelist ml;
    genmoves(side, ml);
    const move* m = findtext(ml, text);
    return m ? *m : emptymove;
}

// The same, failing the test when there is none.
inline move legalmove(int side, const std::string& text) {
    const move m = textmove(side, text);
    if (m.from < 0) ADD_FAILURE() << text << " is not a legal move";
    return m;
}

// Plays the legal move of `side` written `text` (nothing recorded for the
// game); false when there is none.
inline bool playtext(int side, const std::string& text) {
    const move m = textmove(side, text);
    if (m.from < 0) return false;
    playmove(side, m);
    return true;
}

// Plays the line from `side` on, recording each move as the game loop
// does; gives the side to move after it.
inline int playline(int side, std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
        const move m = legalmove(side, text);
        if (m.from < 0) return side;
        const int p = board.flags.ply;
        oldmoves[p] = m;
        flaglist[p] = board.flags;
        playmove(side, m);
        side = opponent[side];
    }
    return side;
}

} // namespace tchess::testing
