#include "strong/techniques.h"

#include <cstring>

namespace tchess::strong {

techniques enabled;

bool disable(const char* name) {
    struct named {
        const char* name;
        bool techniques::*flag;
    };
    static const named all[] = {
        {"aspiration", &techniques::aspiration},
        {"nullmove", &techniques::nullmove},
        {"reductions", &techniques::reductions},
        {"reversefutility", &techniques::reversefutility},
        {"latemoves", &techniques::latemoves},
        {"seepruning", &techniques::seepruning},
        {"mobility", &techniques::mobility},
        {"kingattack", &techniques::kingattack},
        {"kingshelter", &techniques::kingshelter},
    };
    for (const named& n : all)
        if (!std::strcmp(n.name, name)) {
            enabled.*n.flag = false;
            return true;
        }
    return false;
}

} // namespace tchess::strong
