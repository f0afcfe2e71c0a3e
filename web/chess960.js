// Chess960 for the page: the start arrays by their standard numbers, and a
// game under Chess960's castling with the rules library's interface (the
// calls the page makes of a game). Every other rule is the library's: the
// position is handed to it without castling rights, and castling is added
// here. Castling is written as UCI_Chess960 writes it, the king taking its
// own rook (e1h1); its from and to are the king's squares, its rook the
// rook's, so the board may take the king put on g/c or on its rook.
import {Chess} from "chess.js"

const FILES = "abcdefgh"
// Where the two knights stand among the five squares left after the
// bishops and the queen, for the fifth factor of the number.
const KNIGHTS = ["11000", "10100", "10010", "10001", "01100", "01010", "01001", "00110", "00101", "00011"]

// The back rank of start position n (0 to 959) by the standard numbering,
// White's pieces from a to h: 518 is RNBQKBNR.
export function chess960array(n) {
    if (!Number.isInteger(n) || n < 0 || n > 959) throw new RangeError(`no Chess960 start position ${n}`)
    const rank = Array(8).fill(null)
    rank[2 * (n % 4) + 1] = "B"
    n = Math.floor(n / 4)
    rank[2 * (n % 4)] = "B"
    n = Math.floor(n / 4)
    const free = () => rank.flatMap((p, i) => (p ? [] : [i]))
    rank[free()[n % 6]] = "Q"
    n = Math.floor(n / 6)
    const left = free()
    left.forEach((sq, i) => { if (KNIGHTS[n][i] === "1") rank[sq] = "N" })
    const last = free()
    rank[last[0]] = "R"
    rank[last[1]] = "K"
    rank[last[2]] = "R"
    return rank.join("")
}

// Start position n as a FEN (X-FEN: KQkq names the one rook on each side).
export function chess960fen(n) {
    const a = chess960array(n)
    return `${a.toLowerCase()}/pppppppp/8/8/8/8/PPPPPPPP/${a} w KQkq - 0 1`
}

// The number of a start position's FEN, or null when it is none of them.
export function chess960number(fen) {
    const m = /^([rnbqk]{8})\/pppppppp\/8\/8\/8\/8\/PPPPPPPP\/([RNBQK]{8}) w KQkq - 0 1$/.exec(fen || "")
    if (!m || m[1].toUpperCase() !== m[2]) return null
    for (let n = 0; n < 960; n++) if (chess960array(n) === m[2]) return n
    return null
}

const fields = (fen) => fen.trim().split(/\s+/)
const withcastling = (fen, c) => {
    const f = fields(fen)
    f[2] = c
    return f.join(" ")
}

// A colour's first rank in a FEN's placement, a to h, "." for empty.
function firstrank(placement, color) {
    const rows = placement.split("/")
    return (rows[color === "w" ? 7 : 0] || "").replace(/\d/g, (d) => ".".repeat(Number(d)))
}

// The files of a colour's king and rooks on its first rank.
function backpieces(placement, color) {
    const row = firstrank(placement, color)
    const [king, rook] = color === "w" ? ["K", "R"] : ["k", "r"]
    return {king: row.indexOf(king), rooks: [...row].flatMap((p, i) => (p === rook ? [i] : []))}
}

// The rights of a FEN's castling field, X-FEN (KQkq, or a file letter for
// a rook that is not the outermost) or Shredder-FEN (HAha): for each
// colour, the file of the rook on the king's side (k) and the queen's (q).
function readrights(placement, field) {
    const rights = {w: {k: null, q: null}, b: {k: null, q: null}}
    if (field === "-") return rights
    for (const ch of field) {
        const color = ch === ch.toUpperCase() ? "w" : "b"
        const {king, rooks} = backpieces(placement, color)
        if (king < 0) throw new Error(`castling right ${ch} without a king on its first rank`)
        const c = ch.toLowerCase()
        let file
        if (c === "k") file = rooks.filter((i) => i > king).pop()
        else if (c === "q") file = rooks.filter((i) => i < king)[0]
        else if (FILES.includes(c) && rooks.includes(FILES.indexOf(c))) file = FILES.indexOf(c)
        if (file === undefined) throw new Error(`castling right ${ch} without its rook`)
        rights[color][file > king ? "k" : "q"] = FILES[file]
    }
    return rights
}

// The castling field as X-FEN: K or Q where the rook is the outermost on
// its side, its file otherwise.
function writerights(placement, rights) {
    let out = ""
    for (const color of ["w", "b"]) {
        const {rooks} = backpieces(placement, color)
        for (const side of ["k", "q"]) {
            const file = rights[color][side]
            if (!file) continue
            const i = FILES.indexOf(file)
            const outer = !rooks.some((r) => (side === "k" ? r > i : r < i))
            const ch = outer ? side : file
            out += color === "w" ? ch.toUpperCase() : ch
        }
    }
    return out || "-"
}

function copyrights(r) {
    return {w: {...r.w}, b: {...r.b}}
}

// The rights left after an ordinary move: a king that moves gives up both,
// a rook that moves or is taken on its start square gives up its own.
function rightsafter(rights, m) {
    const r = copyrights(rights)
    const own = m.color
    const other = own === "w" ? "b" : "w"
    if (m.piece === "k") r[own] = {k: null, q: null}
    for (const [color, sq] of [[own, m.from], [other, m.to]]) {
        const rank = color === "w" ? "1" : "8"
        for (const side of ["k", "q"]) if (r[color][side] && r[color][side] + rank === sq) r[color][side] = null
    }
    return r
}

const ROSTER = ["Event", "Site", "Date", "Round", "White", "Black", "Result"]
const plainsan = (s) => s.replace(/[+#!?]/g, "").replace(/0/g, "O")

export class Chess960 {
    constructor(fen) {
        this.stack = [] // {move, fen, rights}: each move and the position before it
        this.headers = {Event: "?", Site: "?", Date: "????.??.??", Round: "?", White: "?", Black: "?", Result: "*"}
        this.set(fen)
        this.headers.Variant = "Chess960"
        this.headers.SetUp = "1"
        this.headers.FEN = this.fen()
    }

    // The position of a FEN; the rules library judges all but the rights.
    set(fen, rights = null) {
        const pos = new Chess(withcastling(fen, "-"))
        this.rights = rights || readrights(fields(fen)[0], fields(fen)[2] || "-")
        this.pos = pos
    }

    fen() {
        const fen = this.pos.fen()
        return withcastling(fen, writerights(fields(fen)[0], this.rights))
    }

    turn() { return this.pos.turn() }
    inCheck() { return this.pos.inCheck() }
    isCheck() { return this.pos.inCheck() }
    board() { return this.pos.board() }
    get(sq) { return this.pos.get(sq) }
    findPiece(p) { return this.pos.findPiece(p) }
    moveNumber() { return this.pos.moveNumber() }
    isInsufficientMaterial() { return this.pos.isInsufficientMaterial() }
    isDrawByFiftyMoves() { return this.pos.isDrawByFiftyMoves() }
    // No castling is legal in check, so a mate is the library's.
    isCheckmate() { return this.pos.isCheckmate() }
    isStalemate() { return !this.pos.inCheck() && this.moves().length === 0 }

    isThreefoldRepetition() {
        const key = (fen) => fields(fen).slice(0, 4).join(" ")
        const now = key(this.fen())
        return this.stack.filter((s) => key(s.fen) === now).length + 1 >= 3
    }

    isDraw() {
        return this.isStalemate() || this.isThreefoldRepetition() || this.isDrawByFiftyMoves() ||
            this.isInsufficientMaterial()
    }

    isGameOver() { return this.isCheckmate() || this.isDraw() }

    // The castling moves of the side to move: every square between the
    // king's and the rook's start and target empty but for the two, the
    // king not in check, no square it crosses or lands on attacked, and
    // the king not in check after (a rook may have shielded it).
    castles() {
        const color = this.turn()
        const other = color === "w" ? "b" : "w"
        const rank = color === "w" ? "1" : "8"
        const king = this.pos.findPiece({type: "k", color})[0]
        const out = []
        if (!king || this.pos.inCheck()) return out
        const kf = FILES.indexOf(king[0])
        for (const side of ["k", "q"]) {
            const file = this.rights[color][side]
            if (!file) continue
            const rf = FILES.indexOf(file)
            const kt = side === "k" ? 6 : 2
            const rt = side === "k" ? 5 : 3
            const span = (a, b) => FILES.slice(Math.min(a, b), Math.max(a, b) + 1)
            const squares = new Set([...span(kf, kt), ...span(rf, rt)])
            if ([...squares].some((f) => f !== FILES[kf] && f !== FILES[rf] && this.pos.get(f + rank))) continue
            const path = [...span(kf, kt)].filter((f) => f !== FILES[kf])
            if (path.some((f) => this.pos.isAttacked(f + rank, other))) continue
            const after = new Chess(withcastling(this.pos.fen(), "-"))
            after.remove(FILES[kf] + rank)
            after.remove(FILES[rf] + rank)
            after.put({type: "k", color}, FILES[kt] + rank)
            after.put({type: "r", color}, FILES[rt] + rank)
            if (after.isAttacked(FILES[kt] + rank, other)) continue
            const f = fields(this.pos.fen())
            const placement = fields(after.fen())[0]
            const halfmoves = Number(f[4]) + 1
            const fullmoves = Number(f[5]) + (color === "b" ? 1 : 0)
            const next = `${placement} ${other} - - ${halfmoves} ${fullmoves}`
            const rights = copyrights(this.rights)
            rights[color] = {k: null, q: null}
            const reply = new Chess(next)
            const san = (side === "k" ? "O-O" : "O-O-O") + (reply.isCheckmate() ? "#" : reply.inCheck() ? "+" : "")
            out.push({
                color, piece: "k", from: FILES[kf] + rank, to: FILES[kt] + rank, rook: file + rank,
                flags: side, san, lan: FILES[kf] + rank + file + rank, before: this.fen(),
                after: withcastling(next, writerights(placement, rights)), next, rights,
            })
        }
        return out
    }

    // The library's moves with the rights they leave, then the castling.
    moves({verbose = false, square} = {}) {
        const before = this.fen()
        const own = this.pos.moves({verbose: true, ...(square ? {square} : {})}).map((m) => {
            const rights = rightsafter(this.rights, m)
            return {
                color: m.color, piece: m.piece, from: m.from, to: m.to, captured: m.captured,
                promotion: m.promotion, flags: m.flags, san: m.san, lan: m.lan, before,
                after: withcastling(m.after, writerights(fields(m.after)[0], rights)), next: m.after, rights,
            }
        })
        const castles = this.castles().filter((m) => !square || m.from === square)
        const all = own.concat(castles).map(({next, rights, ...m}) => {
            Object.defineProperty(m, "result", {value: {next, rights}, enumerable: false})
            return m
        })
        return verbose ? all : all.map((m) => m.san)
    }

    // A move by its UCI text, its standard notation, or {from, to,
    // promotion} (an ordinary move before a castling to the same square).
    move(m) {
        const all = this.moves({verbose: true})
        let found
        if (typeof m === "string") found = all.find((x) => x.lan === m || plainsan(x.san) === plainsan(m))
        else if (m && m.lan) found = all.find((x) => x.lan === m.lan)
        else if (m) {
            found = all.find((x) => x.from === m.from && x.to === m.to && (x.promotion || "") === (m.promotion || "") &&
                !x.rook) || all.find((x) => x.from === m.from && x.to === m.to && x.rook)
        }
        if (!found) throw new Error(`Invalid move: ${typeof m === "string" ? m : JSON.stringify(m)}`)
        this.stack.push({move: found, fen: this.fen(), rights: this.rights})
        this.set(found.result.next, found.result.rights)
        return found
    }

    undo() {
        const s = this.stack.pop()
        if (!s) return null
        this.set(s.fen, s.rights)
        return s.move
    }

    history({verbose = false} = {}) {
        return this.stack.map((s) => (verbose ? s.move : s.move.san))
    }

    setHeader(k, v) {
        this.headers[k] = v
        return {...this.headers}
    }

    removeHeader(k) {
        const had = k in this.headers
        delete this.headers[k]
        return had
    }

    getHeaders() {
        return {...this.headers}
    }

    // The game in PGN as the rules library writes it: the seven tags, the
    // others, and the moves on one line.
    pgn() {
        const tags = ROSTER.filter((k) => k in this.headers).concat(Object.keys(this.headers)
            .filter((k) => !ROSTER.includes(k)))
        const head = tags.map((k) => `[${k} "${this.headers[k]}"]`).join("\n")
        const first = this.stack.length ? fields(this.stack[0].fen) : fields(this.fen())
        let no = Number(first[5]) || 1
        let white = first[1] === "w"
        const out = []
        if (!white && this.stack.length) out.push(`${no}. ...`)
        for (const s of this.stack) {
            if (white) out.push(`${no}.`)
            out.push(s.move.san)
            if (!white) no++
            white = !white
        }
        out.push(this.headers.Result || "*")
        return head + "\n\n" + out.join(" ")
    }

    // The moves of a PGN's movetext, played from this game's position.
    loadmoves(pgn) {
        const text = pgn.replace(/^\s*\[[^\]]*\]\s*$/gm, " ")
        let body = text.replace(/\{[^}]*\}/g, " ").replace(/;[^\n]*/g, " ").replace(/\$\d+/g, " ")
        while (/\([^()]*\)/.test(body)) body = body.replace(/\([^()]*\)/g, " ")
        for (const tok of body.split(/\s+/)) {
            const t = tok.replace(/^\d+\.(\.\.)?/, "")
            if (!t || /^(1-0|0-1|1\/2-1\/2|\*|\.+)$/.test(t)) continue
            this.move(t)
        }
    }
}

// Whether a FEN needs Chess960's castling: a right named by its file, or
// a right whose king or rook is not where standard chess has them.
export function needs960(fen) {
    const f = fields(fen)
    const c = f[2] || "-"
    if (c === "-") return false
    if (/[A-Ha-h]/.test(c)) return true
    const rows = f[0].split("/")
    const expand = (row) => row.replace(/\d/g, (d) => ".".repeat(Number(d)))
    const first = {w: expand(rows[7] || ""), b: expand(rows[0] || "")}
    for (const ch of c) {
        const color = ch === ch.toUpperCase() ? "w" : "b"
        const row = first[color]
        const king = color === "w" ? "K" : "k"
        const rook = color === "w" ? "R" : "r"
        if (row[4] !== king) return true
        if (row[ch.toLowerCase() === "k" ? 7 : 0] !== rook) return true
    }
    return false
}

// A game from a FEN (null: the standard start) under standard chess's
// rules or Chess960's.
export function makegame(fen, chess960) {
    if (chess960) return new Chess960(fen)
    return fen ? new Chess(fen) : new Chess()
}
