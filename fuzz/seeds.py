#!/usr/bin/env python3
"""Makes the seed corpora again from the test suite's inputs.

fen:     every string literal in tests/ and tools/ that looks like a board
         field, the malformed ones included;
console: every script literal of the front-end tests (a literal holding a
         newline), and each game of the test games played after "force",
         at the console and in xboard mode.
Each file is named by the hash of its text, so running this twice adds
nothing; files already there are kept."""
import hashlib
import pathlib
import re
import warnings

warnings.simplefilter("ignore", DeprecationWarning)

root = pathlib.Path(__file__).resolve().parent.parent
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def unescape(text):
    return text.encode().decode("unicode_escape")


def sources(*folders):
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                yield path.read_text()


def write(target, texts):
    out = root / "fuzz" / "corpus" / target
    out.mkdir(parents=True, exist_ok=True)
    for text in sorted(set(texts)):
        data = text.encode()
        (out / hashlib.sha1(data).hexdigest()).write_bytes(data)
    print(target, len(list(out.iterdir())))


board = re.compile(r"^[pnbrqkPNBRQK1-8]*(/[pnbrqkPNBRQK1-9]*){5,}")
fens = [unescape(m) for s in sources("tests", "tools") for m in literal.findall(s)]
fens = [f for f in fens if board.match(f)]
write("fen", fens)

scripts = [unescape(m) for s in sources("tests/frontend") for m in literal.findall(s)]
scripts = [s for s in scripts if "\n" in s and len(s) < 2048]
games = []
for s in sources("tests/frontend"):
    for body in re.findall(r"\{((?:\s*\"[a-h][1-8][a-h][1-8][qrbn]?\",?)+)\s*\}", s):
        games.append("".join(m + "\n" for m in re.findall(r"[a-h][1-8][a-h][1-8][qrbn]?", body)))
for g in games:
    scripts += ["force\n" + g, "xboard\nprotover 2\nforce\n" + g, "sd 1\n" + g]
write("console", scripts)
