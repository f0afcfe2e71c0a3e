// The engine in a Web Worker. Each message from the page is one UCI line,
// fed to the engine whole; each line the engine prints is posted back as
// {out: line}, each line of the runtime's standard error as {err: line},
// and a failure to load or an abort as {fail: what}. A "go" runs to its
// end inside the call, so the search is bounded by the engine's own clock
// ("go movetime"); the page stops a search early only by ending this
// worker and starting another.
"use strict"

importScripts("tchess-engine.js")

let engine = null
const waiting = [] // lines that came before the engine was loaded

function feed(line) {
    engine.ccall("webcommand", "number", ["string"], [line])
}

onmessage = (e) => {
    if (engine) feed(e.data)
    else waiting.push(e.data)
}

createTchess({
    print: (line) => postMessage({out: line}),
    printErr: (line) => postMessage({err: line}),
    onAbort: (what) => postMessage({fail: String(what)}),
}).then((m) => {
    engine = m
    for (const line of waiting) feed(line)
    waiting.length = 0
}, (e) => postMessage({fail: String(e)}))
