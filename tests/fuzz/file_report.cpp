// Debian's `file` description on any text, rewritten in the Mac's layout.
#include "FuzzCheck.h"
#include "services/MacFileReport.h"

namespace {
std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    return first == std::string_view::npos ? std::string_view()
                                           : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view description = fuzzText(data, size);
    const std::string report = MacFileReport::FromDebian(description);
    if (!trimmed(description).starts_with("Mach-O "))
        fuzzCheck(report == trimmed(description), "what is no Mach-O description stays as it is");
    // A slice costs at least two bytes ("[]") and adds one line of bounded length around its text.
    fuzzCheck(report.size() <= 32 * size + 64, "output bounded by the input");
    return 0;
}
