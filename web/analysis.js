// The analysis board: a position set up, imported or taken from the game,
// moves made freely for both sides, and the engine's best lines (one to
// three) searched anew after every change. The game waits meanwhile.
import {Chess} from "chess.js"
import {makegame} from "./chess960.js"
import {INPUT_EVENT_TYPE} from "cm-chessboard/src/Chessboard.js"
import {MARKER_TYPE} from "cm-chessboard/src/extensions/markers/Markers.js"
import {PROMOTION_DIALOG_RESULT_TYPE} from "cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js"
import {pvtext, scoretext, castlingrook} from "./referee.js"

// How long one position is searched at most: the lines deepen until then,
// or until the position changes.
const ANALYSIS_MS = 60000

export class Analysis {
    // page: {engine, $, board, redraw(), resume(), drawn(game), chess960()}
    // from the page: redraw() draws the page, which calls draw() while the
    // analysis board is out; drawn(game) follows each drawing; chess960()
    // says whether positions are set up under Chess960's castling.
    constructor(page) {
        this.page = page
        this.drawnat = null // the last drawing: {start, plies}
        this.active = false
        this.game = null
        this.startfen = null
        this.lines = []
        this.searched = null // the FEN the engine was last asked about
    }

    enter(fen) {
        this.active = true
        this.setup(fen)
    }

    leave() {
        this.active = false
        this.game = null
        this.stop()
        this.page.resume()
    }

    // A FEN or a PGN (its last position); false with the reason when the
    // rules refuse it.
    load(text) {
        const t = text.trim()
        try {
            if (/^[1-8pnbrqkPNBRQK]+(\/[1-8pnbrqkPNBRQK]+){7}(\s|$)/.test(t)) {
                this.setup(t)
            } else {
                const g = new Chess()
                g.loadPgn(t)
                const start = g.getHeaders().FEN
                this.setup(start || new Chess().fen())
                for (const m of g.history({verbose: true})) this.game.move(m.lan)
                this.changed()
            }
            return true
        } catch (e) {
            this.page.$("anerror").textContent = `Not set up: ${e.message}`
            this.page.$("anerror").hidden = false
            return false
        }
    }

    setup(fen) {
        const g = makegame(fen, this.page.chess960())
        this.game = g
        this.startfen = g.fen()
        this.page.$("anerror").hidden = true
        this.changed()
    }

    // A move on the board by either side, as UCI writes it: true when the
    // rules take it.
    play(lan) {
        const m = this.game.moves({verbose: true}).find((x) => x.lan === lan)
        if (!m) return false
        this.game.move(m)
        this.changed()
        return true
    }

    undo() {
        if (this.game.history().length && this.game.undo()) this.changed()
    }

    multipv() {
        return Number(this.page.$("multipv").value) || 1
    }

    changed() {
        this.lines = []
        this.show()
        this.page.redraw()
        this.search()
    }

    stop() {
        const e = this.page.engine
        if (e.searching) {
            e.onbest = null
            e.restart() // the next search waits for the fresh engine
        }
        this.searched = null
    }

    // A search of the position shown, with the lines asked for; called
    // again once a restarted engine is ready.
    search() {
        const e = this.page.engine
        if (!this.active || !this.game) return
        if (e.searching) this.stop()
        if (!e.ready) return
        const fen = this.game.fen()
        this.searched = fen
        this.said = null
        if (this.game.isGameOver()) {
            this.show()
            return
        }
        e.setoption("Style", "Strong")
        e.setoption("UCI_LimitStrength", "false")
        e.setoption("MultiPV", this.multipv())
        e.setoption("UCI_AnalyseMode", "true")
        e.go("position fen " + fen, "go movetime " + ANALYSIS_MS, () => {
            if (this.searched === fen && !this.lines.length && e.said.length) {
                this.said = e.said.join("; ")
                this.show()
            }
        })
    }

    // The board: the position, the last move, a king in check; moves for
    // both sides.
    draw() {
        const {board, $} = this.page
        const g = this.game
        const h = g.history({verbose: true})
        // A move (or one taken back) slides; a position set up is put at once.
        const d = this.drawnat
        const slide = !!d && d.start === this.startfen && Math.abs(d.plies - h.length) === 1
        this.drawnat = {start: this.startfen, plies: h.length}
        board.setPosition(g.fen(), slide)
        board.removeMarkers(MARKER_TYPE.square)
        board.removeMarkers(MARKER_TYPE.frameDanger)
        const last = h[h.length - 1]
        if (last) {
            board.addMarker(MARKER_TYPE.square, last.from)
            board.addMarker(MARKER_TYPE.square, last.to)
        }
        if (g.inCheck()) {
            const king = g.findPiece({type: "k", color: g.turn()})[0]
            if (king) board.addMarker(MARKER_TYPE.frameDanger, king)
        }
        board.removeArrows()
        $("status").textContent = "Analysis board: moves for both sides"
        $("status").dataset.state = "analysis"
        if (board.isMoveInputEnabled()) board.disableMoveInput()
        board.enableMoveInput((e) => this.moveinput(e))
        $("evalgraph").toggleAttribute("hidden", true)
        this.page.drawn(g)
    }

    // The board's move input, for the side to move whichever it is.
    moveinput(event) {
        const {board} = this.page
        const g = this.game
        switch (event.type) {
        case INPUT_EVENT_TYPE.moveInputStarted: {
            const moves = g.moves({square: event.squareFrom, verbose: true})
            board.removeLegalMovesMarkers()
            board.addLegalMovesMarkers(moves)
            return moves.length > 0
        }
        case INPUT_EVENT_TYPE.validateMoveInput: {
            board.removeLegalMovesMarkers()
            const from = g.moves({square: event.squareFrom, verbose: true})
            const m = from.find((x) => x.to === event.squareTo) || from.find((x) => castlingrook(x) === event.squareTo)
            if (!m) return false
            if (m.promotion) {
                board.showPromotionDialog(m.to, g.turn(), (r) => {
                    if (r && r.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
                        this.play(m.from + m.to + r.piece.charAt(1))
                    } else this.page.redraw()
                })
                return false
            }
            // The page draws the move once the board has finished with the
            // input (which may have taken the rook as the next piece).
            setTimeout(() => {
                board.cancelMoveInput()
                this.play(m.lan)
            })
            return false
        }
        case INPUT_EVENT_TYPE.moveInputCanceled:
            board.removeLegalMovesMarkers()
            break
        }
    }

    // An info line of the search under way.
    info(info) {
        if (!this.active || !info.pv || !info.score) return
        const k = (info.multipv || 1) - 1
        if (k >= this.multipv()) return
        this.lines[k] = {depth: info.depth, score: info.score, pv: info.pv}
        this.show()
    }

    show() {
        const $ = this.page.$
        const list = $("lines")
        list.textContent = ""
        if (!this.game) return
        const g = this.game
        $("anfen").value = g.fen()
        let words = ""
        if (g.isCheckmate()) words = "Checkmate"
        else if (g.isStalemate()) words = "Stalemate"
        else if (g.isDraw()) words = "A draw by the rules"
        else if (this.said) words = `The engine refuses this position: ${this.said}`
        $("anstatus").textContent = words || `${g.turn() === "w" ? "White" : "Black"} to move`
        this.lines.forEach((l) => {
            if (!l) return
            const li = document.createElement("li")
            const b = document.createElement("b")
            b.textContent = scoretext(l.score, g.turn())
            li.appendChild(b)
            const line = pvtext(g.fen(), l.pv.slice(0, 10), this.page.chess960())
            li.appendChild(document.createTextNode(` (depth ${l.depth}) ` + line))
            list.appendChild(li)
        })
    }
}
