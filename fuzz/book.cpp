// The book reader on any bytes. The first byte picks how the rest is used:
// bit 0 clear, as the file itself; bit 0 set, as entries whose keys are
// replaced by the key of one of a few positions (named by each entry's
// first byte) and then sorted, so that the fuzzed moves and weights meet
// real positions; bit 1 set, through a file on disk rather than memory.
// A refused book must give a reason and leave no book open. An accepted
// one must hold every entry, find each position's entries, list only legal
// moves, each once, heaviest first, with weights and total that add up,
// account for every entry as listed or ignored, draw only listed moves of
// weight above 0, and leave the board as it was.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "book/book.h"
#include "book/choose.h"
#include "book/key.h"
#include "engine/initgame.h"
#include "fuzz/check.h"
#include "movegen/movegen.h"
#include "position/position.h"
#include "classic/transtable.h"

using namespace tchess;
using namespace tchess::fuzz;

namespace {

// Castling both ways for both sides, promotions with and without capture,
// en passant, and the start.
const char* fens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
    "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
    "r3k2r/1P6/8/8/8/8/6p1/R3K2R w KQkq - 0 1",
    "r3k2r/1P6/8/8/8/8/6p1/R3K2R b KQkq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
};
constexpr int npositions = sizeof fens / sizeof fens[0];

struct position {
    state at;
    int side;
    uint64_t key;
};
position positions[npositions];
std::string scratch;

void putbig(unsigned char* p, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; i--, v >>= 8) p[i] = static_cast<unsigned char>(v);
}

// The keyed form: each whole entry gets a position's key, then the
// entries are put in key order; a part entry at the end stays as it is.
std::vector<unsigned char> keyed(const uint8_t* data, size_t size) {
    std::vector<unsigned char> out(data, data + size);
    const size_t n = size / bookentrybytes;
    for (size_t i = 0; i < n; i++)
        putbig(&out[i * bookentrybytes], positions[out[i * bookentrybytes] % npositions].key, 8);
    std::vector<std::vector<unsigned char>> entries;
    for (size_t i = 0; i < n; i++)
        entries.emplace_back(out.begin() + i * bookentrybytes,
                             out.begin() + (i + 1) * bookentrybytes);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return std::memcmp(a.data(), b.data(), 8) < 0;
    });
    for (size_t i = 0; i < n; i++)
        std::memcpy(&out[i * bookentrybytes], entries[i].data(), bookentrybytes);
    return out;
}

std::string checkposition(const position& p) {
    std::string bad;
    p.at.put();
    booklist list;
    const int count = bookmoves(p.side, list);
    movelist legal;
    genmoves(p.side, legal);
    const size_t entries = bookfind(p.key).size();
    if (count != list.count) bad += " the count returned is not the list's;";
    if (list.count < 0 || list.count > legal.last + 1) bad += " more book moves than legal moves;";
    if (list.ignored < 0 || static_cast<size_t>(list.ignored) > entries)
        bad += " more entries ignored than found;";
    if (static_cast<size_t>(list.count) + static_cast<size_t>(list.ignored) > entries)
        bad += " more moves listed and ignored than entries found;";
    int64_t total = 0;
    for (int i = 0; i < list.count && i < maxmoves; i++) {
        const bookchoice& c = list.choices[i];
        bool islegal = false;
        for (int j = 0; j <= legal.last; j++)
            if (std::memcmp(&legal.moves[j], &c.m, offsetof(move, score)) == 0) islegal = true;
        if (!islegal) bad += " " + movename(c.m) + " listed but not legal;";
        for (int j = 0; j < i; j++)
            if (list.choices[j].m.from == c.m.from && list.choices[j].m.to == c.m.to &&
                list.choices[j].m.special == c.m.special)
                bad += " " + movename(c.m) + " listed twice;";
        if (c.weight < 0 || c.weight > maxbookweight) bad += " a weight out of range;";
        if (i > 0 && list.choices[i - 1].weight < c.weight) bad += " not heaviest first;";
        total += c.weight;
    }
    if (total != list.total) bad += " the total is not the sum of the weights;";
    if (list.total > 0 && entries == 0) bad += " moves for a position the book lacks;";

    const uint64_t draws[] = {0, ~uint64_t{0}, p.key, 0x8000000000000000ULL};
    for (uint64_t r : draws) {
        const int i = bookpick(list, r);
        if (list.total == 0 && i != -1) bad += " a pick with nothing to pick;";
        if (list.total > 0 && (i < 0 || i >= list.count || list.choices[i].weight == 0))
            bad += " a pick of no move or of weight 0;";
        move m = emptymove;
        const bool found = bookmove(p.side, r, m);
        if (found != (i >= 0)) bad += " bookmove and bookpick disagree;";
        if (found && std::memcmp(&m, &list.choices[i].m, sizeof m) != 0)
            bad += " bookmove drew another move than bookpick;";
    }
    const std::string changed = differences(state::take(), p.at);
    if (!changed.empty()) bad += " the board changed:" + changed;
    return bad;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fixseed(12345);
    initgame();
    for (int i = 0; i < npositions; i++) {
        positions[i].side = loadfen(fens[i]);
        positions[i].at = state::take();
        positions[i].key = bookkey(positions[i].side);
    }
    // The system's scratch folder ($TMPDIR when set), one file per process.
    scratch = (std::filesystem::temp_directory_path() /
               ("tchess-fuzz-book-" + std::to_string(getpid()) + ".bin"))
                  .string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    std::vector<unsigned char> bytes =
        mode & 1 ? keyed(data + 1, size - 1) : std::vector<unsigned char>(data + 1, data + size);

    std::string error;
    bool opened;
    if (mode & 2) {
        FILE* f = std::fopen(scratch.c_str(), "wb");
        if (!f) return 0;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        opened = openbook(scratch.c_str(), error);
        std::remove(scratch.c_str());
    } else {
        opened = loadbook(bytes.data(), bytes.size(), error);
    }

    if (!opened) {
        if (error.empty()) broken("a refused book gives no reason", "", data, size);
        if (bookisopen() || booksize() != 0)
            broken("a refused book leaves a book open", error, data, size);
        return 0;
    }
    if (bytes.empty() || bytes.size() % bookentrybytes != 0)
        broken("a book of a part entry accepted", std::to_string(bytes.size()), data, size);
    if (booksize() != bytes.size() / bookentrybytes)
        broken("the book does not hold every entry", std::to_string(booksize()), data, size);
    for (const position& p : positions) {
        const std::string bad = checkposition(p);
        if (!bad.empty()) broken("the book's moves of a position", bad, data, size);
    }
    closebook();
    if (bookisopen()) broken("a closed book is still open", "", data, size);
    return 0;
}
