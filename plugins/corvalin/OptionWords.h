// Build options as OpenCL reads them: words between blanks, "-D" and "-I" taking the next word
// as their value.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace corvalin {

inline constexpr std::string_view kOptionBlanks = " \t\n\r\f\v";

// Calls visit(at, end) for each word of options, in order.
template <class Visit>
void forEachOptionWord(std::string_view options, Visit visit)
{
    for (std::size_t at = options.find_first_not_of(kOptionBlanks); at != std::string_view::npos;) {
        const std::size_t end = std::min(options.find_first_of(kOptionBlanks, at), options.size());
        visit(at, end);
        at = options.find_first_not_of(kOptionBlanks, end);
    }
}

// Whether options end in an option that takes a value of its own, without one: some
// implementations read past the options for it.
bool lacksOptionValue(std::string_view options);

} // namespace corvalin
