// Styled text as the text area shows it: paragraphs of runs that share one character style.
// Text is UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;                 // font size in half points, as RTF counts it
    std::optional<std::uint32_t> colour; // 0xRRGGBB; nullopt: the control's text colour

    bool operator==(const TextStyle&) const = default;
};

struct StyledRun {
    std::string text;
    TextStyle style;
};

enum class ParagraphAlign { Left, Center, Right, Justify };

struct StyledParagraph {
    std::vector<StyledRun> runs;
    ParagraphAlign align = ParagraphAlign::Left;

    std::string text() const;
};

struct StyledDocument {
    std::vector<StyledParagraph> paragraphs;

    // Paragraphs joined by "\n".
    std::string plainText() const;
};
