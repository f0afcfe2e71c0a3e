// What the engine hears while it searches. The search's poll hook looks at
// the waiting lines without blocking, each once per search, so a backlog
// costs a poll nothing: some commands are carried out at once, some stop
// the search, the rest wait, in order, for the interpreter.
#pragma once

namespace tchess {

enum class stopcause {
    nostop,  // the search ended by its own rules or its limits
    movenow, // "?": the best move so far is played
    command, // a command stops the search without a move
    quit,    // "quit" or the end of input: the program ends
};

// Why the last search stopped; for `command`, how many waiting lines the
// interpreter reads to carry that command out (it is the last of them).
extern stopcause stopwhy;
extern int stoplines;

// Console, the computer's move: at a terminal "quit" ends the program at
// once; from a file or a pipe every line, "quit" included, waits for the
// next prompt. The end of input never ends a search: the move is made, and
// the next prompt finds the end.
void consolepoll();

// xboard mode, the computer's move: "?" moves now; "force", "new",
// "result", "undo", "remove", "edit", "setboard", "exit" and "analyze" stop
// without a move; "quit" and the end of input end the program; "post",
// "nopost", "easy", "hard", "time" and "otim" are carried out when they are
// next in turn, and so is "go", which changes nothing then; everything
// else, "ping" included, waits for the move. An input that has ended with
// lines still to read gets the move at once.
void xboardpoll();

// Analysis: "ping", ".", and the commands carried out above are answered at
// once when next in turn; any other line stops the search for the
// interpreter.
void analyzepoll();

// Before each search.
void startlistening();

} // namespace tchess
