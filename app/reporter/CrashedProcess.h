#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a crashed process hands its report process over the pipe: its id on the first line, the
// reason on the second, its count of live objects on the third, then its stack, a frame a line.
struct CrashedProcess {
    int processId = 0;
    std::string reason;
    std::int64_t objectCount = 0;
    std::vector<std::string> stack;

    // nullopt when the text is no such hand-over (no id, no reason, no count).
    static std::optional<CrashedProcess> Parse(std::string_view text);

    // The crash this process reports, or nullptr in an ordinary run.
    static const CrashedProcess* Current();
    static void SetCurrent(std::optional<CrashedProcess> crashed);
};
