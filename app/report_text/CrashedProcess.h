#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a crashed process hands its report process over the pipe: its id on the first line, the
// reason on the second, its count of live objects on the third, then its stack, a frame a line.
// A reader takes no more than the writer can send (kMaxBytes, what its pipe holds; kMaxFrames
// frames) and keeps each line cut at kMaxLineBytes.
struct CrashedProcess {
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr int kMaxFrames = 128;
    static constexpr std::size_t kMaxLineBytes = 8192;
    static constexpr std::size_t kMaxLines = 3 + kMaxFrames;

    int processId = 0;
    std::string reason;
    std::int64_t objectCount = 0;
    std::vector<std::string> stack;

    // nullopt when the text is no such hand-over (no id, no reason, no count).
    static std::optional<CrashedProcess> Parse(std::string_view text);
    // Parses what read (a read(2)-like source: 0 at the end) gives, reading no further than
    // kMaxLines lines or kMaxBytes: the rest of an endless stream is never read.
    static std::optional<CrashedProcess> Read(const std::function<std::size_t(char*, std::size_t)>& read);

    // The crash this process reports, or nullptr in an ordinary run.
    static const CrashedProcess* Current();
    static void SetCurrent(std::optional<CrashedProcess> crashed);
};
