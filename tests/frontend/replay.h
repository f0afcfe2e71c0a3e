// Replays a game's moves on the engine library's own board, to tell whether
// the moves the program printed or accepted were legal where they were
// played, what the board then looks like and whether the game was over.
#pragma once

#include <string>
#include <vector>

namespace tchess::testing {

enum class ending { none, mate, stalemate, fiftymoves, repetition };

class replay {
  public:
    replay();
    // A move as "e2e4", or with its promotion piece in either case
    // ("e7e8Q"); a promotion without one is a queen. False, with nothing
    // played, when it is not legal here.
    bool play(const std::string& text);
    int side() const { return tomove; }
    // The legal moves' texts, promotions once per piece ("e7e8N").
    std::vector<std::string> legal() const;
    // The position as the diagram's eight rank lines, eighth rank first.
    std::vector<std::string> ranks() const;
    // How the last move ended the game, as the game loop judges it.
    ending over() const;
    // Plays `count` moves that are neither pawn moves nor captures and
    // never bring back a piece layout seen since the start of the line, and
    // returns them: a game that reaches the fifty-move rule and no
    // repetition. Empty when there is no such line.
    std::vector<std::string> quietmoves(int count);

  private:
    int tomove;
};

// The ranks of the initial position in the diagram's form.
std::vector<std::string> initialranks();

} // namespace tchess::testing
