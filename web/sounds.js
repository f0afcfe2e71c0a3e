// The page's sounds: tones made in the page, none before the player's
// first touch or key, none while enabled() is false.


// Sounds made in the page: short tones, no files. The audio is made only
// after the player's first touch or key, as browsers require.
export class Sounds {
    // enabled() says whether the player wants sound now.
    constructor(enabled) {
        this.enabled = enabled
        this.ctx = null
        this.played = [] // what was sounded, for the curious
        const wake = () => {
            if (this.ctx) return
            try {
                this.ctx = new AudioContext()
            } catch {
                this.ctx = null
            }
        }
        for (const ev of ["pointerdown", "keydown"]) addEventListener(ev, wake, {capture: true, once: false})
    }

    tone(freq, start, length, gain = 0.15, type = "sine") {
        const c = this.ctx
        const o = c.createOscillator()
        const g = c.createGain()
        o.type = type
        o.frequency.value = freq
        const t = c.currentTime + start
        g.gain.setValueAtTime(gain, t)
        g.gain.exponentialRampToValueAtTime(0.001, t + length)
        o.connect(g).connect(c.destination)
        o.start(t)
        o.stop(t + length + 0.02)
    }

    play(kind) {
        if (!this.enabled() || !this.ctx) return
        this.played.push(kind)
        if (kind === "move") this.tone(520, 0, 0.07, 0.12, "triangle")
        else if (kind === "capture") {
            this.tone(300, 0, 0.09, 0.2, "square")
            this.tone(200, 0.04, 0.08, 0.15, "square")
        } else if (kind === "check") {
            this.tone(880, 0, 0.08)
            this.tone(660, 0.09, 0.1)
        } else if (kind === "end") {
            this.tone(523, 0, 0.15)
            this.tone(659, 0.15, 0.15)
            this.tone(784, 0.3, 0.3)
        }
    }
}
