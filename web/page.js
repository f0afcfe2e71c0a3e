// What every part of the page shares: the one record of the game (state),
// the page's parts once made (connect), and the questions asked of the
// game everywhere: its result, whether the player may move, the position
// shown and the engine's position command. Nothing here changes the game.
import {Chess} from "chess.js"
import {gameresult} from "./referee.js"
import {makegame} from "./chess960.js"

export const $ = (id) => document.getElementById(id)

export const params = new URLSearchParams(location.search)

export const state = {
    game: new Chess(),
    human: "w",
    startfen: null, // null: the usual start position
    chess960: false, // the game is played under Chess960's castling
    startnumber: null, // the number of a Chess960 start position, if it is one
    accepted: true, // the engine has taken the start position
    checking: false, // the start position is put to the engine
    halted: null, // the referee's objection that stopped the game
    over: null, // an end the rules do not decide: resignation, time, agreement
    orientation: "w",
    searchstart: 0,
    tc: null, // {id, base, inc} in ms, or null for a fixed thinking time
    clock: {w: 0, b: 0}, // ms left when the side to move began its move
    turnstart: 0, // when the side to move began its move (performance.now)
    date: today(),
    view: null, // the ply shown while the game is reviewed; null: the newest
    eval: null, // the latest score, from White's side
    searchfor: null, // "move", "hint" or "draw": what the engine searches for
    nodes: 0,
    movenowat: 0, // when "move now" was pressed
    movenowms: null,
    before: null, // the game an import replaces, until the engine takes the import
    review: null, // {moves, plies}: the engine's search of each position, or null
}

export function today() {
    return new Date().toISOString().slice(0, 10).replaceAll("-", ".")
}

// The page's parts, made once by its script in this order: the sounds,
// the board, the board's keyboard grid, the game's review, the analysis
// board and the engine. Every module reads them from here.
export let sounds, board, keys, reviewer, analysis, engine
export function connect(parts) {
    if (parts.sounds) sounds = parts.sounds
    if (parts.board) board = parts.board
    if (parts.keys) keys = parts.keys
    if (parts.reviewer) reviewer = parts.reviewer
    if (parts.analysis) analysis = parts.analysis
    if (parts.engine) engine = parts.engine
}

export function result() {
    return state.over || gameresult(state.game)
}

export function inprogress() {
    return state.game.history().length > 0 && !result() && !state.halted
}

export function humanturn() {
    return !analysis.active && !reviewer.busy && !state.halted && state.accepted && !result() && state.game.turn() === state.human && engine.loaded
}

export function positioncommand(g = state.game) {
    const moves = g.history({verbose: true}).map((m) => m.lan)
    const base = state.startfen ? "position fen " + state.startfen : "position startpos"
    return moves.length ? base + " moves " + moves.join(" ") : base
}

// The position shown: the game's newest, or the one reviewed.
export function shown() {
    const g = state.game
    if (state.view === null) return {game: g, history: g.history({verbose: true})}
    const h = g.history({verbose: true}).slice(0, state.view)
    const v = makegame(state.startfen, state.chess960)
    for (const m of h) v.move(m)
    return {game: v, history: h}
}
