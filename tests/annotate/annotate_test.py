#!/usr/bin/env python3
"""tchess-annotate from the outside, at a small fixed depth.

    annotate_test.py PATH/TO/tchess-annotate CASE

CASE is one of:
  pgnextract  the annotated games.pgn (tags with quotes, SAN without check
              marks, suffixes, NAGs, comments, nested variations, castling
              written 0-0, en passant, a promotion without "=", games from
              a FEN with either side to move) is read back by Debian's
              pgn-extract without a word on its standard error, with the
              same moves as the input; every move has its score comment,
              and each side's marks agree with the summary and with the
              losses the written scores give
  blunder     1. e4 d5 2. Qg4 Nf6: both second moves are blunders ($4), and
              the better line given for Black begins with 2... Bxg4 (the
              queen left hanging)
  damaged     a damaged game among good ones is said with its number and
              lines and left out, the others written, exit status 1
  jobs        --jobs=3 writes exactly what one job writes, in the order read
  stdin       standard input to --output, a ; comment kept as a comment
  killed      the workers of --jobs end with the reader when it is killed in
              the middle of their searches
  usage       --help prints the usage on standard output and nothing else,
              --version the version line of the other tools;
              an unknown option, a bad number or a missing file: the
              reason on standard error, status 2, nothing written
Exit status 77 (skipped) when the case needs pgn-extract and it is not
installed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
GAMES = os.path.join(HERE, "games.pgn")
DEPTH = "--depth=6"


def fail(why, out=""):
    print(f"FAIL: {why}\n{out}")
    sys.exit(1)


def pgnextract():
    for p in (shutil.which("pgn-extract"), "/usr/games/pgn-extract"):
        if p and os.access(p, os.X_OK):
            return p
    return None


def annotate(tool, args, stdin=None):
    run = subprocess.run([tool, DEPTH, "--quiet", *args], input=stdin,
                         capture_output=True, text=True, timeout=300)
    return run


def games_of(text):
    """The games of a PGN text, each as its text."""
    parts = re.split(r"\n(?=\[Event )", text.strip())
    return [p for p in parts if p.lstrip().startswith("[")]


def mainline(extract, path, tmp):
    """The main line of every game as pgn-extract exports it without
    comments, NAGs and variations."""
    out = os.path.join(tmp, "moves.pgn")
    run = subprocess.run([extract, "-s", "-C", "-N", "-V", "--notags", "-w", "10000",
                          "-o", out, path], capture_output=True, text=True)
    if run.stderr:
        fail(f"pgn-extract on {path}", run.stderr)
    with open(out) as f:
        return [" ".join(g.split()) for g in f.read().strip().split("\n\n") if g.strip()]


def expected(cp):
    return 1.0 / (1.0 + 10.0 ** (-cp / 400.0))


def mover_expected(score, mover):
    """The mover's expected score from a written score (White's side)."""
    if score in ("mate", "stalemate"):
        return 1.0 if score == "mate" else 0.5
    if score.startswith("#"):
        white = 1.0 if int(score[1:]) > 0 else 0.0
    else:
        white = expected(float(score) * 100)
    return white if mover == "white" else 1.0 - white


SCORE = re.compile(r"^(?:([-+]\d+\.\d\d|#-?\d+)/\d+|mate|stalemate)$")


def tokens_of(body):
    return re.findall(r"\{[^}]*\}|[()]|[^\s(){}]+", body)


def moves_of(game):
    """(mover, san, nag, score after, better move, its score) of each move
    of the main line, from the annotator's comments and variations."""
    body = game.split("\n\n", 1)[1]
    moves, depth, mover, variation = [], 0, "white", None
    for t in tokens_of(body):
        if t == "(":
            depth += 1
            if depth == 1:
                variation = []
            continue
        if t == ")":
            depth -= 1
            if depth == 0 and len(variation) >= 3:
                # The annotator's line: a number, the move, its score.
                m = SCORE.match(variation[2][1:-1]) if variation[2].startswith("{") else None
                if m and moves and moves[-1][4] is None:
                    moves[-1][4], moves[-1][5] = variation[1], m.group(1)
            continue
        if depth:
            variation.append(t)
            continue
        if re.fullmatch(r"\d+\.(\.\.)?", t):
            mover = "black" if t.endswith("...") else "white"
        elif t.startswith("$"):
            if t in ("$6", "$2", "$4"):
                moves[-1][2] = t[1:]
        elif t.startswith("{"):
            m = SCORE.match(t[1:-1].strip())
            if m and moves and moves[-1][3] is None:
                moves[-1][3] = m.group(1) or t[1:-1]
        elif t not in ("1-0", "0-1", "1/2-1/2", "*"):
            moves.append([mover, t, None, None, None, None])
            mover = "black" if mover == "white" else "white"
    return [tuple(m) for m in moves]


def summary_of(game):
    body = " ".join(game.split("\n\n", 1)[1].split())
    m = re.search(r"White: average loss [0-9.]+, (\d+) inaccurac\w+, (\d+) mistakes?, (\d+) "
                  r"blunders?\. Black: average loss [0-9.]+, (\d+) inaccurac\w+, (\d+) mistakes?, "
                  r"(\d+) blunders?\.", body)
    if not m:
        fail("no summary in the game", game)
    n = [int(x) for x in m.groups()]
    return {"white": n[:3], "black": n[3:]}


def case_pgnextract(tool):
    extract = pgnextract()
    if not extract:
        print("pgn-extract is not installed: skipped")
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "annotated.pgn")
        run = annotate(tool, ["--output=" + out, GAMES])
        if run.returncode != 0:
            fail(f"exit status {run.returncode}", run.stderr)
        check = subprocess.run([extract, "-r", "-s", out], capture_output=True, text=True)
        if check.stderr.strip():
            fail("pgn-extract complains of the annotated games", check.stderr)
        before, after = mainline(extract, GAMES, tmp), mainline(extract, out, tmp)
        if len(before) != 4 or before != after:
            fail("the main lines changed", f"{before}\n{after}")
        with open(out) as f:
            games = games_of(f.read())
        plies = [len([w for w in g.split() if not re.fullmatch(r"\d+\.(\.\.)?|1-0|0-1|1/2-1/2|\*", w)])
                 for g in after]
        for game, nplies in zip(games, plies):
            moves = moves_of(game)
            if len(moves) != nplies or any(m[3] is None for m in moves):
                fail(f"{len(moves)} moves with a score comment, {nplies} in the game", game)
            counts = {"white": [0, 0, 0], "black": [0, 0, 0]}
            for mover, san, nag, score, best, bestscore in moves:
                if nag in ("6", "2", "4"):
                    counts[mover][("6", "2", "4").index(nag)] += 1
                    if not best:
                        fail(f"{san} ${nag} without its better line", game)
                    loss = mover_expected(bestscore, mover) - mover_expected(score, mover)
                    low = {"6": 0.05, "2": 0.10, "4": 0.20}[nag]
                    high = {"6": 0.10, "2": 0.20, "4": 1.01}[nag]
                    # The written scores are rounded to a centipawn.
                    if not low - 0.002 <= loss < high + 0.002:
                        fail(f"{san} ${nag} for a loss of {loss:.3f}", game)
                elif best:
                    fail(f"{san}: a better line without a mark", game)
            if counts != summary_of(game):
                fail(f"the marks {counts} are not the summary's", game)
        if "(3... Nf6 4. 0-0 (4. d3 Bc5) 4... Nxe4 $1)" not in " ".join(games[0].split()):
            fail("the game's own variation is not kept", games[0])
        if '[Event "Mixed \\"quoted\\" event"]' not in games[0]:
            fail("the quotes of a tag are not kept", games[0])
        if "40. f8=Q" not in games[2] or "20... exd3" not in games[3]:
            fail("the games from a FEN are not numbered from it", "\n".join(games[2:]))
    return 0


def case_blunder(tool):
    pgn = '[Event "blunder"]\n[Result "*"]\n\n1. e4 d5 2. Qg4 Nf6 3. Qf3 dxe4 *\n'
    run = annotate(tool, [], stdin=pgn)
    if run.returncode != 0:
        fail(f"exit status {run.returncode}", run.stderr)
    moves = {(m[0], m[1]): m for m in moves_of(run.stdout)}
    qg4, nf6 = moves.get(("white", "Qg4")), moves.get(("black", "Nf6"))
    if not qg4 or qg4[2] != "4":
        fail("2. Qg4 is not marked $4", run.stdout)
    if not nf6 or nf6[2] != "4" or nf6[4] != "Bxg4":
        fail("2... Nf6 is not marked $4 with 2... Bxg4 as the better move", run.stdout)
    # Mistakes and blunders; what counts as an inaccuracy in this game is
    # the evaluation's finer judgement.
    summary = {side: counts[1:] for side, counts in summary_of(run.stdout).items()}
    if summary != {"white": [0, 1], "black": [0, 1]}:
        fail("the summary does not count one blunder a side", run.stdout)
    return 0


def case_damaged(tool):
    with open(GAMES) as f:
        good = games_of(f.read())
    cases = [
        # (the damaged game, what is said of it, its line from the game's first)
        ('[Event "bad"]\n[Result "*"]\n\n1. e4 e5\n2. Ke3 Nf6 *\n', "2. Ke3 is not a legal move", 5),
        ('[Event "bad"]\n[Result "*"]\n\n1. e4 {never closed\n2. d4 *\n', "a comment not closed", 4),
        ('[Event "bad"]\n[Result "*"]\n\n1. e4 e5 2. Nf3\n', "no result before the tags", 6),
        ('[Event "bad"]\n[Result "*"]\n[FEN "8/8/8/8/8/8/8/8 w - - 0 1"]\n\n1. e4 *\n', "is not a position", 3),
        ('[Event "bad"]\n[Result "*"]\n\n1. e4 (1. d4 e5 *\n', "the result inside a variation", 4),
        ('[Event "bad"]\n[Result "*"]\n\n1. e4 & e5 *\n', "the character '&'", 4),
    ]
    for damaged, said, offset in cases:
        text = good[0] + "\n\n" + damaged + "\n" + good[1] + "\n"
        first = good[0].count("\n") + 3
        run = annotate(tool, [], stdin=text)
        if run.returncode != 1:
            fail(f"{said}: exit status {run.returncode}", run.stderr)
        want = f"game 2 (from line {first}) skipped: "
        lines = [l for l in run.stderr.splitlines() if "skipped:" in l]
        if len(lines) != 1 or want not in lines[0] or said not in lines[0] \
                or f"(line {first + offset - 1})" not in lines[0]:
            fail(f"{said}: not said as game 2 from line {first}, line {first + offset - 1}",
                 run.stderr)
        written = games_of(run.stdout)
        if len(written) != 2 or "Mixed" not in written[0] or "Checks" not in written[1]:
            fail(f"{said}: the good games are not both written", run.stdout)
    return 0


def case_jobs(tool):
    with open(GAMES) as f:
        text = f.read() * 2
    one = annotate(tool, [], stdin=text)
    three = annotate(tool, ["--jobs=3"], stdin=text)
    if one.returncode or three.returncode:
        fail("exit status", one.stderr + three.stderr)
    if len(games_of(one.stdout)) != 8 or one.stdout != three.stdout:
        fail("three jobs wrote other games than one", three.stdout)
    return 0


def case_stdin(tool):
    pgn = '[Event "e"]\n[Result "*"]\n\n1. e4 e5 ; White opens\n2. Nf3 *\n'
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.pgn")
        run = annotate(tool, ["-o", out, "-"], stdin=pgn)
        if run.returncode or run.stdout:
            fail("standard input to --output", run.stdout + run.stderr)
        with open(out) as f:
            text = " ".join(f.read().split())
        if not re.search(r"1\.\.\. e5 \{White opens\} \{[-+]\d\.\d\d/6\} 2\. Nf3 \{[-+]\d\.\d\d/6\} \*",
                         text):
            fail("the game read from standard input", text)
    return 0


def children(pid):
    """The processes whose parent is `pid`, from /proc."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == pid:
                found.append(int(entry))
    return found


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def case_killed(tool):
    if not os.path.isdir("/proc/self"):
        print("no /proc: skipped")
        return 77
    with open(GAMES) as f:
        text = f.read()
    # Deep enough that every worker is still searching when the reader goes.
    reader = subprocess.Popen([tool, "--depth=40", "--jobs=2", "--quiet"], stdin=subprocess.PIPE,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True)
    reader.stdin.write(text)
    reader.stdin.close()
    workers = []
    for _ in range(50):
        workers = children(reader.pid)
        if len(workers) == 2:
            break
        time.sleep(0.1)
    if len(workers) != 2:
        reader.kill()
        fail(f"{len(workers)} workers for --jobs=2")
    time.sleep(1)
    reader.kill()
    reader.wait()
    for _ in range(50):
        if not any(alive(w) for w in workers):
            return 0
        time.sleep(0.1)
    for w in workers:
        if alive(w):
            os.kill(w, 9)
    fail("the workers outlived the reader by 5 s")


def case_usage(tool):
    run = subprocess.run([tool, "--help"], capture_output=True, text=True, timeout=30)
    if run.returncode or run.stderr or "usage: tchess-annotate" not in run.stdout:
        fail("--help", run.stdout + run.stderr)
    run = subprocess.run([tool, "--version"], capture_output=True, text=True, timeout=30)
    if run.returncode or run.stderr or not re.fullmatch(r"tchess-annotate \(tchess\) \d+\.\d+\.\d+\n",
                                                        run.stdout):
        fail("--version", run.stdout + run.stderr)
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.pgn")
        for args in (["--bogus"], ["--depth=0"], ["--jobs=x"], [os.path.join(tmp, "none.pgn")]):
            run = subprocess.run([tool, "-o", out, *args], capture_output=True, text=True,
                                 input=GAMES, timeout=30)
            if run.returncode != 2 or run.stdout or "tchess-annotate" not in run.stderr \
                    or os.path.exists(out):
                fail(f"{args}: status {run.returncode}", run.stdout + run.stderr)
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        sys.exit(0)
    if len(sys.argv) != 3 or f"case_{sys.argv[2]}" not in globals():
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(globals()[f"case_{sys.argv[2]}"](sys.argv[1]))
