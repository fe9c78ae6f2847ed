/*
 * Rewrites a Mach-O description printed by Debian's file tool into the form the Mac prints.
 * FromDebian trims the text and sends universal binaries to Universal and everything else to Thin.
 * Universal keeps the text before the first colon and turns each bracketed slice into a line "(for
 * architecture <name>):\t<description>", with SliceName renaming the label and Thin rewriting the
 * part after it. Thin moves the architecture after the file type as a family name; a description
 * it cannot take apart comes back trimmed.
 */
#include "MacFileReport.h"

#include "runtime/TextToolkit.h"

namespace {

constexpr std::string_view kMachO = "Mach-O ";
constexpr std::string_view kUniversal = "Mach-O universal binary with ";
// Debian's `file` separates the parts of a universal binary's description with an escaped line
// break ("\012- ") or, with -r, a real one.
constexpr std::string_view kEscapedBreak = "\\012-";
constexpr std::string_view kRawBreak = "\n-";

// Around the parts of a description: blanks, tabs and line breaks.
std::string_view Trim(std::string_view text) { return Text::Trim(text, " \t\n\r"); }

std::string WithoutBreaks(std::string_view text)
{
    std::string result;
    // Each break marker becomes one space, its dash dropped: "a\012- b" gives "a  b", and the
    // final Trim clears such spaces at the ends.
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with(kEscapedBreak)) {
            i += kEscapedBreak.size();
            result += ' ';
        } else if (rest.starts_with(kRawBreak)) {
            i += kRawBreak.size();
            result += ' ';
        } else {
            result += text[i++];
        }
    }
    return std::string(Trim(result));
}

// The architecture family the Mac names in a thin description ("Mach-O executable ppc" for any
// PowerPC sub-architecture).
std::string Family(std::string_view arch)
{
    const std::string name = Text::Lower(arch);
    // Longer prefixes are tested first, so "ppc64" is not taken for "ppc".
    if (name.starts_with("x86_64")) return "x86_64";
    if (name.starts_with("ppc64")) return "ppc64";
    if (name.starts_with("ppc")) return "ppc";
    if (name.starts_with("arm64")) return "arm64";
    // "i486" matches as 'i', a digit from 3 to 6, then "86"; any name not matched here is returned
    // in its original case.
    const bool x86 =
        (name.size() >= 4 && name[0] == 'i' && name[1] >= '3' && name[1] <= '6' && name.substr(2, 2) == "86") ||
        name.starts_with("pent") || name.starts_with("celeron") || name.starts_with("xeon");
    return x86 ? "i386" : std::string(arch);
}

bool Is64BitFamily(std::string_view family) { return family == "x86_64" || family == "ppc64" || family == "arm64"; }

// The slice name the Mac prints after "for architecture": ppc7400 rather than ppc_7400.
std::string SliceName(std::string_view label)
{
    const std::string name = Text::Lower(label);
    // "ppc_7400" becomes "ppc7400": the prefix is tested on the lowered name, the rest is kept as
    // given.
    if (name.starts_with("ppc_")) return "ppc" + std::string(label.substr(4));
    if (name == "x86_64_haswell") return "x86_64h";
    return std::string(label);
}

// "Mach-O [64-bit ]<arch>[ subarchitecture=N] <type>[, flags:<...>]" becomes
// "Mach-O [64-bit ]<type> <family>".
std::string Thin(std::string_view description)
{
    std::string_view rest = Trim(description);
    // Text that is not Mach-O, or that is universal, comes back trimmed and otherwise unchanged.
    if (!rest.starts_with(kMachO) || rest.starts_with(kUniversal)) return std::string(rest);
    rest.remove_prefix(kMachO.size());
    if (rest.starts_with("64-bit ")) rest.remove_prefix(7);
    // Flags after the first comma are dropped.
    rest = rest.substr(0, rest.find(','));
    const std::size_t archEnd = rest.find(' ');
    if (archEnd == std::string_view::npos) return std::string(Trim(description));
    const std::string_view arch = rest.substr(0, archEnd);
    std::string_view type = Trim(rest.substr(archEnd));
    // "subarchitecture=10 executable" leaves "executable"; with nothing after the token, type is
    // empty and the trimmed description is returned.
    if (type.starts_with("subarchitecture=")) {
        const std::size_t end = type.find(' ');
        type = end == std::string_view::npos ? std::string_view() : Trim(type.substr(end));
    }
    if (type.empty()) return std::string(Trim(description));
    const std::string family = Family(arch);
    // "Mach-O ppc_7400 executable" gives arch "ppc_7400", family "ppc" and "Mach-O executable
    // ppc". "64-bit " comes from the family alone, not from the input.
    return std::string(kMachO) + (Is64BitFamily(family) ? "64-bit " : "") + std::string(type) + " " + family;
}

std::string Universal(std::string_view description)
{
    const std::size_t colon = description.find(':');
    std::string report(Trim(description.substr(0, colon)));
    // Without a colon there are no slices, and only the trimmed text comes back.
    if (colon == std::string_view::npos) return report;
    std::string_view slices = description.substr(colon + 1);
    for (;;) {
        const std::size_t open = slices.find('[');
        if (open == std::string_view::npos) break;
        const std::size_t close = slices.find(']', open);
        // A slice with no closing bracket runs to the end of the text and ends the loop after it.
        const std::string slice =
            WithoutBreaks(slices.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
        const std::size_t labelEnd = slice.find(':');
        const std::string_view label = Trim(std::string_view(slice).substr(0, labelEnd));
        const std::string_view body =
            labelEnd == std::string::npos ? std::string_view() : std::string_view(slice).substr(labelEnd + 1);
        // A slice without a colon gets an empty body, for which Thin returns an empty string.
        report += "\n(for architecture " + SliceName(label) + "):\t" + Thin(body);
        if (close == std::string_view::npos) break;
        slices.remove_prefix(close + 1);
    }
    return report;
}

} // namespace

std::string MacFileReport::FromDebian(std::string_view description)
{
    const std::string_view text = Trim(description);
    if (text.starts_with(kUniversal)) return Universal(text);
    return Thin(text);
}
