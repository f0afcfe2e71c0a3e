"""The Chess960 start positions by their standard number, 0 to 959.

The number n places the pieces of White's back rank in this order, each on
the squares still empty, counted from the a-file: the light-squared bishop
on file b, d, f or h by n % 4; the dark-squared one on a, c, e or g by
(n / 4) % 4; the queen on the ((n / 16) % 6)-th empty square; the knights
by n / 96 on one of the ten pairs of the five squares left; then rook,
king, rook on the last three. Number 518 is the standard array. Black's
pieces mirror White's.
"""

KNIGHT_PAIRS = ((0, 1), (0, 2), (0, 3), (0, 4), (1, 2), (1, 3), (1, 4), (2, 3), (2, 4), (3, 4))


def back_rank(number):
    """The eight piece letters of White's back rank, a-file first."""
    if not 0 <= number <= 959:
        raise ValueError(f"a Chess960 start number is 0 to 959, not {number}")
    rank = [None] * 8
    n = number
    rank[2 * (n % 4) + 1] = "B"
    n //= 4
    rank[2 * (n % 4)] = "B"
    n //= 4
    empty = [f for f in range(8) if rank[f] is None]
    rank[empty[n % 6]] = "Q"
    n //= 6
    empty = [f for f in range(8) if rank[f] is None]
    for i in KNIGHT_PAIRS[n]:
        rank[empty[i]] = "N"
    for f, letter in zip((f for f in range(8) if rank[f] is None), "RKR"):
        rank[f] = letter
    return "".join(rank)


def start_fen(number):
    """The start position's FEN, castling written KQkq (X-FEN: each right
    belongs to the outermost rook of its wing, which the start arrays have
    only one of)."""
    white = back_rank(number)
    return f"{white.lower()}/pppppppp/8/8/8/8/PPPPPPPP/{white} w KQkq - 0 1"


def parse_numbers(text):
    """'0-9,518,959' -> [0, ..., 9, 518, 959]: numbers and ranges."""
    numbers = []
    for part in text.split(","):
        part = part.strip()
        if not part:
            continue
        low, dash, high = part.partition("-")
        first, last = int(low), int(high) if dash else int(low)
        if first > last:
            raise ValueError(f"an empty range: {part}")
        for n in range(first, last + 1):
            back_rank(n)
            numbers.append(n)
    if not numbers:
        raise ValueError("no start numbers")
    return numbers
