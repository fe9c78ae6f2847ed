/*
 * Turns the text a crashed process sends into a CrashedProcess, and holds the one crash this
 * process reports. Read gathers bytes from a read(2)-like callback into bounded text and passes it
 * to Parse. Parse takes the id, reason and count lines, then the frames up to an empty line, then
 * the optional loading line and the mappings. Current and SetCurrent share gCurrent.
 */
#include "CrashedProcess.h"

#include "runtime/TextToolkit.h"

#include <algorithm>

namespace {

// A pointer returned by Current points into this and stays good only until the next SetCurrent.
std::optional<CrashedProcess> gCurrent;

// The number that is the whole line, stored in number.
template <class N>
bool ReadNumber(std::string_view line, N& number)
{
    const std::optional<N> read = Text::WholeNumber<N>(line);
    // On a line that is no whole number, number keeps its old value and false is returned.
    if (read) number = *read;
    return read.has_value();
}

} // namespace

std::optional<CrashedProcess> CrashedProcess::Parse(std::string_view text)
{
    const auto next = [&text] { return Text::TakeLine(text, Text::LineBreaks::LineFeed).substr(0, kMaxLineBytes); };
    CrashedProcess crashed;
    // The id must be positive, so a line such as "0" or "-5" rejects the whole text.
    if (!ReadNumber(next(), crashed.processId) || crashed.processId <= 0) return std::nullopt;
    crashed.reason = next();
    if (crashed.reason.empty() || !ReadNumber(next(), crashed.objectCount)) return std::nullopt;
    while (!text.empty() && crashed.stack.size() < static_cast<std::size_t>(kMaxFrames)) {
        std::string frame(next());
        if (frame.empty()) break;
        crashed.stack.push_back(std::move(frame));
    }
    while (!text.empty() && crashed.mappings.size() < kMaxMappings) {
        const std::string_view line = next();
        if (line.empty()) continue;
        // The loading line counts only before the first mapping; a later one is kept as a mapping
        // line.
        if (line.starts_with(kLoadingLead) && crashed.loadingPlugin.empty() && crashed.mappings.empty())
            crashed.loadingPlugin = line.substr(sizeof kLoadingLead - 1);
        else crashed.mappings.emplace_back(line);
    }
    return crashed;
}

std::string CrashedProcess::Context() const
{
    return loadingPlugin.empty() ? std::string() : kLoadingLead + loadingPlugin;
}

std::optional<CrashedProcess> CrashedProcess::Read(const std::function<std::size_t(char*, std::size_t)>& read)
{
    // Each line is cut as it arrives; only the cut text is kept, so the whole is bounded.
    std::string text;
    std::size_t lines = 0;
    std::size_t lineBytes = 0;
    std::size_t total = 0;
    char buffer[8192];
    while (lines < kMaxLines && total < kMaxBytes) {
        // Never asks for more than kMaxBytes minus what was read, so the total stays bounded even
        // when the stream does not end.
        const std::size_t n = read(buffer, std::min(sizeof buffer, kMaxBytes - total));
        if (n == 0) break;
        total += n;
        for (std::size_t i = 0; i < n && lines < kMaxLines; ++i) {
            if (buffer[i] == '\n') {
                text += '\n';
                ++lines;
                lineBytes = 0;
            } else if (lineBytes < kMaxLineBytes) {
                text += buffer[i];
                ++lineBytes;
            }
        }
    }
    return Parse(text);
}

const CrashedProcess* CrashedProcess::Current() { return gCurrent ? &*gCurrent : nullptr; }

void CrashedProcess::SetCurrent(std::optional<CrashedProcess> crashed) { gCurrent = std::move(crashed); }
