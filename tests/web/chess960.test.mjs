// The page's Chess960: the start arrays by number, castling by the rook's
// square, and the game record, under node's test runner. Stockfish is the
// oracle for the move counts.
import {test} from "node:test"
import assert from "node:assert/strict"
import {spawnSync} from "node:child_process"
import {existsSync} from "node:fs"
import {Chess} from "chess.js"
import {Chess960, chess960array, chess960fen, chess960number, needs960, makegame} from "../../web/chess960.js"
import {refereemove, gameresult, pvtext, castlingrook} from "../../web/referee.js"

test("start arrays by the standard numbering", () => {
    const cases = [
        [0, "BBQNNRKR"],
        [1, "BQNBNRKR"],
        [518, "RNBQKBNR"],
        [959, "RKRNNQBB"],
    ]
    for (const [n, array] of cases) {
        assert.equal(chess960array(n), array, `number ${n}`)
        assert.equal(chess960number(chess960fen(n)), n, `the number of ${array}`)
    }
    for (const bad of [-1, 960, 1.5, NaN, "5"]) assert.throws(() => chess960array(bad), RangeError, String(bad))
})

test("the 960 numbers give 960 different legal arrays", () => {
    const seen = new Set()
    for (let n = 0; n < 960; n++) {
        const a = chess960array(n)
        seen.add(a)
        const b = [...a].flatMap((p, i) => (p === "B" ? [i % 2] : []))
        const [r1, k, r2] = [a.indexOf("R"), a.indexOf("K"), a.lastIndexOf("R")]
        assert.ok(b.length === 2 && b[0] !== b[1], `${n} ${a}: bishops on both colours`)
        assert.ok(r1 < k && k < r2, `${n} ${a}: the king between the rooks`)
        assert.equal([...a].sort().join(""), "BBKNNQRR", `${n} ${a}: the eight pieces`)
    }
    assert.equal(seen.size, 960)
})

// Castling by the rook's square, with each edge of the rule.
test("castling in Chess960: the king takes its own rook", () => {
    const cases = [
        // fen, UCI move, legal, why
        ["r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", true, "the standard squares"],
        ["r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", false, "not the king's two steps"],
        ["4k3/8/8/8/8/8/8/1R4KR w K - 0 1", "g1h1", true, "the king already on its target: only the rook moves"],
        ["4k3/8/8/8/8/8/8/RK6 w Q - 0 1", "b1a1", true, "king b1, rook a1: to c1 and d1"],
        ["4k3/8/8/8/8/8/8/1K3R2 w K - 0 1", "b1f1", true, "the rook on the king's target's neighbour"],
        ["4k3/8/8/8/8/8/8/4KR2 w K - 0 1", "e1f1", true, "the rook on its own target"],
        ["4k3/8/8/8/8/8/8/5KR1 w K - 0 1", "f1g1", true, "the rook on the king's target"],
        ["4k3/8/8/8/8/8/8/1KN3R1 w K - 0 1", "b1g1", false, "a piece in the way"],
        ["4k3/8/8/8/8/8/8/1K2R1N1 w K - 0 1", "b1e1", false, "a piece on the king's target"],
        ["4k3/8/8/8/8/8/8/R2K1N2 w Q - 0 1", "d1a1", true, "a piece beyond the king's path is no bar"],
        ["4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "e1a1", false, "a piece on the rook's path"],
        ["4k3/8/8/8/8/8/8/1K3R2 w - - 0 1", "b1f1", false, "no right"],
        ["4k3/8/8/8/8/4r3/8/1K3R2 w K - 0 1", "b1f1", false, "the king would cross e1, which the rook covers"],
        ["4k3/8/8/8/8/6r1/8/1K3R2 w K - 0 1", "b1f1", false, "the king's target attacked"],
        ["4k3/8/8/8/8/7r/8/1K5R w K - 0 1", "b1h1", true, "only the rook's square attacked"],
        ["4k3/8/8/8/1r6/8/8/1K3R2 w K - 0 1", "b1f1", false, "out of check by castling"],
        ["4k3/8/8/8/8/8/8/qR3K2 w B - 0 1", "f1b1", false, "the rook shielded the king's target"],
        ["r3k1r1/8/8/8/8/8/8/4K3 b gq - 0 1", "e8g8", true, "Shredder-FEN: the file names the rook"],
        ["1r1k2r1/8/8/8/8/8/8/4K3 b k - 0 1", "d8g8", true, "X-FEN: k names the outermost rook"],
    ]
    for (const [fen, uci, legal, why] of cases) {
        const g = new Chess960(fen)
        const m = refereemove(g, uci)
        assert.equal(m !== null, legal, `${why}: ${uci} in ${fen}`)
        if (m) {
            assert.ok(m.san.startsWith("O-O"), `${why}: written ${m.san}`)
            assert.equal(castlingrook(m), uci.slice(2), `${why}: the rook's square`)
        }
    }
})

test("castling moves both pieces and gives up the side's rights", () => {
    const cases = [
        // fen, move, the first rank after, the castling field after
        ["r3k2r/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1", "e1g1", "1R3RK1", "kq"],
        ["r3k2r/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1", "e1b1", "2KR2R1", "kq"],
        ["4k3/8/8/8/8/8/8/1K3R2 w K - 3 9", "b1f1", "5RK1", "-"],
        ["r3k1r1/8/8/8/8/8/8/R3KR2 b AFag - 0 1", "e8a8", null, "KQ"],
    ]
    for (const [fen, uci, rank, rights] of cases) {
        const g = new Chess960(fen)
        g.move(refereemove(g, uci))
        const f = g.fen().split(" ")
        if (rank) assert.equal(f[0].split("/")[7], rank, `${uci} in ${fen}`)
        assert.equal(f[2], rights, `${uci} in ${fen}: the rights`)
        if (fen.includes(" 3 9")) assert.deepEqual(f.slice(3), ["-", "4", "9"], "the clocks go on")
        g.undo()
        assert.equal(g.fen(), new Chess960(fen).fen(), `${uci} taken back`)
    }
})

test("a rook that moves or is taken gives up its right, written as X-FEN", () => {
    const g = new Chess960("rk4r1/8/8/8/8/8/8/RK4R1 w KQkq - 0 1")
    for (const [uci, rights] of [["g1g7", "Qkq"], ["a8a1", "k"]]) {
        g.move(refereemove(g, uci))
        assert.equal(g.fen().split(" ")[2], rights, uci)
    }
    // A second rook beside the outermost: the file is named.
    assert.equal(new Chess960("4k3/8/8/8/8/8/8/R1K2R1R w F - 0 1").fen().split(" ")[2], "F")
})

// The standard array under Chess960's rules plays as standard chess does,
// castling aside: the same moves, positions and notation over random games.
test("start position 518 plays as the rules library's standard chess", () => {
    let seed = 7
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648)
    // The library's castling as UCI_Chess960 names it: the king takes its rook.
    const castled = (m) => (castlingrook(m) ? m.from + castlingrook(m) : m.lan)
    let castles = 0
    // Openings that clear the way for castling on either side.
    const openings = [["e2e4", "e7e5", "g1f3", "g8f6", "f1c4", "f8c5"],
        ["d2d4", "d7d5", "b1c3", "b8c6", "c1f4", "c8f5", "d1d2", "d8d7"], []]
    for (const opening of openings) {
        const a = new Chess()
        const b = new Chess960(chess960fen(518))
        for (let ply = 0; ply < 60 && !a.isGameOver(); ply++) {
            const ma = a.moves({verbose: true})
            const mb = b.moves({verbose: true})
            assert.deepEqual(mb.map((m) => [m.lan, m.san]).sort(), ma.map((m) => [castled(m), m.san]).sort(), a.fen())
            assert.equal(b.fen(), a.fen())
            assert.equal(gameresult(b), gameresult(a))
            // Castle whenever it can, to reach the positions after.
            const pick = ma.find((m) => m.lan === opening[ply]) || ma.find((m) => castled(m) !== m.lan) ||
                ma[Math.floor(random() * ma.length)]
            if (castled(pick) !== pick.lan) castles++
            a.move(pick)
            b.move(castled(pick))
        }
        assert.equal(gameresult(b), gameresult(a))
    }
    assert.ok(castles >= 4, `castled ${castles} times`)
})

// Stockfish counts the moves of positions where castling matters.
const STOCKFISH = "/usr/games/stockfish"
test("move counts equal stockfish's in Chess960 positions", {skip: !existsSync(STOCKFISH) && "no stockfish"}, () => {
    const fens = [
        chess960fen(0), chess960fen(959), chess960fen(518),
        "1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w KQkq - 0 1",
        "rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w KQkq - 0 1",
        "1rk3r1/ppp2ppp/8/3pp3/2B1P3/8/PPPP1PPP/1RK1n1R1 w KQkq - 0 1",
        "2r1kr2/8/8/8/8/8/8/2R1KR2 w KQkq - 0 1",
        "r5kr/8/8/8/8/8/8/R5KR w KQkq - 0 1",
        "qr4kr/1p3p1p/8/8/8/8/1P3P1P/QR4KR b KQkq - 0 1",
        "4k3/8/8/8/8/8/8/qR3K1R w KB - 0 1",
    ]
    const perft = (g, d) => {
        if (d === 0) return 1
        const moves = g.moves({verbose: true})
        if (d === 1) return moves.length
        let n = 0
        for (const m of moves) {
            g.move(m)
            n += perft(g, d - 1)
            g.undo()
        }
        return n
    }
    // Depth 3 where castling comes and goes in the first moves, 2 elsewhere.
    const depth = (i) => (i === 5 ? 3 : 2)
    const input = ["uci", "setoption name UCI_Chess960 value true"]
    fens.forEach((fen, i) => input.push(`position fen ${fen}`, `go perft ${depth(i)}`))
    input.push("quit")
    const out = spawnSync(STOCKFISH, {input: input.join("\n") + "\n", encoding: "utf8"}).stdout
    const counts = [...out.matchAll(/^Nodes searched: (\d+)$/gm)].map((m) => Number(m[1]))
    assert.equal(counts.length, fens.length, out)
    fens.forEach((fen, i) => assert.equal(perft(new Chess960(fen), depth(i)), counts[i], fen))
})

test("the record: Chess960's tags, castling written O-O, a PGN read back", () => {
    const g = new Chess960(chess960fen(0))
    const moves = ["d1e3", "d8e6", "e1d3", "e8d6", "c2c3", "c7c6", "c1c2", "c8c7", "g1f1"]
    for (const m of moves) g.move(refereemove(g, m))
    assert.deepEqual(g.history(), ["Ne3", "Ne6", "Nd3", "Nd6", "c3", "c6", "Qc2", "Qc7", "O-O-O"])
    assert.equal(g.fen(), "bb3rkr/ppqppppp/2pnn3/8/8/2PNN3/PPQPPPPP/BBKR3R b kq - 3 5")
    const headers = g.getHeaders()
    assert.equal(headers.Variant, "Chess960")
    assert.equal(headers.SetUp, "1")
    assert.equal(headers.FEN, chess960fen(0))
    const text = g.pgn()
    assert.ok(text.includes(`[Variant "Chess960"]\n[SetUp "1"]\n[FEN "${chess960fen(0)}"]`), text)
    assert.match(text, /\n\n1\. Ne3 Ne6 2\. Nd3 Nd6 3\. c3 c6 4\. Qc2 Qc7 5\. O-O-O \*$/)
    const back = new Chess960(headers.FEN)
    back.loadmoves(text)
    assert.equal(back.fen(), g.fen())
    assert.equal(pvtext(chess960fen(0), moves.slice(4), true).split(" ").slice(0, 3).join(" "), "1.c3 c6 2.Qc2")
    assert.equal(pvtext(g.history({verbose: true})[7].after, ["g1f1"], true), "5.O-O-O")
})

test("which FENs need Chess960's castling", () => {
    const cases = [
        ["rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false],
        ["r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", false],
        [chess960fen(0), true],
        ["r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", true],
        ["4k3/8/8/8/8/8/8/1R4KR w K - 0 1", true],
    ]
    for (const [fen, want] of cases) assert.equal(needs960(fen), want, fen)
    assert.ok(makegame(chess960fen(3), true) instanceof Chess960)
    assert.ok(makegame(null, false) instanceof Chess)
})
