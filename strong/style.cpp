#include "classic/search.h"
#include "strong/play.h"

namespace tchess {

playstyle style = playstyle::classic;

int thinkbestmove(int side) {
    return style == playstyle::strong ? strongbestmove(side) : findbestmove(side);
}

} // namespace tchess
