#include "strong/nnue.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TCHESS_NNUE_X86 1
#else
#define TCHESS_NNUE_X86 0
#endif

// The network built into the program (a source file made from
// strong/nets/ when the program is built).
extern const unsigned char tchess_builtin_network[];
extern const size_t tchess_builtin_network_size;

namespace tchess::strong {

bool usenetwork = true;

namespace nnue {

namespace {

uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
int16_t get16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

// The network in use, and the built-in one, each read once.
network* builtin() {
    static network* net = [] {
        network* n = new network;
        const char* error = nullptr;
        if (!readnetwork(tchess_builtin_network, tchess_builtin_network_size, *n, &error)) {
            std::fprintf(stderr, "tchess: the built-in network is damaged (%s)\n", error);
            std::memset(n, 0, sizeof *n);
            n->scale = 1, n->qa = 1, n->qb = 1;
        }
        return n;
    }();
    return net;
}
std::unique_ptr<network> loaded;
const network* inuse = nullptr;
uint32_t generations = 1;
bool plainonly = false;

void addsub(int16_t* out, const int16_t* from, const network& net, const change& c, int view) {
    for (int i = 0; i < hidden; i++) out[i] = from[i];
    for (int k = 0; k < c.nsub; k++) {
        const int16_t* w = net.weights + c.sub[view][k] * hidden;
        for (int i = 0; i < hidden; i++) out[i] = static_cast<int16_t>(out[i] - w[i]);
    }
    for (int k = 0; k < c.nadd; k++) {
        const int16_t* w = net.weights + c.add[view][k] * hidden;
        for (int i = 0; i < hidden; i++) out[i] = static_cast<int16_t>(out[i] + w[i]);
    }
}

int32_t dotplain(const int16_t* sums, const int16_t* weights, int qa) {
    int32_t total = 0;
    for (int i = 0; i < hidden; i++) {
        const int v = sums[i] < 0 ? 0 : sums[i] > qa ? qa : sums[i];
        total += v * weights[i];
    }
    return total;
}

#if TCHESS_NNUE_X86
[[gnu::target("avx2")]] void addsubavx2(int16_t* out, const int16_t* from, const network& net,
                                        const change& c, int view) {
    // Sixteen registers hold a whole side's sums.
    static_assert(hidden % 256 == 0);
    for (int block = 0; block < hidden; block += 256) {
        __m256i r[16];
        for (int j = 0; j < 16; j++)
            r[j] = _mm256_load_si256(reinterpret_cast<const __m256i*>(from + block + 16 * j));
        for (int k = 0; k < c.nsub; k++) {
            const int16_t* w = net.weights + c.sub[view][k] * hidden + block;
            for (int j = 0; j < 16; j++)
                r[j] = _mm256_sub_epi16(
                    r[j], _mm256_load_si256(reinterpret_cast<const __m256i*>(w + 16 * j)));
        }
        for (int k = 0; k < c.nadd; k++) {
            const int16_t* w = net.weights + c.add[view][k] * hidden + block;
            for (int j = 0; j < 16; j++)
                r[j] = _mm256_add_epi16(
                    r[j], _mm256_load_si256(reinterpret_cast<const __m256i*>(w + 16 * j)));
        }
        for (int j = 0; j < 16; j++)
            _mm256_store_si256(reinterpret_cast<__m256i*>(out + block + 16 * j), r[j]);
    }
}

[[gnu::target("avx2")]] int32_t dotavx2(const int16_t* sums, const int16_t* weights, int qa) {
    const __m256i zero = _mm256_setzero_si256(), top = _mm256_set1_epi16(static_cast<int16_t>(qa));
    __m256i total = _mm256_setzero_si256();
    for (int i = 0; i < hidden; i += 16) {
        __m256i v = _mm256_load_si256(reinterpret_cast<const __m256i*>(sums + i));
        v = _mm256_min_epi16(_mm256_max_epi16(v, zero), top);
        const __m256i w = _mm256_load_si256(reinterpret_cast<const __m256i*>(weights + i));
        total = _mm256_add_epi32(total, _mm256_madd_epi16(v, w));
    }
    const __m128i half =
        _mm_add_epi32(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
    const __m128i quarter = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4e));
    return _mm_cvtsi128_si32(_mm_add_epi32(quarter, _mm_shuffle_epi32(quarter, 0xb1)));
}

bool hasavx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

bool fast() {
#if TCHESS_NNUE_X86
    return !plainonly && hasavx2();
#else
    return false;
#endif
}

} // namespace

uint32_t crc32(const uint8_t* data, size_t n) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; i++) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

bool readnetwork(const uint8_t* data, size_t n, network& out, const char** error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (n < headerbytes || std::memcmp(data, magic, sizeof magic) != 0)
        return fail("not a tchess network file");
    if (get32(data + 8) != version) return fail("a network file of another version");
    if (get32(data + 12) != inputs || get32(data + 16) != hidden)
        return fail("a network of other sizes than this program's (768 inputs, 256 hidden)");
    if (n < filebytes) return fail("the file is cut short");
    if (n > filebytes) return fail("the file has bytes after the network");
    if (crc32(data, filebytes - 4) != get32(data + filebytes - 4))
        return fail("the file's checksum does not match its contents");
    const int32_t scale = static_cast<int32_t>(get32(data + 20));
    const int32_t qa = static_cast<int32_t>(get32(data + 24));
    const int32_t qb = static_cast<int32_t>(get32(data + 28));
    // qa bounds the clipped sums that meet the output weights: their
    // products must stay in 16-bit pairs' 32-bit sums.
    if (scale < 1 || scale > 100000 || qa < 1 || qa > 1023 || qb < 1 || qb > 4096)
        return fail("the network's scales are out of range");
    const uint8_t* p = data + headerbytes;
    for (int i = 0; i < inputs * hidden; i++, p += 2) out.weights[i] = get16(p);
    for (int i = 0; i < hidden; i++, p += 2) out.biases[i] = get16(p);
    for (int i = 0; i < 2 * hidden; i++, p += 2) out.output[i] = get16(p);
    out.outputbias = static_cast<int32_t>(get32(p));
    // The output's sum is 32-bit: it must hold for any sums.
    int64_t reach = out.outputbias < 0 ? -int64_t{out.outputbias} : out.outputbias;
    for (int i = 0; i < 2 * hidden; i++) reach += int64_t{qa} * (out.output[i] < 0 ? -out.output[i] : out.output[i]);
    if (reach > INT32_MAX) return fail("the network's output could overflow");
    out.scale = scale, out.qa = qa, out.qb = qb;
    out.checksum = get32(data + filebytes - 4);
    return true;
}

const network& current() {
    // Search threads may be the first to ask: the built-in network is made
    // once whoever asks, and `inuse` changes only between searches.
    return inuse ? *inuse : *builtin();
}

bool loadnetwork(const char* path, const char** error) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        if (error) *error = "the file cannot be opened";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() <= filebytes)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(f);
    std::unique_ptr<network> net(new (std::nothrow) network);
    if (!net) {
        if (error) *error = "no memory for the network";
        return false;
    }
    if (!readnetwork(bytes.data(), bytes.size(), *net, error)) return false;
    loaded = std::move(net);
    inuse = loaded.get();
    generations++;
    return true;
}

void usebuiltin() {
    inuse = nullptr;
    loaded.reset();
    generations++;
}

uint32_t generation() {
    return generations;
}

void refresh(const network& net, accumulator& acc) {
    for (int v = 0; v < 2; v++)
        for (int i = 0; i < hidden; i++) acc.sums[v][i] = net.biases[i];
    for (int r = 0; r < 8; r++)
        for (int f = 0; f < 8; f++) {
            const square& q = board.squares[r * 16 + f];
            if (!q.piece) continue;
            for (int v = 0; v < 2; v++) {
                const int16_t* w = net.weights + feature(v + 1, q.color, q.piece, r * 8 + f) * hidden;
                for (int i = 0; i < hidden; i++)
                    acc.sums[v][i] = static_cast<int16_t>(acc.sums[v][i] + w[i]);
            }
        }
}

void applychange(const network& net, const accumulator& from, accumulator& to, const change& c) {
#if TCHESS_NNUE_X86
    if (fast()) {
        addsubavx2(to.sums[0], from.sums[0], net, c, 0);
        addsubavx2(to.sums[1], from.sums[1], net, c, 1);
        return;
    }
#endif
    addsub(to.sums[0], from.sums[0], net, c, 0);
    addsub(to.sums[1], from.sums[1], net, c, 1);
}

int output(const network& net, const accumulator& acc, int side) {
    const int us = side == 1 ? 0 : 1;
    int32_t total = net.outputbias;
#if TCHESS_NNUE_X86
    if (fast()) {
        total += dotavx2(acc.sums[us], net.output, net.qa);
        total += dotavx2(acc.sums[1 - us], net.output + hidden, net.qa);
    } else
#endif
    {
        total += dotplain(acc.sums[us], net.output, net.qa);
        total += dotplain(acc.sums[1 - us], net.output + hidden, net.qa);
    }
    return static_cast<int>(static_cast<int64_t>(total) * net.scale / (net.qa * net.qb));
}

const char* simdname() {
    return fast() ? "avx2" : "plain";
}

void forceplain(bool plain) {
    plainonly = plain;
}

} // namespace nnue
} // namespace tchess::strong
