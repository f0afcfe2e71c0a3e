// The board page: the player's moves come from the board (or typed), the
// engine's from a Web Worker speaking UCI, and the referee (the rules
// library) keeps the one record of the game that both are checked against.
// This script makes the page's parts, in order, connects the controls to
// what they do, and starts the game (a kept one, or one the address sets
// up). Each concern is a module of its own: page.js (the shared record),
// engine.js, sounds.js, levels.js, clocks.js, display.js, record.js
// (PGN and storage), input.js, play.js and actions.js.
import {Chessboard, COLOR, FEN} from "cm-chessboard/src/Chessboard.js"
import {Markers, MARKER_TYPE} from "cm-chessboard/src/extensions/markers/Markers.js"
import {Arrows} from "cm-chessboard/src/extensions/arrows/Arrows.js"
import {PromotionDialog} from "cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js"
import {makegame, chess960number, needs960} from "./chess960.js"
import {KeyboardBoard} from "./keyboard.js"
import {GameReview} from "./review.js"
import {Analysis} from "./analysis.js"
import {$, params, state, today, sounds, board, keys, reviewer, analysis, engine, connect, result, inprogress,
    shown} from "./page.js"
import {Engine} from "./engine.js"
import {Sounds} from "./sounds.js"
import {LEVELS, parsetc, fillchoices, matchstyle, sendoptions} from "./levels.js"
import {pauseclock, resumeclock, placeclocks, tick} from "./clocks.js"
import {orient, showinfo, showprogress, update} from "./display.js"
import {STORE_GAME, STORE_SETTINGS, pgn, save, loadjson, restored} from "./record.js"
import {keypicked, typedmove} from "./input.js"
import {halt, enginemove, putstart, newgame} from "./play.js"
import {askfirst, takeback, playfromhere, review, step, hint, offerdraw, resign, movenow, copytext, importgame,
    openanalysis, leftanalysis, startchoice, freshgame} from "./actions.js"

connect({sounds: new Sounds(() => $("sound").checked)})

fillchoices()

connect({board: new Chessboard($("board"), {
    position: FEN.start,
    assetsUrl: "assets/",
    style: {pieces: {file: "pieces/standard.svg"}, animationDuration: 150},
    extensions: [{class: Markers, props: {autoMarkers: MARKER_TYPE.frame}}, {class: Arrows},
        {class: PromotionDialog}],
})})

connect({keys: new KeyboardBoard($("board"), keypicked)})

connect({reviewer: new GameReview({get engine() { return engine }, $, board,
    game: () => ({game: state.game, startfen: state.startfen, view: state.view}),
    make: (fen) => makegame(fen, state.chess960),
    stored: () => state.review, keep: (r) => { state.review = r },
    // At the player's turn or after the game: the engine is not wanted then.
    can: () => !analysis.active && !engine.searching && engine.ready && !state.checking &&
        state.game.history().length > 0 && (!!result() || !!state.halted || state.game.turn() === state.human),
    pause: pauseclock, redraw: () => update(), go: (ply) => review(ply),
    resume: () => {
        sendoptions()
        resumeclock()
        update()
        enginemove()
    }})})

connect({analysis: new Analysis({get engine() { return engine }, $, board, redraw: () => update(),
    resume: () => leftanalysis(), drawn: (g) => keys.draw(state.orientation, g), chess960: () => state.chess960})})
addEventListener("resize", () => keys.draw(state.orientation, analysis.active ? analysis.game : shown().game))

connect({engine: new Engine({
    ready: () => {
        if (!window.tchessReadyMs) window.tchessReadyMs = Math.round(performance.now())
        sendoptions()
        placeclocks()
        update()
        putstart()
        enginemove()
        analysis.search()
    },
    info: (i) => (analysis.active ? analysis.info(i) : reviewer.busy ? reviewer.info(i) : showinfo(i)),
    progress: (p) => { if (!analysis.active && !reviewer.busy) showprogress(p) },
    failed: (text) => halt(text),
})})

setInterval(tick, 100)

$("newgame").addEventListener("click", () => {
    const n = startchoice()
    if (n !== undefined) askfirst("Start a new game? The game in progress will be lost.", () => freshgame(n))
})
$("takeback").addEventListener("click", takeback)
$("flip").addEventListener("click", () => {
    orient(state.orientation === COLOR.white ? COLOR.black : COLOR.white)
})
$("copypgn").addEventListener("click", () => copytext(pgn(), $("pgn"), "PGN"))
$("copyfen").addEventListener("click", () => copytext(shown().game.fen(), $("fen"), "FEN"))
$("resign").addEventListener("click", resign)
$("draw").addEventListener("click", offerdraw)
$("hint").addEventListener("click", hint)
$("movenow").addEventListener("click", movenow)
$("import").addEventListener("click", importgame)
$("first").addEventListener("click", () => review(0))
$("prev").addEventListener("click", () => step(-1))
$("next").addEventListener("click", () => step(1))
$("last").addEventListener("click", () => review(null))
$("playhere").addEventListener("click", () => playfromhere())
$("moves").addEventListener("click", (e) => {
    const b = e.target.closest("button.san")
    if (b) review(Number(b.dataset.ply))
})
$("typed").addEventListener("submit", (e) => {
    e.preventDefault()
    typedmove($("typedmove").value)
})
$("side").addEventListener("change", () => {
    // Changing sides starts a new game with the other colour.
    const side = $("side").value
    const n = startchoice()
    if (n === undefined) {
        $("side").value = state.human
        return
    }
    askfirst(`Start a new game as ${side === "w" ? "White" : "Black"}? The game in progress will be lost.`, () => {
        state.human = side
        freshgame(n)
    }, () => { $("side").value = state.human })
})
$("variant").addEventListener("change", () => {
    // Chess960 or standard chess: a new game of the one chosen.
    const chosen = $("variant").value
    const was = state.chess960 ? "chess960" : "standard"
    $("startlabel").hidden = chosen !== "chess960"
    const n = startchoice()
    const back = () => {
        $("variant").value = was
        $("startlabel").hidden = was !== "chess960"
    }
    if (n === undefined) {
        back()
        return
    }
    askfirst(`Start a new game of ${chosen === "chess960" ? "Chess960" : "standard chess"}? ` +
        "The game in progress will be lost.", () => freshgame(n), back)
})
$("timecontrol").addEventListener("change", () => {
    const was = state.tc ? state.tc.id : "none"
    $("movetimelabel").hidden = $("timecontrol").value !== "none"
    askfirst("Start a new game on this clock? The game in progress will be lost.", () => freshgame(), () => {
        $("timecontrol").value = was
        $("movetimelabel").hidden = was !== "none"
    })
})
for (const id of ["style", "level"]) {
    // Taken up from the engine's next search on.
    $(id).addEventListener("change", () => {
        matchstyle(id)
        sendoptions()
        placeclocks()
        update()
    })
}
$("movetime").addEventListener("change", () => save())
$("sound").addEventListener("change", () => save())
document.addEventListener("keydown", (e) => {
    if (e.altKey || e.ctrlKey || e.metaKey) return
    // The move field stays focused after a move: while it is empty there
    // is no text for the keys to move in, and they review the game.
    const emptyfield = e.target.id === "typedmove" && !e.target.value
    if (!emptyfield && e.target.closest("input, textarea, select, dialog, #squares")) return
    const keys = {ArrowLeft: () => step(-1), ArrowRight: () => step(1), Home: () => review(0), End: () => review(null)}
    if (keys[e.key]) {
        e.preventDefault()
        keys[e.key]()
    }
})
addEventListener("beforeunload", (e) => {
    save()
    // Browsers ask only on a page the player has touched, and complain
    // of any other asking.
    if (inprogress() && (!navigator.userActivation || navigator.userActivation.hasBeenActive)) {
        e.preventDefault()
        e.returnValue = ""
    }
})
addEventListener("pagehide", save)

// The settings kept, then the address: ?fen=...&side=b&movetime=100&tc=180+2
// sets up a new game (a position to start from, the player's colour, the
// thinking time or the clock), and chess960=518 (or random) a game of
// Chess960 from that start; without one, the kept game goes on.
{
    // An address that sets up a game says all of it: what it leaves out
    // is as on a first visit.
    const fromaddress = ["fen", "side", "movetime", "tc", "level", "style", "chess960"].some((k) => params.has(k))
    const kept = fromaddress ? null : loadjson(STORE_SETTINGS)
    if (kept) {
        const setif = (id, v) => {
            if (v !== undefined && [...$(id).options].some((o) => o.value === String(v))) $(id).value = String(v)
        }
        setif("style", kept.style)
        setif("level", kept.level)
        setif("timecontrol", kept.tc)
        setif("movetime", kept.movetime)
        setif("variant", kept.variant)
        if (kept.side === "w" || kept.side === "b") state.human = kept.side
        if (typeof kept.sound === "boolean") $("sound").checked = kept.sound
    }
    const side = params.get("side")
    if (side === "w" || side === "b") state.human = side
    const mt = params.get("movetime")
    if (mt && [...$("movetime").options].some((o) => o.value === mt)) {
        $("movetime").value = mt
        $("timecontrol").value = "none"
    }
    const tc = params.get("tc")
    if (tc && [...$("timecontrol").options].some((o) => o.value === tc)) $("timecontrol").value = tc
    const lv = params.get("level")
    if (lv && LEVELS.some((l) => l.name === lv)) $("level").value = lv
    const st = params.get("style")
    if (st === "Strong" || st === "Classic") $("style").value = st
    // A level asked for with Classic (or kept from before levels were
    // Strong's) is played by Strong.
    matchstyle("level")
    const c960 = params.get("chess960")
    if (c960 !== null) {
        $("variant").value = "chess960"
        $("startnumber").value = c960 === "random" ? "" : c960
    }
    $("startlabel").hidden = $("variant").value !== "chess960"
    $("side").value = state.human
    $("movetimelabel").hidden = $("timecontrol").value !== "none"
    placeclocks()
    engine.start()

    const saved = fromaddress ? null : loadjson(STORE_GAME)
    const g = restored(saved)
    if (g) {
        state.human = saved.human === "b" ? "b" : "w"
        $("side").value = state.human
        state.startfen = saved.startfen || null
        state.chess960 = saved.chess960 === true && !!state.startfen
        state.startnumber = state.chess960 ? chess960number(state.startfen) : null
        $("variant").value = state.chess960 ? "chess960" : "standard"
        $("startlabel").hidden = !state.chess960
        state.game = g
        state.accepted = !state.startfen && !g.history().length
        state.over = saved.over && typeof saved.over.text === "string" ? saved.over : null
        state.date = typeof saved.date === "string" ? saved.date : today()
        const r = saved.review
        state.review = r && Array.isArray(r.moves) && Array.isArray(r.plies) ? r : null
        state.tc = parsetc(saved.tc)
        $("timecontrol").value = state.tc ? state.tc.id : "none"
        $("movetimelabel").hidden = !!state.tc
        // The clocks stood still while the page was closed.
        const c = saved.clock || {}
        state.clock = state.tc ? {w: Number(c.w) || 0, b: Number(c.b) || 0} : {w: 0, b: 0}
        state.turnstart = performance.now()
        orient(state.human === "w" ? COLOR.white : COLOR.black)
        update()
    } else {
        const fen = params.get("fen")
        let start = null
        const chess960 = !!fen && needs960(fen)
        if (fen) {
            try {
                makegame(fen, chess960)
                start = fen
            } catch (e) {
                halt("The position in the address is not one the referee accepts: " + e.message)
            }
        }
        if (state.halted) update()
        else if (start) newgame(start, null, null, chess960)
        else if (c960 !== null && startchoice() === undefined) {
            halt(`The address asks for Chess960 start position "${c960}": they are numbered 0 to 959.`)
        } else freshgame()
    }
    // The game set up by the address is now the kept one: a reload goes on
    // with it rather than setting it up again.
    if (fromaddress && !state.halted) history.replaceState(null, "", location.pathname)
}

$("reviewbtn").addEventListener("click", () => reviewer.start())
$("reviewcancel").addEventListener("click", () => reviewer.cancel())
$("analysebtn").addEventListener("click", openanalysis)
$("anclose").addEventListener("click", () => analysis.leave())
$("anundo").addEventListener("click", () => analysis.undo())
$("anstart").addEventListener("click", () => analysis.setup(FEN.start))
$("anset").addEventListener("click", () => analysis.load($("antext").value))
$("multipv").addEventListener("change", () => analysis.changed())

// For the browser test and for anyone curious in the console.
window.tchess = {
    fen: () => state.game.fen(),
    legal: () => state.game.moves({verbose: true}).map((m) => m.lan),
    history: () => state.game.history({verbose: true}).map((m) => m.lan),
    searching: () => engine.searching,
    orientation: () => board.getOrientation(),
    result: () => result(),
    shownfen: () => shown().game.fen(),
    sounds: () => sounds.played.slice(),
    arrows: () => board.getArrows().map((a) => a.from + a.to),
    isolated: () => !!engine.flag,
    levels: () => LEVELS.map((l) => ({...l})),
    movenowms: () => state.movenowms,
    review: () => {
        const r = reviewer.judged()
        return r && {plies: r.plies.length, judged: r.judged.map((j) => ({loss: j.loss, cls: j.cls && j.cls.name,
            best: j.best}))}
    },
    reviewing: () => reviewer.busy,
    analysis: () => analysis.active && {fen: analysis.game.fen(), lines: analysis.lines.filter(Boolean)
        .map((l) => ({depth: l.depth, score: l.score, pv: l.pv.slice()}))},
}
