/*
 * Scans the words once; a "-D" or "-I" sets wanting, and the next word, its value, clears it.
 */
#include "OptionWords.h"

namespace corvalin {

bool lacksOptionValue(std::string_view options)
{
    bool wanting = false;
    forEachOptionWord(options, [&](std::size_t at, std::size_t end) {
        const std::string_view word = options.substr(at, end - at);
        wanting = !wanting && (word == "-D" || word == "-I");
    });
    return wanting;
}

} // namespace corvalin
