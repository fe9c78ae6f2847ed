// The report's line splitting on any text: lines hold no line ending, and joined again they give
// the text back with every CR LF and CR turned into LF.
#include "FuzzCheck.h"
#include "reporter/ReportText.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzText(data, size);
    const auto lines = ReportText::SplitLines(text);
    std::string normalised;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        normalised += text[i] == '\r' ? '\n' : text[i];
    }
    fuzzCheck(ReportText::JoinLines(lines) == normalised, "split and joined gives the text back");
    for (const std::string& line : lines)
        fuzzCheck(line.find_first_of("\r\n") == std::string::npos, "a line holds no line ending");

    const auto ascii = ReportText::ReadASCIILines(text);
    fuzzCheck(ascii.size() <= lines.size(), "no more ASCII lines than lines");
    for (const std::string& line : ascii)
        fuzzCheck(std::ranges::all_of(line, [](char c) { return static_cast<unsigned char>(c) <= 127; }), "ASCII only");
    return 0;
}
