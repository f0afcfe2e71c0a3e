// The strong style's network in floating point, as tchess-train trains it:
// its value for a position's features, and the file the engine reads
// (strong/nnue.h), each weight rounded to the nearest step of its scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "strong/nnue.h"

namespace tchess::nnuefloat {

constexpr int H = strong::nnue::hidden;
constexpr int I = strong::nnue::inputs;
// The engine's integers: sums in steps of 1/qa, output weights of 1/qb.
constexpr int qa = 255, qb = 1024, outscale = 400;

struct params {
    std::vector<float> w1 = std::vector<float>(size_t{I} * H), b1 = std::vector<float>(H),
                       w2 = std::vector<float>(2 * H);
    float b2 = 0;
};

// A position as features: up to 32 per view (White's, Black's), and the
// side to move (0 White, 1 Black).
struct features {
    int n = 0;
    int16_t f[2][32];
    int stm = 0;
};

// The value in centipawns for the side to move, with the side to move's
// and the other side's sums before clipping.
inline float forward(const params& p, const features& s, float* us, float* them) {
    for (int v = 0; v < 2; v++) {
        float* acc = v == s.stm ? us : them;
        std::memcpy(acc, p.b1.data(), sizeof(float) * H);
        for (int k = 0; k < s.n; k++) {
            const float* __restrict w = p.w1.data() + size_t(s.f[v][k]) * H;
            for (int i = 0; i < H; i++) acc[i] += w[i];
        }
    }
    float y = p.b2;
    for (int i = 0; i < H; i++)
        y += p.w2[i] * std::clamp(us[i], 0.0f, 1.0f) + p.w2[H + i] * std::clamp(them[i], 0.0f, 1.0f);
    return y * outscale;
}

inline void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; k++) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
inline void put16(std::vector<uint8_t>& out, int v) {
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    out.push_back(static_cast<uint8_t>(u));
    out.push_back(static_cast<uint8_t>(u >> 8));
}
inline int quantise(float x, int q) {
    return static_cast<int>(std::lround(x * q));
}

// The network file's bytes.
inline std::vector<uint8_t> networkbytes(const params& p) {
    namespace nnue = strong::nnue;
    std::vector<uint8_t> out(nnue::magic, nnue::magic + sizeof nnue::magic);
    put32(out, nnue::version);
    put32(out, I);
    put32(out, H);
    put32(out, outscale);
    put32(out, qa);
    put32(out, qb);
    for (float w : p.w1) put16(out, quantise(w, qa));
    for (float b : p.b1) put16(out, quantise(b, qa));
    for (float w : p.w2) put16(out, quantise(w, qb));
    put32(out, static_cast<uint32_t>(quantise(p.b2, qa * qb)));
    put32(out, nnue::crc32(out.data(), out.size()));
    return out;
}

} // namespace tchess::nnuefloat
