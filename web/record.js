// The game written down and kept: its PGN with the tags the page knows,
// and the game and settings in the browser's storage over a reload. A
// kept game comes back only if it replays under the rules.
import {refereemove} from "./referee.js"
import {makegame} from "./chess960.js"
import {$, state, result} from "./page.js"
import {enginelabel} from "./levels.js"
import {timeleft} from "./clocks.js"

export const STORE_GAME = "tchess.game"
export const STORE_SETTINGS = "tchess.settings"

export function pgn() {
    const g = state.game
    const white = state.human === "w" ? "You" : enginelabel()
    const black = state.human === "b" ? "You" : enginelabel()
    g.setHeader("Event", "Casual game")
    g.setHeader("Site", "tchess in a web browser")
    g.setHeader("Date", state.date)
    g.setHeader("White", white)
    g.setHeader("Black", black)
    const res = result()
    g.setHeader("Result", res ? res.result : "*")
    g.setHeader("TimeControl", state.tc ? `${state.tc.base / 1000}+${state.tc.inc / 1000}` : "-")
    if (res) g.setHeader("Termination", res.termination || "normal")
    else g.removeHeader("Termination")
    return g.pgn()
}

// The game and the settings, kept in the browser over a reload.
export function save() {
    try {
        localStorage.setItem(STORE_SETTINGS, JSON.stringify({
            side: state.human, style: $("style").value, level: $("level").value,
            tc: $("timecontrol").value, movetime: $("movetime").value, sound: $("sound").checked,
            variant: $("variant").value,
        }))
        if (!state.accepted && !state.halted) return // a position not yet taken is not kept
        localStorage.setItem(STORE_GAME, JSON.stringify({
            startfen: state.startfen,
            chess960: state.chess960,
            moves: state.game.history({verbose: true}).map((m) => m.lan),
            human: state.human,
            tc: state.tc ? state.tc.id : "none",
            clock: {w: timeleft("w"), b: timeleft("b")},
            over: state.over,
            date: state.date,
            review: state.review,
        }))
    } catch {
        // No storage for this page (a private window, say): nothing is kept.
    }
}

export function loadjson(key) {
    try {
        return JSON.parse(localStorage.getItem(key) || "null")
    } catch {
        return null
    }
}

// A kept game, replayed move by move under the rules; null if it does not
// replay.
export function restored(saved) {
    if (!saved || !Array.isArray(saved.moves)) return null
    try {
        const g = makegame(saved.startfen || null, saved.chess960 === true && !!saved.startfen)
        for (const lan of saved.moves) {
            const m = refereemove(g, lan)
            if (!m) return null
            g.move(m)
        }
        return g
    } catch {
        return null
    }
}
