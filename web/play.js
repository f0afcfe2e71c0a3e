// The game's course: a new game put to the engine, the engine asked for
// its move, each move of either side played into the record, and the ends
// of a game. An engine move is played only if the referee finds it legal
// in the position the engine was given.
import {COLOR} from "cm-chessboard/src/Chessboard.js"
import {refereemove, gameresult} from "./referee.js"
import {makegame, chess960number} from "./chess960.js"
import {$, state, today, sounds, board, reviewer, analysis, engine, result, positioncommand} from "./page.js"
import {parsetc, can960, sendvariant} from "./levels.js"
import {timeleft, clockmoved} from "./clocks.js"
import {orient, spoken, announce, showinfo, showeval, update} from "./display.js"

export function halt(text) {
    state.halted = text
    $("error").textContent = text
    $("error").hidden = false
    update()
}

// The engine's search is for a game that has ended or changed.
export function endsearch() {
    if (engine.searching) {
        engine.onbest = null
        engine.restart()
    }
}

export function gameended() {
    sounds.play("end")
    announce(result().text)
    update()
}

export function goline() {
    if (!state.tc) return "go movetime " + Number($("movetime").value)
    const w = Math.max(1, Math.round(timeleft("w")))
    const b = Math.max(1, Math.round(timeleft("b")))
    return `go wtime ${w} btime ${b} winc ${state.tc.inc} binc ${state.tc.inc}`
}

export function enginemove() {
    const g = state.game
    if (!engine.ready || engine.searching || state.halted || !state.accepted || result() ||
        g.turn() === state.human || analysis.active || reviewer.busy) return
    const fen = g.fen()
    const plies = g.history().length
    state.searchstart = performance.now()
    state.searchfor = "move"
    showinfo(null)
    engine.go(positioncommand(), goline(), (best) => {
        state.searchfor = null
        // The referee judges the move in the position the engine was given.
        if (g !== state.game || g.fen() !== fen || g.history().length !== plies || result()) return
        const spent = performance.now() - state.searchstart
        $("elapsed").textContent = (spent / 1000).toFixed(1) + " s"
        const m = refereemove(g, best)
        if (!m) {
            const said = engine.said.length ? ` The engine said: ${engine.said.join("; ")}.` : ""
            halt(`The referee refused the engine's move "${best}": it is not legal in ${fen}.${said} ` +
                "The move was not played; take back or start a new game.")
            return
        }
        played(m)
    })
    update()
}

// A move of either side, made in the game.
export function played(m) {
    const g = state.game
    if (state.movenowat && m.color !== state.human) {
        // How long "move now" took, for the curious.
        state.movenowms = Math.round(performance.now() - state.movenowat)
    }
    state.movenowat = 0
    clockmoved(m.color)
    const done = g.move(m)
    board.removeArrows()
    const who = m.color === state.human ? "You" : engine.name
    announce(`${who} played ${spoken(done.san)}`)
    if (gameresult(g)) gameended()
    else {
        sounds.play(g.inCheck() ? "check" : done.captured ? "capture" : "move")
        update(true)
    }
}

// A set-up position (or an imported game) is put to the engine before the
// game starts: the rules library lets through some that the engine refuses
// (the side not to move in check, for one), and the engine's reason is the
// player's answer.
export function putstart() {
    const g = state.game
    if (state.accepted || state.checking || state.halted || !engine.ready) return
    if (state.chess960 && !can960()) {
        halt(`${engine.name} does not play Chess960 (it has no UCI_Chess960 option). ` +
            "Start a standard game instead.")
        return
    }
    state.checking = true
    engine.setposition(positioncommand(), (said) => {
        if (g !== state.game) return // a newer game has begun
        state.checking = false
        const before = state.before
        state.before = null
        if (said.length && before) {
            // An imported position the engine refuses: the game before it
            // goes on, and the reason is given where the position was pasted.
            Object.assign(state, before)
            sendvariant()
            $("importerror").textContent = `Not imported: the engine refuses this position: ${said.join("; ")}. ` +
                "The game before goes on."
            $("importerror").hidden = false
            $("importbox").open = true
            orient(state.human === "w" ? COLOR.white : COLOR.black)
            update()
            putstart()
            enginemove()
            return
        }
        if (said.length) {
            halt(`The engine refuses this position: ${said.join("; ")}. The game has not started; ` +
                "start a new game or set up another position.")
            return
        }
        if (before) $("importtext").value = ""
        state.accepted = true
        state.turnstart = performance.now()
        update()
        enginemove()
    })
}

// What a new game replaces, for an import the engine may yet refuse.
const GAMESTATE = ["game", "startfen", "chess960", "startnumber", "accepted", "halted", "over", "view", "eval", "date",
    "tc", "clock", "review"]
export function gamestate() {
    const kept = Object.fromEntries(GAMESTATE.map((k) => [k, state[k]]))
    kept.clock = {...state.clock}
    // The clocks stood still while the import was looked at.
    kept.clock.w = timeleft("w")
    kept.clock.b = timeleft("b")
    kept.turnstart = performance.now()
    return kept
}

// A new game: from the start, a position, or an imported game's moves;
// before, the game it replaces when the engine has yet to accept it;
// chess960, whether it is played under Chess960's castling.
export function newgame(fen = null, game = null, before = null, chess960 = false) {
    state.before = before
    if (before) before.turnstart = performance.now()
    state.chess960 = chess960
    state.startnumber = chess960 ? chess960number(fen) : null
    if (engine.broken || engine.searching) engine.restart()
    else if (engine.ready) {
        engine.send("ucinewgame")
        sendvariant()
    }
    state.startfen = fen
    state.game = game || makegame(fen, chess960)
    state.accepted = !fen && !game
    state.checking = false
    state.halted = null
    state.over = null
    state.view = null
    state.eval = null
    state.review = null
    state.date = today()
    state.tc = parsetc($("timecontrol").value)
    state.clock = state.tc ? {w: state.tc.base, b: state.tc.base} : {w: 0, b: 0}
    state.turnstart = performance.now()
    $("error").hidden = true
    $("elapsed").textContent = "–"
    board.removeArrows()
    showinfo(null)
    showeval()
    orient(state.human === "w" ? COLOR.white : COLOR.black)
    update()
    putstart()
    enginemove()
}
