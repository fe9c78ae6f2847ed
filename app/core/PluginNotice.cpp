/*
 * Builds the start-up notice by matching each plug-in in kNeeded with the load results by file
 * name. Each plug-in that did not load gets one line giving its state and what is lost without it.
 * Lines keep kNeeded's order, and when there are no lines there is no notice.
 */
#include "PluginNotice.h"

#include <algorithm>
#include <string_view>

namespace PluginNotice {
namespace {

struct Needed {
    std::string_view file;
    std::string_view name;
    std::string_view loss;
};

constexpr Needed kNeeded[] = {
    {"Corvalin.so", "Corvalin", "Die OpenCL-Tests laufen nicht; ihre Zeilen zeigen „?“ und kein Licht."},
    {"Tormelin.so", "Tormelin", "Abstürze werden nicht gemeldet."},
    {"Halvoric.so", "Halvoric", "Unbehandelte C++-Ausnahmen werden nicht gemeldet."},
};

// A plug-in that no result names was neither in the folder nor in its seal: missing too.
std::string_view State(const PluginHost::LoadResult* result)
{
    // Every outcome other than Missing and Damaged, None included, reads as not loadable.
    switch (result ? result->failure : PluginFailure::Missing) {
    case PluginFailure::Missing: return "fehlt";
    case PluginFailure::Damaged: return "ist beschädigt";
    case PluginFailure::None:
    case PluginFailure::NotInSeal:
    case PluginFailure::NotLoadable:
    case PluginFailure::NoEntryPoint: break;
    }
    return "lässt sich nicht laden";
}

} // namespace

std::optional<std::string> Text(const std::vector<PluginHost::LoadResult>& results)
{
    std::string lines;
    for (const Needed& needed : kNeeded) {
        // Only the first result with a matching file name counts.
        const auto found = std::find_if(results.begin(), results.end(), [&](const PluginHost::LoadResult& result) {
            return result.path.filename() == needed.file;
        });
        const PluginHost::LoadResult* result = found == results.end() ? nullptr : &*found;
        if (result && result->Loaded()) continue;
        // For example, a missing Tormelin gives "Tormelin fehlt: Abstürze werden nicht gemeldet."
        lines += std::string(needed.name) + " " + std::string(State(result)) + ": " + std::string(needed.loss) + "\n";
    }
    if (lines.empty()) return std::nullopt;
    return "Zelvanto läuft ohne diese Zusatzmodule weiter:\n\n" + lines;
}

} // namespace PluginNotice
