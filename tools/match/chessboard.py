"""A chess position the match tool can read, write and move in, and the rules
the tool decides a game's end by.

It never decides which moves are legal: a referee (another program) lists
them. Given a move from that list, `Board.play` applies it exactly (castling,
en passant, promotion, castling rights, both clocks), `Board.fen` writes the
position back, `Board.in_check` says whether the side to move is attacked,
`Board.repetition_key` is what FIDE compares for a repetition (same side to
move, same pieces on the same squares, same castling rights, same possible
en-passant captures), and `insufficient_material` names the dead positions
no sequence of legal moves can end in mate (lone kings, one minor piece,
bishops all on squares of one colour).
"""

import re

FILES = "abcdefgh"
START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"


class FenError(ValueError):
    pass


def square(name):
    """'e4' -> 0..63 (a1 = 0, h8 = 63)."""
    if len(name) != 2 or name[0] not in FILES or name[1] not in "12345678":
        raise FenError(f"not a square: {name!r}")
    return FILES.index(name[0]) + 8 * (int(name[1]) - 1)


def square_name(sq):
    return FILES[sq % 8] + str(sq // 8 + 1)


class Board:
    """chess960: castling by the rooks' start squares (the FEN may name them
    by file, Shredder-FEN, or by K and Q, the outermost rook of the wing as
    X-FEN reads them), written back in Shredder-FEN as stockfish writes it
    under UCI_Chess960, and castling moves written as the king taking its
    own rook (e1h1), as the referee lists them."""

    def __init__(self, fen=START_FEN, chess960=False):
        self.chess960 = chess960
        fields = fen.split()
        if len(fields) == 4:
            fields += ["0", "1"]
        if len(fields) != 6:
            raise FenError(f"a FEN has 4 or 6 fields: {fen!r}")
        placement, side, castling, ep, half, full = fields
        self.pieces = {}
        ranks = placement.split("/")
        if len(ranks) != 8:
            raise FenError(f"a FEN board has 8 ranks: {placement!r}")
        for r, text in enumerate(ranks):
            f = 0
            for ch in text:
                if ch.isdigit():
                    f += int(ch)
                elif ch in "PNBRQKpnbrqk":
                    if f > 7:
                        raise FenError(f"rank too long: {text!r}")
                    self.pieces[f + 8 * (7 - r)] = ch
                    f += 1
                else:
                    raise FenError(f"bad piece letter {ch!r}")
            if f != 8:
                raise FenError(f"rank of {f} squares: {text!r}")
        if side not in ("w", "b"):
            raise FenError(f"side to move must be w or b: {side!r}")
        letters = "KQkq" + (FILES + FILES.upper() if chess960 else "")
        if castling != "-" and (not castling or any(c not in letters for c in castling)):
            raise FenError(f"bad castling field {castling!r}")
        if list(self.pieces.values()).count("K") != 1 or list(self.pieces.values()).count("k") != 1:
            raise FenError("each side needs exactly one king")
        self.white = side == "w"
        self.castling = "" if castling == "-" else "".join(c for c in "KQkq" if c in castling)
        self.rooks = set()         # chess960: the start squares of the rooks that may castle
        if chess960 and castling != "-":
            self.rooks = {r for r in (self._castling_rook(c) for c in castling) if r is not None}
            self.castling = self._shredder()
        self.ep = None if ep == "-" else square(ep)
        try:
            self.halfmoves = int(half)
            self.fullmoves = int(full)
        except ValueError:
            raise FenError(f"bad move counters {half!r} {full!r}") from None
        if self.halfmoves < 0 or self.fullmoves < 1:
            raise FenError(f"bad move counters {half!r} {full!r}")

    def _castling_rook(self, letter):
        white = letter.isupper()
        rank = 0 if white else 56
        king = next((s for s in range(rank, rank + 8) if self.pieces.get(s) == ("K" if white
                                                                               else "k")), None)
        rook = "R" if white else "r"
        if king is None:
            return None
        if letter in "Kk":
            files = range(7, king % 8, -1)
        elif letter in "Qq":
            files = range(0, king % 8)
        else:
            files = [FILES.index(letter.lower())]
        return next((rank + f for f in files if self.pieces.get(rank + f) == rook), None)

    def _shredder(self):
        text = ""
        for rank, upper in ((0, True), (56, False)):
            for sq in sorted((r for r in self.rooks if rank <= r < rank + 8), reverse=True):
                text += FILES[sq % 8].upper() if upper else FILES[sq % 8]
        return text

    def castling_wing(self, move):
        """'O-O' or 'O-O-O' when the move castles, else None."""
        frm, to = square(move[0:2]), square(move[2:4])
        piece = self.pieces.get(frm)
        if piece not in ("K", "k"):
            return None
        if self.chess960:
            if self.pieces.get(to) != ("R" if piece == "K" else "r"):
                return None
            return "O-O" if to > frm else "O-O-O"
        if abs(frm - to) == 2:
            return "O-O" if to > frm else "O-O-O"
        return None

    def xboard_text(self, move):
        """The move as the xboard protocol writes it: Chess960 castling as
        O-O or O-O-O, anything else in coordinates."""
        wing = self.castling_wing(move) if self.chess960 else None
        return wing or move

    def xfen(self):
        """The FEN with castling as K and Q where they name the castling rook
        (X-FEN), its file elsewhere: what an xboard engine is set up with."""
        if not self.chess960:
            return self.fen()
        text = ""
        for rank, upper in ((0, True), (56, False)):
            rook = "R" if upper else "r"
            mine = sorted((r for r in self.rooks if rank <= r < rank + 8), reverse=True)
            king = next(s for s in range(rank, rank + 8) if self.pieces.get(s) == ("K" if upper
                                                                                 else "k"))
            for sq in mine:
                outer = range(sq + 1, rank + 8) if sq > king else range(rank, sq)
                outermost = not any(self.pieces.get(o) == rook for o in outer)
                letter = ("k" if sq > king else "q") if outermost else FILES[sq % 8]
                text += letter.upper() if upper else letter
        fields = self.fen().split()
        fields[2] = text or "-"
        return " ".join(fields)

    def copy(self):
        other = Board.__new__(Board)
        other.pieces = dict(self.pieces)
        other.chess960, other.rooks = self.chess960, set(self.rooks)
        other.white, other.castling, other.ep = self.white, self.castling, self.ep
        other.halfmoves, other.fullmoves = self.halfmoves, self.fullmoves
        return other

    def placement(self):
        rows = []
        for r in range(7, -1, -1):
            row, empty = "", 0
            for f in range(8):
                p = self.pieces.get(f + 8 * r)
                if p:
                    row += (str(empty) if empty else "") + p
                    empty = 0
                else:
                    empty += 1
            rows.append(row + (str(empty) if empty else ""))
        return "/".join(rows)

    def fen(self):
        ep = square_name(self.ep) if self.ep is not None else "-"
        return (f"{self.placement()} {'w' if self.white else 'b'} {self.castling or '-'} "
                f"{ep} {self.halfmoves} {self.fullmoves}")

    def repetition_key(self, legal_moves):
        """What two positions must share to count as the same for a repetition:
        an en-passant square only counts when a legal capture uses it."""
        ep = "-"
        if self.ep is not None:
            target = square_name(self.ep)
            pawn = "P" if self.white else "p"
            for m in legal_moves:
                if m[2:4] == target and self.pieces.get(square(m[0:2])) == pawn and m[0] != m[2]:
                    ep = target
                    break
        return (self.placement(), self.white, self.castling, ep)

    def attacked(self, sq, by_white):
        """Whether a piece of the given colour attacks square sq."""
        f, r = sq % 8, sq // 8

        def at(df, dr):
            ff, rr = f + df, r + dr
            if 0 <= ff < 8 and 0 <= rr < 8:
                return self.pieces.get(ff + 8 * rr)
            return None

        pawn, knight, bishop, rook, queen, king = ("PNBRQK" if by_white else "pnbrqk")
        dr = -1 if by_white else 1  # a white pawn attacks from the rank below
        if at(-1, dr) == pawn or at(1, dr) == pawn:
            return True
        for df, drr in ((1, 2), (2, 1), (-1, 2), (-2, 1), (1, -2), (2, -1), (-1, -2), (-2, -1)):
            if at(df, drr) == knight:
                return True
        for df in (-1, 0, 1):
            for drr in (-1, 0, 1):
                if (df or drr) and at(df, drr) == king:
                    return True
        for dirs, sliders in ((((1, 1), (1, -1), (-1, 1), (-1, -1)), (bishop, queen)),
                              (((1, 0), (-1, 0), (0, 1), (0, -1)), (rook, queen))):
            for df, drr in dirs:
                ff, rr = f + df, r + drr
                while 0 <= ff < 8 and 0 <= rr < 8:
                    p = self.pieces.get(ff + 8 * rr)
                    if p:
                        if p in sliders:
                            return True
                        break
                    ff, rr = ff + df, rr + drr
        return False

    def in_check(self):
        king = "K" if self.white else "k"
        sq = next(s for s, p in self.pieces.items() if p == king)
        return self.attacked(sq, not self.white)

    def play(self, move):
        """Apply a move in coordinate notation that the referee called legal."""
        if self.chess960:
            return self._play960(move)
        frm, to = square(move[0:2]), square(move[2:4])
        piece = self.pieces.pop(frm)
        captured = self.pieces.get(to)
        kind = piece.upper()
        if kind == "P" and to == self.ep and captured is None and frm % 8 != to % 8:
            del self.pieces[to + (-8 if self.white else 8)]
            captured = "p"
        if kind == "K" and abs(frm - to) == 2:
            rook_from, rook_to = (frm + 3, frm + 1) if to > frm else (frm - 4, frm - 1)
            self.pieces[rook_to] = self.pieces.pop(rook_from)
        if kind == "P" and len(move) == 5:
            piece = move[4].upper() if self.white else move[4].lower()
        self.pieces[to] = piece
        self.ep = (frm + to) // 2 if kind == "P" and abs(frm - to) == 16 else None
        for sq, right in ((4, "KQ"), (60, "kq"), (0, "Q"), (7, "K"), (56, "q"), (63, "k")):
            if frm == sq or to == sq:
                self.castling = "".join(c for c in self.castling if c not in right)
        self.halfmoves = 0 if kind == "P" or captured else self.halfmoves + 1
        if not self.white:
            self.fullmoves += 1
        self.white = not self.white

    def _play960(self, move):
        frm, to = square(move[0:2]), square(move[2:4])
        wing = self.castling_wing(move)
        piece = self.pieces.pop(frm)
        kind = piece.upper()
        captured = None
        if wing:
            # Both leave their squares before either arrives: the king may
            # land where its rook stood, or the rook where the king stood.
            rook = self.pieces.pop(to)
            rank = frm - frm % 8
            self.pieces[rank + (6 if wing == "O-O" else 2)] = piece
            self.pieces[rank + (5 if wing == "O-O" else 3)] = rook
        else:
            captured = self.pieces.get(to)
            if kind == "P" and to == self.ep and captured is None and frm % 8 != to % 8:
                del self.pieces[to + (-8 if self.white else 8)]
                captured = "p"
            if kind == "P" and len(move) == 5:
                piece = move[4].upper() if self.white else move[4].lower()
            self.pieces[to] = piece
        self.ep = (frm + to) // 2 if kind == "P" and abs(frm - to) == 16 else None
        if kind == "K":
            rank = frm - frm % 8
            self.rooks = {r for r in self.rooks if not rank <= r < rank + 8}
        self.rooks.discard(frm)
        self.rooks.discard(to)
        self.castling = self._shredder()
        self.halfmoves = 0 if kind == "P" or captured else self.halfmoves + 1
        if not self.white:
            self.fullmoves += 1
        self.white = not self.white


def insufficient_material(board):
    """Dead positions by material alone: K v K, K+minor v K, and any number of
    bishops (either side) all standing on squares of one colour."""
    others = [(sq, p) for sq, p in board.pieces.items() if p not in "Kk"]
    if not others:
        return True
    if len(others) == 1 and others[0][1] in "NBnb":
        return True
    if all(p in "Bb" for _, p in others):
        colours = {(sq % 8 + sq // 8) % 2 for sq, _ in others}
        return len(colours) == 1
    return False


def san(board, move, legal_moves, gives_check, mates):
    """Standard algebraic notation of a legal move, for the PGN."""
    frm, to = square(move[0:2]), square(move[2:4])
    piece = board.pieces[frm]
    kind = piece.upper()
    suffix = "#" if mates else "+" if gives_check else ""
    wing = board.castling_wing(move)
    if wing:
        return wing + suffix
    capture = to in board.pieces or (kind == "P" and to == board.ep and frm % 8 != to % 8)
    if kind == "P":
        text = (move[0] + "x" if capture else "") + move[2:4]
        if len(move) == 5:
            text += "=" + move[4].upper()
        return text + suffix
    rivals = [m for m in legal_moves
              if m != move and m[2:4] == move[2:4] and board.pieces.get(square(m[0:2])) == piece]
    where = ""
    if rivals:
        if all(m[0] != move[0] for m in rivals):
            where = move[0]
        elif all(m[1] != move[1] for m in rivals):
            where = move[1]
        else:
            where = move[0:2]
    return kind + where + ("x" if capture else "") + move[2:4] + suffix


SAN = re.compile(r"([NBRQK])?([a-h])?([1-8])?x?-?([a-h][1-8])(?:=?([NBRQnbrq]))?")


def read_move(board, text, legal_moves):
    """The legal move an xboard engine meant: coordinate notation (either
    case of promotion letter) or SAN, which the protocol allows an engine to
    send ("move O-O", "move Nf3"); None when it names no legal move, or
    more than one."""
    t = text.rstrip("+#!?")
    coordinate = t[:4] + t[4:].lower()
    if coordinate in legal_moves:
        return coordinate
    king = "K" if board.white else "k"
    if t in ("O-O", "0-0", "O-O-O", "0-0-0"):
        wing = "O-O-O" if len(t) == 5 else "O-O"
        found = [m for m in legal_moves if board.pieces.get(square(m[0:2])) == king
                 and board.castling_wing(m) == wing]
        return found[0] if len(found) == 1 else None
    m = SAN.fullmatch(t)
    if not m:
        return None
    kind, file, rank, target, promo = m.groups()
    kind = kind or "P"
    found = []
    for move in legal_moves:
        piece = board.pieces.get(square(move[0:2]), "")
        if (move[2:4] == target and piece.upper() == kind
                and (not file or move[0] == file) and (not rank or move[1] == rank)
                and (move[4:] == (promo or "").lower())):
            found.append(move)
    return found[0] if len(found) == 1 else None
