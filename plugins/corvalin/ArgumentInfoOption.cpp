/*
 * Adds the argument-info build option to a caller's option string unless a whole word already
 * holds it, and takes its last whole-word occurrence out again together with one blank beside it.
 */
#include "ArgumentInfoOption.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "OptionWords.h"

namespace corvalin {
namespace {

struct Word {
    std::size_t at, end;
};

// Where the option stands last as a whole word in options.
std::optional<Word> lastArgumentInfo(std::string_view options)
{
    std::optional<Word> last;
    forEachOptionWord(options, [&](std::size_t at, std::size_t end) {
        if (options.substr(at, end - at) == kArgumentInfoOption) last = Word{at, end};
    });
    return last;
}

} // namespace

std::string withArgumentInfo(std::string_view options)
{
    if (lastArgumentInfo(options)) return {};
    std::string added(options);
    if (!added.empty()) added += ' ';
    added += kArgumentInfoOption;
    return added;
}

void removeArgumentInfo(std::string& options)
{
    const std::optional<Word> word = lastArgumentInfo(options);
    if (!word) return;
    // The blank before the word goes with it: in "-O2 -cl-kernel-arg-info" the word spans 4 to 23,
    // so 20 characters go from 3. A word at the start takes the blank after it instead, clamped to
    // the string's end.
    if (word->at > 0) options.erase(word->at - 1, word->end - word->at + 1);
    else options.erase(0, std::min(word->end + 1, options.size()));
}

} // namespace corvalin
