#include "BugReportText.h"

#include "runtime/TextFunctions.h"
#include "runtime/TextToolkit.h"

#include <cmath>

namespace BugReportText {

std::vector<std::string> ReadASCIILines(std::string_view content)
{
    if (content.empty()) return {};
    std::vector<std::string> lines = Text::SplitLines(content, Text::LineBreaks::Any);
    if (content.back() == '\n' || content.back() == '\r') lines.pop_back();
    for (std::string& line : lines)
        for (char& c : line)
            if (static_cast<unsigned char>(c) > 127) c = '?';
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += kEndOfLine;
        text += lines[i];
    }
    return text;
}

std::string FormatMemory(double bytes)
{
    // The pattern "-0": a whole number, a minus sign only when negative.
    if (bytes < 1500) return Text::Format(bytes, "0") + " Bytes";
    bytes /= 1024;
    if (bytes < 1500) return Text::Format(bytes, "0") + " KB";
    return Text::Format(bytes / 1024, "0") + " MB";
}

std::string CountText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value)) return Text::Format(value, "0");
    return Text::Str(value);
}

std::vector<std::string> ReportLines(const FormFields& f)
{
    // The single-line fields stay one line whatever reaches them: a line break in a value would
    // add a line of its own making to the fixed header.
    std::vector<std::string> lines = {"Reason: " + f.reason,
                                      "Name: " + Text::OneLine(f.name),
                                      "Company: " + Text::OneLine(f.company),
                                      "Email: " + Text::OneLine(f.email),
                                      "Computer: " + Text::OneLine(f.computer),
                                      "Product: " + Text::OneLine(f.product),
                                      "Classification: " + Text::OneLine(f.classification),
                                      ""};
    const auto section = [&lines](const char* heading, const std::string& text) {
        lines.emplace_back(heading);
        for (std::string& line : Text::SplitLines(text, Text::LineBreaks::Any)) lines.push_back(std::move(line));
        lines.emplace_back();
    };
    section("Description:", f.description);
    section("Steps:", f.steps);
    section("Comment:", Text::OneLine(f.comment));
    section("Details:", f.details);
    return lines;
}

} // namespace BugReportText
