/*
 * Parses the hand-over text line by line into a CrashedProcess and keeps at most one of them as
 * this process's current crash.
 */
#include "CrashedProcess.h"

#include <charconv>

namespace {

std::optional<CrashedProcess> gCurrent;

// The next line of text without its line feed; text moves past it.
std::string_view TakeLine(std::string_view& text)
{
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Without a line feed the rest of the text is the line, and text ends up empty.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

template <class N>
bool ReadNumber(std::string_view line, N& number)
{
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
    // The whole line must be the number: "12 ", an empty line or a value out of range for N fails.
    return error == std::errc() && end == line.data() + line.size();
}

} // namespace

std::optional<CrashedProcess> CrashedProcess::Parse(std::string_view text)
{
    CrashedProcess crashed;
    if (!ReadNumber(TakeLine(text), crashed.processId) || crashed.processId <= 0) return std::nullopt;
    crashed.reason = TakeLine(text);
    if (crashed.reason.empty() || !ReadNumber(TakeLine(text), crashed.objectCount)) return std::nullopt;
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
