// The report's line splitting on any text: lines hold no line ending, and joined again they give
// the text back with every CR LF and CR turned into LF.
#include "FuzzCheck.h"
#include "report_text/BugReportText.h"
#include "runtime/TextToolkit.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzzText(data, size);
    const auto lines = Text::SplitLines(text, Text::LineBreaks::Any);
    std::string normalised;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        normalised += text[i] == '\r' ? '\n' : text[i];
    }
    fuzzCheck(BugReportText::JoinLines(lines) == normalised, "split and joined gives the text back");
    for (const std::string& line : lines)
        fuzzCheck(line.find_first_of("\r\n") == std::string::npos, "a line holds no line ending");

    const auto ascii = BugReportText::ReadASCIILines(text);
    fuzzCheck(ascii.size() <= lines.size(), "no more ASCII lines than lines");
    for (const std::string& line : ascii)
        fuzzCheck(std::ranges::all_of(line, [](char c) { return static_cast<unsigned char>(c) <= 127; }), "ASCII only");
    return 0;
}
