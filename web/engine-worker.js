// The engine in a Web Worker. Each message from the page is one UCI line,
// fed to the engine whole; each line the engine prints is posted back as
// {out: line}, each line of the runtime's standard error as {err: line},
// and a failure to load or an abort as {fail: what}.
//
// A "go" runs to its end inside the call, so no message reaches this worker
// while the engine searches. What the search does hear is its standard
// input, which it polls every few thousand nodes: that input is served here
// from a SharedArrayBuffer the page may hand over ({stopflag: buffer}, only
// when the page is cross-origin isolated). When the page sets the flag the
// engine reads "stop" at its next poll and ends the search with its move.
// The polls also give the page the search's progress between its
// iterations ({progress: {nodes, ms}}), which the engine prints only at the
// end of each.
"use strict"

importScripts("tchess-engine.js")

let engine = null
const waiting = [] // lines that came before the engine was loaded
let stopflag = null // Int32Array on the page's SharedArrayBuffer, or null
let pending = [] // bytes of "stop\n" not yet read by the engine
let polls = 0
let searchstart = 0
let lastpost = 0

// The engine polls its input every this many nodes (classic/search.h).
const POLLNODES = 4096
const PROGRESSMS = 200

function feed(line) {
    if (/^\s*go\b/.test(line)) {
        // A stop meant for an ended search is not for this one.
        if (stopflag) Atomics.store(stopflag, 0, 0)
        pending = []
        polls = 0
        searchstart = lastpost = performance.now()
    }
    engine.ccall("webcommand", "number", ["string"], [line])
}

function polled() {
    polls++
    const now = performance.now()
    if (now - lastpost >= PROGRESSMS) {
        lastpost = now
        postMessage({progress: {nodes: polls * POLLNODES, ms: Math.round(now - searchstart)}})
    }
    if (!pending.length && stopflag && Atomics.exchange(stopflag, 0, 0)) {
        pending = Array.from("stop\n", (c) => c.charCodeAt(0))
    }
    return pending.length ? 1 /* POLLIN */ : 0
}

// The engine's standard input: readable only when a stop waits, so that a
// poll with nothing to read is no end of input.
function hookinput(m) {
    const stream = m.FS.getStream(0)
    if (!stream) return
    stream.stream_ops = Object.assign({}, stream.stream_ops, {
        poll: () => polled(),
        read: (s, buffer, offset, length) => {
            const n = Math.min(length, pending.length)
            for (let i = 0; i < n; i++) buffer[offset + i] = pending[i]
            pending = pending.slice(n)
            return n
        },
    })
}

onmessage = (e) => {
    const d = e.data
    if (d && typeof d === "object" && d.stopflag) {
        stopflag = new Int32Array(d.stopflag)
        return
    }
    if (engine) feed(d)
    else waiting.push(d)
}

createTchess({
    print: (line) => postMessage({out: line}),
    printErr: (line) => postMessage({err: line}),
    onAbort: (what) => postMessage({fail: String(what)}),
}).then((m) => {
    hookinput(m)
    engine = m
    for (const line of waiting) feed(line)
    waiting.length = 0
}, (e) => postMessage({fail: String(e)}))
