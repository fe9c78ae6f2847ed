// The bug report's text without the form: its lines, the details' formatting and the lines of a
// text file shown in them. Pure functions, no widgets, no machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace BugReportText {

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

// The report: the header lines, then the description, steps, comment and details sections, each
// followed by a blank line. The single-line fields (name to product, comment) give one line each.
std::vector<std::string> ReportLines(const FormFields& fields);

} // namespace BugReportText
