// Setting the game to a position: the initial one, one given as FEN, or one
// built square by square in the protocol's edit mode. The game then goes on
// from it: its side to move, its ply and fifty-move counters, repetitions
// counted from it, and take-backs only of moves made after it. A text that
// is not a playable position leaves the game as it was.
#pragma once

namespace tchess {

// The ply of the game's first position; take-backs stop there.
extern int firstply;

// Set by the game loop while a finished game waits for a take-back or a
// new game; moves are refused then.
extern bool gameover;

// The FEN of the game's first position, all six fields; "" when the game
// began from the initial position.
const char* firstfen();

// The game set to this FEN position: returns the side to move, or 0 with the
// game untouched and a one-line reason in `error` (when not null).
int setupgame(const char* fen, const char** error = nullptr);

// A new game from the initial position (fresh keys and tables, both
// styles' tables and history forgotten), White to move; returns white.
int newgame();

// Edit mode: a board changed word by word, then made the game's position.
// `side` stays the side to move; castling is allowed to a king and rook on
// their home squares; no en-passant capture, no earlier positions.
struct editboard {
    char squares[64]; // FEN letters, ' ' for empty; a8 first, h1 last
    int color;        // the colour of the pieces put next: white or black
};
void editstart(editboard& e);
// One edit word: "#" clears the board, "c" changes colour, "Pe4" puts a
// piece of the current colour, "xe4" empties a square. false for any
// other word, which changes nothing.
bool editword(editboard& e, const char* word);
// The FEN of the edited board with `side` to move.
void editfen(const editboard& e, int side, char* fen, int size);

} // namespace tchess
