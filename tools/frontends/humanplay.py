#!/usr/bin/env python3
"""Plays the human's side of a game in a front end: reads the moves so far from the relay
log of tchess (lines to it that are moves, and its own "move" lines), asks Debian's stockfish
for a reply at a small depth, and makes it with the given clicking script.

    humanplay.py LOG MOVESCRIPT [MAXMOVES] [DEPTH]

Stops when tchess has not answered within 90 s (the game is over, or something is wrong),
or after MAXMOVES of our moves. Prints each move it made."""
import re, subprocess, sys, time

MOVE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbn]?$")


def moves(log):
    out = []
    for line in open(log, encoding="latin-1"):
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
    sf = subprocess.Popen(["/usr/games/stockfish"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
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
    log, script = sys.argv[1], sys.argv[2]
    maxmoves = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    depth = int(sys.argv[4]) if len(sys.argv) > 4 else 6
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


main()
