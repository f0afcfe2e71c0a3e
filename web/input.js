// The player's moves, by pointer, keyboard or typing: each is checked
// against the game's legal moves and played only in the game it was made
// in (a new game or take-back in between leaves it unplayed).
import {COLOR, INPUT_EVENT_TYPE} from "cm-chessboard/src/Chessboard.js"
import {MARKER_TYPE} from "cm-chessboard/src/extensions/markers/Markers.js"
import {PROMOTION_DIALOG_RESULT_TYPE} from "cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js"
import {castlingrook} from "./referee.js"
import {$, state, board, keys, analysis, engine, humanturn, shown} from "./page.js"
import {update} from "./display.js"
import {enginemove, played} from "./play.js"
import {playfromhere} from "./actions.js"

// A square picked by keyboard: the piece to move, then where it goes.
export function keypicked(sq) {
    const {game: v} = shown()
    board.removeLegalMovesMarkers()
    board.removeMarkers(MARKER_TYPE.frame)
    if (sq === null || !humanturn() || v.turn() !== state.human || engine.searching) return false
    const sel = keys.selected
    if (sel && sel !== sq) {
        const from = v.moves({square: sel, verbose: true})
        // A pawn reaching the last rank by keyboard becomes a queen; the
        // move field takes the others (e8=N).
        const m = from.find((x) => x.to === sq && (!x.promotion || x.promotion === "q")) ||
            from.find((x) => castlingrook(x) === sq)
        if (m) {
            playhuman(state.game, state.game.history().length, m.lan, true)
            return false
        }
    }
    const moves = v.moves({square: sq, verbose: true})
    if (!moves.length || sel === sq) return false
    board.addLegalMovesMarkers(moves)
    board.addMarker(MARKER_TYPE.frame, sq)
    return true
}

// The player's move in the game it was made in: a new game or a take-back
// pressed before it is played leaves it unplayed. Made in a position under
// review, it plays on from there. The move is named as UCI writes it: in
// Chess960 a king's step and its castling may share their squares.
function playhuman(game, plies, lan, animated) {
    if (game !== state.game || game.history().length !== plies) return
    if (state.view !== null) {
        playfromhere(false)
    }
    const m = state.game.moves({verbose: true}).find((x) => x.lan === lan)
    if (!m) {
        update()
        return
    }
    played(m)
    enginemove()
}

export function moveinput(event) {
    if (analysis.active) return analysis.moveinput(event)
    const {game: v} = shown()
    switch (event.type) {
    case INPUT_EVENT_TYPE.moveInputStarted: {
        if (!humanturn() || v.turn() !== state.human) return false
        const moves = v.moves({square: event.squareFrom, verbose: true})
        board.removeLegalMovesMarkers()
        board.addLegalMovesMarkers(moves)
        return moves.length > 0
    }
    case INPUT_EVENT_TYPE.validateMoveInput: {
        board.removeLegalMovesMarkers()
        if (!humanturn() || v.turn() !== state.human) return false
        const from0 = v.moves({square: event.squareFrom, verbose: true})
        const moves = from0.filter((m) => m.to === event.squareTo)
        const g = state.game
        const plies = g.history().length
        // The king put on its own rook castles on that side, as many
        // boards let it (and as Chess960 must).
        const castle = from0.find((m) => castlingrook(m) === event.squareTo)
        if (!moves.length && castle) {
            setTimeout(() => {
                // The board has taken the rook as the next piece to move.
                board.cancelMoveInput()
                board.removeLegalMovesMarkers()
                playhuman(g, plies, castle.lan, true)
            })
            return false
        }
        if (!moves.length) return false
        // A king put on g or c castles unless it can step there itself.
        const plain = moves.find((m) => !castlingrook(m)) || moves[0]
        const {from, to} = plain
        // A dragged piece is already where it goes, and the board keeps it
        // there. A move made by clicks is left to the page's redraw, which
        // slides it: the board's own slide ends in a call on the target
        // square, which a click elsewhere during the slide (New game, say)
        // has cleared by then.
        const dragged = !!document.querySelector(".cm-chessboard-draggable-piece")
        if (plain.promotion) {
            board.showPromotionDialog(to, state.human === "w" ? COLOR.white : COLOR.black, (r) => {
                if (r && r.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) {
                    playhuman(g, plies, from + to + r.piece.charAt(1), !dragged)
                } else if (g === state.game) update()
            })
            return dragged
        }
        // After the board has finished with the input: castling and en
        // passant also move or take a second piece, which the redraw shows.
        setTimeout(() => playhuman(g, plies, plain.lan, !dragged))
        return dragged
    }
    case INPUT_EVENT_TYPE.moveInputCanceled:
        board.removeLegalMovesMarkers()
        break
    }
}

// A typed move: standard notation (e4, Nxf3, O-O) or squares (e2e4).
export function typedmove(text) {
    const t = text.trim()
    if (!t) return
    const {game: v} = shown()
    if (!humanturn() || v.turn() !== state.human) {
        $("status").textContent = "It is not your move"
        return
    }
    const moves = v.moves({verbose: true})
    const plain = (s) => s.replace(/[+#!?]/g, "").replace(/0/g, "O")
    const m = moves.find((x) => x.lan === t.toLowerCase()) || moves.find((x) => plain(x.san) === plain(t))
    if (!m) {
        $("status").textContent = `"${t}" is not a legal move here`
        $("typedmove").select() // for the player to type it again
        return
    }
    $("typedmove").value = ""
    const g = state.game
    playhuman(g, g.history().length, m.lan, true)
}
