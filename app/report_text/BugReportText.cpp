/*
 * Builds the plain text of a bug report. WriteReport sends the header lines and four sections
 * piece by piece to a ReportSink, ending each line with EndLine. ReportLines collects that output
 * through LineList into a vector of lines. The other helpers read text into ASCII lines, join
 * lines with kEndOfLine and format byte sizes and counts for the report.
 */
#include "BugReportText.h"

#include "runtime/TextFunctions.h"
#include "runtime/TextToolkit.h"

#include <cmath>
#include <utility>

namespace BugReportText {

std::vector<std::string> ReadASCIILines(std::string_view content)
{
    // Empty content gives no lines at all, where SplitLines would give one empty line.
    if (content.empty()) return {};
    std::vector<std::string> lines = Text::SplitLines(content, Text::LineBreaks::Any);
    // This drops the empty line left after a final break, so "a\n" gives just {"a"}.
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
        // The separator goes only between lines: {"a","b"} gives "a", kEndOfLine, "b", and an
        // empty vector gives "".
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
    // Finite whole values print without decimals (3.0 gives "3"); fractions, NaN and infinities go
    // through Str.
    if (std::isfinite(value) && value == std::trunc(value)) return Text::Format(value, "0");
    return Text::Str(value);
}

namespace {

// A value as one line: each break becomes a blank.
void AppendOneLine(ReportSink& sink, std::string_view text)
{
    while (!text.empty()) {
        std::size_t plain = 0;
        std::size_t length = 0;
        while (plain < text.size() && (length = Text::OneLineBreakAt(text.substr(plain))) == 0) ++plain;
        sink.Append(text.substr(0, plain));
        // Once no break is left, the last piece is written without a trailing blank.
        if (plain == text.size()) return;
        sink.Append(" ");
        text.remove_prefix(plain + length);
    }
}

// line_ collects pieces until EndLine moves it into lines_; a piece appended without a later
// EndLine is never taken.
class LineList final : public ReportSink {
public:
    void Append(std::string_view piece) override { line_ += piece; }
    // exchange leaves line_ empty for the next line.
    void EndLine() override { lines_.push_back(std::exchange(line_, {})); }
    std::vector<std::string> Take() { return std::move(lines_); }

private:
    std::string line_;
    std::vector<std::string> lines_;
};

} // namespace

void WriteReport(const FieldTexts& f, ReportSink& sink)
{
    // The single-line fields stay one line whatever reaches them: a line break in a value would
    // add a line of its own making to the fixed header.
    sink.Append("Reason: ");
    sink.Append(f.reason);
    sink.EndLine();
    const std::pair<const char*, std::string_view> header[] = {
        {"Name: ", f.name},         {"Company: ", f.company}, {"Email: ", f.email},
        {"Computer: ", f.computer}, {"Product: ", f.product}, {"Classification: ", f.classification},
    };
    for (const auto& [label, value] : header) {
        sink.Append(label);
        AppendOneLine(sink, value);
        sink.EndLine();
    }
    // A blank line separates the header from the sections.
    sink.EndLine();
    const auto section = [&sink](const char* heading, std::string_view text, bool oneLine) {
        sink.Append(heading);
        sink.EndLine();
        if (oneLine) {
            AppendOneLine(sink, text);
            sink.EndLine();
        } else {
            // As SplitLines: an empty text is one empty line, a break at the end leaves one more.
            for (;;) {
                std::string_view rest = text;
                const std::string_view line = Text::TakeLine(rest, Text::LineBreaks::Any);
                sink.Append(line);
                sink.EndLine();
                // The line equals the whole remaining text only when no break was found. For
                // "a\n", the first pass gives "a" and the second gives "", so there are two lines.
                if (line.size() == text.size()) break;
                text = rest;
            }
        }
        // Each section ends with a blank line.
        sink.EndLine();
    };
    section("Description:", f.description, false);
    section("Steps:", f.steps, false);
    // The comment is the only section folded onto one line.
    section("Comment:", f.comment, true);
    section("Details:", f.details, false);
}

std::vector<std::string> ReportLines(const FormFields& f)
{
    LineList lines;
    // These braces fill FieldTexts in order, so they must follow the declaration order of its
    // members.
    WriteReport({f.reason, f.name, f.company, f.email, f.computer, f.product, f.classification, f.description, f.steps,
                 f.comment, f.details},
                lines);
    return lines.Take();
}

} // namespace BugReportText
