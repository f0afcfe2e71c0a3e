// Storage that each search thread has a copy of: the board and the records
// a search writes as it makes moves. A thread starts with these zeroed and
// fills them from the position it is to search; the program's one thread
// sees them exactly as it saw the plain globals they were. Where the build
// has no threads (the browser's, without shared memory) they are plain
// globals and TCHESS_THREADS is 0.
//
// The local-exec model addresses them at a fixed offset from the thread
// pointer, as cheap as a global's address: every user is linked into an
// executable, never into a shared library.
#pragma once

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define TCHESS_THREADS 0
#define TCHESS_PERTHREAD
#else
#define TCHESS_THREADS 1
#define TCHESS_PERTHREAD [[gnu::tls_model("local-exec")]] constinit thread_local
#endif
