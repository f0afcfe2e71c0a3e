// The game's review: every position searched by the engine, each move
// judged by what it cost the player who made it in expected score, and the
// evaluation drawn as a graph.
//
// A score becomes an expected score (1 a win, 0 a loss) for the side it
// belongs to by the logistic model E = 1 / (1 + 10^(-cp / 400)), the Elo
// formula with a pawn worth 100 points of rating. A move's loss is the
// mover's expected score before it (the best play's) less the one after;
// the classes are those of the command-line annotator.
import {Chess} from "chess.js"
import {ARROW_TYPE} from "cm-chessboard/src/extensions/arrows/Arrows.js"
import {refereemove} from "./referee.js"

export const CLASSES = [
    {name: "blunder", nag: "??", min: 0.20, word: "Blunder"},
    {name: "mistake", nag: "?", min: 0.10, word: "Mistake"},
    {name: "inaccuracy", nag: "?!", min: 0.05, word: "Inaccuracy"},
]
const MATE = 100000

// A UCI score ({kind: "cp"|"mate", value}) as centipawns; a mate is
// beyond any material.
export function centipawns(score) {
    if (!score) return 0
    if (score.kind === "mate") return score.value > 0 ? MATE - score.value : -MATE - score.value
    return score.value
}

// The expected score of the side a score belongs to.
export function expected(score) {
    const cp = Math.max(-4000, Math.min(4000, centipawns(score)))
    return 1 / (1 + Math.pow(10, -cp / 400))
}

export function classify(loss) {
    return CLASSES.find((c) => loss >= c.min - 1e-9) || null
}

// plies[i]: the search of position i (before move i), {score, best} with
// the score from the side to move there; moves[i]: the move played from it
// (verbose, with lan). Each move's judgement: its loss, its class or null.
export function judge(plies, moves) {
    const out = []
    for (let i = 0; i < moves.length && i + 1 < plies.length; i++) {
        const before = expected(plies[i].score)
        const after = 1 - expected(plies[i + 1].score)
        // The engine's own move costs nothing: a second search of the
        // position after it may see a little further.
        const loss = moves[i].lan === plies[i].best ? 0 : Math.max(0, before - after)
        out.push({loss, cls: classify(loss), best: plies[i].best})
    }
    return out
}

// White's expected score in each position, for the graph.
export function whiteshares(plies, firstturn) {
    return plies.map((p, i) => {
        const e = expected(p.score)
        const white = (i % 2 === 0) === (firstturn === "w")
        return white ? e : 1 - e
    })
}

// Each position searched in turn: search(i, position, done) runs one
// search and calls done({score, best}).
export class Reviewer {
    constructor() {
        this.busy = false
        this.token = 0
    }

    run(positions, search, progress, finished) {
        const token = ++this.token
        this.busy = true
        const plies = []
        const next = () => {
            if (token !== this.token) return
            if (plies.length === positions.length) {
                this.busy = false
                finished(plies)
                return
            }
            progress(plies.length, positions.length)
            search(plies.length, positions[plies.length], (r) => {
                if (token !== this.token) return
                plies.push(r)
                next()
            })
        }
        next()
    }

    cancel() {
        this.token++
        this.busy = false
    }
}

const SVGNS = "http://www.w3.org/2000/svg"

// The graph: White's expected score over the game, 1 at the top; a point
// for each position, coloured by the class of the move that led to it;
// clicking near a point calls go(ply).
export function drawgraph(svg, shares, judged, current, go) {
    svg.textContent = ""
    const n = shares.length
    if (n < 2) return
    const w = 400
    const h = 80
    svg.setAttribute("viewBox", `0 0 ${w} ${h}`)
    svg.setAttribute("preserveAspectRatio", "none")
    const x = (i) => (i / (n - 1)) * w
    const y = (s) => (1 - s) * h
    const add = (tag, attrs) => {
        const e = document.createElementNS(SVGNS, tag)
        for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v)
        svg.appendChild(e)
        return e
    }
    add("rect", {x: 0, y: 0, width: w, height: h, class: "graph-black"})
    const pts = shares.map((s, i) => `${x(i).toFixed(1)},${y(s).toFixed(1)}`)
    add("polygon", {points: `0,${h} ${pts.join(" ")} ${w},${h}`, class: "graph-white"})
    add("line", {x1: 0, y1: h / 2, x2: w, y2: h / 2, class: "graph-mid"})
    add("polyline", {points: pts.join(" "), class: "graph-line"})
    if (current !== null && current >= 0 && current < n) {
        add("line", {x1: x(current), y1: 0, x2: x(current), y2: h, class: "graph-now"})
    }
    shares.forEach((s, i) => {
        const j = i > 0 ? judged[i - 1] : null
        if (!j || !j.cls) return
        const c = add("circle", {cx: x(i), cy: y(s), r: 3.5, class: "graph-point " + j.cls.name})
        c.dataset.ply = String(i)
    })
    svg.onclick = (e) => {
        const r = svg.getBoundingClientRect()
        const i = Math.round(((e.clientX - r.left) / r.width) * (n - 1))
        go(Math.max(0, Math.min(n - 1, i)))
    }
}

const REVIEW_MS = 300 // the search of each position

// The review as the page shows it. page: {engine, $, board, game() ->
// {game, startfen, view}, make(fen) a game from the game's start under its
// rules, stored() and keep(r) for the review kept with the game ({moves,
// plies}), can() whether the page may lend its engine, pause() and resume()
// the game around a review, redraw(), go(ply)}.
export class GameReview {
    constructor(page) {
        this.page = page
        this.reviewer = new Reviewer()
        this.last = null // the latest scored line of the search under way
        this.cache = null
    }

    get busy() {
        return this.reviewer.busy
    }

    info(info) {
        if (info.score) this.last = info
    }

    // The review of the game as far as both go, judged; null without one.
    judged() {
        const r = this.page.stored()
        if (!r) return null
        const {game, startfen} = this.page.game()
        const h = game.history({verbose: true})
        const key = r.moves.join(" ") + "|" + h.map((m) => m.lan).join(" ")
        if (this.cache && this.cache.key === key && this.cache.review === r) return this.cache.value
        let n = 0
        while (n < h.length && n < r.moves.length && h[n].lan === r.moves[n]) n++
        const plies = r.plies.slice(0, n + 1)
        const first = (startfen || new Chess().fen()).split(" ")[1]
        const value = n === 0 ? null : {plies, judged: judge(plies, h.slice(0, n)), shares: whiteshares(plies, first)}
        this.cache = {key, review: r, value}
        return value
    }

    can() {
        return !this.busy && this.page.can()
    }

    start() {
        if (!this.can()) return
        const {engine, $} = this.page
        const {game, startfen} = this.page.game()
        const moves = game.history({verbose: true}).map((m) => m.lan)
        const base = startfen ? "position fen " + startfen : "position startpos"
        const positions = moves.map((_, i) => i ? base + " moves " + moves.slice(0, i).join(" ") : base)
            .concat([moves.length ? base + " moves " + moves.join(" ") : base])
        this.page.pause()
        engine.setoption("Style", "Strong")
        engine.setoption("UCI_LimitStrength", "false")
        engine.setoption("MultiPV", 1)
        $("reviewcancel").hidden = false
        $("reviewprogress").hidden = false
        this.reviewer.run(positions, (i, position, done) => {
            this.last = null
            engine.go(position, "go movetime " + REVIEW_MS, (best) => done({
                score: this.last ? this.last.score : {kind: "cp", value: 0}, best}))
        }, (k, n) => {
            $("reviewprogress").max = n
            $("reviewprogress").value = k
            $("reviewtext").textContent = `Reviewing: position ${k + 1} of ${n}`
            this.page.redraw()
        }, (plies) => {
            this.page.keep({moves, plies})
            this.end("Review done")
        })
        this.page.redraw()
    }

    cancel() {
        if (!this.busy) return
        const engine = this.page.engine
        this.reviewer.cancel()
        if (engine.searching) {
            engine.onbest = null
            engine.restart()
        }
        this.end("Review cancelled")
    }

    end(text) {
        const {$} = this.page
        $("reviewcancel").hidden = true
        $("reviewprogress").hidden = true
        $("reviewtext").textContent = text
        this.page.resume()
    }

    // The graph, and the words and arrow for the move shown (v: the game
    // at the position shown; history: the game's moves).
    show(v, history) {
        const {$, board} = this.page
        const r = this.judged()
        const graph = $("evalgraph")
        graph.toggleAttribute("hidden", !r) // an svg has no hidden property
        $("reviewbtn").disabled = !this.can()
        $("analysebtn").disabled = this.busy
        if (!r) {
            $("reviewnote").textContent = ""
            return
        }
        const {startfen, view} = this.page.game()
        const at = view === null ? history.length : view
        drawgraph(graph, r.shares, r.judged, Math.min(at, r.shares.length - 1), (ply) => this.page.go(ply))
        const j = at > 0 ? r.judged[at - 1] : null
        let words = ""
        if (j && j.cls) {
            const before = this.page.make(startfen)
            for (const m of history.slice(0, at - 1)) before.move(m)
            const better = refereemove(before, j.best)
            const lost = Math.round(j.loss * 100)
            words = `${j.cls.word} (${j.cls.nag}): ${history[at - 1].san} gave away ${lost}% of the expected score.`
            if (better) {
                words += ` Better was ${better.san}.`
                board.removeArrows()
                board.addArrow(ARROW_TYPE.success, better.from, better.to)
            }
        } else if (at > 0 && r.plies[at]) {
            const cp = centipawns(r.plies[at].score) * (v.turn() === "w" ? 1 : -1)
            words = Math.abs(cp) >= 90000 ? (cp > 0 ? "White mates" : "Black mates")
                : `Evaluation ${(cp > 0 ? "+" : "") + (cp / 100).toFixed(2)} (from White's side)`
        }
        $("reviewnote").textContent = words
    }
}
