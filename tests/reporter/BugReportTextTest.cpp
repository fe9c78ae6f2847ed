/*
 * Checks the plain text helpers behind a report. ReadASCIILines splits handed-over text into
 * lines, FormatMemory and CountText word sizes and counts, and ReportLines lays the form's fields
 * out as report lines. ReportLines is checked against one full expected report, and against line
 * breaks in single-line fields, which must each give one header line and no CR.
 */
#include "report_text/BugReportText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

TEST(BugReportText, ReadASCIILinesEndsWithTheLastLineAndMasksHighBytes)
{
    // A CRLF ending loses its CR as well as its LF, and a final newline adds no empty line after
    // the last one.
    EXPECT_EQ(BugReportText::ReadASCIILines("one\ntwo\r\nthree\n"), (Lines{"one", "two", "three"}));
    EXPECT_EQ(BugReportText::ReadASCIILines("one\ntwo"), (Lines{"one", "two"}));
    // Empty input gives no lines, while a lone newline gives one empty line.
    EXPECT_EQ(BugReportText::ReadASCIILines(""), Lines{});
    EXPECT_EQ(BugReportText::ReadASCIILines("\n"), Lines{""});
    // Each byte above 127 becomes its own '?', so these two bytes give two question marks.
    EXPECT_EQ(BugReportText::ReadASCIILines("K\xC3\xB6ln\n"), Lines{"K??ln"});
}

// The unit changes at 1500, not 1024, and each unit is 1024 of the one below. 1500 bytes give
// 1500/1024, shown as 1 KB. 1535000 bytes are 1499.02 KB, shown as 1499 KB. 1536000 bytes are
// exactly 1500 KB, so they move on to MB: 1500/1024, shown as 1 MB.
TEST(BugReportText, FormatMemoryChangesUnitFrom1500)
{
    const struct {
        double bytes;
        const char* text;
    } cases[] = {
        {0, "0 Bytes"},
        {1499, "1499 Bytes"},
        {1500, "1 KB"},
        {1535000, "1499 KB"},
        {1536000, "1 MB"},
        {2147483648.0, "2048 MB"},
        {8.0 * 1024 * 1024 * 1024 * 1024, "8388608 MB"}, // no unit above MB
        {-5, "-5 Bytes"},
    };
    for (const auto& c : cases) EXPECT_EQ(BugReportText::FormatMemory(c.bytes), c.text) << c.bytes;
}

TEST(BugReportText, CountTextWritesWholeNumbersInFull)
{
    // Nine digits still come out in full, with no exponent, and a fraction keeps its decimals.
    EXPECT_EQ(BugReportText::CountText(0), "0");
    EXPECT_EQ(BugReportText::CountText(123456789), "123456789");
    EXPECT_EQ(BugReportText::CountText(2.5), "2.5");
}

TEST(BugReportText, ReportLinesOfAFeatureRequest)
{
    // The report has seven header lines and an empty line, then a heading, its lines and an empty
    // line for each block. Company appears though unset, and the CRLF in the description splits it
    // into two lines.
    BugReportText::FormFields f;
    f.reason = "Please enter your feature request here:";
    f.name = "Anna Berg";
    f.email = "anna@example.org";
    f.computer = "Annas Mac";
    f.product = "Zelvanto 1.0.0";
    f.classification = "Wish";
    f.description = "More colour\r\nplease";
    f.steps = "n/a";
    f.comment = "Zelvanto 1.0.0";
    f.details = "Current date: x\n\nContext: ";
    const Lines expected = {
        "Reason: Please enter your feature request here:",
        "Name: Anna Berg",
        "Company: ",
        "Email: anna@example.org",
        "Computer: Annas Mac",
        "Product: Zelvanto 1.0.0",
        "Classification: Wish",
        "",
        "Description:",
        "More colour",
        "please",
        "",
        "Steps:",
        "n/a",
        "",
        "Comment:",
        "Zelvanto 1.0.0",
        "",
        "Details:",
        "Current date: x",
        "",
        "Context: ",
        "",
    };
    EXPECT_EQ(BugReportText::ReportLines(f), expected);
    // JoinLines puts a newline between elements, so the empty last element leaves the text ending
    // in one newline.
    EXPECT_EQ(BugReportText::JoinLines({"a", "b", ""}), "a\nb\n");
}

// A line break that reaches a single-line field (pasted, or set by code) cannot add a header line
// or leave a bare CR in the report.
TEST(BugReportText, SingleLineFieldsGiveOneLineEach)
{
    BugReportText::FormFields f;
    f.name = "Anna\nClassification: Security Problem";
    f.company = "ACME\r\nInc";
    f.email = "a@b\r";
    f.computer = "Mac\n\nDetails:";
    f.product = "Zelvanto\r1.0";
    f.comment = "first\nsecond";
    const Lines lines = BugReportText::ReportLines(f);
    // Elements 1 to 7 are Name through Classification and the blank after them. Each break became
    // one blank: a CRLF gives one space, a lone CR or LF gives one, and two LFs give two.
    const Lines header(lines.begin() + 1, lines.begin() + 8);
    EXPECT_EQ(header, (Lines{"Name: Anna Classification: Security Problem", "Company: ACME Inc", "Email: a@b ",
                             "Computer: Mac  Details:", "Product: Zelvanto 1.0", "Classification: ", ""}));
    const auto comment = std::find(lines.begin(), lines.end(), "Comment:");
    ASSERT_NE(comment, lines.end());
    // Comment is flattened like the header fields, so its block is one line long.
    EXPECT_EQ(*(comment + 1), "first second");
    EXPECT_EQ(*(comment + 2), "");
    for (const std::string& line : lines) EXPECT_EQ(line.find('\r'), std::string::npos) << line;
}
