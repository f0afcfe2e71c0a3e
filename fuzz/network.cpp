// The network reader on any bytes, and on any header and weights behind a
// checksum that matches (which random bytes would almost never reach). A
// refused file must give a reason; an accepted one must be exactly the
// format's size, and its value of a few positions must be the same with
// and without the vector code.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "position/position.h"
#include "strong/nnue.h"

using namespace tchess;
namespace nnue = tchess::strong::nnue;

namespace {

const char* positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
};

void check(const uint8_t* data, size_t size) {
    static nnue::network* net = new nnue::network;
    const char* error = nullptr;
    if (!nnue::readnetwork(data, size, *net, &error)) {
        if (!error) std::abort();
        return;
    }
    if (size != nnue::filebytes) std::abort();
    for (const char* fen : positions) {
        const int side = loadfen(fen);
        nnue::accumulator acc;
        nnue::refresh(*net, acc);
        nnue::forceplain(true);
        const int plain = nnue::output(*net, acc, side);
        nnue::forceplain(false);
        if (nnue::output(*net, acc, side) != plain) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    check(data, size);
    if (size < nnue::headerbytes) return 0;
    // The input's header, its remaining bytes over and over as the weights,
    // and the checksum of it all.
    static std::vector<uint8_t> file;
    file.assign(data, data + nnue::headerbytes);
    const size_t body = size - nnue::headerbytes;
    while (file.size() < nnue::filebytes - 4)
        file.push_back(body ? data[nnue::headerbytes + (file.size() - nnue::headerbytes) % body] : 0);
    const uint32_t c = nnue::crc32(file.data(), file.size());
    for (int k = 0; k < 4; k++) file.push_back(static_cast<uint8_t>(c >> (8 * k)));
    check(file.data(), file.size());
    return 0;
}
