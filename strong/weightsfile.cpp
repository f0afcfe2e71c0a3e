/*
 * Scans the table's source text for integers, without parsing the C++ around them, and fills a
 * local table that reaches the caller only once the count is exact.
 */
#include "strong/weightsfile.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tchess::strong {

bool readweights(const char* path, evalweights& out) {
    std::FILE* f = std::fopen(path, "r");
    if (!f) return false;
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    const size_t start = text.find("weighttable = {");
    if (start == std::string::npos) return false;
    evalweights read{};
    // Numbers fill the table flat, mg before eg: the third one read becomes material[1].mg.
    int* values = &weightarray(read)[0].mg;
    int n = 0;
    for (size_t i = start; i < text.size();) {
        // Skipped to the end of the line, since digits in a comment would count as values.
        if (text.compare(i, 2, "//") == 0) {
            i = text.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        const char c = text[i];
        if (c == ';') break;
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '-' && i + 1 < text.size() &&
             std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            char* end = nullptr;
            const long v = std::strtol(text.c_str() + i, &end, 10);
            // Tested before the store, so a surplus number fails the read instead of landing past
            // the table's end.
            if (n == 2 * nweights) return false;
            values[n++] = static_cast<int>(v);
            i = static_cast<size_t>(end - text.c_str());
            continue;
        }
        i++;
    }
    if (n != 2 * nweights) return false;
    out = read;
    return true;
}

} // namespace tchess::strong
