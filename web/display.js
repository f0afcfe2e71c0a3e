// The page drawn from the game's record: the board, its marks, the move
// list, the status, the engine's thinking, the evaluation bar and what
// is announced to screen readers. Drawing never changes the game.
import {COLOR, FEN} from "cm-chessboard/src/Chessboard.js"
import {MARKER_TYPE} from "cm-chessboard/src/extensions/markers/Markers.js"
import {ARROW_TYPE} from "cm-chessboard/src/extensions/arrows/Arrows.js"
import {refereemove, scoretext, pvtext} from "./referee.js"
import {$, state, board, keys, reviewer, analysis, engine, result, humanturn, shown} from "./page.js"
import {placeclocks, showclocks} from "./clocks.js"
import {pgn, save} from "./record.js"
import {moveinput} from "./input.js"

// The board turns one turn at a time, so the wanted side is kept and the
// board follows it.
let turning = false
export async function orient(color) {
    state.orientation = color
    placeclocks()
    if (turning) return
    turning = true
    try {
        while (board.getOrientation() !== state.orientation) await board.setOrientation(state.orientation)
    } finally {
        turning = false
        update()
    }
}

const PIECENAMES = {K: "king", Q: "queen", R: "rook", B: "bishop", N: "knight"}
export function spoken(san) {
    if (san.startsWith("O-O-O")) return "castles queenside" + spoken(san.slice(5))
    if (san.startsWith("O-O")) return "castles kingside" + spoken(san.slice(3))
    let s = san.replace(/^([KQRBN])/, (_, p) => PIECENAMES[p] + " ")
    s = s.replace("x", " takes ").replace(/=([QRBN])/, (_, p) => " promotes to " + PIECENAMES[p])
    s = s.replace("#", ", checkmate").replace("+", ", check")
    return s.replace(/\s+/g, " ").trim()
}

// Each announcement is added to the live region, so that a reply that
// follows at once does not cut the move before it short; the last few stay.
export function announce(text) {
    const region = $("announce")
    const p = document.createElement("p")
    p.textContent = text.endsWith(".") ? text : text + "."
    region.appendChild(p)
    while (region.childElementCount > 4) region.firstElementChild.remove()
}

export function showinfo(info) {
    if (!info) {
        for (const id of ["depth", "score", "nodes", "speed"]) $(id).textContent = "–"
        $("pv").textContent = ""
        state.nodes = 0
        return
    }
    const g = state.game
    if (info.depth !== undefined) $("depth").textContent = info.depth
    if (info.score) {
        $("score").textContent = scoretext(info.score, g.turn())
        const sign = g.turn() === "w" ? 1 : -1
        state.eval = {kind: info.score.kind, value: info.score.value * sign}
        showeval()
    }
    if (info.time !== undefined) $("elapsed").textContent = (info.time / 1000).toFixed(1) + " s"
    if (info.nodes !== undefined) {
        state.nodes = info.nodes
        shownodes(info.nodes, info.time)
    }
    if (info.pv) {
        $("pv").textContent = pvtext(g.fen(), info.pv, state.chess960)
        const m = refereemove(g, info.pv[0])
        board.removeArrows()
        if (m && state.view === null) board.addArrow(ARROW_TYPE.info, m.from, m.to)
    }
}

// Between the engine's lines: its nodes as its polls count them.
export function showprogress(p) {
    if (p.nodes > state.nodes) shownodes(p.nodes, p.ms)
    $("elapsed").textContent = (p.ms / 1000).toFixed(1) + " s"
}

function shownodes(nodes, ms) {
    $("nodes").textContent = nodes.toLocaleString("en")
    if (ms > 0) $("speed").textContent = Math.round(nodes / ms).toLocaleString("en") + " kN/s"
}

export function showeval() {
    const e = state.eval
    let share = 50
    if (e && e.kind === "mate") share = e.value > 0 ? 100 : 0
    else if (e) share = 100 / (1 + Math.exp(-e.value / 250))
    const bar = $("evalwhite")
    bar.style.height = share.toFixed(1) + "%"
    $("evalbar").classList.toggle("flipped", state.orientation === "b")
    $("evalbar").dataset.share = share.toFixed(1)
}

// Redraws the board, the marks, the move list and the status from the
// referee's record; animated after a move.
export function update(animated = false) {
    if (analysis.active) {
        analysis.draw()
        return
    }
    const g = state.game
    if (state.view !== null && state.view >= g.history().length) state.view = null
    const {game: v, history: vh} = shown()
    board.setPosition(v.fen(), animated)
    board.removeMarkers(MARKER_TYPE.square)
    board.removeMarkers(MARKER_TYPE.frameDanger)
    const last = vh[vh.length - 1]
    if (last) {
        board.addMarker(MARKER_TYPE.square, last.from)
        board.addMarker(MARKER_TYPE.square, last.to)
    }
    if (v.inCheck()) {
        const king = v.findPiece({type: "k", color: v.turn()})[0]
        if (king) board.addMarker(MARKER_TYPE.frameDanger, king)
    }
    if (state.view !== null) board.removeArrows()
    const history = g.history({verbose: true})
    showmoves(history)
    $("playhere").hidden = state.view === null || !!state.over
    $("variantnote").hidden = !state.chess960
    $("variantnote").textContent = state.startnumber === null ? "Chess960"
        : `Chess960, start position ${state.startnumber}`
    describeboard(v, last)
    keys.draw(state.orientation, v)
    reviewer.show(v, history)

    const res = result()
    let status
    if (state.halted) status = engine.broken ? "No engine" : state.accepted ? "Game stopped" : "Game not started"
    else if (!engine.loaded) status = "Loading the engine…"
    else if (!state.accepted) status = "Setting up the position…"
    else if (reviewer.busy) status = "Reviewing the game…"
    else if (res) status = res.text
    else if (g.turn() === state.human) status = g.inCheck() ? "Your move: you are in check" : "Your move"
    else status = "tchess is thinking…"
    if (state.view !== null && !state.halted) status += ` (reviewing move ${Math.ceil(state.view / 2)})`
    $("status").textContent = status
    $("status").dataset.state = state.halted ? "halted" : !engine.loaded ? "loading" : !state.accepted ? "setting"
        : res ? "over" : g.turn() === state.human ? "human" : "engine"
    $("pgn").value = pgn()
    $("fen").value = v.fen()
    const going = !res && !state.halted && state.accepted
    for (const id of ["resign", "draw"]) $(id).disabled = !going
    $("hint").disabled = !humanturn() || engine.searching
    $("draw").disabled = $("draw").disabled || !humanturn() || engine.searching
    $("movenow").disabled = !(engine.searching && state.searchfor === "move")
    showclocks()
    save()

    if (board.isMoveInputEnabled()) board.disableMoveInput()
    if (humanturn() && v.turn() === state.human && !engine.searching) {
        board.enableMoveInput(moveinput, state.human === "w" ? COLOR.white : COLOR.black)
    }
}

// The board's text alternative: whose move it is and what was played last.
function describeboard(v, last) {
    const svg = document.querySelector("#board svg.cm-chessboard")
    if (!svg) return
    const bottom = state.orientation === "w" ? "White" : "Black"
    const turn = v.turn() === "w" ? "White" : "Black"
    const lastword = last ? `, last move ${spoken(last.san)}` : ""
    svg.setAttribute("aria-label", `Chessboard, ${bottom} at the bottom, ${turn} to move${lastword}. ` +
        "Type moves in the move field below the board.")
}

function showmoves(history) {
    const judged = reviewer.judged() && reviewer.judged().judged
    const list = $("moves")
    list.textContent = ""
    const first = history.length ? history[0].color : "w"
    let li = null
    const current = state.view === null ? history.length : state.view
    let mark = null
    history.forEach((m, i) => {
        if (!li || m.color === "w") {
            li = document.createElement("li")
            list.appendChild(li)
            if (i === 0 && first === "b") {
                const gap = document.createElement("span")
                gap.textContent = "…"
                gap.className = "gap"
                li.appendChild(gap)
            }
        }
        const s = document.createElement("button")
        s.type = "button"
        s.textContent = m.san
        s.className = "san"
        s.dataset.ply = String(i + 1)
        if (i + 1 === current) {
            s.setAttribute("aria-current", "true")
            mark = s
        }
        li.appendChild(s)
        const j = judged && judged[i]
        if (j && j.cls) {
            const nag = document.createElement("span")
            nag.className = "nag " + j.cls.name
            nag.textContent = j.cls.nag
            nag.title = j.cls.word
            s.setAttribute("aria-label", `${m.san}, ${j.cls.word.toLowerCase()}`)
            li.appendChild(nag)
        }
    })
    if (history.length) {
        // The first line's number follows a set-up position's move number.
        list.start = Number((state.startfen || FEN.start).split(" ")[5]) || 1
    }
    if (state.view === null) list.scrollTop = list.scrollHeight
    else if (mark) {
        const r = mark.getBoundingClientRect()
        const box = list.getBoundingClientRect()
        if (r.top < box.top || r.bottom > box.bottom) list.scrollTop += r.top - box.top - box.height / 2
    }
}
