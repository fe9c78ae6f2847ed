#include "CrashedProcess.h"

#include <charconv>

namespace {

std::optional<CrashedProcess> gCurrent;

// The next line of text without its line feed; text moves past it.
std::string_view TakeLine(std::string_view& text)
{
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

} // namespace

std::optional<CrashedProcess> CrashedProcess::Parse(std::string_view text)
{
    CrashedProcess crashed;
    const std::string_view id = TakeLine(text);
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), crashed.processId);
    if (error != std::errc() || end != id.data() + id.size() || crashed.processId <= 0) return std::nullopt;
    crashed.reason = TakeLine(text);
    if (crashed.reason.empty()) return std::nullopt;
    while (!text.empty()) crashed.stack.emplace_back(TakeLine(text));
    return crashed;
}

const CrashedProcess* CrashedProcess::Current()
{
    return gCurrent ? &*gCurrent : nullptr;
}

void CrashedProcess::SetCurrent(std::optional<CrashedProcess> crashed)
{
    gCurrent = std::move(crashed);
}
