// What the player's buttons do besides moving: take back, review, hint,
// draw offer, resignation, move now, copy, import and the analysis board.
// A game in progress is given up only after the player says yes.
import {ARROW_TYPE} from "cm-chessboard/src/extensions/arrows/Arrows.js"
import {Chess} from "chess.js"
import {refereemove} from "./referee.js"
import {Chess960, chess960fen, needs960} from "./chess960.js"
import {$, state, board, reviewer, analysis, engine, result, inprogress, humanturn, positioncommand,
    shown} from "./page.js"
import {sendoptions} from "./levels.js"
import {pauseclock, resumeclock, canmate} from "./clocks.js"
import {announce, showinfo, update} from "./display.js"
import {endsearch, gameended, enginemove, played, gamestate, newgame} from "./play.js"

// The engine takes a draw when it sees itself this much worse (centipawns
// from its own side), or in a position neither side can win.
const DRAW_ACCEPT_CP = -50
const ANALYSIS_MS = 400 // the search behind a hint or a draw answer

// Asks before a game in progress is given up; yes() goes on, no() keeps it.
export function askfirst(question, yes, no = () => {}) {
    if (!inprogress()) {
        yes()
        return
    }
    const d = $("ask")
    $("asktext").textContent = question
    const answer = (ok) => {
        $("ask-yes").onclick = $("ask-no").onclick = d.oncancel = null
        d.close()
        if (ok) yes()
        else no()
    }
    $("ask-yes").onclick = () => answer(true)
    $("ask-no").onclick = () => answer(false)
    d.oncancel = (e) => {
        e.preventDefault()
        answer(false)
    }
    d.showModal()
}

export function takeback() {
    const g = state.game
    if (!g.history().length) return
    // A search is for a position about to go; an engine that failed gets
    // another start.
    if (engine.broken || engine.searching) engine.restart()
    // Back to the player's move before the last one the player made.
    g.undo()
    while (g.history().length && g.turn() !== state.human) g.undo()
    state.halted = null
    state.over = null
    state.view = null
    state.turnstart = performance.now()
    $("error").hidden = true
    board.removeArrows()
    showinfo(null)
    update()
    enginemove()
}

// The game goes on from the position under review: the later moves go.
export function playfromhere(go = true) {
    if (state.view === null) return
    if (engine.searching) endsearch()
    const g = state.game
    while (g.history().length > state.view) g.undo()
    state.view = null
    state.halted = null
    $("error").hidden = true
    state.turnstart = performance.now()
    if (go) {
        update()
        enginemove()
    }
}

export function review(ply) {
    const n = state.game.history().length
    if (ply === null || ply >= n) state.view = null
    else state.view = Math.max(0, ply)
    update()
}

export function step(delta) {
    const n = state.game.history().length
    const at = state.view === null ? n : state.view
    review(at + delta)
}

// A short search from the player's position, for a hint or a draw answer.
function analyse(purpose, done) {
    const g = state.game
    if (!humanturn() || engine.searching || !engine.ready) return
    const fen = g.fen()
    state.searchfor = purpose
    showinfo(null)
    engine.go(positioncommand(), "go movetime " + ANALYSIS_MS, (best) => {
        const line = engine.line_
        state.searchfor = null
        if (g !== state.game || g.fen() !== fen || result()) {
            update()
            return
        }
        done(best, line)
        update()
    })
    update()
}

export function hint() {
    analyse("hint", (best) => {
        const m = refereemove(state.game, best)
        if (!m) return
        board.removeArrows()
        board.addArrow(ARROW_TYPE.success, m.from, m.to)
        const text = `Hint: ${m.san}`
        setTimeout(() => {
            $("status").textContent = text
            announce(text)
        })
    })
}

export function offerdraw() {
    analyse("draw", (best, line) => {
        // The score is the player's, who is to move: the engine's is its negation.
        const s = line && line.score
        const mine = s ? (s.kind === "mate" ? (s.value > 0 ? -100000 : 100000) : -s.value) : 0
        const dead = !canmate("w") && !canmate("b")
        if (mine <= DRAW_ACCEPT_CP || dead) {
            state.over = {result: "1/2-1/2", text: "Draw agreed (½-½)", termination: "normal"}
            gameended()
        } else {
            const text = `${engine.name} declines the draw`
            setTimeout(() => {
                $("status").textContent = text
                announce(text)
            })
        }
    })
}

export function resign() {
    if (result() || state.halted) return
    askfirst("Resign this game?", () => {
        const r = state.human === "w" ? "0-1" : "1-0"
        state.over = {result: r, text: `You resigned: ${state.human === "w" ? "Black" : "White"} wins (${r})`,
            termination: "normal"}
        endsearch()
        gameended()
    })
}

// "Move now": the engine plays what it has found so far.
export function movenow() {
    if (!engine.searching || state.searchfor !== "move") return
    state.movenowat = performance.now()
    if (engine.stopnow()) return
    // This page cannot reach a busy worker: the engine's latest line gives
    // the move, and a fresh engine takes over.
    const line = engine.line_
    const g = state.game
    const m = line && line.pv ? refereemove(g, line.pv[0]) : null
    if (!m) return // not one line yet: the search goes on to its end
    engine.onbest = null
    state.searchfor = null
    engine.restart()
    played(m)
}

export async function copytext(text, field, what) {
    field.value = text
    try {
        await navigator.clipboard.writeText(text)
        $("status").textContent = `The ${what} is copied`
    } catch {
        // No clipboard for this page: the text is selected for copying by hand.
        field.focus()
        field.select()
        $("status").textContent = `Copy the selected ${what} text`
    }
}

// The start the controls ask for: null for standard chess, a number from
// 0 to 959 for Chess960 (a random one when the field is empty), or
// undefined, said at the field, when the field holds no such number.
export function startchoice() {
    if ($("variant").value !== "chess960") return null
    const field = $("startnumber")
    if (!field.checkValidity()) {
        field.reportValidity()
        return undefined
    }
    return field.value === "" ? Math.floor(Math.random() * 960) : Number(field.value)
}

// A new game as the controls set it (n: their start, from startchoice).
export function freshgame(n = startchoice()) {
    if (n === undefined) return
    if (n === null) newgame()
    else newgame(chess960fen(n), null, null, true)
}

// A pasted FEN or PGN, under the same rules as a game: the rules library
// first, then the engine, which may still refuse the position.
export function importgame() {
    const text = $("importtext").value.trim()
    const refuse = (why) => {
        $("importerror").textContent = why
        $("importerror").hidden = false
    }
    $("importerror").hidden = true
    if (!text) {
        refuse("Paste a PGN or a FEN first.")
        return
    }
    const fenlike = /^[1-8pnbrqkPNBRQK]+(\/[1-8pnbrqkPNBRQK]+){7}\s/.test(text)
    let fen = null
    let game = null
    // Chess960 by the PGN's Variant tag, a FEN only Chess960 can castle
    // from, or a FEN pasted while Chess960 is chosen.
    const variant = /^\s*\[Variant\s+"([^"]*)"\]/m.exec(text)
    let chess960 = false
    try {
        if (fenlike) {
            fen = text.replace(/\s+/g, " ")
            chess960 = needs960(fen) || $("variant").value === "chess960"
            game = chess960 ? new Chess960(fen) : new Chess(text)
        } else if (variant && /^(chess ?960|fischer ?random|fischerandom)$/i.test(variant[1].trim())) {
            const tag = /^\s*\[FEN\s+"([^"]*)"\]/m.exec(text)
            if (!tag) throw new Error("a Chess960 game needs its FEN tag")
            chess960 = true
            fen = tag[1]
            game = new Chess960(fen)
            game.loadmoves(text)
        } else {
            const p = new Chess()
            p.loadPgn(text)
            fen = p.getHeaders().FEN || null
            game = fen ? new Chess(fen) : new Chess()
            for (const m of p.history({verbose: true})) game.move(m)
        }
    } catch (e) {
        refuse(`Not imported: ${e.message}`)
        return
    }
    askfirst("Give up the game in progress and continue from the pasted one?", () => {
        newgame(fen, game, gamestate(), chess960)
    })
}

export function openanalysis() {
    if (reviewer.busy) return
    const fen = shown().game.fen()
    if (engine.searching) {
        engine.onbest = null
        state.searchfor = null
        engine.restart()
    }
    pauseclock()
    document.querySelector("main").classList.add("analysing")
    $("analysis").hidden = false
    analysis.enter(fen)
}

export function leftanalysis() {
    document.querySelector("main").classList.remove("analysing")
    $("analysis").hidden = true
    engine.setoption("MultiPV", 1)
    engine.setoption("UCI_AnalyseMode", "false")
    sendoptions()
    resumeclock()
    update()
    enginemove()
}
