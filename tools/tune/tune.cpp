// tchess-tune [--epochs=N] [--rate=R] [--min=N] [--fix=FIELD]... [--from=TABLE]
//             [--out=FILE] DATA...: fits the strong evaluation's weights,
// from the built-in table or the one --from reads, to game results
// (Texel's method). DATA are
// the files tchess-selfplay --positions writes: a FEN and White's result
// (1, 0.5, 0) a line, of which those whose quiescence value is their
// static value are kept. Each position is evaluated once with a trace, so its
// value is a known linear function of the table; the scaling constant K
// of the sigmoid is fitted first, then every weight at once by full-batch
// gradient descent (Adam) on the mean squared error between
// sigmoid(K·value) and the result, stopping at the table that fits the
// held-out tenth of the games best. Prints the error before and after, and
// writes the rounded table as source (default: strong/weighttable.h) to be
// built in. Deterministic: the same data gives the same table.
//
// Left as they are: the weights that steer a won ending to the mate (the
// result of such a game says nothing about them), and those counted in
// fewer than --min positions (default 200), which the data cannot judge,
// and every field named by a --fix (a name of strong/weights.h).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/initgame.h"
#include "position/position.h"
#include "search/limits.h"
#include "classic/search.h"
#include "classic/transtable.h"
#include "strong/evaluate.h"
#include "strong/searcher.h"
#include "strong/tt.h"
#include "strong/weights.h"
#include "strong/weightsfile.h"
#include "strong/weighttable.h"

namespace {

using namespace tchess;
using namespace tchess::strong;

struct entry {
    int16_t index, coef;
};

struct sample {
    uint32_t first, count; // its entries
    bool heldout;          // kept out of the fit, to see whether it generalises
    float result;
    float mgshare, egshare; // phase/24 and (24 - phase)/24, times the scale
    float fixedvalue;       // the parts outside the table
};

// Fields whose weights only show the way to a mate already won.
const char* const steering[] = {"edge", "near", "corner"};

std::vector<entry> entries;
std::vector<sample> samples;

// Positions where the quiescence search finds more than the static value
// (an exchange under way, a check) are left out: a static value cannot be
// judged on them.
strong::searcher* quiescence = nullptr;
long unquiet = 0;

bool quiet(int side, int value) {
    if (!quiescence) {
        quiescence = new strong::searcher;
        quiescence->clearhistory();
        ensurehash();
    }
    limits = searchlimits{};
    stopsearch = 0;
    startclock();
    armpoll();
    strong::searcher& q = *quiescence;
    q.side = side;
    q.nodes = 0;
    q.stopped = false;
    q.loadgame(side);
    return strong::qsearch(q, -strong::infinite, strong::infinite, 0) == value;
}

bool load(const char* path, int& mismatches) {
    std::FILE* f = std::fopen(path, "r");
    if (!f) return false;
    char line[256];
    static evaltrace t;
    long number = 0;
    while (std::fgets(line, sizeof line, f)) {
        // Every tenth run of a thousand lines (about a dozen whole games,
        // whose positions share a result) is held out of the fit.
        const bool heldout = number++ / 1000 % 10 == 9;
        char* end = line + std::strlen(line);
        while (end > line && (end[-1] == '\n' || end[-1] == ' ')) *--end = '\0';
        char* cut = std::strrchr(line, ' ');
        if (!cut) continue;
        *cut = '\0';
        const float result = static_cast<float>(std::atof(cut + 1));
        const int side = loadfen(line);
        if (!side) continue;
        const int value = evaluatetraced(side, t);
        if (t.scale == 0) continue; // a known draw: no weight changes it
        if (!quiet(side, value)) {
            unquiet++;
            continue;
        }
        sample s;
        s.first = static_cast<uint32_t>(entries.size());
        s.result = result;
        s.heldout = heldout;
        s.mgshare = static_cast<float>(t.phase * t.scale) / (24.0f * 64);
        s.egshare = static_cast<float>((24 - t.phase) * t.scale) / (24.0f * 64);
        s.fixedvalue = s.mgshare * t.mgfixed + s.egshare * t.egfixed;
        double mg = 0, eg = 0;
        const score* w = weightarray(weighttable);
        for (int i = 0; i < nweights; i++)
            if (t.coef[i]) {
                entries.push_back({static_cast<int16_t>(i), static_cast<int16_t>(t.coef[i])});
                mg += t.coef[i] * w[i].mg;
                eg += t.coef[i] * w[i].eg;
            }
        s.count = static_cast<uint32_t>(entries.size()) - s.first;
        samples.push_back(s);
        // The trace must give the evaluation's own value, but for rounding.
        const double traced = s.mgshare * mg + s.egshare * eg + s.fixedvalue;
        const int white = side == tchess::white ? value : -value;
        if (std::fabs(traced - white) > 2.5) mismatches++;
    }
    std::fclose(f);
    return true;
}

// White's value of each sample under weights `w` (mg and eg interleaved).
inline double valueof(const sample& s, const std::vector<double>& w) {
    double mg = 0, eg = 0;
    for (uint32_t k = s.first; k < s.first + s.count; k++) {
        mg += entries[k].coef * w[2 * entries[k].index];
        eg += entries[k].coef * w[2 * entries[k].index + 1];
    }
    return s.mgshare * mg + s.egshare * eg + s.fixedvalue;
}

inline double sigmoid(double k, double v) {
    return 1 / (1 + std::exp(-k * v / 400));
}

// The mean squared error over the fitted samples, or the held-out ones.
double error(double k, const std::vector<double>& w, bool heldout = false) {
    double e = 0;
    long n = 0;
    for (const sample& s : samples) {
        if (s.heldout != heldout) continue;
        const double d = s.result - sigmoid(k, valueof(s, w));
        e += d * d;
        n++;
    }
    return n ? e / static_cast<double>(n) : 0;
}

// K by golden-section search on [0.1, 5]: the error is unimodal in it.
double fitk(const std::vector<double>& w) {
    double a = 0.1, b = 5;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 40; i++) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (error(c, w) < error(d, w))
            b = d;
        else
            a = c;
    }
    return (a + b) / 2;
}

void writetable(const char* path, const std::vector<double>& w) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) {
        std::perror(path);
        std::exit(1);
    }
    std::fprintf(f,
                 "// The strong evaluation's weights, middlegame and endgame; names and shapes\n"
                 "// in strong/weights.h. Written by tchess-tune; docs/tuning.md says how and\n"
                 "// on what it was fitted.\n"
                 "#pragma once\n\n#include \"strong/weights.h\"\n\nnamespace tchess::strong {\n\n"
                 "// clang-format off\nconstexpr evalweights weighttable = {\n");
    auto pair = [&](int i) {
        std::fprintf(f, "{%ld, %ld}", std::lround(w[2 * i]), std::lround(w[2 * i + 1]));
    };
    for (const weightfield& field : weightfields) {
        std::fprintf(f, "    .%s = ", field.name);
        if (field.columns == 0) {
            pair(field.first);
        } else if (field.count > 64) {
            // A table per piece type, a line per rank.
            std::fprintf(f, "{\n");
            for (int t = 0; t < field.count / 64; t++) {
                std::fprintf(f, "        {\n");
                for (int r = 0; r < 8; r++) {
                    std::fprintf(f, "            ");
                    for (int c = 0; c < 8; c++) {
                        pair(field.first + t * 64 + r * 8 + c);
                        std::fprintf(f, c < 7 ? ", " : ",\n");
                    }
                }
                std::fprintf(f, "        },\n");
            }
            std::fprintf(f, "    }");
        } else {
            std::fprintf(f, "{");
            for (int i = 0; i < field.count; i++) {
                pair(field.first + i);
                if (i + 1 < field.count) std::fprintf(f, ", ");
            }
            std::fprintf(f, "}");
        }
        std::fprintf(f, ",\n");
    }
    std::fprintf(f, "};\n// clang-format on\n\n} // namespace tchess::strong\n");
    std::fclose(f);
}

} // namespace

int main(int argc, char** argv) {
    int epochs = 400, minimum = 200;
    double rate = 0.5;
    const char* out = "strong/weighttable.h";
    std::vector<const char*> files, fixedfields;
    evalweights initial = weighttable;
    for (int i = 1; i < argc; i++) {
        if (!std::strncmp(argv[i], "--epochs=", 9))
            epochs = std::atoi(argv[i] + 9);
        else if (!std::strncmp(argv[i], "--from=", 7)) {
            if (!readweights(argv[i] + 7, initial)) {
                std::fprintf(stderr, "tchess-tune: no weight table in %s\n", argv[i] + 7);
                return 2;
            }
        } else if (!std::strncmp(argv[i], "--fix=", 6))
            fixedfields.push_back(argv[i] + 6);
        else if (!std::strncmp(argv[i], "--min=", 6))
            minimum = std::atoi(argv[i] + 6);
        else if (!std::strncmp(argv[i], "--rate=", 7))
            rate = std::atof(argv[i] + 7);
        else if (!std::strncmp(argv[i], "--out=", 6))
            out = argv[i] + 6;
        else if (argv[i][0] == '-') {
            std::fprintf(stderr,
                         "usage: tchess-tune [--epochs=N] [--rate=R] [--min=N] [--fix=FIELD]... "
                         "[--from=TABLE] [--out=FILE] DATA...\n");
            return 2;
        } else
            files.push_back(argv[i]);
    }
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    fixseed(1);
    initgame();
    int mismatches = 0;
    for (const char* path : files)
        if (!load(path, mismatches)) {
            std::perror(path);
            return 1;
        }
    if (samples.empty()) {
        std::fprintf(stderr, "tchess-tune: no positions\n");
        return 1;
    }
    std::printf("%zu positions (%ld not quiet left out), %zu weight counts, %d traced values off "
                "by more than rounding (%.1f s)\n",
                samples.size(), unquiet, entries.size(), mismatches, seconds());

    std::vector<double> w(2 * nweights);
    for (int i = 0; i < nweights; i++) {
        w[2 * i] = weightarray(initial)[i].mg;
        w[2 * i + 1] = weightarray(initial)[i].eg;
    }
    // Which weights the fit may move.
    std::vector<int> seen(nweights, 0);
    for (const entry& e : entries) seen[e.index]++;
    std::vector<bool> free(nweights);
    int nfree = 0;
    for (int i = 0; i < nweights; i++) {
        free[i] = seen[i] >= minimum;
        nfree += free[i];
    }
    for (const char* name : steering) fixedfields.push_back(name);
    for (const weightfield& field : weightfields)
        for (const char* name : fixedfields)
            if (!std::strcmp(field.name, name))
                for (int i = field.first; i < field.first + field.count; i++) {
                    if (free[i]) nfree--;
                    free[i] = false;
                }
    std::printf("%d of %d weights fitted\n", nfree, nweights);

    const double k = fitk(w);
    const double before = error(k, w), heldbefore = error(k, w, true);
    std::printf("K = %.4f, error %.6f, held out %.6f (%.1f s)\n", k, before, heldbefore, seconds());

    // Adam: each weight gets a step of about `rate` centipawns, smaller
    // as its gradient's sign wavers.
    const size_t n = w.size();
    std::vector<double> grad(n), m(n, 0), v(n, 0);
    const double b1 = 0.9, b2 = 0.999;
    std::vector<double> best(w);
    double bestheld = heldbefore;
    int bestepoch = 0;
    for (int epoch = 1; epoch <= epochs; epoch++) {
        std::fill(grad.begin(), grad.end(), 0);
        for (const sample& s : samples) {
            if (s.heldout) continue;
            const double p = sigmoid(k, valueof(s, w));
            // d(error)/d(value), up to the constant 2K/400 folded into the rate
            const double d = (p - s.result) * p * (1 - p);
            for (uint32_t e = s.first; e < s.first + s.count; e++) {
                grad[2 * entries[e].index] += d * entries[e].coef * s.mgshare;
                grad[2 * entries[e].index + 1] += d * entries[e].coef * s.egshare;
            }
        }
        for (size_t i = 0; i < n; i++) {
            if (!free[i / 2]) continue;
            m[i] = b1 * m[i] + (1 - b1) * grad[i];
            v[i] = b2 * v[i] + (1 - b2) * grad[i] * grad[i];
            const double mh = m[i] / (1 - std::pow(b1, epoch));
            const double vh = v[i] / (1 - std::pow(b2, epoch));
            w[i] -= rate * mh / (std::sqrt(vh) + 1e-12);
        }
        // The games' results are few against the weights: past a point
        // the fit learns those games, not chess. The table kept is the
        // one the held-out games like best.
        if (epoch % 10 == 0 || epoch == epochs) {
            const double held = error(k, w, true);
            if (held < bestheld) {
                bestheld = held;
                best = w;
                bestepoch = epoch;
            }
            if (epoch % 100 == 0 || epoch == epochs)
                std::printf("epoch %d: error %.6f, held out %.6f (%.1f s)\n", epoch, error(k, w),
                            held, seconds());
        }
        std::fflush(stdout);
    }
    std::printf("kept epoch %d\n", bestepoch);
    // The table holds whole centipawns: the error of what is written.
    std::vector<double> rounded(best);
    for (double& x : rounded) x = std::round(x);
    std::printf("error before %.6f, after %.6f (rounded); held out %.6f, after %.6f; "
                "%zu positions, %.1f s\n",
                before, error(k, rounded), heldbefore, error(k, rounded, true), samples.size(),
                seconds());
    writetable(out, rounded);
    std::printf("wrote %s\n", out);
    return 0;
}
