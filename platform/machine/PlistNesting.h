#pragma once
// How deep a property list's arrays and dictionaries nest, told before libplist reads it: its
// readers (and plist_free) recurse once per level, so a list nested deep enough runs off the stack.

#include <cstddef>
#include <string_view>

namespace zelvanto::machine {

// Whether `data`, an XML or binary property list, nests its containers at most `limit` deep. A binary
// list whose tables cannot be followed, or whose objects hold themselves, does not.
bool plistNestsWithin(std::string_view data, std::size_t limit);

} // namespace zelvanto::machine
