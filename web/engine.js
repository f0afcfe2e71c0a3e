// The engine's client: a Web Worker speaking UCI, started, restarted and
// ended here. It reads only what the engine announces and says; it keeps no
// game, and tells the page through its handlers (ready, info, progress,
// failed) and the done() of each search.
import {parseinfo} from "./referee.js"

// The engine in its worker. A search ends on the engine's own clock. To
// end one early it is told to stop: through the shared stop flag when the
// page is cross-origin isolated, which the search reads within a few
// thousand nodes; otherwise a worker busy in a search reads no message
// until it ends, so the worker is ended and a fresh one started.
export class Engine {
    constructor(handlers) {
        this.handlers = handlers
        this.name = "tchess"
        this.worker = null
        this.loaded = false // once ready, the player may move while a restarted engine loads
        this.broken = null // why the engine cannot play, once it has failed
        this.options = {} // what the engine announced: name -> {type, min, max}
        this.unknown = new Set() // options the engine said it does not know
        this.flag = null
    }

    start() {
        this.ready = false
        this.searching = false
        this.onbest = null
        this.said = [] // the engine's "info string" lines since the last position
        this.waiters = [] // answers expected from "isready", oldest first
        this.broken = null
        this.line_ = null // the latest line of the search under way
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
            else if (d.progress !== undefined) {
                if (this.searching) this.handlers.progress(d.progress)
            }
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
        this.flag = null
        if (self.crossOriginIsolated && typeof SharedArrayBuffer === "function") {
            const shared = new SharedArrayBuffer(4)
            this.flag = new Int32Array(shared)
            w.postMessage({stopflag: shared})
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
        // The page names its opponent without the version that rating lists
        // want: it is read aloud after every move and the page is one build.
        if (text.startsWith("id name ")) this.name = text.slice(8).trim().replace(/ \d+(\.\d+)+$/, "")
        else if (text.startsWith("option name ")) {
            const m = /^option name (.+?) type (\S+)(.*)$/.exec(text)
            if (m) {
                const min = /\bmin (-?\d+)/.exec(m[3])
                const max = /\bmax (-?\d+)/.exec(m[3])
                this.options[m[1]] = {type: m[2], min: min ? Number(min[1]) : null, max: max ? Number(max[1]) : null}
            }
        } else if (text === "readyok") {
            const done = this.waiters.shift()
            if (done) done()
        } else if (text.startsWith("info string ")) {
            const said = text.slice(12).trim()
            // An option this build lacks is no word about the position.
            const unknown = /^unknown option (.+)$/.exec(said)
            if (unknown) this.unknown.add(unknown[1])
            else this.said.push(said)
        } else if (text.startsWith("info ")) {
            const info = parseinfo(text)
            if (info && this.searching) {
                if (info.pv) this.line_ = info
                this.handlers.info(info)
            }
        } else if (text.startsWith("bestmove")) {
            const best = text.split(/\s+/)[1] || ""
            const done = this.onbest
            this.searching = false
            this.onbest = null
            if (done) done(best)
        }
    }

    setoption(name, value) {
        this.send(value === undefined ? `setoption name ${name}` : `setoption name ${name} value ${value}`)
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

    // Searches the position with the "go" line given; done(best) is called
    // with the move the engine printed, whatever it is.
    go(position, goline, done) {
        this.searching = true
        this.onbest = done
        this.said = []
        this.line_ = null
        this.send(position)
        this.send(goline)
    }

    // Asks the search under way to end now; false when this page cannot
    // reach a busy worker.
    stopnow() {
        if (!this.searching) return true
        if (!this.flag) return false
        Atomics.store(this.flag, 0, 1)
        return true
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
