#include "strong/threads.h"

#include "position/perthread.h"

#if TCHESS_THREADS

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "position/position.h"
#include "strong/value.h"

namespace tchess::strong {

namespace {

// Helpers skip iterations by a pattern of their own, so that at any time
// they spread over several depths rather than all repeat the main search.
// Helper i skips depth d when (d + phase) / size is odd.
constexpr int patterns = 20;
constexpr int skipsize[patterns] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr int skipphase[patterns] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};

bool skipped(int id, int depth) {
    const int i = id % patterns;
    return ((depth + skipphase[i]) / skipsize[i]) % 2 != 0;
}

struct helper {
    int id = 0;
    std::unique_ptr<searcher> s;
    std::atomic<int64_t> nodes{0};
    std::thread thread;
};

// What the helpers search: the main search's root, copied before they are
// woken.
struct rootjob {
    boardtype board;
    int32_t piecetable[3][16];
    int32_t pawnfield[3][8];
    int32_t castlerook[3][2];
    int side = white;
    int rootply = 0, low = 0;
    const uint64_t* keys = nullptr; // the main searcher's, read up to rootply
};

struct pool {
    std::mutex lock;
    std::condition_variable wake, idle;
    std::vector<std::unique_ptr<helper>> helpers;
    uint64_t round = 0; // counts the searches set off
    int running = 0;
    bool quitting = false;
    std::atomic<bool> halt{false};
    rootjob job;

    ~pool() { endall(); }
    void endall();
};

pool& workers() {
    static pool p;
    return p;
}

void search(pool& p, helper& h) {
    const rootjob& j = p.job;
    board = j.board;
    std::memcpy(piecetable, j.piecetable, sizeof piecetable);
    std::memcpy(pawnfield, j.pawnfield, sizeof pawnfield);
    std::memcpy(castlerook, j.castlerook, sizeof castlerook);
    searcher& s = *h.s;
    s.side = j.side;
    s.nodes = 0;
    s.stopped = false;
    s.rootply = j.rootply;
    for (int i = j.low; i <= j.rootply; i++) s.keys[i] = j.keys[i];
    s.agehistory();
    int value = 0;
    for (int depth = 1; depth <= deepest; depth++) {
        if (skipped(h.id, depth)) continue;
        const int v = searchiteration(s, depth, value);
        if (s.stopped) break;
        value = v;
    }
    h.nodes.store(s.nodes, std::memory_order_relaxed);
}

void run(pool& p, helper& h, uint64_t seen) {
    for (;;) {
        {
            std::unique_lock<std::mutex> l(p.lock);
            p.wake.wait(l, [&] { return p.quitting || p.round != seen; });
            if (p.quitting) return;
            seen = p.round;
        }
        search(p, h);
        std::lock_guard<std::mutex> l(p.lock);
        if (--p.running == 0) p.idle.notify_all();
    }
}

void pool::endall() {
    {
        std::lock_guard<std::mutex> l(lock);
        quitting = true;
    }
    wake.notify_all();
    for (auto& h : helpers) h->thread.join();
    helpers.clear();
    quitting = false;
}

} // namespace

int maxthreads() {
    const unsigned hw = std::thread::hardware_concurrency();
    const unsigned n = hw ? 2 * hw : 2;
    return n < 512 ? static_cast<int>(n) : 512;
}

int threadcount() {
    return static_cast<int>(workers().helpers.size()) + 1;
}

bool setthreads(int n) {
    if (n < 1 || n > maxthreads()) return false;
    pool& p = workers();
    if (n == threadcount()) return true;
    p.endall();
    for (int i = 1; i < n; i++) {
        auto h = std::make_unique<helper>();
        h->id = i;
        h->s.reset(new (std::nothrow) searcher);
        if (!h->s) return false;
        h->s->clearhistory();
        h->s->halt = &p.halt;
        h->s->published = &h->nodes;
        try {
            h->thread = std::thread(run, std::ref(p), std::ref(*h), p.round);
        } catch (const std::system_error&) { return false; }
        p.helpers.push_back(std::move(h));
    }
    return true;
}

void starthelpers(const searcher& main, bool wanted) {
    pool& p = workers();
    if (p.helpers.empty()) return;
    if (!wanted) {
        for (auto& h : p.helpers) h->nodes.store(0, std::memory_order_relaxed);
        return;
    }
    {
        std::lock_guard<std::mutex> l(p.lock);
        rootjob& j = p.job;
        j.board = board;
        std::memcpy(j.piecetable, piecetable, sizeof j.piecetable);
        std::memcpy(j.pawnfield, pawnfield, sizeof j.pawnfield);
        std::memcpy(j.castlerook, castlerook, sizeof j.castlerook);
        j.side = main.side;
        j.rootply = main.rootply;
        j.low = board.flags.irrevply < 0 ? 0 : board.flags.irrevply;
        if (j.low > j.rootply) j.low = j.rootply;
        j.keys = main.keys;
        for (auto& h : p.helpers) h->nodes.store(0, std::memory_order_relaxed);
        p.halt.store(false, std::memory_order_relaxed);
        p.running = static_cast<int>(p.helpers.size());
        p.round++;
    }
    p.wake.notify_all();
}

void stophelpers() {
    pool& p = workers();
    if (p.helpers.empty()) return;
    p.halt.store(true, std::memory_order_relaxed);
    std::unique_lock<std::mutex> l(p.lock);
    p.idle.wait(l, [&] { return p.running == 0; });
}

int64_t helpernodes() {
    int64_t n = 0;
    for (const auto& h : workers().helpers) n += h->nodes.load(std::memory_order_relaxed);
    return n;
}

void clearhelpers() {
    for (auto& h : workers().helpers) {
        h->s->clearhistory();
        h->s->clearvalues();
    }
}

} // namespace tchess::strong

#else

namespace tchess::strong {

int maxthreads() {
    return 1;
}
int threadcount() {
    return 1;
}
bool setthreads(int n) {
    return n == 1;
}
void starthelpers(const searcher&, bool) {}
void stophelpers() {}
int64_t helpernodes() {
    return 0;
}
void clearhelpers() {}

} // namespace tchess::strong

#endif
