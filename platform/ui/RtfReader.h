// Reads the subset of RTF that styled text areas show: paragraphs, bold, italic, underline, font
// sizes, colours from the colour table, alignment, \'hh (Windows-1252) and \uN escapes; destinations
// such as font tables, pictures and \* groups are skipped. Malformed input (unbalanced braces, deep
// nesting, cut-off escapes) yields whatever text was readable; reading always ends, in linear time.
#pragma once

#include "StyledDocument.h"

#include <string_view>

class RtfReader {
public:
    static StyledDocument Read(std::string_view rtf);

    // Groups nested deeper than this share the state of the deepest one kept.
    static constexpr int kMaxDepth = 256;
};
