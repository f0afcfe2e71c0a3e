// tchess-train --data=FILE[,FILE...] --out=NET [--epochs=N] [--threads=N]
//              [--seed=N] [--lambda=X] [--sigmoid=K] [--lr=X] [--batch=N]
//              [--holdout=X] [--limit=N] [--no-mirror] [--taught=N]:
// trains the strong style's network (strong/nnue.h) on the records
// tchess-selfplay --data writes (tools/trainingdata.h) and writes it to NET
// in the network file format.
//
// The network's value v (centipawns for the side to move) is judged
// through the win chance sigmoid(v / K) against a blend of the search's
// score and the game's result:
//     target = lambda * sigmoid(score / K) + (1 - lambda) * result,
// (result 0, 1/2 or 1 for the side to move), by the mean squared error.
// K is fitted to the data unless given: the K under which the scores best
// predict the results. The last `holdout` share of the records (default
// 0.02; whole games, as the generator writes a game's records together) is
// kept out of training, and its loss (against the blend, and against the
// results alone) is logged after each epoch. Adam, batches of N (default
// 16384), the learning rate falling from X (default 0.001) by a factor of
// ten over the epochs. Each batch is cut into a fixed number of parts whose
// gradients are summed in order, so a run is the same for a seed on any
// number of threads. Half the positions of each epoch, drawn anew, are
// turned left to right (unless --no-mirror): twice the positions to learn
// from, as a small set of them is quickly learnt by heart. --taught=N adds,
// for each training record, N positions 0 to 3 random moves beyond it
// whose target is the hand-made evaluation's static value alone.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "movegen/movegen.h"
#include "position/position.h"
#include "strong/evaluate.h"
#include "strong/nnue.h"
#include "tools/nnuefloat.h"
#include "tools/trainingdata.h"

namespace {

using tchess::data::record;
namespace nnue = tchess::strong::nnue;
using namespace tchess::nnuefloat;
constexpr int parts = 8;
// The result of a record made here, whose score alone is its target.
constexpr uint8_t noresult = 255;
constexpr float firstclip = 1.98f; // 32 pieces' weights stay inside int16 sums
constexpr float outclip = 8.0f;    // times qb inside int16

uint64_t splitmix(uint64_t& s) {
    uint64_t z = (s += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
}
float uniform(uint64_t& s, float a) {
    return static_cast<float>((splitmix(s) >> 11) * (1.0 / 9007199254740992.0) * 2 - 1) * a;
}
double sigmoid(double x) {
    return 1 / (1 + std::exp(-x));
}

struct sample : features {
    float score = 0, result = 0;
};

// With `mirror` the board is turned left to right: a position worth the
// same, as the records keep no castling rights.
bool decode(const record& r, sample& s, bool mirror = false) {
    int8_t squares[64];
    if (!tchess::data::unpack(r, squares) || (r.result > 2 && r.result != noresult) || r.stm > 1)
        return false;
    s.n = 0;
    for (int sq = 0; sq < 64; sq++) {
        const int c = squares[sq];
        if (c < 0) continue;
        const int colour = c < 6 ? 1 : 2, type = c % 6 + 1, at = mirror ? sq ^ 7 : sq;
        s.f[0][s.n] = static_cast<int16_t>(nnue::feature(1, colour, type, at));
        s.f[1][s.n] = static_cast<int16_t>(nnue::feature(2, colour, type, at));
        s.n++;
    }
    s.stm = r.stm;
    s.score = static_cast<float>(std::clamp<int>(r.score, -3000, 3000));
    s.result = r.result == noresult ? -1.0f : r.result / 2.0f;
    return true;
}

struct grads {
    std::vector<float> w1 = std::vector<float>(size_t{I} * H), b1 = std::vector<float>(H),
                       w2 = std::vector<float>(2 * H);
    float b2 = 0;
    double loss = 0;
    void clear() {
        std::fill(w1.begin(), w1.end(), 0.0f);
        std::fill(b1.begin(), b1.end(), 0.0f);
        std::fill(w2.begin(), w2.end(), 0.0f);
        b2 = 0;
        loss = 0;
    }
};

struct trainer {
    std::vector<record> records;
    size_t ntrain = 0;
    double K = 0, lambda = 0.75;
    params p;
    int threads = 4;
    float target(const sample& s) const {
        if (s.result < 0) return static_cast<float>(sigmoid(s.score / K));
        return static_cast<float>(lambda * sigmoid(s.score / K) + (1 - lambda) * s.result);
    }

    // Gradients of the records `idx[from..to)` into g, each turned left to
    // right when its bit of `mirrors` says so.
    void backward(const std::vector<uint32_t>& idx, const std::vector<uint8_t>& mirrors, size_t from,
                  size_t to, grads& g) const {
        alignas(64) float us[H], them[H], dus[H], dthem[H];
        sample s;
        for (size_t j = from; j < to; j++) {
            if (!decode(records[idx[j]], s, mirrors[j])) continue;
            const float cp = forward(p, s, us, them);
            const double q = sigmoid(cp / K), t = target(s);
            g.loss += (q - t) * (q - t);
            const float d = static_cast<float>(2 * (q - t) * q * (1 - q) * outscale / K);
            g.b2 += d;
            for (int i = 0; i < H; i++) {
                const float hu = std::clamp(us[i], 0.0f, 1.0f), ht = std::clamp(them[i], 0.0f, 1.0f);
                g.w2[i] += d * hu;
                g.w2[H + i] += d * ht;
                dus[i] = us[i] > 0 && us[i] < 1 ? d * p.w2[i] : 0;
                dthem[i] = them[i] > 0 && them[i] < 1 ? d * p.w2[H + i] : 0;
                g.b1[i] += dus[i] + dthem[i];
            }
            for (int v = 0; v < 2; v++) {
                const float* dv = v == s.stm ? dus : dthem;
                for (int k = 0; k < s.n; k++) {
                    float* __restrict w = g.w1.data() + size_t(s.f[v][k]) * H;
                    for (int i = 0; i < H; i++) w[i] += dv[i];
                }
            }
        }
    }

    // Losses over the held-out records: against the blend, and the results.
    void heldout(double& blend, double& results) const {
        std::vector<double> lb(parts), lr(parts);
        const size_t n = records.size() - ntrain;
        std::atomic<int> next{0};
        auto work = [&] {
            alignas(64) float us[H], them[H];
            sample s;
            for (int c; (c = next++) < parts;) {
                for (size_t j = ntrain + n * c / parts; j < ntrain + n * (c + 1) / parts; j++) {
                    if (!decode(records[j], s)) continue;
                    const double q = sigmoid(forward(p, s, us, them) / K);
                    lb[c] += (q - target(s)) * (q - target(s));
                    lr[c] += (q - s.result) * (q - s.result);
                }
            }
        };
        std::vector<std::thread> pool;
        for (int t = 0; t < threads; t++) pool.emplace_back(work);
        for (auto& t : pool) t.join();
        blend = results = 0;
        for (int c = 0; c < parts; c++) blend += lb[c], results += lr[c];
        blend /= n ? n : 1;
        results /= n ? n : 1;
    }
};

// The K under which sigmoid(score / K) predicts the results best.
double fitsigmoid(const std::vector<record>& records, size_t n) {
    std::vector<std::pair<float, float>> pairs;
    for (size_t j = 0; j < n; j += 7) {
        const record& r = records[j];
        pairs.emplace_back(static_cast<float>(std::clamp<int>(r.score, -3000, 3000)),
                           r.result / 2.0f);
    }
    auto error = [&](double K) {
        double e = 0;
        for (auto [s, res] : pairs) e += (sigmoid(s / K) - res) * (sigmoid(s / K) - res);
        return e / static_cast<double>(pairs.size());
    };
    double lo = 20, hi = 2000;
    for (int i = 0; i < 60; i++) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (error(a) < error(b)) hi = b;
        else lo = a;
    }
    const double K = (lo + hi) / 2;
    std::printf("sigmoid scale K = %.1f (mean squared error of the scores against the results %.5f)\n",
                K, error(K));
    return K;
}

// The engine's integer value of a record under the written network.
int quantisedvalue(const nnue::network& net, const sample& s) {
    nnue::accumulator acc;
    for (int v = 0; v < 2; v++) {
        for (int i = 0; i < H; i++) acc.sums[v][i] = net.biases[i];
        for (int k = 0; k < s.n; k++)
            for (int i = 0; i < H; i++)
                acc.sums[v][i] = static_cast<int16_t>(acc.sums[v][i] + net.weights[s.f[v][k] * H + i]);
    }
    return nnue::output(net, acc, s.stm == 0 ? 1 : 2);
}

// The position of a record as FEN (no castling or en passant).
std::string fenof(const record& r) {
    int8_t squares[64];
    if (!tchess::data::unpack(r, squares)) return "";
    std::string fen;
    for (int rank = 7; rank >= 0; rank--) {
        int empty = 0;
        for (int f = 0; f < 8; f++) {
            const int c = squares[rank * 8 + f];
            if (c < 0) {
                empty++;
                continue;
            }
            if (empty) fen += static_cast<char>('0' + empty);
            empty = 0;
            fen += "PNBRQKpnbrqk"[c];
        }
        if (empty) fen += static_cast<char>('0' + empty);
        if (rank) fen += '/';
    }
    return fen + (r.stm == 0 ? " w - - 0 1" : " b - - 0 1");
}

// The board's position as a record with `score` and no result.
record recordofboard(int side, int score) {
    int8_t squares[64];
    for (int sq = 0; sq < 64; sq++) {
        const tchess::square& q = tchess::board.squares[(sq >> 3) * 16 + (sq & 7)];
        squares[sq] = q.piece ? static_cast<int8_t>((q.color == tchess::white ? 0 : 6) + q.piece - 1) : -1;
    }
    record r;
    tchess::data::pack(r, squares);
    r.score = static_cast<int16_t>(std::clamp(score, -3000, 3000));
    r.result = noresult;
    r.stm = side == tchess::white ? 0 : 1;
    return r;
}

// The hand-made evaluation's losses on the held-out records, as a
// yardstick for the network's: the static value of each position read
// through the same sigmoid.
void handmadeloss(const trainer& t) {
    double blend = 0, results = 0;
    size_t n = 0;
    for (size_t j = t.ntrain; j < t.records.size(); j++) {
        sample s;
        if (!decode(t.records[j], s)) continue;
        const int side = tchess::loadfen(fenof(t.records[j]).c_str());
        if (!side) continue;
        const double q = sigmoid(tchess::strong::evaluate(side) / t.K);
        blend += (q - t.target(s)) * (q - t.target(s));
        results += (q - s.result) * (q - s.result);
        n++;
    }
    std::printf("hand-made evaluation: held-out loss %.6f (against the results %.6f)\n",
                blend / (n ? n : 1), results / (n ? n : 1));
}

// Positions taught by the hand-made evaluation: for each training record,
// `per` positions from 0 to 3 random moves beyond it (none in check), each
// with its static value and no result. A network trained on the games
// alone meets in its search positions unlike any a game keeps.
void teach(trainer& t, int per, uint64_t seed) {
    std::vector<record> taught;
    taught.reserve(t.ntrain * static_cast<size_t>(per));
    for (size_t j = 0; j < t.ntrain; j++) {
        const std::string fen = fenof(t.records[j]);
        for (int k = 0; k < per; k++) {
            int side = tchess::loadfen(fen.c_str());
            if (!side) break;
            const int plies = static_cast<int>(splitmix(seed) % 4);
            bool ok = true;
            for (int p = 0; p < plies && ok; p++) {
                tchess::movelist ml;
                tchess::genmoves(side, ml);
                if (ml.last < 0) ok = false;
                else {
                    tchess::playmove(side, ml.moves[splitmix(seed) % (ml.last + 1)]);
                    side = tchess::opponent[side];
                }
            }
            if (!ok || tchess::incheck(side, tchess::piecetable[side][0])) continue;
            taught.push_back(recordofboard(side, tchess::strong::evaluate(side)));
        }
    }
    t.records.insert(t.records.begin() + static_cast<std::ptrdiff_t>(t.ntrain), taught.begin(),
                     taught.end());
    t.ntrain += taught.size();
    std::printf("%zu positions taught by the hand-made evaluation\n", taught.size());
}

bool readrecords(const char* path, std::vector<record>& out) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    record r;
    while (std::fread(&r, sizeof r, 1, f) == 1) out.push_back(r);
    std::fclose(f);
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: tchess-train --data=FILE[,FILE...] --out=NET [--epochs=N] "
                         "[--threads=N] [--seed=N] [--lambda=X] [--sigmoid=K] [--lr=X] "
                         "[--batch=N] [--holdout=X] [--limit=N] [--no-mirror] [--taught=N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    trainer t;
    std::string data, out;
    int epochs = 10, batch = 16384;
    uint64_t seed = 1;
    double lr = 0.001, holdout = 0.02;
    size_t limit = 0;
    bool mirrored = true;
    int taughtper = 0;
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        if (!std::strncmp(a, "--data=", 7)) data = a + 7;
        else if (!std::strncmp(a, "--out=", 6)) out = a + 6;
        else if (!std::strncmp(a, "--epochs=", 9)) epochs = std::atoi(a + 9);
        else if (!std::strncmp(a, "--threads=", 10)) t.threads = std::max(1, std::atoi(a + 10));
        else if (!std::strncmp(a, "--seed=", 7)) seed = std::strtoull(a + 7, nullptr, 10);
        else if (!std::strncmp(a, "--lambda=", 9)) t.lambda = std::atof(a + 9);
        else if (!std::strncmp(a, "--sigmoid=", 10)) t.K = std::atof(a + 10);
        else if (!std::strncmp(a, "--lr=", 5)) lr = std::atof(a + 5);
        else if (!std::strncmp(a, "--batch=", 8)) batch = std::max(64, std::atoi(a + 8));
        else if (!std::strncmp(a, "--holdout=", 10)) holdout = std::atof(a + 10);
        else if (!std::strncmp(a, "--limit=", 8)) limit = std::strtoull(a + 8, nullptr, 10);
        else if (!std::strcmp(a, "--no-mirror")) mirrored = false;
        else if (!std::strncmp(a, "--taught=", 9)) taughtper = std::atoi(a + 9);
        else return usage();
    }
    if (data.empty() || out.empty() || epochs < 0 || holdout <= 0 || holdout >= 1) return usage();
    for (size_t start = 0; start <= data.size();) {
        const size_t comma = std::min(data.find(',', start), data.size());
        const std::string path = data.substr(start, comma - start);
        if (!readrecords(path.c_str(), t.records)) {
            std::fprintf(stderr, "tchess-train: cannot read %s\n", path.c_str());
            return 1;
        }
        start = comma + 1;
    }
    if (limit && t.records.size() > limit) t.records.resize(limit);
    if (t.records.size() < 100) {
        std::fprintf(stderr, "tchess-train: too few records (%zu)\n", t.records.size());
        return 1;
    }
    t.ntrain = t.records.size() - static_cast<size_t>(holdout * t.records.size());
    std::printf("%zu records: %zu to train on, %zu held out; lambda %.2f, seed %llu\n",
                t.records.size(), t.ntrain, t.records.size() - t.ntrain, t.lambda,
                static_cast<unsigned long long>(seed));
    if (t.K <= 0) t.K = fitsigmoid(t.records, t.ntrain);
    if (taughtper > 0) teach(t, taughtper, seed ^ 0x7ea);

    uint64_t rng = seed;
    for (float& w : t.p.w1) w = uniform(rng, 0.15f);
    for (float& w : t.p.w2) w = uniform(rng, 0.05f);
    std::vector<float> m1(t.p.w1.size()), v1(t.p.w1.size()), mb1(H), vb1(H), m2(2 * H), v2(2 * H);
    float mb2 = 0, vb2 = 0;
    const float beta1 = 0.9f, beta2 = 0.999f, eps = 1e-8f;
    int64_t step = 0;
    std::vector<grads> g(parts);
    std::vector<uint32_t> order(t.ntrain);
    std::vector<uint8_t> mirrors(t.ntrain);
    for (size_t j = 0; j < t.ntrain; j++) order[j] = static_cast<uint32_t>(j);

    handmadeloss(t);
    double blend, results;
    t.heldout(blend, results);
    std::printf("epoch  0: held-out loss %.6f (against the results %.6f)\n", blend, results);
    std::fflush(stdout);
    for (int epoch = 1; epoch <= epochs; epoch++) {
        const double rate = lr * std::pow(0.1, epochs > 1 ? (epoch - 1.0) / (epochs - 1.0) : 0);
        for (size_t j = t.ntrain - 1; j > 0; j--)
            std::swap(order[j], order[splitmix(rng) % (j + 1)]);
        for (size_t j = 0; j < t.ntrain; j++) mirrors[j] = mirrored && (splitmix(rng) & 1);
        double trainloss = 0;
        for (size_t b = 0; b < t.ntrain; b += static_cast<size_t>(batch)) {
            const size_t e = std::min(t.ntrain, b + static_cast<size_t>(batch));
            std::atomic<int> next{0};
            auto work = [&] {
                for (int c; (c = next++) < parts;) {
                    g[c].clear();
                    t.backward(order, mirrors, b + (e - b) * c / parts,
                               b + (e - b) * (c + 1) / parts, g[c]);
                }
            };
            std::vector<std::thread> pool;
            for (int k = 0; k < t.threads; k++) pool.emplace_back(work);
            for (auto& th : pool) th.join();
            for (int c = 1; c < parts; c++) {
                for (size_t i = 0; i < g[0].w1.size(); i++) g[0].w1[i] += g[c].w1[i];
                for (int i = 0; i < H; i++) g[0].b1[i] += g[c].b1[i];
                for (int i = 0; i < 2 * H; i++) g[0].w2[i] += g[c].w2[i];
                g[0].b2 += g[c].b2;
                g[0].loss += g[c].loss;
            }
            trainloss += g[0].loss;
            step++;
            const float n = static_cast<float>(e - b);
            const float c1 = 1 - std::pow(beta1, static_cast<float>(step));
            const float c2 = 1 - std::pow(beta2, static_cast<float>(step));
            const float a = static_cast<float>(rate);
            auto adam = [&](float& w, float grad, float& m, float& v, float clip) {
                grad /= n;
                m = beta1 * m + (1 - beta1) * grad;
                v = beta2 * v + (1 - beta2) * grad * grad;
                w -= a * (m / c1) / (std::sqrt(v / c2) + eps);
                w = std::clamp(w, -clip, clip);
            };
            for (size_t i = 0; i < t.p.w1.size(); i++) adam(t.p.w1[i], g[0].w1[i], m1[i], v1[i], firstclip);
            for (int i = 0; i < H; i++) adam(t.p.b1[i], g[0].b1[i], mb1[i], vb1[i], firstclip);
            for (int i = 0; i < 2 * H; i++) adam(t.p.w2[i], g[0].w2[i], m2[i], v2[i], outclip);
            adam(t.p.b2, g[0].b2, mb2, vb2, 100.0f);
        }
        t.heldout(blend, results);
        std::printf("epoch %2d: lr %.6f, training loss %.6f, held-out loss %.6f (against the results %.6f)\n",
                    epoch, rate, trainloss / static_cast<double>(t.ntrain), blend, results);
        std::fflush(stdout);
    }

    const std::vector<uint8_t> bytes = networkbytes(t.p);
    std::FILE* f = std::fopen(out.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "tchess-train: cannot write %s\n", out.c_str());
        return 1;
    }
    // How far the engine's integers are from the float network.
    static nnue::network net;
    const char* error = nullptr;
    if (!nnue::readnetwork(bytes.data(), bytes.size(), net, &error)) {
        std::fprintf(stderr, "tchess-train: the network written does not read back: %s\n", error);
        return 1;
    }
    double diff = 0, worst = 0;
    int counted = 0;
    alignas(64) float us[H], them[H];
    sample s;
    for (size_t j = t.ntrain; j < t.records.size(); j += 5) {
        if (!decode(t.records[j], s)) continue;
        const double d = std::fabs(forward(t.p, s, us, them) - quantisedvalue(net, s));
        diff += d;
        worst = std::max(worst, d);
        counted++;
    }
    std::printf("wrote %s: %zu bytes, checksum %08x; integer against float values on %d held-out "
                "positions: mean difference %.2f cp, largest %.1f\n",
                out.c_str(), bytes.size(), net.checksum, counted, counted ? diff / counted : 0.0, worst);
    return 0;
}
