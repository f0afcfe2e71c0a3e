#include "classic/squaretable.h"
#include "engine/initgame.h"
#include "movegen/attack.h"
#include "position/position.h"
#include "classic/transtable.h"

namespace tchess {

void initgame() {
    // The key tables must be filled before initboard sums them, and the
    // attack table must exist before the first move list is generated.
    inittranstable();
    initboard();
    initsquaretable();
    initattacktab();
}

void initgamelater() {
    inittranstablelater();
    initboard();
    initsquaretable();
    initattacktab();
}

void initmovegen() {
    initkeys();
    initboard();
    initsquaretable();
    initattacktab();
}

} // namespace tchess
