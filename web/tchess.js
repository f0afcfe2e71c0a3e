// The board page: the player's moves come from the board, the engine's from
// a Web Worker speaking UCI, and the referee (the rules library) keeps the
// one record of the game that both are checked against.
import {Chessboard, COLOR, INPUT_EVENT_TYPE, FEN} from "cm-chessboard/src/Chessboard.js"
import {Markers, MARKER_TYPE} from "cm-chessboard/src/extensions/markers/Markers.js"
import {PromotionDialog, PROMOTION_DIALOG_RESULT_TYPE} from "cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js"
import {Chess} from "chess.js"
import {refereemove, gameresult, parseinfo, scoretext, pvtext} from "./referee.js"

const $ = (id) => document.getElementById(id)

// The engine in its worker. A search ends on the engine's own clock; to end
// one early (take back, new game) the worker is ended and a fresh one
// started, since a worker busy in a search reads no message until it ends.
class Engine {
    constructor(handlers) {
        this.handlers = handlers
        this.name = "tchess"
        this.worker = null
        this.loaded = false // once ready, the player may move while a restarted engine loads
        this.broken = null // why the engine cannot play, once it has failed
    }

    start() {
        this.ready = false
        this.searching = false
        this.onbest = null
        this.said = [] // the engine's "info string" lines since the last position
        this.waiters = [] // answers expected from "isready", oldest first
        this.broken = null
        if (location.protocol === "file:") {
            this.fail(fileadvice())
            return
        }
        let w
        try {
            w = new Worker("engine-worker.js")
        } catch (e) {
            this.fail("The engine could not start: " + e.message)
            return
        }
        this.worker = w
        w.onmessage = (e) => {
            if (w !== this.worker) return // a message from an ended worker
            const d = e.data
            if (d.out !== undefined) this.line(d.out)
            // The engine's own output is standard output. Its standard error
            // carries the runtime's notes (a server that sends WebAssembly
            // under the wrong type, say), which are no failure.
            else if (d.err !== undefined) console.warn("tchess engine: " + d.err)
            else if (d.fail !== undefined) this.fail("The engine stopped: " + d.fail)
        }
        w.onerror = (e) => {
            if (w !== this.worker) return
            e.preventDefault()
            this.fail("The engine could not run: " + (e.message || "worker error"))
        }
        this.send("uci")
        this.send("isready")
        this.waiters.push(() => {
            this.ready = true
            this.loaded = true
            this.handlers.ready()
        })
    }

    fail(text) {
        this.broken = text
        this.ready = false
        this.searching = false
        this.onbest = null
        this.waiters = []
        if (this.worker) this.worker.terminate()
        this.worker = null
        // Reported after the caller's own work: start() runs inside it.
        queueMicrotask(() => this.handlers.failed(text))
    }

    send(line) {
        if (this.worker) this.worker.postMessage(line)
    }

    restart() {
        if (this.worker) this.worker.terminate()
        this.worker = null
        this.start()
    }

    line(text) {
        if (text.startsWith("id name ")) this.name = text.slice(8).trim()
        else if (text === "readyok") {
            const done = this.waiters.shift()
            if (done) done()
        } else if (text.startsWith("info string ")) {
            this.said.push(text.slice(12).trim())
        } else if (text.startsWith("info ")) {
            const info = parseinfo(text)
            if (info && this.searching) this.handlers.info(info)
        } else if (text.startsWith("bestmove")) {
            const best = text.split(/\s+/)[1] || ""
            const done = this.onbest
            this.searching = false
            this.onbest = null
            if (done) done(best)
        }
    }

    // Sets the position and calls done with what the engine said about it:
    // its "info string" lines between the two answers to "isready", none
    // when it took the position without a word.
    setposition(position, done) {
        this.send("isready")
        this.waiters.push(() => { this.said = [] })
        this.send(position)
        this.send("isready")
        this.waiters.push(() => done(this.said.slice()))
    }

    // Searches the position for movetime milliseconds; done(best) is called
    // with the move the engine printed, whatever it is.
    go(position, movetime, done) {
        this.searching = true
        this.onbest = done
        this.said = []
        this.send(position)
        this.send("go movetime " + movetime)
    }
}

// Browsers run neither a Web Worker nor WebAssembly from a page opened as a
// file; the advice names this page's own folder.
function fileadvice() {
    const folder = decodeURIComponent(location.pathname.replace(/\/[^/]*$/, "")) || "."
    return "This page was opened as a file (file://), and browsers do not run its engine from " +
        "files: the engine's Web Worker and WebAssembly must come from a web server. Serve the " +
        `folder, for example with "python3 -m http.server -d '${folder}' 8000", ` +
        "and open http://127.0.0.1:8000/ instead."
}

const params = new URLSearchParams(location.search)

const state = {
    game: new Chess(),
    human: "w",
    startfen: null, // null: the usual start position
    accepted: true, // the engine has taken the start position
    checking: false, // the start position is put to the engine
    halted: null, // the referee's objection that stopped the game
    orientation: "w",
    searchstart: 0,
    lastinfo: null,
}

const board = new Chessboard($("board"), {
    position: FEN.start,
    assetsUrl: "assets/",
    style: {pieces: {file: "pieces/standard.svg"}, animationDuration: 150},
    extensions: [{class: Markers, props: {autoMarkers: MARKER_TYPE.frame}}, {class: PromotionDialog}],
})

const engine = new Engine({
    ready: () => {
        if (!window.tchessReadyMs) window.tchessReadyMs = Math.round(performance.now())
        update()
        putstart()
        enginemove()
    },
    info: showinfo,
    failed: (text) => halt(text),
})
engine.start()

// The player may move while a restarted engine loads: its answer is asked
// for once it is ready.
// The board turns one turn at a time, so the wanted side is kept and the
// board follows it.
let turning = false
async function orient(color) {
    state.orientation = color
    if (turning) return
    turning = true
    try {
        while (board.getOrientation() !== state.orientation) await board.setOrientation(state.orientation)
    } finally {
        turning = false
    }
}

function humanturn() {
    return !state.halted && state.accepted && !gameresult(state.game) && state.game.turn() === state.human &&
        engine.loaded
}

function halt(text) {
    state.halted = text
    $("error").textContent = text
    $("error").hidden = false
    update()
}

function positioncommand() {
    const g = state.game
    const moves = g.history({verbose: true}).map((m) => m.lan)
    const base = state.startfen ? "position fen " + state.startfen : "position startpos"
    return moves.length ? base + " moves " + moves.join(" ") : base
}

function enginemove() {
    const g = state.game
    if (!engine.ready || engine.searching || state.halted || !state.accepted || gameresult(g) ||
        g.turn() === state.human) return
    const fen = g.fen()
    const plies = g.history().length
    state.searchstart = performance.now()
    state.lastinfo = null
    showinfo(null)
    engine.go(positioncommand(), Number($("movetime").value), (best) => {
        // The referee judges the move in the position the engine was given.
        if (g !== state.game || g.fen() !== fen || g.history().length !== plies) return
        const spent = performance.now() - state.searchstart
        $("elapsed").textContent = (spent / 1000).toFixed(1) + " s"
        const m = refereemove(g, best)
        if (!m) {
            const said = engine.said.length ? ` The engine said: ${engine.said.join("; ")}.` : ""
            halt(`The referee refused the engine's move "${best}": it is not legal in ${fen}.${said} ` +
                "The move was not played; take back or start a new game.")
            return
        }
        g.move(m)
        update(true)
    })
    update()
}

function showinfo(info) {
    if (!info) {
        $("depth").textContent = "–"
        $("score").textContent = "–"
        $("pv").textContent = ""
        return
    }
    const g = state.game
    if (info.depth !== undefined) $("depth").textContent = info.depth
    if (info.score) $("score").textContent = scoretext(info.score, g.turn())
    if (info.time !== undefined) $("elapsed").textContent = (info.time / 1000).toFixed(1) + " s"
    if (info.pv) $("pv").textContent = pvtext(g.fen(), info.pv)
}

// Redraws the board, the marks, the move list and the status from the
// referee's record; animated after a move.
function update(animated = false) {
    const g = state.game
    board.setPosition(g.fen(), animated)
    board.removeMarkers(MARKER_TYPE.square)
    board.removeMarkers(MARKER_TYPE.frameDanger)
    const history = g.history({verbose: true})
    const last = history[history.length - 1]
    if (last) {
        board.addMarker(MARKER_TYPE.square, last.from)
        board.addMarker(MARKER_TYPE.square, last.to)
    }
    if (g.inCheck()) {
        const king = g.findPiece({type: "k", color: g.turn()})[0]
        if (king) board.addMarker(MARKER_TYPE.frameDanger, king)
    }
    showmoves(history)

    const result = gameresult(g)
    let status
    if (state.halted) status = engine.broken ? "No engine" : state.accepted ? "Game stopped" : "Game not started"
    else if (!engine.loaded) status = "Loading the engine…"
    else if (!state.accepted) status = "Setting up the position…"
    else if (result) status = result.text
    else if (g.turn() === state.human) status = g.inCheck() ? "Your move: you are in check" : "Your move"
    else status = "tchess is thinking…"
    $("status").textContent = status
    $("status").dataset.state = state.halted ? "halted" : !engine.loaded ? "loading" : !state.accepted ? "setting"
        : result ? "over" : g.turn() === state.human ? "human" : "engine"
    $("pgn").value = pgn()

    if (board.isMoveInputEnabled()) board.disableMoveInput()
    if (humanturn()) board.enableMoveInput(moveinput, state.human === "w" ? COLOR.white : COLOR.black)
}

function showmoves(history) {
    const list = $("moves")
    list.textContent = ""
    const first = history.length ? history[0].color : "w"
    let li = null
    history.forEach((m, i) => {
        if (!li || m.color === "w") {
            li = document.createElement("li")
            list.appendChild(li)
            if (i === 0 && first === "b") {
                const gap = document.createElement("span")
                gap.textContent = "…"
                li.appendChild(gap)
            }
        }
        const s = document.createElement("span")
        s.textContent = m.san
        s.className = "san"
        li.appendChild(s)
    })
    if (history.length) {
        // The first line's number follows a set-up position's move number.
        list.start = Number((state.startfen || FEN.start).split(" ")[5]) || 1
    }
    list.scrollTop = list.scrollHeight
}

function pgn() {
    const g = state.game
    const white = state.human === "w" ? "You" : engine.name
    const black = state.human === "b" ? "You" : engine.name
    g.setHeader("Event", "Casual game")
    g.setHeader("Site", "tchess in a web browser")
    g.setHeader("Date", new Date().toISOString().slice(0, 10).replaceAll("-", "."))
    g.setHeader("White", white)
    g.setHeader("Black", black)
    const result = gameresult(g)
    g.setHeader("Result", result ? result.result : "*")
    return g.pgn()
}

// The player's move in the game it was made in: a new game or a take-back
// pressed before it is played leaves it unplayed.
function playhuman(game, plies, from, to, promotion, animated) {
    if (game !== state.game || game.history().length !== plies) return
    const m = state.game.moves({verbose: true}).find(
        (x) => x.from === from && x.to === to && (x.promotion || "") === (promotion || ""))
    if (!m) {
        update()
        return
    }
    state.game.move(m)
    update(animated)
    enginemove()
}

function moveinput(event) {
    const g = state.game
    switch (event.type) {
    case INPUT_EVENT_TYPE.moveInputStarted: {
        if (!humanturn()) return false
        const moves = g.moves({square: event.squareFrom, verbose: true})
        board.removeLegalMovesMarkers()
        board.addLegalMovesMarkers(moves)
        return moves.length > 0
    }
    case INPUT_EVENT_TYPE.validateMoveInput: {
        board.removeLegalMovesMarkers()
        if (!humanturn()) return false
        const moves = g.moves({square: event.squareFrom, verbose: true}).filter((m) => m.to === event.squareTo)
        if (!moves.length) return false
        const {from, to} = moves[0]
        const plies = g.history().length
        // A dragged piece is already where it goes, and the board keeps it
        // there. A move made by clicks is left to the page's redraw, which
        // slides it: the board's own slide ends in a call on the target
        // square, which a click elsewhere during the slide (New game, say)
        // has cleared by then.
        const dragged = !!document.querySelector(".cm-chessboard-draggable-piece")
        if (moves[0].promotion) {
            board.showPromotionDialog(to, state.human === "w" ? COLOR.white : COLOR.black, (r) => {
                if (r && r.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
                    playhuman(g, plies, from, to, r.piece.charAt(1), !dragged)
                } else if (g === state.game) update()
            })
            return dragged
        }
        // After the board has finished with the input: castling and en
        // passant also move or take a second piece, which the redraw shows.
        setTimeout(() => playhuman(g, plies, from, to, "", !dragged))
        return dragged
    }
    case INPUT_EVENT_TYPE.moveInputCanceled:
        board.removeLegalMovesMarkers()
        break
    }
}

// A set-up position is put to the engine before the game starts: the rules
// library lets through some that the engine refuses (the side not to move
// in check, for one), and the engine's reason is the player's answer.
function putstart() {
    const g = state.game
    if (state.accepted || state.checking || state.halted || !engine.ready) return
    state.checking = true
    engine.setposition("position fen " + state.startfen, (said) => {
        if (g !== state.game) return // a newer game has begun
        state.checking = false
        if (said.length) {
            halt(`The engine refuses this position: ${said.join("; ")}. The game has not started; ` +
                "start a new game or set up another position.")
            return
        }
        state.accepted = true
        update()
        enginemove()
    })
}

function newgame(fen = null) {
    if (engine.broken || engine.searching) engine.restart()
    else if (engine.ready) engine.send("ucinewgame")
    state.startfen = fen
    state.game = fen ? new Chess(fen) : new Chess()
    state.accepted = !fen
    state.checking = false
    state.halted = null
    $("error").hidden = true
    $("elapsed").textContent = "–"
    showinfo(null)
    orient(state.human === "w" ? COLOR.white : COLOR.black)
    update()
    putstart()
    enginemove()
}

function takeback() {
    const g = state.game
    if (!g.history().length) return
    // A search is for a position about to go; an engine that failed gets
    // another start.
    if (engine.broken || engine.searching) engine.restart()
    // Back to the player's move before the last one the player made.
    g.undo()
    while (g.history().length && g.turn() !== state.human) g.undo()
    state.halted = null
    $("error").hidden = true
    showinfo(null)
    update()
    enginemove()
}

async function copypgn() {
    const text = pgn()
    $("pgn").value = text
    try {
        await navigator.clipboard.writeText(text)
        $("status").textContent = "The game is copied as PGN"
    } catch {
        // No clipboard for this page: the text is selected for copying by hand.
        $("pgn").focus()
        $("pgn").select()
        $("status").textContent = "Copy the selected PGN text"
    }
}

$("newgame").addEventListener("click", () => newgame())
$("takeback").addEventListener("click", takeback)
$("flip").addEventListener("click", () => {
    orient(state.orientation === COLOR.white ? COLOR.black : COLOR.white)
})
$("copypgn").addEventListener("click", copypgn)
$("side").addEventListener("change", () => {
    // Changing sides starts a new game with the other colour.
    state.human = $("side").value
    newgame()
})

// ?fen=...&side=b&movetime=100 sets up a game: a position to start from, the
// player's colour and the thinking time.
{
    const side = params.get("side")
    if (side === "w" || side === "b") state.human = side
    $("side").value = state.human
    const mt = params.get("movetime")
    if (mt && [...$("movetime").options].some((o) => o.value === mt)) $("movetime").value = mt
    const fen = params.get("fen")
    let start = null
    if (fen) {
        try {
            new Chess(fen)
            start = fen
        } catch (e) {
            halt("The position in the address is not one the referee accepts: " + e.message)
        }
    }
    if (!state.halted) newgame(start)
    else update()
}

// For the browser test and for anyone curious in the console.
window.tchess = {
    fen: () => state.game.fen(),
    legal: () => state.game.moves({verbose: true}).map((m) => m.lan),
    history: () => state.game.history({verbose: true}).map((m) => m.lan),
    searching: () => engine.searching,
    orientation: () => board.getOrientation(),
    result: () => gameresult(state.game),
}
