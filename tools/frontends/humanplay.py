#!/usr/bin/env python3
"""Plays the human's side of a game in a front end: reads the moves so far from the relay
log of tchess (lines to it that are moves, and its own "move" lines), asks Debian's stockfish
for a reply at a small depth, and makes it with the given clicking script.

    humanplay.py LOG MOVESCRIPT [MAXMOVES] [DEPTH]

LOG is a log of tools/logs/enginelog.py, MOVESCRIPT a program that makes the move it is given on the
front end's board (scidmove.sh, knightsmove.sh). Stops when tchess has not answered within 90 s
(the game is over, or something is wrong), or after MAXMOVES of our moves (default 200); DEPTH
is stockfish's search depth (default 6). Prints each move it made. Needs stockfish (Debian's
package of that name, /usr/games/stockfish)."""
import argparse, os, re, subprocess, sys, time

STOCKFISH = "/usr/games/stockfish"

MOVE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbn]?$")


def moves(log):
    out = []
    with open(log, encoding="latin-1") as f:
        lines = f.readlines()
    for line in lines:
        m = re.match(r"^\s*[0-9.]+ (\S+) ?(.*)$", line.rstrip("\n"))
        if not m:
            continue
        tag, text = m.group(1), m.group(2).strip()
        if tag == ">" and MOVE.match(text):
            out.append(text)
        elif tag == ">" and text.startswith("usermove "):
            out.append(text.split()[1])
        elif tag == "<" and text.startswith("move "):
            out.append(text.split()[1])
    return out


def ucistate(log):
    """For a UCI engine: the position after its last answer, as a stockfish position
    command, and how many bestmoves it has given."""
    pos, best, n = "position startpos", None, 0
    for line in open(log, encoding="latin-1"):
        m = re.match(r"^\s*[0-9.]+ (\S+) ?(.*)$", line.rstrip("\n"))
        if not m:
            continue
        tag, text = m.group(1), m.group(2).strip()
        if tag == ">" and text.startswith("position"):
            pos, best = text, None
        elif tag == "<" and text.startswith("bestmove"):
            best, n = text.split()[1], n + 1
    if best:
        pos = pos + (" " if " moves " in pos else " moves ") + best
    return pos, n


def reply(history, depth, position=None):
    sf = subprocess.Popen([STOCKFISH], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    if position is None:
        position = "position startpos moves %s" % " ".join(history)
    sf.stdin.write("uci\n%s\ngo depth %d\n" % (position, depth))
    sf.stdin.flush()
    best = None
    for line in sf.stdout:
        if line.startswith("bestmove"):
            best = line.split()[1]
            break
    sf.stdin.write("quit\n"); sf.stdin.flush(); sf.wait()
    return None if best in (None, "(none)") else best


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("log")
    ap.add_argument("movescript")
    ap.add_argument("maxmoves", nargs="?", type=int, default=200)
    ap.add_argument("depth", nargs="?", type=int, default=6)
    a = ap.parse_args()
    if not os.access(STOCKFISH, os.X_OK):
        ap.error("%s is not installed (apt-get install stockfish)" % STOCKFISH)
    log, script, maxmoves, depth = a.log, a.movescript, a.maxmoves, a.depth
    uci = any(" > uci" in l for l in open(log, encoding="latin-1").readlines()[:5])
    # How far the game is: plies seen in the log (xboard), or answers given (UCI).
    count = (lambda: ucistate(log)[1]) if uci else (lambda: len(moves(log)))
    made = 0
    while made < maxmoves:
        before = count()
        if uci:
            m = reply(None, depth, ucistate(log)[0])
        else:
            m = reply(moves(log), depth)
        if m is None:
            print("no legal move left"); return
        for attempt in range(3):
            time.sleep(1)
            subprocess.run([script, m])
            if uci:
                break  # a UCI engine hears of our move only with its next search
            t = time.time() + 6
            while time.time() < t and count() < before + 1:
                time.sleep(0.3)
            if count() >= before + 1:
                break
        else:
            print("the front end did not take", m); return
        made += 1
        print(m, flush=True)
        need = before + (1 if uci else 2)
        deadline = time.time() + 90
        while time.time() < deadline and count() < need:
            time.sleep(0.5)
        if count() < need:
            print("tchess did not answer within 90 s after", m); return


if __name__ == "__main__":
    main()
