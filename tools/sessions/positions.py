"""Positions a session sets up: legal ones from short random games the
referee plays out, a few chosen ones (ends, clocks, promotions, the end of
the records), and texts that are not positions at all."""

CHOSEN = [
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",          # stalemate
    "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1",          # mate
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",       # mate in one
    "4k3/8/8/8/8/8/8/4K2R w - - 99 40",        # the next move draws by the clock
    "4k3/8/8/8/8/8/8/R3K3 b - - 99 1",
    "4k3/8/8/8/8/8/8/4K2R w - - 100 70",       # drawn already
    "4k3/8/8/8/8/8/8/4K2R w - - 0 6499",       # four plies from the end of the records
    "8/P6k/8/8/8/8/p7/4K3 w - - 0 1",          # promotions on both sides
    "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
]

BAD = [
    "8/8/8/8/8/8/8/8 w - - 0 1",               # pychess's empty board
    "",
    "garbage",
    "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",         # the side not to move in check
    "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",
    "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
    "4k3/8/8/8/8/8/8/4K2R w - - 12999 1",
]


def playout(oracle, rng, plies):
    """The FEN after up to `plies` random legal moves from the start."""
    moves = []
    for _ in range(plies):
        legal = sorted(oracle.position("startpos", tuple(moves)).legal)
        if not legal:
            break
        moves.append(rng.choice(legal))
    return oracle.position("startpos", tuple(moves)).fen


def goodfen(oracle, rng):
    if rng.random() < 0.4:
        return rng.choice(CHOSEN)
    return playout(oracle, rng, rng.randrange(0, 60))


def editable(oracle, rng, side):
    """A board for edit mode, with `side` ("w" or "b") to move, as the
    engine builds it: castling for a king and rook on their home squares,
    no en passant, clocks at zero. None when the position would be illegal
    (the side not to move in check): the referee is never asked about one."""
    fen = goodfen(oracle, rng)
    board = fen.split()[0]
    if oracle.position(fen, ()).incheck:
        return None
    # The side to move of `fen` is not in check, so the same board with
    # the other side to move is a legal position to ask about.
    other = f"{board} {'b' if fen.split()[1] == 'w' else 'w'} - - 0 1"
    if oracle.position(other, ()).incheck:
        return None
    rows = expand(board)
    rights = ""
    if rows[7][4] == "K" and rows[7][7] == "R":
        rights += "K"
    if rows[7][4] == "K" and rows[7][0] == "R":
        rights += "Q"
    if rows[0][4] == "k" and rows[0][7] == "r":
        rights += "k"
    if rows[0][4] == "k" and rows[0][0] == "r":
        rights += "q"
    return f"{board} {side} {rights or '-'} - 0 1"


def expand(board):
    """Eight rank strings, eighth rank first, "." for an empty square."""
    rows = []
    for rank in board.split("/"):
        row = ""
        for c in rank:
            row += "." * int(c) if c.isdigit() else c
        rows.append(row)
    return rows


def editwords(fen):
    """The edit-mode words that put the board of `fen` up from an empty one."""
    rows = expand(fen.split()[0])
    words = ["#"]
    for colour in ("white", "black"):
        if colour == "black":
            words.append("c")
        for r, row in enumerate(rows):
            for f, c in enumerate(row):
                if c != "." and (c.isupper() == (colour == "white")):
                    words.append(c.upper() + "abcdefgh"[f] + str(8 - r))
    return words


def usermove(rng, legal):
    """What a user types for a move: usually a legal one, now and then two
    squares that make no legal move; with whether it is legal. None when the
    squares drawn happen to make a legal move (it would be judged wrongly)."""
    legal = sorted(legal)
    if legal and rng.random() < 0.9:
        return rng.choice(legal), True
    squares = [f + r for f in "abcdefgh" for r in "12345678"]
    move = rng.choice(squares) + rng.choice(squares)
    if move in legal or move + "q" in legal:
        return None
    return move, False
