"""A finished game as PGN: the seven standard tags, the set-up tags when the
game does not start from the initial position, TimeControl, PlyCount,
Termination, the opening's name, and each move's score, depth and time."""
import datetime


def _tag(name, value):
    value = str(value).replace("\\", "\\\\").replace('"', '\\"')
    return f'[{name} "{value}"]\n'


def _comment(text):
    # A brace would end the comment early: an engine's words may hold one.
    return "{" + text.replace("{", "(").replace("}", ")") + "}"


def game_pgn(game, white, black, event, limits):
    from chessboard import Board
    start = game.first_fen or game.opening.fen
    fen_fields = start.split()
    text = _tag("Event", event) + _tag("Site", "tools/match")
    text += _tag("Date", datetime.date.today().strftime("%Y.%m.%d"))
    text += _tag("Round", game.number) + _tag("White", white) + _tag("Black", black)
    text += _tag("Result", game.result)
    if game.chess960:
        text += _tag("Variant", "Chess960")
    if game.chess960 or fen_fields[:4] != Board().fen().split()[:4] or fen_fields[4:] != ["0", "1"]:
        text += _tag("SetUp", "1") + _tag("FEN", start)
    text += _tag("TimeControl", limits.pgn_tag())
    text += _tag("Opening", game.opening.name)
    text += _tag("PlyCount", len(game.sans))
    text += _tag("Termination", game.termination)
    text += "\n"
    white_first = fen_fields[1] == "w"
    number = int(fen_fields[5])
    words = []
    for i, (s, c) in enumerate(zip(game.sans, game.comments)):
        white_moves = (i % 2 == 0) == white_first
        if white_moves:
            words.append(f"{number}.")
        elif i == 0:
            words.append(f"{number}...")
        words.append(s)
        if c:
            words.append(_comment(c))
        if not white_moves:
            number += 1
    words.append(_comment(game.reason) if game.reason else "")
    words.append(game.result)
    lines, line = [], ""
    for w in filter(None, words):
        if line and len(line) + 1 + len(w) > 79:
            lines.append(line)
            line = w
        else:
            line = f"{line} {w}" if line else w
    lines.append(line)
    return text + "\n".join(lines) + "\n\n"
