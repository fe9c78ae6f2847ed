/*
 * Names the platforms a file report shows code for by testing a fixed table in order, so each name
 * appears at most once and in table order. An entry matches when any of its phrases occurs
 * anywhere in the report; the 64-bit Intel entry also accepts a scan of each line's description.
 */
#include "KextReport.h"

#include "runtime/TextToolkit.h"

#include <algorithm>
#include <array>

namespace {

struct Test {
    const char* platform;
    std::vector<std::string_view> phrases;
};

const std::array<Test, 4> kTests{{
    {"PPC 64bit", {"(for architecture ppc64)"}},
    {"PPC 32bit", {"(for architecture ppc)"}},
    {"Intel 32bit", {"(for architecture i386)", "Mach-O bundle i386", "Mach-O object i386"}},
    {"Intel 64bit",
     {"(for architecture x86_64)", "Mach-O bundle x86_64", "Mach-O object x86_64", "Mach-O 64-bit kext bundle x86_64"}},
}};

// A line (or slice line) whose description is "Mach-O 64-bit ... x86_64".
bool HasIntel64Slice(std::string_view report)
{
    constexpr std::string_view kStart = "Mach-O 64-bit ";
    while (!report.empty()) {
        // Each line loses trailing CR and spaces; its description is what follows the last tab, or
        // the whole line, so "x.kext<tab>Mach-O 64-bit kext bundle x86_64" matches.
        const std::string_view line = Text::TrimEnd(Text::TakeLine(report, Text::LineBreaks::LineFeed), "\r ");
        const std::size_t tab = line.rfind('\t');
        const std::string_view description = tab == std::string_view::npos ? line : line.substr(tab + 1);
        if (description.size() > kStart.size() && Text::BeginsWith(description, kStart) &&
            Text::EndsWith(description, " x86_64"))
            return true;
    }
    return false;
}

} // namespace

KextReport::Platforms KextReport::Classify(std::string_view report)
{
    Platforms result;
    for (std::size_t index = 0; index < kTests.size(); ++index) {
        const Test& test = kTests[index];
        bool named = std::any_of(test.phrases.begin(), test.phrases.end(),
                                 [&](std::string_view phrase) { return Text::Contains(report, phrase); });
        // Depends on the 64-bit Intel entry staying last in kTests: reordering the table moves the
        // extra scan and the intel64 flag to another platform.
        const bool intel64 = index == kTests.size() - 1; // the last test
        if (intel64) named = named || HasIntel64Slice(report);
        if (!named) continue;
        result.names.emplace_back(test.platform);
        if (intel64) result.intel64 = true;
    }
    return result;
}
