// The clocks: a side's time runs only on its own move, from its first
// move, and stands while the game is reviewed, analysed or over; a flag
// that falls ends the game by the rules of time forfeit.
import {$, state, engine, result} from "./page.js"
import {endsearch, gameended} from "./play.js"

// Clocks. They stand while the game is reviewed or the analysis board is out.
let paused = false
export function pauseclock() {
    const c = state.game.turn()
    if (ticking(c)) state.clock[c] = timeleft(c)
    paused = true
}
export function resumeclock() {
    paused = false
    state.turnstart = performance.now()
}

function clockrunning() {
    return state.tc && !result() && !state.halted && state.accepted && engine.loaded
}

// A side's clock starts at its first move, as on the web's boards: the
// side to move has moved before once two moves are made.
function ticking(color) {
    return !!clockrunning() && state.game.turn() === color && state.game.history().length >= 2 && !paused
}

export function timeleft(color) {
    const left = state.clock[color]
    if (ticking(color)) return left - (performance.now() - state.turnstart)
    return left
}

// The side that has moved pays for its move and gets its increment; its
// first move is off the clock.
export function clockmoved(color) {
    if (!state.tc) return
    const now = performance.now()
    if (ticking(color)) {
        state.clock[color] -= now - state.turnstart
        state.clock[color] += state.tc.inc
    }
    state.turnstart = now
}

function clocktext(ms) {
    if (ms <= 0) return "0:00"
    const s = ms < 10000 ? Math.ceil(ms / 100) / 10 : Math.ceil(ms / 1000)
    const m = Math.floor(s / 60)
    const r = s - m * 60
    const secs = ms < 10000 ? r.toFixed(1).padStart(4, "0") : String(Math.floor(r)).padStart(2, "0")
    return `${m}:${secs}`
}

export function placeclocks() {
    const top = state.orientation === "w" ? "b" : "w"
    for (const [id, color] of [["clock-top", top], ["clock-bottom", top === "w" ? "b" : "w"]]) {
        const c = $(id)
        c.dataset.color = color
        c.querySelector(".who").textContent = (color === "w" ? "White" : "Black") + ": " +
            (color === state.human ? "You" : engine.name)
    }
    showclocks()
}

export function showclocks() {
    for (const id of ["clock-top", "clock-bottom"]) {
        const c = $(id)
        const color = c.dataset.color
        c.hidden = !state.tc
        if (!state.tc) continue
        c.querySelector(".time").textContent = clocktext(timeleft(color))
        c.classList.toggle("running", ticking(color))
        c.classList.toggle("low", timeleft(color) < 20000)
    }
}

export function tick() {
    if (!state.tc) return
    const color = state.game.turn()
    if (ticking(color) && timeleft(color) <= 0) flag(color)
    showclocks()
}

// Material with which a side could still mate, by any sequence of moves.
export function canmate(color) {
    const pieces = state.game.board().flat().filter((p) => p && p.color === color && p.type !== "k")
    if (pieces.some((p) => "pqr".includes(p.type))) return true
    return pieces.length >= 2
}

function flag(color) {
    state.clock[color] = 0
    const loser = color === "w" ? "White" : "Black"
    const winner = color === "w" ? "b" : "w"
    if (canmate(winner)) {
        const r = winner === "w" ? "1-0" : "0-1"
        state.over = {result: r, text: `${loser} lost on time (${r})`, termination: "time forfeit"}
    } else {
        state.over = {result: "1/2-1/2", text: `${loser}'s time is up, and the other side cannot mate: a draw (½-½)`,
            termination: "time forfeit"}
    }
    endsearch()
    gameended()
}
