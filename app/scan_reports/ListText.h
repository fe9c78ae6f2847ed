// Names and paths from a Mac's disk as the scanner lists show them.
#pragma once

#include <string>
#include <string_view>

namespace ListText {

// text with every character that shows nothing of its own but changes what is shown (bidirectional
// controls such as U+202E, other format characters, control characters, line separators) written
// out as "<U+202E>", and every byte that is not UTF-8 as "<0xFF>": a name cannot pass itself off as
// another, nor hide part of itself.
std::string Visible(std::string_view text);

} // namespace ListText
