// The page's own judgement of the game, kept apart from the engine: the
// rules library decides what is legal, how a move is written and when the
// game is over. Nothing here trusts a line the engine printed.
import {makegame} from "./chess960.js"

// The legal move that a UCI move string names in this game, or null. Only
// an exact match counts: a promotion must name its piece, castling is the
// king's two-square move, and anything else the engine prints is refused.
export function refereemove(game, uci) {
    if (typeof uci !== "string" || !/^[a-h][1-8][a-h][1-8][qrbn]?$/.test(uci)) return null
    for (const m of game.moves({verbose: true})) {
        if (m.lan === uci) return m
    }
    return null
}

// How the game stands by the rules: null while it goes on, otherwise the
// result for the PGN and the words shown to the player.
export function gameresult(game) {
    if (game.isCheckmate()) {
        return game.turn() === "w"
            ? {result: "0-1", text: "Checkmate: Black wins (0-1)"}
            : {result: "1-0", text: "Checkmate: White wins (1-0)"}
    }
    if (game.isStalemate()) return {result: "1/2-1/2", text: "Stalemate: a draw (½-½)"}
    if (game.isThreefoldRepetition()) return {result: "1/2-1/2", text: "Draw by threefold repetition (½-½)"}
    if (game.isDrawByFiftyMoves()) return {result: "1/2-1/2", text: "Draw by the fifty-move rule (½-½)"}
    if (game.isInsufficientMaterial()) return {result: "1/2-1/2", text: "Draw: neither side can mate (½-½)"}
    return null
}

// One "info" line of the engine as the fields the page shows; null for a
// line with none of them. The line is the engine's, so any field may be
// missing or malformed and is then left out.
export function parseinfo(line) {
    const t = line.trim().split(/\s+/)
    if (t[0] !== "info") return null
    const info = {}
    for (let i = 1; i < t.length; i++) {
        const k = t[i]
        if (k === "depth" && /^\d+$/.test(t[i + 1] || "")) info.depth = Number(t[++i])
        else if (k === "time" && /^\d+$/.test(t[i + 1] || "")) info.time = Number(t[++i])
        else if (k === "nodes" && /^\d+$/.test(t[i + 1] || "")) info.nodes = Number(t[++i])
        else if (k === "multipv" && /^\d+$/.test(t[i + 1] || "")) info.multipv = Number(t[++i])
        else if (k === "score" && (t[i + 1] === "cp" || t[i + 1] === "mate") && /^-?\d+$/.test(t[i + 2] || "")) {
            info.score = {kind: t[i + 1], value: Number(t[i + 2])}
            i += 2
        } else if (k === "pv") {
            info.pv = t.slice(i + 1)
            break
        }
    }
    return Object.keys(info).length ? info : null
}

// A score from the searching side's point of view written from White's, as
// players read it: +1.25 is good for White, #3 mates for White in three.
export function scoretext(score, mover) {
    if (!score) return "–"
    const sign = mover === "w" ? 1 : -1
    if (score.kind === "mate") {
        const n = score.value * sign
        return n > 0 ? `#${n}` : `#-${-n}`
    }
    const v = (score.value * sign) / 100
    return (v > 0 ? "+" : "") + v.toFixed(2)
}

// The engine's line in standard notation from the position it searched;
// from the first move the rules refuse on, the rest is shown as printed
// and marked, since a line is only the engine's guess. Under Chess960 the
// engine castles by taking its own rook.
export function pvtext(fen, pv, chess960 = false) {
    if (!pv || !pv.length) return ""
    const g = makegame(fen, chess960)
    const out = []
    for (let i = 0; i < pv.length; i++) {
        const m = refereemove(g, pv[i])
        if (!m) {
            out.push("(" + pv.slice(i).join(" ") + "?)")
            break
        }
        const no = g.moveNumber()
        if (g.turn() === "w") out.push(`${no}.${m.san}`)
        else out.push(i === 0 ? `${no}…${m.san}` : m.san)
        g.move(m)
    }
    return out.join(" ")
}

// The square of the rook a castling move takes along, or null.
export function castlingrook(m) {
    if (m.rook) return m.rook
    if (!m.flags.includes("k") && !m.flags.includes("q")) return null
    return (m.flags.includes("k") ? "h" : "a") + m.from[1]
}
