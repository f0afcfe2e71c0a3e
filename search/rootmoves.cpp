#include "search/rootmoves.h"

#include "search/lines.h"

namespace tchess {

rootmovelist searchmoves;

bool rootallowed(const move& m) {
    if (searchmoves.count == 0) return true;
    for (int i = 0; i < searchmoves.count; i++)
        if (equalmoves(searchmoves.moves[i], m)) return true;
    return false;
}

void restrictroot(movelist& root) {
    if (searchmoves.count == 0) return;
    bool any = false;
    for (int i = 0; i <= root.last && !any; i++) any = rootallowed(root.moves[i]);
    // A list of moves this position does not have would leave nothing to
    // play: the search then has them all.
    if (!any) return;
    int kept = -1;
    for (int i = 0; i <= root.last; i++)
        if (rootallowed(root.moves[i])) root.moves[++kept] = root.moves[i];
    root.last = kept;
}

} // namespace tchess
