#!/usr/bin/python3
"""The board page in a real browser: headless Chromium, driven by Selenium,
loads the web build from a server on 127.0.0.1 and plays through the page's
own controls, clicking squares and buttons as a player would.

usage: pagetest.py WEBDIR SHOTDIR

Every engine move must be accepted by the page's referee (the page shows a
refusal in #error, and the game's moves are replayed here against the list
the page shows); set-up positions reach mate, stalemate and the fifty-move
rule, whose results must be the ones shown; take back and new game are
pressed while the engine thinks, and new game while the board slides the
player's move; a promotion is chosen in the chooser; a game of 100 plies
keeps its newest move in sight; set-up positions the engine refuses are
refused before the game starts, with the engine's reason; the page plays
from a server that sends WebAssembly as plain bytes, and opened as a file
it says how to serve it. Then what a player of web chess expects: clocks
and a falling flag, move now (cross-origin isolated or not), resign, a
draw offer, a hint, style and level, the game kept over a reload and the
questions before one is given up, review, import and export, the engine's
line as an arrow and its evaluation bar, sounds, typed moves and what
screen readers are told; the four screen sizes light and dark with
axe-core's judgement; and a whole game on 3 min + 2 s played to its end.
The browser console must stay free of errors and warnings other than the
engine's own notes. Screenshots go to SHOTDIR.

Waits are for things to happen, never for them to be quick: each has a
generous bound only so that a page that never answers fails the test.

The page draws its move list and board pieces anew on every change, so
what it shows is read in one script call that returns plain values: an
element found in one call and read in the next may be gone by then.
"""
import functools
import http.server
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

if sys.argv[1:2] in (["-h"], ["--help"]):  # before Selenium, which a reader may not have
    print(__doc__.strip())
    sys.exit(0)

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.support.ui import Select

PATIENCE = 90  # seconds before a wait is taken as "never"
ENGINE_NOTE = "tchess engine: "  # how the page passes on the engine's standard error

failures = []
passes = []
served = {"bytes": 0, "files": set()}


def check(cond, what):
    print(("ok   " if cond else "FAIL ") + what, flush=True)
    (passes if cond else failures).append(what)
    return cond


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    def copyfile(self, source, outputfile):
        n = 0
        while True:
            chunk = source.read(65536)
            if not chunk:
                break
            outputfile.write(chunk)
            n += len(chunk)
        served["bytes"] += n
        served["files"].add(self.path.split("?")[0])


class Isolated(Quiet):
    """The page cross-origin isolated, as a server set up for it sends it:
    the engine's search can then be told to stop through shared memory."""

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


class Octets(Quiet):
    """A server that does not know WebAssembly (busybox httpd, for one):
    the engine's file comes as plain bytes."""
    extensions_map = {**Quiet.extensions_map, ".wasm": "application/octet-stream"}


def serve(webdir, kind=Quiet):
    handler = functools.partial(kind, directory=webdir)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(profile):
    o = Options()
    o.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile, "--window-size=1200,900"):
        o.add_argument(flag)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    # Leaving a game in progress asks first; the test's own navigations go.
    o.set_capability("unhandledPromptBehavior", "accept")
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)


class Missing(Exception):
    """What the page should show is not there (yet)."""


class Page:
    def __init__(self, driver, base):
        self.d = driver
        self.base = base
        self.console = []

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def wait(self, what, cond):
        end = time.monotonic() + PATIENCE
        while time.monotonic() < end:
            v = cond()
            if v:
                return v
            time.sleep(0.05)
        check(False, "in time: " + what)
        return None

    def open(self, **query):
        url = self.base + "index.html"
        # A game the test sets up is against the engine at full strength
        # unless it names a level: a level answers at once, and the checks
        # of a search in progress need one that takes its time.
        if query and "level" not in query:
            query["level"] = "Full strength"
        if query:
            url += "?" + urllib.parse.urlencode(query)
        self.d.get(url)
        return self.wait("the page is ready for a move or over",
                         lambda: self.state() in ("human", "over", "halted"))

    def state(self):
        return self.js("const s = document.getElementById('status'); return s && s.dataset.state")

    def status(self):
        return self.js("return document.getElementById('status').textContent")

    def text(self, ident):
        return self.js("const e = document.getElementById(arguments[0]); return e ? e.textContent : ''", ident)

    def value(self, ident):
        return self.js("return document.getElementById(arguments[0]).value", ident)

    def error(self):
        return self.js("const e = document.getElementById('error'); return e.hidden ? '' : e.textContent")

    def history(self):
        return self.js("return window.tchess.history()")

    def shown_sans(self):
        return self.js("return [...document.querySelectorAll('#moves .san')].map((e) => e.textContent)")

    def count(self, selector):
        return self.js("return document.querySelectorAll(arguments[0]).length", selector)

    def square(self, sq):
        e = self.js("return document.querySelector(`#board rect[data-square='${arguments[0]}']`)", sq)
        if e is None:
            raise Missing("square " + sq)
        return e

    def shown(self, selector):
        """The first element of the selector that is drawn on the screen, or None."""
        return self.js("""for (const e of document.querySelectorAll(arguments[0])) {
            const r = e.getBoundingClientRect()
            if (r.width > 0 && r.height > 0 && getComputedStyle(e).visibility !== 'hidden') return e
        }
        return null""", selector)

    def present(self, selector):
        e = self.shown(selector)
        if e is None:
            raise Missing(selector)
        return e

    def again(self, act):
        """The board draws its squares anew when it turns: an action on a
        square drawn away (or not yet drawn) is tried again on the new one."""
        end = time.monotonic() + 10
        while time.monotonic() < end:
            try:
                return act()
            except (StaleElementReferenceException, Missing):
                time.sleep(0.05)
        return act()

    def click(self, sq):
        self.again(lambda: ActionChains(self.d, duration=50).move_to_element(self.square(sq))
                   .click().perform())

    def drag(self, a, b):
        self.again(lambda: ActionChains(self.d).click_and_hold(self.square(a)).pause(0.1)
                   .move_to_element(self.square(b)).pause(0.1).release().perform())

    def press(self, selector):
        """Clicks what the selector finds, found anew if it was drawn away."""
        self.again(lambda: ActionChains(self.d).move_to_element(self.present(selector)).click().perform())

    def button(self, ident):
        self.again(lambda: self.js("return document.getElementById(arguments[0])", ident).click())

    def choose(self, ident, value):
        self.again(lambda: Select(self.js("return document.getElementById(arguments[0])", ident))
                   .select_by_value(value))

    def move(self, uci, drag=False):
        """Plays the player's move by clicks (or a drag); a promotion's
        piece is chosen in the page's chooser."""
        before = len(self.history())
        # A square is pressed once its piece is drawn: the board draws its
        # pieces anew after the last move's slide, and a press before that
        # finds no piece to lift (a warning in the browser's console).
        self.wait(f"a piece is drawn on {uci[:2]}",
                  lambda: self.count(f"#board .pieces-layer g[data-square='{uci[:2]}']") > 0)
        if drag:
            self.drag(uci[:2], uci[2:4])
        else:
            self.click(uci[:2])
            self.click(uci[2:4])
        if len(uci) == 5:
            color = "w" if uci[3] == "8" else "b"
            sel = f'.promotion-dialog-group [data-piece="{color}{uci[4]}"]'
            if self.wait("the promotion chooser shows", lambda: self.shown(sel)):
                self.press(sel)
        return self.wait(f"the page takes the move {uci}", lambda: len(self.history()) > before
                         and self.history()[before] == uci)

    def answered(self):
        """Waits for the engine's reply (or the end of the game)."""
        return self.wait("the engine answers", lambda: self.state() in ("human", "over", "halted"))

    def announced(self):
        """What the page has said to screen readers, oldest first."""
        return self.js("return [...document.querySelectorAll('#announce p')].map((p) => p.textContent)")

    def asked(self):
        """The question the page asks before it gives up a game, or ''."""
        return self.js("const d = document.getElementById('ask'); return d.open ? "
                       "document.getElementById('asktext').textContent : ''")

    def answer(self, yes):
        self.button("ask-yes" if yes else "ask-no")
        self.wait("the question is gone", lambda: not self.asked())

    def newgame(self):
        """New game, said yes to when the page asks."""
        self.button("newgame")
        if self.asked():
            self.answer(True)

    def shot(self, shotdir, name):
        path = os.path.join(shotdir, name + ".png")
        time.sleep(0.4)  # for the picture only: the last move's slide has ended
        self.d.save_screenshot(path)
        print("screenshot " + path, flush=True)

    def take_console(self):
        for entry in self.d.get_log("browser"):
            self.console.append(entry)


def shown_matches(page, what):
    """The move list shows one move in standard notation for every move of
    the referee's record, and the PGN text carries the same moves."""
    sans = page.shown_sans()
    hist = page.history()
    ok = check(len(sans) == len(hist), f"{what}: the move list shows {len(hist)} moves ({len(sans)})")
    pgn = page.value("pgn")
    for san in sans:
        if san not in pgn:
            ok = check(False, f"{what}: {san} is in the PGN")
            break
    return ok


# Draws the move list anew every 2 ms, as the page does after every change;
# drawn once at once, so that a read sooner than the first 2 ms finds it.
CHURN = """
const churn = () => {
    const list = document.getElementById('moves')
    list.textContent = ''
    for (let i = 0; i < 40; i++) {
        const li = document.createElement('li')
        const s = document.createElement('span')
        s.className = 'san'
        s.textContent = 'Nf3'
        li.appendChild(s)
        list.appendChild(li)
    }
}
churn()
window.tchessChurn = setInterval(churn, 2)
"""


def readers(page):
    """This test's readers of the page hold while the page draws what they
    read anew: a list read element by element goes stale in between."""
    page.open(movetime="100")
    page.js(CHURN)
    try:
        bad = 0
        for _ in range(50):
            try:
                if page.shown_sans() != ["Nf3"] * 40:
                    bad += 1
            except StaleElementReferenceException:
                bad += 1
        check(bad == 0, f"readers: 50 reads of a move list drawn anew every 2 ms ({bad} failed)")
    finally:
        page.js("clearInterval(window.tchessChurn)")


def game_from_start(page, shotdir, rng):
    """A whole game from the start at the shortest thinking time: the player
    (White) plays moves chosen at random, each engine move must be accepted."""
    page.open(movetime="100")
    page.take_console()
    check(page.state() == "human", "start: the player has the move")
    check(page.count('#board [data-square="e2"]') > 0, "start: a board is drawn")
    # Legal-move hints when a piece is picked up.
    page.click("g1")
    hints = page.wait("legal-move hints show", lambda: page.count("#board .markers .marker-dot"))
    check(hints == 2, f"start: the knight on g1 shows 2 legal-move hints ({hints})")
    page.click("g1")  # put it back
    page.shot(shotdir, "start")
    plies = 0
    engine_moves = 0
    first = True
    while page.state() == "human" and plies < 300:
        legal = page.js("return window.tchess.legal()")
        moves = sorted(legal)
        captures = [m for m in moves if page.js(
            "return !!document.querySelector('#board .pieces-layer [data-square=\"' + arguments[0] + '\"]')", m[2:4])]
        choice = rng.choice(captures) if captures and rng.random() < 0.5 else rng.choice(moves)
        n = len(page.history()) + 1
        if not page.move(choice, drag=first):
            break
        first = False
        page.answered()
        if page.state() == "halted":
            break
        after = page.history()
        if len(after) == n + 1:
            engine_moves += 1
        elif page.state() != "over":
            check(False, f"start: the engine answered move {n} with one move (history {len(after)})")
            break
        plies = len(after)
        if plies == 12:
            page.shot(shotdir, "thinking")
    check(not page.error(), "start: the referee accepted every engine move " + page.error())
    check(engine_moves > 0, f"start: the engine played {engine_moves} moves")
    state = page.state()
    status = page.status()
    result = page.js("return window.tchess.result()")
    print(f"     game from the start: {len(page.history())} plies, {status}", flush=True)
    if state == "over":
        check(result is not None and result["text"] == status, "start: the result shown is the referee's: " + status)
        pgn = page.value("pgn")
        check(pgn.rstrip().endswith(result["result"]), "start: the PGN ends with the result " + result["result"])
        page.shot(shotdir, "game-over")
    shown_matches(page, "start")
    page.take_console()


def setup_results(page, shotdir):
    """Games from set-up positions that end at once, with the result known."""
    cases = [
        # fen, the player's colour, the player's move (None: the engine moves), the result shown
        ("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "b", None, "Checkmate: White wins (1-0)"),
        ("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "w", "a1a8", "Checkmate: White wins (1-0)"),
        ("k7/8/2K5/8/8/8/8/1Q6 w - - 0 1", "w", "b1b6", "Stalemate: a draw (½-½)"),
        ("8/8/8/4k3/8/8/8/R3K3 w - - 99 80", "w", "a1a2", "Draw by the fifty-move rule (½-½)"),
    ]
    for fen, side, move, expect in cases:
        page.open(fen=fen, side=side, movetime="100")
        if move:
            page.move(move)
        page.wait("the game ends", lambda: page.state() in ("over", "halted"))
        check(page.status() == expect, f"set-up {fen}: shows '{expect}' ({page.status()})")
        pgn = page.value("pgn")
        tag = expect.split("(")[1].rstrip(")").replace("½", "1/2")
        check(f'[Result "{tag}"]' in pgn and pgn.rstrip().endswith(tag), f"set-up {fen}: the PGN's result is {tag}")
        check(f'[FEN "{fen}"]' in pgn, f"set-up {fen}: the PGN names its start position")
        if expect.startswith("Checkmate") and move is None:
            page.shot(shotdir, "engine-mates")
        page.take_console()


def threefold(page, shotdir):
    """A repetition the engine cannot avoid: its king has one move each turn
    (h8 and h7 in turn), the player's rook goes back and forth."""
    page.open(fen="7k/5K2/R7/8/8/8/8/8 b - - 0 1", side="w", movetime="100")
    for i in range(12):
        if page.state() != "human":
            break
        page.move("a6b6" if i % 2 == 0 else "b6a6")
        page.answered()
    check(page.status() == "Draw by threefold repetition (½-½)",
          f"threefold: shows the draw ({page.status()}) after {page.history()}")
    check(not page.error(), "threefold: every engine move accepted")
    page.take_console()


def promotion(page, shotdir):
    """A promotion to a knight chosen in the chooser, and the engine's reply."""
    page.open(fen="8/P6k/8/8/8/8/6PP/K7 w - - 0 1", movetime="100")
    page.click("a7")
    page.click("a8")
    knight = '.promotion-dialog-group [data-piece="wn"]'
    if page.wait("the promotion chooser shows", lambda: page.shown(knight)):
        page.shot(shotdir, "promotion-chooser")
        page.press(knight)
    page.wait("the promotion is played", lambda: len(page.history()) >= 1)
    check(page.history()[:1] == ["a7a8n"], f"promotion: a7a8n is played ({page.history()[:1]})")
    check(page.shown_sans()[:1] == ["a8=N"], f"promotion: the list shows a8=N ({page.shown_sans()[:1]})")
    page.answered()
    check(len(page.history()) == 2 and not page.error(), "promotion: the engine answered with a legal move")
    check(page.js("return !!document.querySelector('#board .pieces-layer [data-square=\"a8\"] use[href$=\"wn\"]')")
          or "N" in page.js("return window.tchess.fen()").split(" ")[0],
          "promotion: a white knight stands on the board")
    page.take_console()


def during_search(page, shotdir):
    """Take back and new game pressed while the engine thinks: the search is
    abandoned, its move never played, and the engine plays on afterwards."""
    page.open(movetime="100")
    page.choose("movetime", "5000")
    page.move("e2e4")
    check(page.wait("the engine thinks", lambda: page.state() == "engine"
                    and page.js("return window.tchess.searching()")) is True, "take back: the engine is thinking")
    page.wait("the engine reports a depth", lambda: page.text("depth") not in ("", "–"))
    page.shot(shotdir, "thinking-5s")
    page.button("takeback")
    check(page.history() == [] and page.state() == "human" and not page.js("return window.tchess.searching()"),
          "take back: the player's move is taken back and the search abandoned")
    # The abandoned search had five seconds: wait past them and see that no
    # move of it arrives.
    time.sleep(6)
    check(page.history() == [] and page.state() == "human", "take back: the abandoned search plays nothing")

    page.move("d2d4")
    page.wait("the engine thinks", lambda: page.js("return window.tchess.searching()"))
    page.newgame()
    check(page.history() == [] and page.state() == "human", "new game: the board is back at the start")
    page.choose("movetime", "100")
    page.move("g1f3")
    page.answered()
    check(len(page.history()) == 2 and not page.error(),
          f"new game: the restarted engine answers ({page.history()})")
    # Take back when the engine has answered: both moves go.
    page.button("takeback")
    check(page.history() == [] and page.state() == "human", "take back: the engine's and the player's moves go")
    # Playing Black: the engine opens.
    page.choose("side", "b")
    page.answered()
    check(len(page.history()) == 1 and page.state() == "human", "as Black: the engine plays the first move")
    check(page.wait("the board turns", lambda: page.js("return window.tchess.orientation()") == "b"),
          "as Black: Black is at the bottom")
    page.button("flip")
    check(page.wait("the board turns", lambda: page.js("return window.tchess.orientation()") == "w"),
          "flip: White is at the bottom again")
    page.take_console()


def phone(page, shotdir):
    """A phone-sized screen: the board fits the width and nothing scrolls sideways."""
    page.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True})
    page.open(movetime="100")
    page.move("e2e4")
    page.answered()
    fits = page.js("""const b = document.getElementById('board').getBoundingClientRect();
        return [b.left >= 0 && b.right <= innerWidth, document.documentElement.scrollWidth <= innerWidth,
                b.width]""")
    check(fits[0] and fits[1] and fits[2] > 300, f"phone: the board fits a 390-pixel screen ({fits})")
    page.shot(shotdir, "phone")
    page.d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    page.take_console()


def king_squares(fen):
    """The squares of the white and the black king in a FEN."""
    found = {}
    for r, row in enumerate(fen.split(" ")[0].split("/")):
        f = 0
        for c in row:
            if c.isdigit():
                f += int(c)
                continue
            if c in "Kk":
                found[c] = "abcdefgh"[f] + str(8 - r)
            f += 1
    return found["K"], found["k"]


def near(sq):
    f, r = ord(sq[0]) - ord("a"), int(sq[1])
    return {chr(ord("a") + f + df) + str(r + dr) for df in (-1, 0, 1) for dr in (-1, 0, 1)
            if (df or dr) and 0 <= f + df < 8 and 1 <= r + dr <= 8}


NEWEST_IN_SIGHT = """
    const list = document.getElementById('moves')
    const sans = list.querySelectorAll('.san')
    if (!sans.length) return 'no moves shown'
    const last = sans[sans.length - 1].getBoundingClientRect()
    const box = list.getBoundingClientRect()
    if (list.scrollWidth > list.clientWidth + 1) return `the list is ${list.scrollWidth} wide in ${list.clientWidth}`
    if (last.left < box.left || last.right > box.right || last.top < box.top || last.bottom > box.bottom)
        return `the newest move ${sans[sans.length - 1].textContent} is at ${Math.round(last.left)},` +
            `${Math.round(last.top)}, outside the list at ${Math.round(box.left)},${Math.round(box.top)}` +
            `-${Math.round(box.right)},${Math.round(box.bottom)}`
    return ''
"""


def long_game(page, shotdir):
    """A game past 40 moves, to the fifty-move rule: the pawns are locked and
    only the kings can move. The player's king never goes where a third
    repetition could follow, so the game lasts its 100 plies, and after each
    reply the newest move must be in sight in the move list."""
    page.open(fen="4k3/8/8/p1p1p1p1/P1P1P1P1/8/8/4K3 w - - 0 1", side="w", movetime="100")
    seen = {}  # (white king, black king, side to move) -> how often
    visits = {}
    hidden = ""
    wk, bk = king_squares(page.js("return window.tchess.fen()"))
    seen[(wk, bk, "w")] = 1
    while page.state() == "human" and len(page.history()) < 120:
        moves = page.js("return window.tchess.legal()")
        wk = moves[0][:2]

        def risk(m):
            # A third repetition by the player's own move is certain; one by
            # the engine's reply only possible: the first is avoided first,
            # and squares seldom visited keep the kings' pairs new.
            to = m[2:4]
            own = seen.get((to, bk, "b"), 0)
            third = any(seen.get((to, b, "w"), 0) >= 2 for b in near(bk) | {bk})
            return (own >= 2, third, visits.get(to, 0), own, m)
        choice = min(moves, key=risk)
        to = choice[2:4]
        if not page.move(choice):
            break
        visits[to] = visits.get(to, 0) + 1
        seen[(to, bk, "b")] = seen.get((to, bk, "b"), 0) + 1
        page.answered()
        wk, bk = king_squares(page.js("return window.tchess.fen()"))
        seen[(wk, bk, "w")] = seen.get((wk, bk, "w"), 0) + 1
        hidden = hidden or page.js(NEWEST_IN_SIGHT)
        if len(page.history()) == 90:
            page.shot(shotdir, "long-game")
    plies = len(page.history())
    check(not hidden, "long game: the newest move is always in sight in the move list " + hidden)
    check(plies == 100 and page.status() == "Draw by the fifty-move rule (½-½)",
          f"long game: {plies} plies end in the fifty-move draw ({page.status()})")
    check(not page.error(), "long game: the referee accepted every engine move " + page.error())
    shown_matches(page, "long game")
    page.take_console()


def newgame_after_move(page, shotdir):
    """New game pressed while the board still slides the player's move."""
    for delay in (0, 0.05):
        page.open(movetime="100")
        page.take_console()
        before = len(page.console)
        ActionChains(page.d, duration=0).move_to_element(page.square("e2")).click() \
            .move_to_element(page.square("e4")).click().pause(delay) \
            .move_to_element(page.present("#newgame")).click().perform()
        # With the move played the game is in progress, and the page asks.
        page.wait("the new game or its question", lambda: page.history() == [] and page.state() == "human"
                  or page.asked())
        if page.asked():
            page.answer(True)
        page.wait("the new game", lambda: page.history() == [] and page.state() == "human")
        time.sleep(0.5)  # past the slide
        page.take_console()
        said = [e["message"] for e in page.console[before:]]
        check(not said, f"new game {delay} s after a move: the console stays quiet ({said})")
        check(page.history() == [] and page.state() == "human",
              f"new game {delay} s after a move: the game is at its start")


def plain_server(page, webdir):
    """From a server that sends the engine's WebAssembly as plain bytes the
    browser compiles it the slower way and says so on the engine's error
    output; that is no failure and the game goes on."""
    server = serve(webdir, Octets)
    page.base, base = f"http://127.0.0.1:{server.server_address[1]}/", page.base
    try:
        page.open(movetime="100")
        check(page.state() == "human" and not page.error(),
              f"plain server: a board to play on ({page.status()} {page.error()})")
        page.move("e2e4")
        page.answered()
        check(len(page.history()) == 2 and not page.error(),
              f"plain server: the engine answers ({page.history()} {page.error()})")
        before = len(page.console)
        page.take_console()
        notes = [e for e in page.console[before:] if ENGINE_NOTE in e["message"]]
        check(notes and all(e["level"] == "WARNING" for e in notes),
              f"plain server: the engine's note is a warning in the console ({[e['message'] for e in notes]})")
    finally:
        page.base = base
        server.shutdown()


def from_file(page, webdir, shotdir):
    """Opened as a file the engine cannot load: the page says why and how to
    serve it."""
    page.d.get("file://" + os.path.abspath(webdir) + "/index.html")
    page.wait("the page gives up", lambda: page.state() == "halted")
    text = page.error()
    check(page.state() == "halted" and "file://" in text and "http.server" in text
          and os.path.abspath(webdir) in text,
          f"file: the page says why it cannot play and how to serve it ({page.status()}: {text})")
    page.shot(shotdir, "from-file")
    # The page's own complaints stay; what the browser refuses a file page is expected.
    page.d.get_log("browser")


def refused_setups(page, shotdir):
    """Set-up positions that the rules library lets through and the engine
    refuses: the game does not start, and the engine's reason is shown."""
    cases = [
        # fen, the player's colour, what the engine's reason says
        ("4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", "b", "the side not to move is in check"),
        ("8/8/8/3kK3/8/8/8/R7 w - - 0 1", "w", "the side not to move is in check"),
        ("4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", "w", "the side not to move is in check"),
    ]
    for fen, side, reason in cases:
        page.open(fen=fen, side=side, movetime="100")
        check(page.state() == "halted" and reason in page.error(),
              f"refused {fen} as {side}: the engine's reason is shown ({page.state()}: {page.error()})")
        check("referee" not in page.error() and page.history() == [],
              f"refused {fen} as {side}: no move is played ({page.history()})")
        if side == "b":
            page.shot(shotdir, "refused-setup")
    page.button("newgame")
    page.move("e2e4")
    page.answered()
    check(len(page.history()) == 2 and not page.error(), "refused: a new game from the start goes on")
    page.take_console()


# Put in every page before its own script: the engine's worker as the page
# sees it (the lines sent to it kept in window.tchessSent), except that
# while window.tchessLie holds a move, the engine's next
# "bestmove" line is replaced by it, as a faulty engine would print it, after
# the "info string" of window.tchessSay if one is set. With "enginedebug"
# in the address the engine is put in its debug mode after "uci".
LIAR = """
(() => {
    const Real = window.Worker
    const debug = new URLSearchParams(location.search).has("enginedebug")
    window.Worker = function (url, options) {
        const w = new Real(url, options)
        const post = w.postMessage.bind(w)
        w.postMessage = (m, ...rest) => {
            if (typeof m === "string") (window.tchessSent = window.tchessSent || []).push(m)
            const r = post(m, ...rest)
            if (m === "uci" && debug) post("debug on")
            return r
        }
        let handler = null
        Object.defineProperty(w, "onmessage", {get: () => handler, set: (f) => { handler = f }})
        w.addEventListener("message", (e) => {
            let data = e.data
            window.tchessLines = window.tchessLines || []
            window.tchessLines.push(JSON.stringify(data))
            if (window.tchessLie && data && typeof data.out === "string" && data.out.startsWith("bestmove")) {
                if (window.tchessSay && handler) handler.call(w, {data: {out: "info string " + window.tchessSay}})
                data = {out: "bestmove " + window.tchessLie}
                window.tchessLie = window.tchessSay = null
            }
            if (handler) handler.call(w, {data})
        })
        return w
    }
})()
"""


def referee(page, shotdir):
    """Engine moves that the rules refuse are shown as errors, never played."""
    for lie, say in (("e8g8", None), ("e7e5q", None), ("(none)", "no legal move here"), ("e2e4", None)):
        page.open(movetime="100")
        page.js("window.tchessLie = arguments[0]; window.tchessSay = arguments[1]", lie, say)
        page.move("d2d4")
        page.wait("the page judges the engine's move", lambda: page.state() in ("halted", "human"))
        check(page.state() == "halted" and lie in page.error(),
              f"referee: the engine's '{lie}' is refused and shown ({page.error()[:60]})")
        if say:
            check("The engine said: " + say in page.error(), f"referee: the engine's word is shown ({page.error()})")
        check(page.history() == ["d2d4"], f"referee: '{lie}' is not played ({page.history()})")
        if lie == "e8g8":
            page.shot(shotdir, "referee-refuses")
        page.button("takeback")
        check(page.state() == "human" and not page.error() and page.history() == [],
              f"referee: take back clears the refusal of '{lie}'")
    page.move("e2e4")
    page.answered()
    check(len(page.history()) == 2 and not page.error(), "referee: after a refusal the game goes on")
    page.take_console()



# --- The page as a player uses it: clocks, levels, the game kept, review,
# import and export, the engine's thinking shown, every screen and reader.

def clock_texts(page):
    return page.js("""const t = (id) => { const c = document.getElementById(id)
            return [c.dataset.color, c.querySelector('.time').textContent, c.classList.contains('running')] }
        return [t('clock-top'), t('clock-bottom')]""")


def clock_of(page, color):
    for c, text, running in clock_texts(page):
        if c == color:
            return text, running
    return None, False


def clock_seconds(text):
    m, s = text.split(":")
    return int(m) * 60 + float(s)


def changes(page, what, read):
    """Waits for what read() returns to change; the values before and after."""
    first = read()
    after = page.wait(what, lambda: read() != first and read())
    return first, after


def clocks(page, shotdir):
    """A game on 3 min + 2 s: the engine's clock runs while it thinks and
    the player's while the player does, each side gets its increment, and
    the engine is sent both clocks on its "go"."""
    page.open(tc="180+2", side="w", level="Full strength")
    check(clock_of(page, "w") == ("3:00", False) and clock_of(page, "b") == ("3:00", False),
          f"clock: both clocks show 3:00, neither running before the first move ({clock_texts(page)})")
    time.sleep(1.5)
    check(clock_of(page, "w") == ("3:00", False), f"clock: White's clock stands until its first move ({clock_texts(page)})")
    page.move("e2e4")
    page.wait("the engine thinks", lambda: page.state() == "engine")
    time.sleep(1.5)
    check(clock_of(page, "b") == ("3:00", False) or page.state() != "engine",
          f"clock: Black's clock stands while it thinks on its first move ({clock_texts(page)})")
    page.answered()
    check(clock_of(page, "b")[0] == "3:00", f"clock: Black's first move is off the clock ({clock_texts(page)})")
    before, after = changes(page, "the player's clock counts", lambda: clock_of(page, "w")[0])
    check(after and clock_seconds(after) < clock_seconds(before) and clock_of(page, "w")[1],
          f"clock: from its second move on, the player's clock counts down ({before} -> {after})")
    page.move("g1f3")
    page.wait("the engine thinks", lambda: page.state() == "engine")
    w_after_move = clock_of(page, "w")[0]
    before, after = changes(page, "the engine's clock counts", lambda: clock_of(page, "b")[0])
    check(after and clock_seconds(after) < clock_seconds(before) and clock_of(page, "b")[1],
          f"clock: the engine's clock runs while it thinks ({before} -> {after})")
    check(clock_of(page, "w")[0] == w_after_move, "clock: the player's clock stands while the engine thinks")
    go = page.js("return (window.tchessSent || []).filter((l) => l.startsWith('go ')).pop() || ''")
    check(go.startswith("go wtime ") and " btime " in go and " winc 2000 binc 2000" in go,
          f"clock: the engine is sent both clocks ({go})")
    page.answered()
    w = clock_seconds(clock_of(page, "w")[0])
    check(w > 180 - 60, f"clock: the player's clock got its increment ({clock_of(page, 'w')[0]})")
    page.shot(shotdir, "clocks")
    page.take_console()


def flag_fall(page):
    """A flag falls at zero: the kept game's clock is set near its end and
    the page reloaded; the player's time runs out and the game is lost."""
    page.open(tc="180+2", side="w")
    page.move("e2e4")
    page.answered()
    # Edited from another page of the site: the page itself keeps its clock
    # as it is left.
    page.d.get(page.base + "licenses/chess.js.txt")
    page.js("""const g = JSON.parse(localStorage.getItem('tchess.game'))
        g.clock.w = 1500
        localStorage.setItem('tchess.game', JSON.stringify(g))""")
    page.d.get(page.base + "index.html")
    # The text page's missing icon is no fault of the page.
    page.console += [e for e in page.d.get_log("browser") if "/favicon.ico" not in e["message"]]
    page.wait("the flag falls", lambda: page.state() == "over")
    check(page.status() == "White lost on time (0-1)", f"flag: the player's flag falls ({page.status()})")
    pgn = page.value("pgn")
    check('[Result "0-1"]' in pgn and '[Termination "time forfeit"]' in pgn,
          "flag: the PGN gives the result and the time forfeit")
    check(clock_of(page, "w")[0] == "0:00", f"flag: the clock shows 0:00 ({clock_of(page, 'w')})")
    page.newgame()
    page.take_console()


def move_now(page, webdir, shotdir):
    """"Move now" while the engine thinks on a long clock: with the page
    cross-origin isolated the search reads the stop through shared memory;
    without it the engine's latest line gives the move and a fresh engine
    takes over. Either way the engine's move is played at once, and the
    engine plays on afterwards."""
    for kind, isolated in ((Isolated, True), (Quiet, False)):
        server = serve(webdir, kind)
        page.base, base = f"http://127.0.0.1:{server.server_address[1]}/", page.base
        try:
            page.open(tc="1800+0", side="w", level="Full strength")
            check(page.js("return window.tchess.isolated()") == isolated,
                  f"move now: the page {'is' if isolated else 'is not'} cross-origin isolated")
            page.move("e2e4")
            page.wait("the engine has a line", lambda: page.text("depth") not in ("", "–"))
            # The nodes and the speed are shown as the search goes, between its lines.
            seen = set()
            page.wait("the node count grows", lambda: seen.add(page.text("nodes")) or len(seen) >= 3)
            check(len(seen) >= 3, f"move now: the node count is shown as it grows ({sorted(seen)})")
            check(page.text("speed").endswith("kN/s"), f"move now: the speed is shown ({page.text('speed')})")
            t0 = time.monotonic()
            page.button("movenow")
            page.wait("the engine moves", lambda: len(page.history()) == 2)
            took = time.monotonic() - t0
            inpage = page.js("return window.tchess.movenowms()")
            print(f"figure: move now ({'shared stop flag' if isolated else 'fresh worker'}): the engine's move "
                  f"played {inpage} ms after the press ({took * 1000:.0f} ms as the test saw it)", flush=True)
            check(len(page.history()) == 2 and page.state() == "human" and not page.error(),
                  f"move now: the engine's move is played ({page.history()} {page.error()})")
            page.move("g1f3")
            page.wait("the engine thinks", lambda: page.js("return window.tchess.searching()"))
            page.button("movenow")
            page.wait("the engine moves", lambda: len(page.history()) == 4)
            check(len(page.history()) == 4 and not page.error(), "move now: and again on the next move")
        finally:
            page.base = base
            server.shutdown()
        page.take_console()


def resign_and_draw(page):
    """Resign asks first and ends the game; a draw offer is taken when the
    engine's evaluation is bad for it and declined when it is not."""
    page.open(movetime="100")
    page.move("e2e4")
    page.answered()
    page.button("resign")
    check("Resign" in page.asked(), f"resign: the page asks first ({page.asked()})")
    page.answer(False)
    check(page.state() == "human", "resign: no keeps the game going")
    page.button("resign")
    page.answer(True)
    check(page.state() == "over" and page.status() == "You resigned: Black wins (0-1)",
          f"resign: the game is lost ({page.status()})")
    check(page.value("pgn").rstrip().endswith("0-1"), "resign: the PGN ends 0-1")
    cases = [
        # fen, the player's colour, taken
        (None, "w", False),  # the start: the engine is not worse
        ("4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1", "w", True),  # two queens up for the player
        ("qq2k3/8/8/8/8/8/8/4K3 b - - 0 1", "b", True),
        ("4k3/8/8/8/8/8/8/qq2K3 w - - 0 1", "w", False),  # the engine two queens up
    ]
    for fen, side, taken in cases:
        if fen:
            page.open(fen=fen, side=side, movetime="100")
        else:
            page.open(side=side, movetime="100")
        page.button("draw")
        page.wait("the engine answers the offer", lambda: page.state() == "over" or "declines" in page.status())
        got = page.status()
        check((got == "Draw agreed (½-½)") == taken and (taken or "declines the draw" in got),
              f"draw offer in {fen or 'the start'}: {'taken' if taken else 'declined'} ({got})")
        if taken:
            check(page.value("pgn").rstrip().endswith("1/2-1/2"), "draw offer: the PGN ends 1/2-1/2")
    page.take_console()


def hint(page):
    """A hint is a legal move, shown as an arrow and in words."""
    page.open(movetime="100")
    page.button("hint")
    page.wait("the hint", lambda: page.status().startswith("Hint: "))
    san = page.status()[6:]
    arrows = page.js("return window.tchess.arrows()")
    legal = page.js("return window.tchess.legal()")
    check(len(arrows) == 1 and arrows[0] in legal, f"hint: an arrow of a legal move ({arrows})")
    check(san and page.announced()[-1] == f"Hint: {san}.", f"hint: said in words ({san}: {page.announced()})")
    page.take_console()


def style_and_level(page):
    """Style and level go to the engine as UCI options; an engine without
    levels says so, and plays on. The levels are Strong's: a level chosen
    with Classic plays Strong, Classic chosen plays at full strength, and
    the PGN names what played."""
    page.open(movetime="100", style="Classic", level="Beginner")
    check([page.value("style"), page.value("level")] == ["Strong", "Beginner"] and "Strong" in page.text("stylenote"),
          f"level: a level asked for with Classic is played by Strong ({page.value('style')}, {page.text('stylenote')})")
    page.choose("style", "Classic")
    check(page.value("level") == "Full strength" and "full strength" in page.text("stylenote"),
          f"level: Classic chosen plays at full strength ({page.value('level')}, {page.text('stylenote')})")
    page.move("e2e4")
    page.answered()
    tags = dict(re.findall(r'^\[(\w+) "(.*)"\]$', page.value("pgn"), re.M))
    check(tags.get("Black") == "Tarnwick Chess (Classic, full strength)", f"level: the PGN names Classic ({tags.get('Black')})")
    check("UCI_LimitStrength needs the Strong style" not in page.js("return (window.tchessLines || []).join()"),
          "level: the engine never plays Classic with a level asked for")
    page.choose("level", "Beginner")
    check(page.value("style") == "Strong", f"level: a level chosen with Classic switches to Strong ({page.value('style')})")
    page.js("window.tchessSent = []")
    page.choose("level", "Casual")
    page.move("g1f3")
    page.answered()
    sent = page.js("return window.tchessSent")
    options = [l for l in sent if l.startswith("setoption")]
    go = max(i for i, l in enumerate(sent) if l.startswith("go "))
    last = {}
    for i, l in enumerate(sent[:go]):
        if l.startswith("setoption name "):
            name, _, value = l[15:].partition(" value ")
            last[name] = value
    casual = next(l["elo"] for l in page.js("return window.tchess.levels()") if l["name"] == "Casual")
    check(last.get("Style") == "Strong" and last.get("UCI_LimitStrength") == "true"
          and last.get("UCI_Elo") == str(casual), f"level: Strong and Casual are sent before the search ({options})")
    check(len(page.history()) == 4 and not page.error(), "level: the engine answers with them set")
    lines = page.js("return (window.tchessLines || []).join('\\n')")
    has_levels = "option name UCI_Elo" in lines
    note = page.text("levelnote") if page.js("return !document.getElementById('levelnote').hidden") else ""
    check(bool(note) != has_levels, f"level: the page says whether the engine has levels ({has_levels}: {note})")
    tags = dict(re.findall(r'^\[(\w+) "(.*)"\]$', page.value("pgn"), re.M))
    check(tags.get("Black") == f"Tarnwick Chess (Strong, level {casual})" or not has_levels,
          f"level: the PGN names the engine's style and level ({tags.get('Black')})")
    check("UCI_LimitStrength needs the Strong style" not in page.js("return (window.tchessLines || []).join()"),
          "level: the engine never plays Classic with a level asked for")
    page.choose("level", "Full strength")
    page.move("a2a3")
    page.answered()
    sent = page.js("return window.tchessSent")
    check("setoption name UCI_LimitStrength value false" in sent, "level: full strength turns the limit off")
    page.take_console()


def kept_over_reload(page):
    """The game, its clocks and the settings survive a reload; New game, a
    change of side and leaving ask first while a game is in progress."""
    page.open(tc="600+5", side="w", level="Expert", style="Strong")
    check(page.js("const e = new Event('beforeunload', {cancelable: true}); dispatchEvent(e); "
                  "return e.defaultPrevented") is False, "leave: no question before the first move")
    page.move("d2d4")
    page.answered()
    page.move("c2c4")
    page.answered()
    page.js("document.getElementById('sound').click()")
    hist = page.history()
    w_before = clock_seconds(clock_of(page, "w")[0])
    check(page.js("const e = new Event('beforeunload', {cancelable: true}); dispatchEvent(e); "
                  "return e.defaultPrevented") is True, "leave: the page asks before a game in progress is left")
    page.d.refresh()
    page.wait("the kept game", lambda: page.state() in ("human", "over", "halted"))
    check(page.history() == hist and page.state() == "human", f"reload: the game goes on ({page.history()})")
    settings = page.js("return ['side', 'style', 'level', 'timecontrol'].map("
                       "(id) => document.getElementById(id).value).concat(document.getElementById('sound').checked)")
    check(settings == ["w", "Strong", "Expert", "600+5", False], f"reload: the settings are kept ({settings})")
    w_after = clock_seconds(clock_of(page, "w")[0])
    check(abs(w_after - w_before) < 30 and w_after != 600, f"reload: the clocks are kept ({w_before} -> {w_after})")
    page.js("document.getElementById('sound').click()")  # sound on again
    # New game asks; no keeps the game.
    page.button("newgame")
    check("new game" in page.asked().lower(), f"new game: the page asks first ({page.asked()})")
    page.answer(False)
    check(page.history() == hist, "new game: no keeps the game")
    page.choose("side", "b")
    check("Black" in page.asked(), f"side: the page asks first ({page.asked()})")
    page.answer(False)
    check(page.value("side") == "w" and page.history() == hist, "side: no keeps the side and the game")
    page.choose("side", "b")
    page.answer(True)
    page.answered()
    check(len(page.history()) == 1 and page.value("side") == "b", "side: yes starts a new game as Black")
    page.take_console()


def review(page, shotdir):
    """Clicking a move or pressing the arrow keys shows its position and
    leaves the game as it is; a move made there plays on from it."""
    page.open(movetime="100")
    for mv in ("e2e4", "g1f3", "f1c4"):
        page.move(mv)
        page.answered()
    hist = page.history()
    page.press("#moves .san[data-ply='1']")
    check(page.js("return window.tchess.shownfen()").startswith("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b"),
          "review: clicking the first move shows its position")
    check(page.history() == hist, "review: the game is unchanged")
    check(page.js("return document.querySelector('#moves .san[aria-current]').dataset.ply") == "1",
          "review: the move shown is marked")
    page.shot(shotdir, "review")
    page.d.find_element("tag name", "body").send_keys("\ue014")  # arrow right
    check(page.js("return document.querySelector('#moves .san[aria-current]').dataset.ply") == "2",
          "review: the right arrow key steps on")
    page.d.find_element("tag name", "body").send_keys("\ue012\ue012")  # arrow left twice
    check(page.js("return window.tchess.shownfen()").startswith("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w"),
          "review: the left arrow key steps back to the start")
    page.d.find_element("tag name", "body").send_keys("\ue010")  # End
    check(page.js("return window.tchess.shownfen() === window.tchess.fen()"), "review: End shows the newest position")
    # From the position after the engine's first reply, another move.
    page.press("#moves .san[data-ply='2']")
    page.click("d2")
    page.click("d4")
    page.wait("the move from the reviewed position", lambda: page.history()[:3] == hist[:2] + ["d2d4"])
    check(page.history()[:3] == hist[:2] + ["d2d4"], f"review: a move there plays on from it ({page.history()})")
    page.answered()
    check(len(page.history()) == 4 and not page.error(), "review: the engine answers the new line")
    page.take_console()


def import_export(page):
    """A pasted PGN or FEN is continued from, or refused with the reason;
    the PGN and FEN come out with the game's tags and position."""
    cases = [
        # text, taken, what the refusal or the game shows
        ('[Event "x"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 *', True, ["e2e4", "e7e5", "g1f3", "b8c6", "f1b5"]),
        ("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2", True, []),
        ("1. e4 e5 2. Ke3 *", False, "Ke3"),
        ("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", False, "Not imported"),
        ("4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", True, None),  # the rules library takes it, the engine refuses
    ]
    for text, taken, expect in cases:
        page.open(movetime="100")
        if expect is None:
            # A game in progress, which the refused import must leave as it is.
            page.move("e2e4")
            page.answered()
            before = page.history()
        page.js("document.getElementById('importbox').open = true")
        page.js("document.getElementById('importtext').value = arguments[0]", text)
        page.button("import")
        if page.asked():
            page.answer(True)
        short = text.splitlines()[-1][:40]
        if not taken:
            err = page.wait("the refusal", lambda: page.js(
                "const e = document.getElementById('importerror'); return !e.hidden && e.textContent"))
            check(err and expect in err and page.history() == [], f"import {short}: refused with the reason ({err})")
            continue
        if expect is None:
            err = page.wait("the engine's refusal", lambda: page.js(
                "const e = document.getElementById('importerror'); return !e.hidden && e.textContent"))
            check(err and "side not to move is in check" in err and page.js(
                "return document.getElementById('importbox').open"),
                f"import {short}: the engine's refusal is shown in the import box ({err})")
            check(page.history() == before and page.state() == "human" and not page.error()
                  and page.value("importtext") == text,
                  f"import {short}: the game before goes on ({page.history()}, {page.state()}, {page.error()})")
            page.move("g1f3")
            page.answered()
            check(page.history()[:3] == before + ["g1f3"] and len(page.history()) == 4,
                  f"import {short}: and is played on ({page.history()})")
            continue
        page.wait("the imported game", lambda: page.state() in ("human", "engine", "halted", "over"))
        page.wait("the imported game goes on", lambda: page.state() in ("human", "over"))
        # The engine replies when the game continues with its move.
        check(page.history()[:len(expect)] == expect and len(page.history()) - len(expect) in (0, 1)
              and page.state() == "human",
              f"import {short}: continued from, with the engine's reply ({page.history()})")
        if not expect:
            check(f'[FEN "{text}"]' in page.value("pgn"), "import FEN: the PGN names the start position")
    page.open(tc="180+2", side="b")
    page.answered()
    page.button("copypgn")
    pgn = page.value("pgn")
    import re
    tags = dict(re.findall(r'^\[(\w+) "(.*)"\]$', pgn, re.M))
    check(re.fullmatch(r"\d{4}\.\d\d\.\d\d", tags.get("Date", "")) and tags.get("White", "").startswith("Tarnwick")
          and tags.get("Black") == "You" and tags.get("TimeControl") == "180+2",
          f"export: the PGN's tags ({tags})")
    page.button("copyfen")
    check(page.value("fen") == page.js("return window.tchess.fen()"), f"export: the FEN ({page.value('fen')})")
    page.take_console()


def thinking_shown(page, shotdir):
    """While the engine thinks: its best move as an arrow, the evaluation
    bar on its side; sounds for moves, captures and checks, off by the switch."""
    page.open(side="w", movetime="5000")
    page.move("e2e4")
    arrows = page.wait("an arrow", lambda: page.js("return window.tchess.arrows()"))
    pv = page.text("pv")
    first = page.js("return window.tchess.legal().find((m) => window.tchess.arrows()[0] === m) || ''")
    check(arrows and len(arrows) == 1 and first, f"arrow: the engine's best move is drawn ({arrows}, {pv})")
    page.shot(shotdir, "arrow")
    page.answered()
    # Two queens up for White, the engine's side: it mates at once.
    page.open(fen="4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1", side="b", movetime="500")
    page.answered()
    share = float(page.js("return document.getElementById('evalbar').dataset.share"))
    check(share > 90, f"evaluation bar: two queens up shows White far ahead ({share}%)")
    # Sounds: each move and the capture made; none with the switch off.
    page.open(fen="4k3/8/8/8/8/3p4/8/R3K3 w - - 0 1", side="w", movetime="100")
    page.move("a1a8")  # check
    page.answered()
    played = page.js("return window.tchess.sounds()")
    check(played[:1] == ["check"] and len(played) == 2, f"sounds: the check and the reply sound ({played})")
    page.js("document.getElementById('sound').click()")
    n = len(played)
    legal = page.js("return window.tchess.legal()")
    page.move(legal[0])
    page.answered()
    check(len(page.js("return window.tchess.sounds()")) == n, "sounds: silent with the switch off")
    page.js("document.getElementById('sound').click()")
    page.take_console()


# A middlegame no opening book holds: the engine searches its first move.
OFFBOOK = "r2q1rk1/1b1nbppp/p3pn2/1p6/3P4/2NBPN2/PP3PPP/R1BQ1RK1 w - - 2 10"


def classic_clock(page):
    """Classic on 10 min + 5 s plans its move within an even share of the
    clock, its hard limit no more than its target (Strong leaves room for
    three times it): the plan is read from the engine's debug line, whose
    soft limit, where the deepening ends, is half the target."""
    for style, most in (("Classic", 1), ("Strong", 3)):
        page.open(tc="600+5", side="b", style=style, fen=OFFBOOK, enginedebug="1")
        line = page.wait("the engine's time plan", lambda: next(
            (json.loads(l)["out"] for l in page.js("return window.tchessLines || []")
             if "info string time soft" in l), None))
        m = re.search(r"time soft (\d+) hard (\d+) ms", line or "")
        soft, hard = (int(m[1]), int(m[2])) if m else (0, 0)
        check(m and hard <= most * (2 * soft + 1) and (style == "Strong" or hard <= 600000 // 25),
              f"{style} on 10 min + 5 s: the hard limit is at most {most} times the target "
              f"({line}; {hard / 600000:.3f} of the game)")
        page.answered()
        print(f"figure: {style}'s first move on 10 min + 5 s took {page.text('elapsed')}", flush=True)
        check(len(page.history()) == 1 and not page.error(), f"{style} on 10 min + 5 s: the engine moves")
    page.take_console()


def castling_onto_rook(page):
    """The king put on its own rook (clicked or dragged) castles."""
    fen = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1"
    for target, drag, castled in (("h1", False, "e1g1"), ("a1", True, "e1c1"), ("h1", True, "e1g1")):
        page.open(fen=fen, side="w", movetime="100")
        page.wait("a piece is drawn on e1", lambda: page.count("#board .pieces-layer g[data-square='e1']") > 0)
        if drag:
            page.drag("e1", target)
        else:
            page.click("e1")
            page.click(target)
        page.wait("the castling", lambda: len(page.history()) >= 1)
        check(page.history()[:1] == [castled], f"castling: the king {'dragged' if drag else 'clicked'} onto {target} "
              f"castles ({page.history()})")
        page.answered()
        check(len(page.history()) == 2 and not page.error(), "castling: the engine answers")
    page.take_console()


# Chess960 start position 0 by the standard numbering (the published table).
CHESS960_0 = "bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1"


def castling_960(page):
    """Chess960 castling from a Shredder-FEN in the address: the king put on
    g or c, or on its own rook, castles; UCI names it king takes rook, and
    the engine, told UCI_Chess960, answers."""
    fen = "1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1"
    for a, b, drag, castled, san in (("e1", "g1", False, "e1g1", "O-O"), ("e1", "c1", True, "e1b1", "O-O-O"),
                                     ("e1", "b1", False, "e1b1", "O-O-O")):
        page.open(fen=fen, side="w", movetime="100")
        page.wait("a piece is drawn on e1", lambda: page.count("#board .pieces-layer g[data-square='e1']") > 0)
        if drag:
            page.drag(a, b)
        else:
            page.click(a)
            page.click(b)
        page.wait("the castling", lambda: len(page.history()) >= 1)
        check(page.history()[:1] == [castled] and page.shown_sans()[:1] == [san],
              f"960 castling: the king {'dragged' if drag else 'clicked'} onto {b} plays {castled}, "
              f"{san} ({page.history()}, {page.shown_sans()})")
        page.answered()
        sent = page.js("return window.tchessSent")
        check("setoption name UCI_Chess960 value true" in sent
              and sent.index("setoption name UCI_Chess960 value true") < sent.index(f"position fen {fen}"),
              "960 castling: the engine is told UCI_Chess960 before the position")
        check(len(page.history()) == 2 and not page.error(), f"960 castling: the engine answers ({page.error()})")
    # The analysis board of a Chess960 game reads the engine's lines and
    # takes castling under the same rules.
    page.open(fen=fen, side="w", movetime="100")
    page.button("analysebtn")
    an = lambda: page.js("return window.tchess.analysis()")
    page.wait("three lines", lambda: an() and len(an()["lines"]) == 3)
    lines = page.wait("the lines written out", lambda: page.text("lines"))
    check("?)" not in lines, f"960 analysis: every move of the engine's lines is read ({lines})")
    page.wait("a piece is drawn on e1", lambda: page.count("#board .pieces-layer g[data-square='e1']") > 0)
    page.click("e1")
    page.click("g1")
    check(page.wait("the castling", lambda: an()["fen"].split("/")[7].startswith("1R3RK1 b")),
          f"960 analysis: the king put on its rook castles ({an()['fen']})")
    page.button("anclose")
    page.wait("the game", lambda: page.state() == "human")
    check(page.history() == [] and not an(), f"960 analysis: back to the game as it was ({page.history()})")
    page.take_console()


def chess960_game(page, shotdir, rng):
    """A Chess960 game from a number chosen in the controls, played to its
    end: the player's moves at random (castling when it can), every engine
    move accepted, the game kept over a reload, the PGN tagged."""
    page.open(movetime="100")
    page.choose("variant", "chess960")
    if page.asked():
        page.answer(True)
    page.js("document.getElementById('startnumber').value = '0'")
    page.newgame()
    page.wait("the Chess960 game", lambda: page.js("return window.tchess.fen()") == CHESS960_0
              and page.state() == "human")
    check(page.text("variantnote") == "Chess960, start position 0",
          f"960: the number shown ({page.text('variantnote')})")
    sent = page.js("return window.tchessSent")
    check(f"position fen {CHESS960_0}" in sent and "setoption name UCI_Chess960 value true" in sent,
          "960: the engine gets UCI_Chess960 and the start position")
    castles = 0
    reloaded = False
    while page.state() == "human" and len(page.history()) < 300:
        legal = page.js("return window.tchess.legal()")
        fen = page.js("return window.tchess.fen()")
        rows = fen.split(" ")[0].split("/")
        first = re.sub(r"\d", lambda d: "." * int(d.group()), rows[7])
        own_rook = [m for m in legal if m[1] == "1" and m[3] == "1" and first["abcdefgh".index(m[2])] == "R"
                    and first["abcdefgh".index(m[0])] == "K"]
        captures = [m for m in legal if page.js(
            "return !!document.querySelector('#board .pieces-layer [data-square=\"' + arguments[0] + '\"]')", m[2:4])]
        if own_rook:
            choice = own_rook[0]
        else:
            choice = rng.choice(captures) if captures and rng.random() < 0.5 else rng.choice(legal)
        n = len(page.history()) + 1
        if not page.move(choice, drag=bool(own_rook)):
            break
        castles += bool(own_rook)
        page.answered()
        if page.state() == "halted":
            break
        if len(page.history()) != n + 1 and page.state() != "over":
            check(False, f"960: the engine answered move {n} with one move ({page.history()})")
            break
        if not reloaded and len(page.history()) >= 6 and page.state() == "human":
            reloaded = True
            before = (page.history(), page.js("return window.tchess.fen()"))
            page.open()
            check((page.history(), page.js("return window.tchess.fen()")) == before
                  and page.text("variantnote") == "Chess960, start position 0",
                  "960: the game goes on after a reload")
    check(not page.error(), "960: the referee accepted every engine move " + page.error())
    result = page.js("return window.tchess.result()")
    sans = page.shown_sans()
    engine_castles = sum(1 for i, san in enumerate(sans) if i % 2 == 1 and san.startswith("O-O"))
    print(f"     Chess960 game from position 0: {len(page.history())} plies, castled by the player {castles}, "
          f"by the engine {engine_castles}, {page.status()}", flush=True)
    check(page.state() == "over" and result is not None and result["text"] == page.status(),
          f"960: the game ends by the rules ({page.status()})")
    pgn = page.value("pgn")
    check('[Variant "Chess960"]' in pgn and '[SetUp "1"]' in pgn and f'[FEN "{CHESS960_0}"]' in pgn
          and pgn.rstrip().endswith((result or {}).get("result", "?")), "960: the PGN's tags and result")
    shown_matches(page, "960")
    page.shot(shotdir, "chess960-over")
    page.js("window.tchessSent = []")
    page.choose("variant", "standard")
    if page.asked():
        page.answer(True)
    page.wait("a standard game", lambda: page.js("return window.tchess.fen()").startswith("rnbqkbnr/"))
    check("setoption name UCI_Chess960 value false" in page.js("return window.tchessSent"),
          "960: a standard game after it turns UCI_Chess960 off")
    page.take_console()


def keyboard_and_readers(page):
    """Moves typed in the move field, both sides' moves announced, the
    board named for screen readers."""
    page.open(movetime="100")
    field = page.d.find_element("id", "typedmove")
    field.send_keys("e4\n")
    page.wait("the typed move", lambda: len(page.history()) >= 1)
    check(page.history()[:1] == ["e2e4"], f"keyboard: the typed e4 is played ({page.history()})")
    page.answered()
    said = page.text("announce")
    check("Tarnwick Chess played " in said, f"readers: the engine's move is announced ({said})")
    field.send_keys("Ke4\n")
    check("not a legal move" in page.status() and len(page.history()) == 2,
          f"keyboard: an illegal typed move is refused ({page.status()})")
    field.send_keys("g1f3\n")
    page.wait("the typed move", lambda: len(page.history()) >= 3)
    check(page.history()[2:3] == ["g1f3"], "keyboard: a move in squares is played")
    page.answered()
    said = page.announced()
    check(said[-2:-1] == ["You played knight f3."] and said[-1].startswith("Tarnwick Chess played"),
          f"readers: the player's move and the engine's are announced in turn ({said})")
    # The move field keeps the focus after a move; while it is empty the
    # arrow keys review the game from there.
    check(page.js("return document.activeElement.id") == "typedmove", "keyboard: the move field keeps the focus")
    field.send_keys("\ue012")  # arrow left
    check(page.js("return document.querySelector('#moves .san[aria-current]')?.dataset.ply") == "3",
          "keyboard: the left arrow in the move field steps back")
    field.send_keys("\ue011")  # Home
    check(page.js("return window.tchess.shownfen()").startswith("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w"),
          "keyboard: Home in the move field shows the start")
    field.send_keys("\ue010")  # End
    check(page.js("return window.tchess.shownfen() === window.tchess.fen()"), "keyboard: End shows the newest")
    field.send_keys("Nc")
    field.send_keys("\ue012")
    check(page.js("return window.tchess.shownfen() === window.tchess.fen()"),
          "keyboard: with text in the field the arrows move in the text")
    field.clear()
    # The squares take the focus: one Tab stop, arrows between squares,
    # Enter on a piece and on where it goes.
    page.js("document.querySelector('#squares button[tabindex=\"0\"]')?.focus()")
    focused = lambda: page.js("const e = document.activeElement; return e.closest('#squares') ? "
                              "[e.dataset.square, e.getAttribute('aria-label')] : null")
    stops = page.count("#squares button[tabindex='0']")
    if not check(focused() and stops == 1,
                 f"keyboard: a square of the board takes the focus, one Tab stop ({focused()}, {stops})"):
        return
    # From wherever the focus is, to d2: the focused square is read back each step.
    act = lambda keys: ActionChains(page.d).send_keys(*keys).perform()
    for want in ("d2", "d4"):
        for _ in range(16):
            at = focused()[0]
            if at == want:
                break
            key = ("\ue014" if at[0] < want[0] else "\ue012") if at[0] != want[0] else \
                ("\ue013" if at[1] < want[1] else "\ue015")
            act([key])
        check(focused()[0] == want, f"keyboard: the arrow keys reach {want} ({focused()})")
        if want == "d2":
            check(focused()[1] == "d2: white pawn", f"keyboard: the square is named with its piece ({focused()})")
        act(["\ue007"])  # Enter
    page.wait("the move made by keys", lambda: len(page.history()) >= 5)
    check(page.history()[4:5] == ["d2d4"], f"keyboard: d2 and d4 picked by keys play d2d4 ({page.history()})")
    page.answered()
    name = page.js("return document.querySelector('#board svg').getAttribute('aria-label') || ''")
    check(name.startswith("Chessboard"), f"readers: the board has an accessible name ({name})")
    page.take_console()


# Contrast of the board's coordinates against the squares they stand on.
CONTRAST = """
const lum = (c) => { const v = c.match(/\\d+(\\.\\d+)?/g).slice(0, 3).map(Number).map((x) => x / 255)
    .map((x) => x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4)
    return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2] }
const ratio = (a, b) => { const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p); return (x + 0.05) / (y + 0.05) }
let worst = 99
for (const t of document.querySelectorAll('#board .coordinates text')) {
    const r = t.getBoundingClientRect()
    const under = document.elementsFromPoint(r.left + r.width / 2, r.top + r.height / 2)
        .find((e) => e.matches && e.matches('rect.square'))
    if (!under) continue
    worst = Math.min(worst, ratio(getComputedStyle(t).fill, getComputedStyle(under).fill))
}
return worst
"""


def screens(page, shotdir, webdir):
    """The board fits each screen whole, rank 1 included, and fills it
    well; light and dark; axe-core finds no serious or critical fault."""
    sizes = [(390, 844, 3, True, "phone-portrait"), (844, 390, 3, True, "phone-landscape"),
             (768, 1024, 2, True, "tablet"), (1920, 1080, 1, False, "desktop")]
    axe = open(os.path.join(webdir, "..", "web-npm", "node_modules", "axe-core", "axe.min.js")).read()
    for scheme in ("light", "dark"):
        page.d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
        for w, h, scale, mobile, name in sizes:
            page.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": w, "height": h, "deviceScaleFactor": scale, "mobile": mobile})
            page.open(tc="180+2", side="w")
            page.move("e2e4")
            page.answered()
            fit = page.js("""const b = document.getElementById('board').getBoundingClientRect()
                const c = document.getElementById('clock-bottom').getBoundingClientRect()
                return [b.left >= 0 && b.right <= innerWidth && b.top >= 0 && b.bottom <= innerHeight,
                        c.bottom <= innerHeight, document.documentElement.scrollWidth <= innerWidth,
                        Math.round(b.width), Math.round(b.height)]""")
            check(fit[0] and fit[1] and fit[2] and fit[3] >= 0.7 * min(w, h) - 40,
                  f"{name} {w}x{h} {scheme}: the board and both clocks fit whole, {fit[3]} px ({fit})")
            if scheme == "dark":
                bg = page.js("return getComputedStyle(document.body).backgroundColor")
                check(sum(int(x) for x in bg[bg.index("(") + 1:bg.index(")")].split(",")[:3]) < 200,
                      f"{name} dark: the page follows the dark preference ({bg})")
            worst = page.js(CONTRAST)
            check(worst >= 4.5, f"{name} {scheme}: the coordinates' contrast is at least 4.5:1 ({worst:.1f})")
            page.js(axe)
            found = page.d.execute_async_script(
                "const done = arguments[arguments.length - 1]; axe.run(document).then("
                "(r) => done(r.violations.map((v) => [v.id, v.impact, v.nodes.map((n) => n.target.join(' '))])), (e) => done([['axe', String(e), []]]))")
            bad = [v for v in found if v[1] in ("serious", "critical")]
            check(not bad, f"{name} {scheme}: axe-core finds no serious or critical violation ({found})")
            page.shot(shotdir, f"{name}-{w}x{h}" + ("-dark" if scheme == "dark" else ""))
    page.d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    page.d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
    page.take_console()


class Stockfish:
    """Debian's stockfish as the player's brain in the clocked game."""

    def __init__(self):
        self.p = subprocess.Popen(["/usr/games/stockfish"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  text=True, bufsize=1)
        self.say("uci")
        self.until("uciok")

    def say(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def until(self, start):
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise RuntimeError("stockfish ended")
            if line.startswith(start):
                return line.strip()

    def best(self, moves, ms):
        self.say("position startpos moves " + " ".join(moves) if moves else "position startpos")
        self.say(f"go movetime {ms}")
        return self.until("bestmove").split()[1]

    def close(self):
        self.say("quit")
        self.p.wait(timeout=10)


def blundered_game(sf, plies=80):
    """A game of stockfish against itself at depth 6, in which White's 31st
    move, in a position stockfish scores within a pawn, is one that loses
    four to nine pawns against its best (all moves scored at depth 8); tried
    again from another move when there is none or the game ends too soon.
    The moves, the blunder's ply and its best move."""
    for at in (60, 62, 58, 64, 56, 66, 54):
        moves, ok = [], True
        while len(moves) < plies:
            pos = "position startpos moves " + " ".join(moves) if moves else "position startpos"
            if len(moves) == at:
                sf.say("setoption name MultiPV value 256")
                sf.say(pos)
                sf.say("go depth 8")
                scored = {}
                while True:
                    line = sf.p.stdout.readline().strip()
                    m = re.search(r" depth 8 .*multipv (\d+) score cp (-?\d+).* pv (\S+)", line)
                    if m:
                        scored[m[3]] = int(m[2])
                    if line.startswith("bestmove"):
                        break
                sf.say("setoption name MultiPV value 1")
                best = max(scored, key=scored.get) if scored else None
                bad = [mv for mv, cp in scored.items() if 400 <= scored[best] - cp <= 900]
                if best is not None and abs(scored[best]) > 100:
                    bad = []
                if not bad:
                    ok = False
                    break
                moves.append(sorted(bad, key=lambda mv: scored[mv])[len(bad) // 2])
                blunder = (at, best)
                continue
            sf.say(pos)
            sf.say("go depth 6")
            mv = sf.until("bestmove").split()[1]
            if mv in ("(none)", "0000"):
                ok = False
                break
            moves.append(mv)
        if ok:
            return moves, blunder[0], blunder[1]
    raise RuntimeError("no blundered game")


def sf_eval(sf, moves, depth=12):
    """Stockfish's score of the position after the moves, from White's side."""
    sf.say("position startpos moves " + " ".join(moves))
    sf.say(f"go depth {depth}")
    score = 0
    while True:
        line = sf.p.stdout.readline().strip()
        m = re.search(r"score (cp|mate) (-?\d+)", line)
        if m:
            score = int(m[2]) if m[1] == "cp" else (100000 if int(m[2]) > 0 else -100000)
        if line.startswith("bestmove"):
            break
    return score if len(moves) % 2 == 0 else -score


def desktop_shot(page, shotdir, name):
    page.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 1920, "height": 1080, "deviceScaleFactor": 1, "mobile": False})
    page.shot(shotdir, name)
    page.d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def review_game(page, shotdir):
    """Review on a 40-move game with a blunder in it, imported as PGN: every
    position searched in the worker with its progress shown, cancelled once
    and run again; each move's class follows from the engine's scores by the
    logistic model; the blunder is marked with a better move that stockfish
    finds far better; the graph takes clicks; the review is kept over a
    reload."""
    sf = Stockfish()
    try:
        moves, at, sf_best = blundered_game(sf)
        pgn = "".join((f"{i // 2 + 1}. " if i % 2 == 0 else "") + mv + " " for i, mv in enumerate(moves)) + "*"
        page.open(movetime="100", side="w")
        page.js("document.getElementById('importbox').open = true")
        page.js("document.getElementById('importtext').value = arguments[0]", pgn)
        page.button("import")
        # Over when stockfish repeated itself; either way the player's turn or none.
        page.wait("the imported game", lambda: page.state() in ("human", "over") and len(page.history()) == 80)
        check(page.history() == moves, f"review: the 40-move game is imported ({len(page.history())} plies)")
        # Started and cancelled: its progress is shown, and nothing is kept.
        page.button("reviewbtn")
        page.wait("the review's progress", lambda: page.js(
            "const p = document.getElementById('reviewprogress'); return !p.hidden && p.value >= 2"))
        check(page.js("return window.tchess.reviewing()") and page.status() == "Reviewing the game…",
              f"review: under way, with its progress ({page.text('reviewtext')})")
        page.button("reviewcancel")
        check(not page.js("return window.tchess.reviewing()") and page.js("return window.tchess.review()") is None
              and page.text("reviewtext") == "Review cancelled", f"review: cancelled ({page.text('reviewtext')})")
        page.wait("the game again", lambda: page.state() in ("human", "over"))
        t0 = time.monotonic()
        page.button("reviewbtn")
        page.wait("the review's end", lambda: page.text("reviewtext") == "Review done")
        print(f"figure: review of 80 plies in {time.monotonic() - t0:.1f} s", flush=True)
        r = page.js("return window.tchess.review()")
        check(r and r["plies"] == 81 and len(r["judged"]) == 80, f"review: 81 positions searched ({r and r['plies']})")
        if not r:
            return
        # The classes recomputed here from the engine's scores.
        scores = page.js("return JSON.parse(localStorage.getItem('tchess.game')).review.plies.map((p) => p.score)")
        def e(sc):
            cp = sc["value"] if sc["kind"] == "cp" else (100000 - sc["value"] if sc["value"] > 0 else -100000 - sc["value"])
            return 1 / (1 + 10 ** (-max(-4000, min(4000, cp)) / 400))
        wrong = []
        for i, j in enumerate(r["judged"]):
            loss = 0 if moves[i] == j["best"] else max(0, e(scores[i]) - (1 - e(scores[i + 1])))
            cls = "blunder" if loss >= 0.2 else "mistake" if loss >= 0.1 else "inaccuracy" if loss >= 0.05 else None
            if cls != j["cls"] or abs(loss - j["loss"]) > 1e-9:
                wrong.append((i, cls, j))
        counts = {c: sum(1 for j in r["judged"] if j["cls"] == c) for c in ("inaccuracy", "mistake", "blunder")}
        print(f"figure: review classes {counts}", flush=True)
        check(not wrong, f"review: every class follows the logistic model's loss (0.05, 0.10, 0.20) ({wrong[:3]})")
        j = r["judged"][at]
        check(j["cls"] == "blunder", f"review: the blunder {moves[at]} is marked ?? ({j})")
        played = sf_eval(sf, moves[:at + 1])
        better = sf_eval(sf, moves[:at] + [j["best"]])
        check(better - played >= 150, f"review: stockfish finds the better move {j['best']} far better than "
              f"{moves[at]} ({better} against {played} cp; its own best {sf_best})")
        nag = page.js("const b = document.querySelector(`#moves .san[data-ply='${arguments[0]}']`);"
                      "const n = b && b.nextElementSibling; return n && n.classList.contains('nag') ? "
                      "[n.textContent, n.className] : null", at + 1)
        check(nag == ["??", "nag blunder"], f"review: the move list marks it ?? ({nag})")
        page.press(f"#moves .san[data-ply='{at + 1}']")
        note = page.text("reviewnote")
        arrows = page.js("return window.tchess.arrows()")
        check(note.startswith("Blunder (??)") and "Better was " in note and arrows == [j["best"][:4]],
              f"review: the better move in words and as an arrow ({note}; {arrows})")
        desktop_shot(page, shotdir, "review-blunder-desktop")
        # The graph: its blunder's point and a click anywhere on it.
        page.press("#evalgraph circle.blunder")
        cur = lambda: page.js("const c = document.querySelector('#moves .san[aria-current]'); return c && c.dataset.ply")
        check(cur() == str(at + 1), f"review: the blunder's point on the graph goes to it ({cur()})")
        g = page.present("#evalgraph")
        width = page.js("return arguments[0].getBoundingClientRect().width", g)
        ActionChains(page.d).move_to_element_with_offset(g, int(-width / 2 + width * 10 / 80), 0).click().perform()
        check(cur() == "10", f"review: a click on the graph goes to that position ({cur()})")
        page.d.refresh()
        page.wait("the kept game", lambda: page.state() in ("human", "over"))
        kept = page.js("return window.tchess.review()")
        check(kept == r and page.js("return !!document.querySelector('#moves .nag.blunder')"),
              "review: kept with the game over a reload")
        # At phone size.
        page.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        page.js("document.querySelector(`#moves .san[data-ply='${arguments[0]}']`).click()", at + 1)
        check(cur() == str(at + 1), f"review: at phone size the blunder is shown ({cur()})")
        page.js("window.scrollTo(0, 0)")
        page.shot(shotdir, "review-blunder-phone")
        page.d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    finally:
        sf.close()
    page.take_console()


def analysis_board(page, shotdir):
    """The analysis board: the game's position, moves for both sides, the
    engine's lines (one to three) anew after each, a FEN set up (a mate in
    one, whose line the engine must find); back to the game unchanged."""
    page.open(movetime="100", side="w")
    page.move("e2e4")
    page.answered()
    hist = page.history()
    page.button("analysebtn")
    an = lambda: page.js("return window.tchess.analysis()")
    check(an() and an()["fen"] == page.js("return window.tchess.fen()"), "analysis: it opens on the game's position")
    got = page.wait("three lines", lambda: an() and len(an()["lines"]) == 3 and an()["lines"])
    firsts = [l["pv"][0] for l in got or []]
    check(len(set(firsts)) == 3, f"analysis: three lines with different first moves ({firsts})")
    page.button("anstart")
    for mv in ("d2d4", "g8f6"):
        page.wait(f"a piece on {mv[:2]}", lambda: page.count(f"#board .pieces-layer g[data-square='{mv[:2]}']") > 0)
        page.click(mv[:2])
        page.click(mv[2:])
        page.wait(f"the analysis takes {mv}", lambda: an()["fen"].split()[0] != "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"
                  and (mv == "d2d4" or an()["fen"].startswith("rnbqkb1r/pppppppp/5n2")))
    check(an()["fen"].startswith("rnbqkb1r/pppppppp/5n2/8/3P4/8/PPP1PPPP/RNBQKBNR w"),
          f"analysis: moves for both sides ({an()['fen']})")
    page.wait("lines for the new position", lambda: len(an()["lines"]) == 3)
    page.choose("multipv", "1")
    page.wait("one line", lambda: len(an()["lines"]) == 1)
    page.wait("its depth grows", lambda: an()["lines"] and an()["lines"][0]["depth"] >= 6)
    check(len(an()["lines"]) == 1, f"analysis: one line when one is asked for ({an()['lines']})")
    desktop_shot(page, shotdir, "analysis-desktop")
    page.js("document.getElementById('antext').value = arguments[0]", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1")
    page.button("anset")
    line = page.wait("the mate's line", lambda: an()["lines"] and an()["lines"][0])
    check(line and line["pv"][0] == "d1d8" and line["score"] == {"kind": "mate", "value": 1},
          f"analysis: the mate in one is found ({line})")
    page.d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
    page.choose("multipv", "3")
    page.wait("three lines", lambda: len(an()["lines"]) >= 2)
    page.shot(shotdir, "analysis-phone")
    page.d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    page.button("anclose")
    page.wait("the game", lambda: page.state() == "human")
    check(page.history() == hist and not an(), f"analysis: back to the game as it was ({page.history()})")
    page.move("g1f3")
    page.answered()
    check(len(page.history()) == 4 and not page.error(), "analysis: the game plays on")
    page.take_console()


def clocked_game(page, shotdir):
    """A whole game on 3 min + 2 s against the middle level, played to its
    end: the player's moves are stockfish's at 200 ms, typed in the move
    field, so the game is short
    and ends on the board; both clocks must be seen counting, and the PGN
    must carry the tags of the game."""
    sf = Stockfish()
    try:
        page.open(tc="180+2", side="w", level="Club")
        counted = {"w": 0, "b": 0}
        t0 = time.monotonic()
        while page.state() == "human" and len(page.history()) < 400:
            before = clock_of(page, "w")[0]
            best = sf.best(page.history(), 200)
            # A player's pause, long enough for the shown seconds to turn.
            time.sleep(1.0)
            if clock_of(page, "w")[0] != before:
                counted["w"] += 1
            mine = len(page.history()) + 1
            # Typed, as a keyboard player does: no wait for the board's slides.
            page.d.find_element("id", "typedmove").send_keys(best + "\n")
            if not page.wait(f"the page takes the move {best}", lambda: page.history()[mine - 1:mine] == [best]):
                break
            # A quick reply may come and go between two looks at the page.
            page.wait("the engine thinks or the game ends", lambda: page.state() in ("engine", "over", "halted")
                      or len(page.history()) > mine)
            if page.state() == "engine":
                b0 = clock_of(page, "b")[0]
                page.wait("the engine's clock moves or its move comes",
                          lambda: clock_of(page, "b")[0] != b0 or page.state() != "engine")
                if page.state() == "engine" and clock_of(page, "b")[0] != b0:
                    counted["b"] += 1
            page.answered()
            if len(page.history()) == 30:
                page.shot(shotdir, "clocked-game")
        took = time.monotonic() - t0
    finally:
        sf.close()
    status = page.status()
    pgn = page.value("pgn")
    print(f"     clocked game: {len(page.history())} plies in {took:.0f} s, {status}; clocks "
          f"{clock_texts(page)}", flush=True)
    res = page.js("return window.tchess.result()")
    check(page.state() == "over" and res is not None, f"clocked game: played to its end ({status})")
    check(not page.error(), "clocked game: the referee accepted every engine move " + page.error())
    # A level answers within a few hundredths of a second, too soon to be
    # caught counting between two looks (the clocks test shows it at full
    # strength): its clock must show its thinking taken off it, never more
    # than its start and its increments.
    engine_moves = sum(1 for i in range(len(page.history())) if i % 2 == 1)
    shown = clock_seconds(clock_of(page, "b")[0])
    check(counted["w"] >= 3 and (counted["b"] >= 3 or shown <= 180 + 2 * engine_moves),
          f"clocked game: both clocks counted on their own turns ({counted}; the engine's shows {shown:.0f} s "
          f"after {engine_moves} moves)")
    import re
    tags = dict(re.findall(r'^\[(\w+) "(.*)"\]$', pgn, re.M))
    complete = all(tags.get(k) for k in ("Event", "Site", "Date", "White", "Black", "Result", "TimeControl"))
    check(complete and tags["TimeControl"] == "180+2" and tags["Result"] == (res or {}).get("result")
          and pgn.rstrip().endswith(tags["Result"]), f"clocked game: the PGN's tags are complete ({tags})")
    page.shot(shotdir, "clocked-game-end")
    page.take_console()


def main():
    webdir, shotdir = sys.argv[1], sys.argv[2]
    os.makedirs(shotdir, exist_ok=True)
    server = serve(webdir)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    profile = tempfile.mkdtemp(prefix="tchess-chromium-")
    driver = browser(profile)
    page = Page(driver, base)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": LIAR})
    try:
        t0 = time.monotonic()
        page.open()
        wall = time.monotonic() - t0
        ready = page.js("return window.tchessReadyMs")
        check(page.state() == "human", "load: a board to play on")
        print(f"figure: load to a playable board {ready} ms after navigation ({wall:.2f} s wall)")
        print(f"figure: served on first load {served['bytes']} bytes in {len(served['files'])} files: "
              + " ".join(sorted(served["files"])))
        page.take_console()
        rng = random.Random(14)
        steps = [
            ("readers", lambda: readers(page)),
            ("game_from_start", lambda: game_from_start(page, shotdir, rng)),
            ("setup_results", lambda: setup_results(page, shotdir)),
            ("threefold", lambda: threefold(page, shotdir)),
            ("promotion", lambda: promotion(page, shotdir)),
            ("referee", lambda: referee(page, shotdir)),
            ("during_search", lambda: during_search(page, shotdir)),
            ("phone", lambda: phone(page, shotdir)),
            ("long_game", lambda: long_game(page, shotdir)),
            ("plain_server", lambda: plain_server(page, webdir)),
            ("refused_setups", lambda: refused_setups(page, shotdir)),
            ("newgame_after_move", lambda: newgame_after_move(page, shotdir)),
            ("clocks", lambda: clocks(page, shotdir)),
            ("flag_fall", lambda: flag_fall(page)),
            ("move_now", lambda: move_now(page, webdir, shotdir)),
            ("resign_and_draw", lambda: resign_and_draw(page)),
            ("hint", lambda: hint(page)),
            ("style_and_level", lambda: style_and_level(page)),
            ("kept_over_reload", lambda: kept_over_reload(page)),
            ("review", lambda: review(page, shotdir)),
            ("import_export", lambda: import_export(page)),
            ("thinking_shown", lambda: thinking_shown(page, shotdir)),
            ("keyboard_and_readers", lambda: keyboard_and_readers(page)),
            ("classic_clock", lambda: classic_clock(page)),
            ("castling_onto_rook", lambda: castling_onto_rook(page)),
            ("castling_960", lambda: castling_960(page)),
            ("chess960_game", lambda: chess960_game(page, shotdir, rng)),
            ("review_game", lambda: review_game(page, shotdir)),
            ("analysis_board", lambda: analysis_board(page, shotdir)),
            ("screens", lambda: screens(page, shotdir, webdir)),
            ("clocked_game", lambda: clocked_game(page, shotdir)),
            ("from_file", lambda: from_file(page, webdir, shotdir)),
        ]
        # PAGETEST_ONLY=clocks,review runs only those (after the load), for work on one.
        only = set(filter(None, os.environ.get("PAGETEST_ONLY", "").split(",")))
        for name, step in steps:
            if not only or name in only:
                step()
        page.open()
        page.button("copypgn")
        page.take_console()
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    # The engine's own notes (its standard error) are the only warnings.
    errors = [e for e in page.console if e.get("level") == "SEVERE"
              or e.get("level") == "WARNING" and ENGINE_NOTE not in e["message"]]
    for e in errors:
        print("console: " + json.dumps(e))
    check(not errors, f"the browser console shows no error or warning ({len(errors)})")
    print(f"page: {len(passes)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
