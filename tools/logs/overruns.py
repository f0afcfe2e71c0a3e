#!/usr/bin/env python3
"""How long tchess took for each move, against the time it allotted itself.

    tools/logs/overruns.py [DIR...]      (folders made by tools/logs/match-overruns.sh, or any folders
                                     holding logs of the logging relay and xboard's games.pgn)

Reads every log of the relay tools/logs/enginelog.py (tchess-*.log: one line per line of traffic,
"SECONDS TAG TEXT", with ">" for the front end to tchess and "<" for tchess to the front end)
and xboard's PGN files.

xboard mode: a move's time runs from the line that set tchess thinking (its opponent's move, or
`go`) to tchess's `move` line. Its allotment is what the program takes from the last `time`
command, a fortieth of the clock in whole seconds, or N after `st N` (until `level`, `sd` or
`new`). An overrun is a move that took more than twice its allotment plus one second.
UCI mode: from `go` to `bestmove`; the clock is the side's wtime/btime.

The clock left at the end of a game is the clock tchess was given before its last move less
what that move took. From the PGN: tchess's score, and every game lost on time.
"""
import argparse
import glob
import os
import re
import statistics
import sys

MOVE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbnQRBN]?$")


def parselog(path):
    """Yields (seconds, tag, text) for each logged line."""
    with open(path, encoding="latin-1") as f:
        for line in f:
            m = re.match(r"^\s*([0-9.]+) (\S+) ?(.*)$", line.rstrip("\n"))
            if m:
                yield float(m.group(1)), m.group(2), m.group(3).strip()


def xboardmoves(lines):
    """Games as lists of moves: dicts with clock (s), allot (s), took (s)."""
    games, cur = [], []
    clock = st = None
    start = None
    for t, tag, text in lines:
        if tag == ">":
            w = text.split()
            if not w:
                continue
            if w[0] == "time" and len(w) > 1:
                clock = int(w[1]) / 100.0
            elif w[0] == "st" and len(w) > 1:
                st = int(w[1])
            elif w[0] in ("level", "sd", "new"):
                st = None
                if w[0] == "new":
                    clock = None
            if w[0] == "go" or MOVE.match(w[0]) or w[0] == "usermove":
                start = t
            if w[0] in ("result", "new", "force"):
                start = None
            if w[0] in ("result", "new") and cur:
                games.append(cur)
                cur = []
        elif tag == "<" and text.startswith("move ") and start is not None:
            # Under st the allotment is st's, whatever time says.
            if st is not None:
                allot = st
            elif clock is not None:
                allot = int(clock * 100) * 10 // 40000
            else:
                allot = None
            cur.append({"clock": clock, "allot": allot, "took": t - start})
            start = None
    if cur:
        games.append(cur)
    return games


def ucimoves(lines):
    """As xboardmoves. A `go ... ponder` search counts from `ponderhit` (the move is
    then marked hit); one ended by `stop` before that was a wrong guess and is no move."""
    games, cur = [], []
    start = clock = None
    pondering = hit = False
    discard = 0  # bestmoves still owed by searches stopped before they were hit
    white = True
    for t, tag, text in lines:
        if tag == ">":
            w = text.split()
            if not w:
                continue
            if w[0] == "ucinewgame" and cur:
                games.append(cur)
                cur = []
            elif w[0] == "position":
                moves = w[w.index("moves") + 1:] if "moves" in w else []
                white = True
                if len(w) > 2 and w[1] == "fen":
                    white = w[3] == "w"
                if len(moves) % 2:
                    white = not white
            elif w[0] == "go":
                pondering = "ponder" in w
                hit = False
                start = None if pondering else t
                key = "wtime" if white else "btime"
                clock = int(w[w.index(key) + 1]) / 1000.0 if key in w else None
            elif w[0] == "ponderhit" and pondering:
                pondering, hit, start = False, True, t
            elif w[0] == "stop" and pondering:
                pondering, start = False, None
                discard += 1
        elif tag == "<" and text.startswith("bestmove"):
            if discard:
                discard -= 1
                continue
            if start is not None:
                cur.append({"clock": clock, "allot": None, "took": t - start, "hit": hit})
            start = None
    if cur:
        games.append(cur)
    return games


def pgngames(path):
    """(white, black, result, reason) for each game of a PGN file."""
    text = open(path, encoding="latin-1").read()
    out = []
    for block in re.split(r"\n(?=\[Event )", text):
        tags = dict(re.findall(r'^\[(\w+) "(.*)"\]', block, re.M))
        if "Result" not in tags:
            continue
        body = re.sub(r"^\[.*\]$", "", block, flags=re.M)
        reasons = re.findall(r"\{([^}]*)\}\s*(?:1-0|0-1|1/2-1/2|\*)\s*$", body.strip())
        out.append((tags.get("White", ""), tags.get("Black", ""), tags["Result"],
                    reasons[-1] if reasons else ""))
    return out


def pct(a, b):
    return "%.1f %%" % (100.0 * a / b) if b else "-"


def main(dirs):
    logs, pgns = [], []
    for d in dirs:
        logs += sorted(glob.glob(os.path.join(d, "**", "tchess-*.log"), recursive=True))
        pgns += sorted(glob.glob(os.path.join(d, "**", "*.pgn"), recursive=True))
    if not logs:
        print("no relay logs under", " ".join(dirs))
        return 1
    games, uci = [], False
    for path in logs:
        lines = list(parselog(path))
        if any(tag == ">" and text == "uci" for _, tag, text in lines[:20]):
            uci = True
            games += ucimoves(lines)
        else:
            games += xboardmoves(lines)
    moves = [m for g in games for m in g]
    print("tchess %s: %d games, %d moves, from %d logs" %
          ("as UCI" if uci else "in xboard mode", len(games), len(moves), len(logs)))
    if not moves:
        return 1
    took = sorted(m["took"] for m in moves)
    print("time a move: median %.2f s, mean %.2f s, 90th %.2f s, worst %.2f s" %
          (statistics.median(took), statistics.mean(took), took[int(0.9 * (len(took) - 1))], took[-1]))
    withallot = [m for m in moves if m.get("allot") is not None]
    if withallot:
        over = [m for m in withallot if m["took"] > 2 * m["allot"] + 1]
        print("over 2 x allotment + 1 s: %d of %d moves (%s)" % (len(over), len(withallot), pct(len(over), len(withallot))))
        slack = [m for m in over if m["took"] > 2 * m["allot"] + 1.05]
        print("  of them over it by more than 50 ms: %d (%s)" % (len(slack), pct(len(slack), len(withallot))))
        worst = max(withallot, key=lambda m: m["took"] - (2 * m["allot"] + 1))
        print("worst overrun: %.2f s on an allotment of %d s (clock %.1f s before the move)" %
              (worst["took"], worst["allot"], worst["clock"] or 0))
        for a in sorted(set(m["allot"] for m in withallot)):
            ms = [m for m in withallot if m["allot"] == a]
            o = sum(1 for m in ms if m["took"] > 2 * a + 1)
            print("  allotment %2d s: %4d moves, median %.2f s, worst %6.2f s, over %3d (%s)" %
                  (a, len(ms), statistics.median(m["took"] for m in ms), max(m["took"] for m in ms), o, pct(o, len(ms))))
    ends = []
    for g in games:
        last = [m for m in g if m["clock"] is not None]
        if last:
            ends.append(last[-1]["clock"] - last[-1]["took"])
    if ends:
        ends.sort()
        print("clock left at the end of a game: median %.1f s, least %.1f s, most %.1f s" %
              (statistics.median(ends), ends[0], ends[-1]))
    hits = [m for m in moves if m.get("hit")]
    if hits:
        rest = [m for m in moves if not m.get("hit")]
        print("after ponderhit: %d moves, median %.2f s, worst %.2f s; other moves: median %.2f s, worst %.2f s" %
              (len(hits), statistics.median(m["took"] for m in hits), max(m["took"] for m in hits),
               statistics.median(m["took"] for m in rest), max(m["took"] for m in rest)))
        share = [m["took"] / m["clock"] for m in moves if m["clock"]]
        print("share of the clock a move took: median %.1f %%, worst %.1f %%" %
              (100 * statistics.median(share), 100 * max(share)))
    quarter = [m for m in moves if m["clock"] is not None and m["took"] > m["clock"] / 4 + 0.05]
    print("moves over a quarter of the clock left: %d" % len(quarter))

    score = n = 0.0
    forfeits = []
    for path in pgns:
        for white, black, result, why in pgngames(path):
            us = "white" if white.startswith("Tarnwick") else "black" if black.startswith("Tarnwick") else None
            if us is None:
                continue
            n += 1
            if result == "1/2-1/2":
                score += 0.5
            elif (result == "1-0") == (us == "white") and result in ("1-0", "0-1"):
                score += 1
            if re.search(r"time|flag", why, re.I):
                forfeits.append("%s - %s %s {%s}" % (white, black, result, why))
    if n:
        print("score of tchess: %g of %d" % (score, n))
        print("games lost or won on time: %d" % len(forfeits))
        for f in forfeits:
            print("  " + f)
    return 0


if __name__ == "__main__":
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("dirs", nargs="*", default=["."], metavar="DIR",
                    help="folders searched for logs and PGN files (default: the current one)")
    a = ap.parse_args()
    for d in a.dirs:
        if not os.path.isdir(d):
            ap.error("no folder %s" % d)
    sys.exit(main(a.dirs))
