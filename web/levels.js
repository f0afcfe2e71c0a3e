// Levels, styles and clocks as the player chooses them: the tables behind
// the choices, the Elo sent for a level (inside the engine's announced
// range), and the options sent before a search that follows a change.
import {$, state, engine} from "./page.js"

// The playing levels: the Elo asked of the engine through UCI_Elo with
// UCI_LimitStrength on; null is the engine at full strength. What the
// engine announces as UCI_Elo's range bounds the number sent.
// The engine's levels run from 1100 to 1900, measured (docs/levels.md): these are
// the steps it can back.
export const LEVELS = [
    {name: "Beginner", elo: 1100},
    {name: "Casual", elo: 1300},
    {name: "Club", elo: 1500},
    {name: "Strong club", elo: 1700},
    {name: "Expert", elo: 1900},
    {name: "Full strength", elo: null},
]
const DEFAULT_LEVEL = "Club"

// Clocks: minutes and seconds of increment; "none" plays on a fixed
// thinking time per engine move instead.
const TIME_CONTROLS = [
    {id: "none", name: "No clock"},
    {id: "60+0", name: "1 min"},
    {id: "180+2", name: "3 min + 2 s"},
    {id: "300+3", name: "5 min + 3 s"},
    {id: "600+5", name: "10 min + 5 s"},
    {id: "900+10", name: "15 min + 10 s"},
    {id: "1800+0", name: "30 min"},
]
const DEFAULT_TC = "600+5"

export function parsetc(id) {
    const m = /^(\d+)\+(\d+)$/.exec(id || "")
    return m ? {id, base: Number(m[1]) * 1000, inc: Number(m[2]) * 1000} : null
}

function level() {
    return LEVELS.find((l) => l.name === $("level").value) || LEVELS[LEVELS.length - 1]
}

// The Elo sent for a level: inside the range the engine announces.
function levelelo(l) {
    const o = engine.options.UCI_Elo
    let elo = l.elo
    if (o && o.min !== null && elo < o.min) elo = o.min
    if (o && o.max !== null && elo > o.max) elo = o.max
    return elo
}

// Whether the engine lacks the playing levels: it plays at full strength.
function nolevels() {
    return !engine.options.UCI_Elo || engine.unknown.has("UCI_Elo")
}

export function enginelabel() {
    const l = level()
    const strength = l.elo === null || nolevels() || $("style").value !== "Strong" ? "full strength"
        : `level ${levelelo(l)}`
    return `${engine.name} (${$("style").value}, ${strength})`
}

// Fills the choices from the tables above.
export function fillchoices() {
    for (const l of LEVELS) $("level").add(new Option(l.elo === null ? l.name : `${l.name} (${l.elo})`, l.name))
    for (const t of TIME_CONTROLS) $("timecontrol").add(new Option(t.name, t.id))
    $("level").value = DEFAULT_LEVEL
    $("timecontrol").value = DEFAULT_TC
}

// The levels are played by the Strong style; Classic plays at full
// strength. Whichever of the two the player chose last gives way.
export function matchstyle(chosen) {
    const note = $("stylenote")
    if ($("style").value !== "Classic" || level().elo === null) return
    if (chosen === "style") {
        $("level").value = LEVELS[LEVELS.length - 1].name
        note.textContent = "Classic plays at full strength: the level is now Full strength."
    } else {
        $("style").value = "Strong"
        note.textContent = "The levels are played by the Strong style: the style is now Strong."
    }
    note.hidden = false
}

// Whether the engine plays Chess960; an engine without it plays none.
export function can960() {
    return !!engine.options.UCI_Chess960 && !engine.unknown.has("UCI_Chess960")
}

// The game's castling rules, sent to an engine that knows both.
export function sendvariant() {
    if (engine.ready && can960()) engine.setoption("UCI_Chess960", state.chess960 ? "true" : "false")
}

// Style and level, sent before each search that follows a change; an
// engine without the levels says so and plays on at full strength.
export function sendoptions() {
    if (!engine.ready) return
    engine.setoption("Style", $("style").value)
    const l = level()
    engine.setoption("UCI_LimitStrength", l.elo === null ? "false" : "true")
    if (l.elo !== null) engine.setoption("UCI_Elo", levelelo(l))
    sendvariant()
    engine.send("isready")
    engine.waiters.push(() => {
        const lacks = nolevels()
        $("levelnote").hidden = !lacks || l.elo === null
        $("levelnote").textContent = lacks ? "This engine has no playing levels: it plays at full strength." : ""
    })
}
