#include "frontend/console/booktext.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "engine/bookplay.h"
#include "engine/engine.h"
#include "frontend/display.h"
#include "frontend/settings.h"

namespace tchess {

namespace {

void tellproblem(const std::string& problem) {
    if (problem.empty()) return;
    std::printf(xboard != 0 ? "tellusererror %s\n" : "%s\n", problem.c_str());
}

int percent(int32_t weight, int64_t total) {
    return total > 0 ? static_cast<int>((weight * int64_t{100} + total / 2) / total) : 0;
}

} // namespace

bool bookturn(int side, move& m) {
    booklist list;
    std::string problem;
    bookchoices(side, list, problem);
    tellproblem(problem);
    bookchoice chosen;
    if (!drawbookmove(list, chosen)) return false;
    char text[6];
    movetext(chosen.m, text, true);
    if (xboard == 0)
        std::printf("book move %s, weight %d of %" PRId64 "\n", text, chosen.weight, list.total);
    else if (postmode != 0)
        std::printf("0 0 0 0 (book %s %d%%)\n", text, percent(chosen.weight, list.total));
    m = chosen.m;
    m.score = 0;
    return true;
}

void booklisting(int side) {
    if (theengine().style() != playstyle::strong) {
        std::printf(" the Classic style plays without a book\n\n");
        return;
    }
    booklist list;
    std::string problem;
    bookchoices(side, list, problem);
    if (!problem.empty()) std::printf(" %s\n", problem.c_str());
    if (list.count == 0) {
        std::printf(!ownbook                ? " the book is off\n\n"
                    : bookfile().empty()    ? " no opening book\n\n"
                    : problem.empty()       ? " no book move in this position\n\n"
                                            : "\n");
        return;
    }
    char text[6];
    for (int i = 0; i < list.count; i++) {
        movetext(list.choices[i].m, text, true);
        std::printf(" %s %d %d%%\n", text, list.choices[i].weight,
                    percent(list.choices[i].weight, list.total));
    }
    std::printf("\n");
}

} // namespace tchess
