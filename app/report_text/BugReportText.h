// The bug report's text without the form: its lines, the details' formatting and the lines of a
// text file shown in them. Pure functions, no widgets, no machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace BugReportText {

// What the reason of a crash's report begins with; the crash's own reason follows.
inline constexpr char kCrashReasonLead[] =
    "This application has produced an error. Please fill this form so we can locate the bug and fix it: ";

// The line ending of the details field, the upload and the saved file.
inline constexpr char kEndOfLine[] = "\n";

// The lines of a text file read as ASCII: bytes above 127 become "?", and a line ending at the very
// end starts no further line.
std::vector<std::string> ReadASCIILines(std::string_view content);

std::string JoinLines(const std::vector<std::string>& lines);

// Bytes as "1499 Bytes", "1 KB", "2048 MB": the next unit from 1500 of the smaller one on.
std::string FormatMemory(double bytes);

// A count held as a Double: whole numbers in full, without exponent.
std::string CountText(double value);

// What MakeReport reads from the form.
struct FormFields {
    std::string reason, name, company, email, computer, product, classification;
    std::string description, steps, comment, details;
};

// The same fields as views: what a writer that must not allocate (the crash path) hands over.
struct FieldTexts {
    std::string_view reason, name, company, email, computer, product, classification;
    std::string_view description, steps, comment, details;
};

// Where WriteReport puts the report, piece by piece: a line is the pieces before its EndLine.
class ReportSink {
public:
    virtual void Append(std::string_view piece) = 0;
    virtual void EndLine() = 0;

protected:
    ~ReportSink() = default;
};

// The report: the header lines, then the description, steps, comment and details sections, each
// followed by a blank line. The single-line fields (name to product, comment) give one line each.
// Allocates nothing itself, so a sink that does not allocate may be used from a signal handler.
void WriteReport(const FieldTexts& fields, ReportSink& sink);

// WriteReport's lines.
std::vector<std::string> ReportLines(const FormFields& fields);

} // namespace BugReportText
