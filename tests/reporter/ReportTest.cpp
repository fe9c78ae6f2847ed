/*
 * Checks the text that the report form builds on the fixture's machine profile. It covers the
 * machine details, the layout of the report's head, exception and stack lines, crash logs that are
 * taken in and then deleted, statistics that are missing from the profile, and the date and
 * class-name helpers. The expected detail lines come from MachineDetails. Masked first checks the
 * format of each run-dependent line and then writes its value as "*", so that whole line lists can
 * be compared with EXPECT_EQ. Concat builds each expected list from the machine block,
 * kApplicationState and the lines of one test.
 */
#include "ReporterFixture.h"

#include "runtime/TextToolkit.h"

#include <algorithm>
#include <memory>
#include <regex>
#include <sys/stat.h>

using Lines = std::vector<std::string>;

namespace {

// The details of every report on the fixture's machine up to its context line; values that change
// from run to run are written "*".
Lines MachineDetails(const std::string& context)
{
    // The figures follow from the fixture's profile. 8589934592 bytes / 1048576 = 8192 MB.
    // 2,000,000,000 free pages × 4096 bytes = 8,192,000,000,000 bytes, which is 7,812,500 MB. 1000
    // active pages make 4,096,000 bytes and show as 4 MB. 500 wired pages (2,048,000 bytes) show
    // as 2 MB. The used total of 6 MB agrees with active plus wired: 1500 pages, or 6,144,000
    // bytes.
    return {
        "Current date: *",
        "",
        "Executable Name: Zelvanto",
        "Executable Path: *",
        "Executable Size: 0",
        "Executable Modification Date: n/a",
        "Executable Creation Date: n/a",
        "",
        "Version: 1.2.3.4",
        "Long Version: Zelvanto 1.2.3 long",
        "Short Version: 1.2.3",
        "Package Info: APPLZELV",
        "",
        "User name: Anna Berg",
        "Computer name: Annas MacBook",
        "OS Name: Mac OS X",
        "OS Version: 10.11.6",
        "ProcessorCount: 4",
        "CommandLine: *",
        "PhysicalRAM: 8192 MB",
        "Runtime.MemoryUsed: *",
        "Runtime.ObjectCount: *",
        "Application Resident Size: 50 MB",
        "Application Virtual Size: 4096 MB",
        "Application Integral Max Resident Size: 1499 Bytes",
        "Application Page Ins: 1234",
        "Computer Free Memory: 7812500 MB",
        "Computer Inactive Memory: 7812500 MB",
        "Computer Active Memory: 4 MB",
        "Computer Wired Memory: 2 MB",
        "Computer Total Free Memory: 15625000 MB", // 4,000,000,000 pages: no 32-bit overflow
        "Computer Total Used Memory: 6 MB",
        "",
        "Network Inteface count: 2",
        "IPAddress: 192.168.1.20",
        "MACAddress: 00:1c:42:aa:bb:cc",
        "SubnetMask: 255.255.255.0",
        "IPAddress: 10.0.0.7",
        "MACAddress: 00:1c:42:dd:ee:ff",
        "SubnetMask: 255.0.0.0",
        "",
        "Context: " + context,
        "",
    };
}

// Checks the run-dependent values and writes them "*".
Lines Masked(Lines lines)
{
    // These are static, so each pattern is compiled once for the whole run. Each pattern fixes the
    // format the report must use: a date as YYYY-MM-DD HH:MM:SS, and a memory figure with one of
    // three units.
    static const std::regex date(R"(Current date: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d)");
    static const std::regex memory(R"(Runtime\.MemoryUsed: \d+ (Bytes|KB|MB))");
    static const std::regex count(R"(Runtime\.ObjectCount: \d+)");
    for (std::string& line : lines) {
        // The lambda acts only on a line that starts with label, since rfind at position 0 tests
        // for a prefix. A line that does not match the pattern is reported as a failure, but its
        // value is still replaced by "*", so one bad line does not also break the comparison of
        // the whole list.
        const auto mask = [&line](const char* label, const std::regex* pattern) {
            if (line.rfind(label, 0) != 0) return;
            if (pattern) {
                EXPECT_TRUE(std::regex_match(line, *pattern)) << line;
            }
            line = std::string(label) + "*";
        };
        // At most one label can match a given line. Executable Path and CommandLine get no
        // pattern: their values are masked without being checked.
        mask("Current date: ", &date);
        mask("Executable Path: ", nullptr);
        mask("CommandLine: ", nullptr);
        mask("Runtime.MemoryUsed: ", &memory);
        mask("Runtime.ObjectCount: ", &count);
    }
    return lines;
}

// a is taken by value, so a caller can pass a braced list or a temporary and get the joined copy
// back.
Lines Concat(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// These lines close every details block, after the context line and any exception or crash lines,
// and end in a blank line.
const Lines kApplicationState = {"Just a test for the application state", ""};

} // namespace

using BugReporterReport = ReporterFixture;

TEST_F(BugReporterReport, BugReportWithMixedLineEndings)
{
    auto form = NewForm();
    form->SetClassificationBugReport();
    // Index 2 of the classification list shows up in the head as "Classification: Crash".
    form->iClassification().SetListIndex(2);
    form->Reason().SetText("Please enter your bug report in this form:");
    // A CRLF and a lone CR each end a line, so the report shows the three lines "one", "two" and
    // "three".
    form->iDescription().SetText("one\r\ntwo\rthree");
    // The trailing LF leaves a blank line after "2. crash". The blank line that separates fields
    // follows it, which gives the two "" lines before "Comment:".
    form->iSteps().SetText("1. open\n2. crash\n");
    form->iCompany().SetText("Kolmera");
    // The capture starts before SetDetails, so it records every details line that SetDetails
    // writes to the log.
    System::DebugLogCapture logged;
    form->SetDetails("Just testing", nullptr, nullptr);

    const Lines details = Concat(MachineDetails("Just testing"), kApplicationState);
    const Lines shown = Text::SplitLines(form->iDetails().Text(), Text::LineBreaks::Any);
    EXPECT_EQ(Masked(shown), details);
    EXPECT_EQ(Masked(logged.Lines()), details); // every line goes to the log, blank ones too

    const Lines head = {
        "Reason: Please enter your bug report in this form:",
        "Name: Anna Berg",
        "Company: Kolmera",
        "Email: ",
        "Computer: Annas MacBook",
        "Product: Zelvanto 1.2.3 long",
        "Classification: Crash",
        "",
        "Description:",
        "one",
        "two",
        "three",
        "",
        "Steps:",
        "1. open",
        "2. crash",
        "",
        "",
        "Comment:",
        "Zelvanto 1.2.3 long",
        "",
        "Details:",
    };
    // The report is the head, then the details as the field shows them, then one more blank line
    // at the end.
    EXPECT_EQ(Masked(form->MakeReport()), Concat(Concat(head, details), {""}));
}

TEST_F(BugReporterReport, FeatureRequestHasNoStepsAndNoClassification)
{
    // CustomData is appended after the application state, as "Licence: 1234" followed by two blank
    // lines.
    BugReporter::CustomData = "Licence: 1234";
    auto form = NewForm();
    form->Reason().SetText("Please enter your feature request here:");
    // SetDetails runs before the classification and the steps change. MakeReport still reflects
    // those later changes: an empty Classification and "n/a" for the Steps.
    form->SetDetails("wish", nullptr, nullptr);
    form->SetClassificationFeatureRequest();
    form->DisableSteps();
    const Lines report = Masked(form->MakeReport());
    const Lines expected = Concat(Concat({"Reason: Please enter your feature request here:", "Name: Anna Berg",
                                          "Company: ", "Email: ", "Computer: Annas MacBook",
                                          "Product: Zelvanto 1.2.3 long", "Classification: ", "", "Description:", "",
                                          "", "Steps:", "n/a", "", "Comment:", "Zelvanto 1.2.3 long", "", "Details:"},
                                         Concat(MachineDetails("wish"), kApplicationState)),
                                  {"Licence: 1234", "", ""});
    EXPECT_EQ(report, expected);
}

TEST_F(BugReporterReport, ExceptionWithItsStack)
{
    auto form = NewForm();
    try {
        throw NilObjectException();
    } catch (const NilObjectException& caught) {
        form->SetDetails("", &caught, nullptr);
    }
    const Lines lines = Text::SplitLines(form->iDetails().Text(), Text::LineBreaks::Any);
    const Lines machine = MachineDetails("");
    // This requires at least four lines after the machine block. The iterator arithmetic below
    // relies on it to stay inside the vector.
    ASSERT_GT(lines.size(), machine.size() + 4);
    EXPECT_EQ(Masked(Lines(lines.begin(), lines.begin() + static_cast<long>(machine.size()))), machine);
    auto at = lines.begin() + static_cast<long>(machine.size());
    EXPECT_EQ(Lines(at, at + 4), (Lines{"Exception Type: NilObjectException", "Message: ", "Error Number: 0", ""}));
    // The stack: at least one frame, each on a line of its own, then a blank line.
    at += 4;
    // The stack ends at the first blank line after the four exception lines. Only the application
    // state may follow it.
    const auto blank = std::find(at, lines.end(), "");
    EXPECT_GT(blank - at, 0);
    EXPECT_EQ(Lines(blank + 1, lines.end()), (Lines{"Just a test for the application state", ""}));
}

// Values with line breaks (names from a profile, the context, a message) stay on their lines, in the
// details and in the debug log: no line of the value's making enters the report.
TEST_F(BugReporterReport, DetailValuesStayOnTheirLines)
{
    std::string machine = kMachine;
    const auto replace = [&machine](const std::string& from, const std::string& to) {
        machine.replace(machine.find(from), from.size(), to);
    };
    // The JSON escapes reach the loaded profile as a real CR and LF. The second line then looks
    // like a report field, unless the details keep it on the user-name line.
    replace(R"("Anna Berg")", R"("Anna\r\nClassification: Security Problem")");
    replace(R"("Annas MacBook")", R"("Annas\nMac\rBook")");
    // Separators the details field shows as line breaks (and gives back as LF).
    replace(R"("Mac OS X")", "\"Mac\u2028OS\u2029X\"");
    UseMachine(machine);
    System::DebugLogCapture log;
    auto form = NewForm();
    form->SetDetails("first\r\nsecond", std::make_unique<RuntimeException>("one\ntwo", 7).get(), nullptr);
    const Lines lines = Text::SplitLines(form->iDetails().Text(), Text::LineBreaks::Any);
    // Each break becomes a single space. "first\r\nsecond" gives "first second", so a CRLF pair
    // counts as one break, not two.
    Lines expected = MachineDetails("first second");
    *std::find(expected.begin(), expected.end(), "User name: Anna Berg") =
        "User name: Anna Classification: Security Problem";
    *std::find(expected.begin(), expected.end(), "Computer name: Annas MacBook") = "Computer name: Annas Mac Book";
    ASSERT_GT(lines.size(), expected.size() + 4);
    EXPECT_EQ(Masked(Lines(lines.begin(), lines.begin() + static_cast<long>(expected.size()))), expected);
    const auto at = lines.begin() + static_cast<long>(expected.size());
    EXPECT_EQ(Lines(at, at + 3), (Lines{"Exception Type: RuntimeException", "Message: one two", "Error Number: 7"}));
    // Not one logged line, exception lines included, may carry a CR or an LF.
    for (const std::string& logged : log.Lines()) EXPECT_EQ(logged.find_first_of("\r\n"), std::string::npos) << logged;
}

TEST_F(BugReporterReport, CrashReportIsTakenInAndDeleted)
{
    const fs::path crash = Temp("Zelvanto_2016-05-01-120000_Mac.crash");
    // The file mixes CRLF and LF endings. Both split lines, so its text appears as three lines
    // after the "Crashreport:" line, which carries the file's name.
    std::ofstream(crash, std::ios::binary) << "Process: Zelvanto\r\nException Type: EXC_BAD_ACCESS\nThread 0 Crashed\n";
    auto form = NewForm();
    System::DebugLogCapture logged;
    form->SetDetails("", nullptr, FolderItem::Make(crash));
    // The crash file is deleted once SetDetails has read it into the details.
    EXPECT_FALSE(fs::exists(crash));
    const Lines crashLines = {"Crashreport: Zelvanto_2016-05-01-120000_Mac.crash", "Process: Zelvanto",
                              "Exception Type: EXC_BAD_ACCESS", "Thread 0 Crashed"};
    const Lines expected = Concat(Concat(MachineDetails(""), crashLines), kApplicationState);
    const Lines shown = Text::SplitLines(form->iDetails().Text(), Text::LineBreaks::Any);
    EXPECT_EQ(Masked(shown), expected);
    // The crash log appears in the details only. Neither its name line nor its contents go to the
    // debug log.
    EXPECT_FALSE(logged.Contains("Crashreport"));
    EXPECT_FALSE(logged.Contains("EXC_BAD_ACCESS"));

    // One that cannot be read gives its name alone, and goes all the same.
    const fs::path unreadable = Temp("Zelvanto_unreadable.crash");
    std::ofstream(unreadable) << "secret";
    fs::permissions(unreadable, fs::perms::none);
    auto other = NewForm();
    other->SetDetails("", nullptr, FolderItem::Make(unreadable));
    const Lines otherShown = Text::SplitLines(other->iDetails().Text(), Text::LineBreaks::Any);
    const bool readable = std::find(otherShown.begin(), otherShown.end(), "secret") != otherShown.end();
    // root reads a file even when its permissions are none, so the contents can only be expected
    // to stay out when the test runs as another user.
    if (getuid() != 0) {
        EXPECT_FALSE(readable);
    }
    EXPECT_FALSE(fs::exists(unreadable));

    // Nor is anything but a regular file read: a named pipe that nobody writes to held the form for ever.
    const fs::path pipe = Temp("Zelvanto_pipe.crash");
    // By POSIX, opening a FIFO for reading blocks until a writer opens it. SetDetails returns
    // here, and only the name line appears, so SetDetails did not read the FIFO.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    auto third = NewForm();
    third->SetDetails("", nullptr, FolderItem::Make(pipe));
    const Lines thirdShown = Text::SplitLines(third->iDetails().Text(), Text::LineBreaks::Any);
    EXPECT_NE(std::find(thirdShown.begin(), thirdShown.end(), "Crashreport: Zelvanto_pipe.crash"), thirdShown.end());
    EXPECT_FALSE(fs::exists(pipe));
}

TEST_F(BugReporterReport, MissingStatisticsLeaveOutTheirLines)
{
    // The "failures" entry makes the VM statistics fail to load. All the lines built from them are
    // dropped, and the blank line that ends the block stays.
    UseMachine(std::string(kMachine) + R"(, "failures": {"DarwinGlobalsQXT.GetDarwinVMStatisticsQXT": "nil"})");
    auto form = NewForm();
    form->SetDetails("", nullptr, nullptr);
    const std::string details = form->iDetails().Text();
    EXPECT_EQ(details.find("Computer Free Memory"), std::string::npos);
    // "Application Page Ins" now sits next to the blank line and the network block, with no memory
    // lines between them.
    EXPECT_NE(details.find("Application Page Ins: 1234\n\nNetwork Inteface count: 2"), std::string::npos);

    // A profile that gives no memory statistics: the host's would sit beside the profile's memory.
    UseMachine(R"("physicalMemoryBytes": 1073741824)");
    auto simulated = NewForm();
    simulated->SetDetails("", nullptr, nullptr);
    const std::string simulatedDetails = simulated->iDetails().Text();
    // 1073741824 bytes / 1048576 = 1024 MB.
    EXPECT_NE(simulatedDetails.find("PhysicalRAM: 1024 MB\n"), std::string::npos);
    for (const char* line : {"Computer Free Memory", "Computer Inactive Memory", "Computer Total Used Memory"})
        EXPECT_EQ(simulatedDetails.find(line), std::string::npos) << line;
}

TEST_F(BugReporterReport, DateStringAndClassNames)
{
    auto form = NewForm();
    EXPECT_EQ(form->DateString(std::nullopt), "n/a");
    // With TZ at UTC, the local-time formatting gives the same text on every host. TZ is unset and
    // tzset is called again afterwards, so later tests see the host's zone.
    setenv("TZ", "UTC", 1);
    tzset();
    // 1462107845 seconds after the epoch is 47,045 seconds after 2016-05-01 00:00 UTC, that is 13
    // hours, 4 minutes and 5 seconds.
    EXPECT_EQ(form->DateString(std::chrono::system_clock::from_time_t(1462107845)), "2016-05-01 13:04:05");
    unsetenv("TZ");
    tzset();
    EXPECT_EQ(BugReporter::GetExceptionName(OutOfBoundsException("x")), "OutOfBoundsException");
    EXPECT_EQ(BugReporter::GetObjectClassName(nullptr), "");
}
