#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a crashed process hands its report process over the pipe: its id on the first line, the
// reason on the second, its count of live objects on the third, then its stack, a frame a line (a
// raw return address, "[0x…]"), and after an empty line "Loading plug-in <file>" when it died loading
// one, then the lines of its /proc/<pid>/maps for its code, which name the frames. A reader takes no
// more than the writer can send (kMaxBytes, what its pipe holds; kMaxFrames frames, kMaxMappings
// mappings) and keeps each line cut at kMaxLineBytes.
struct CrashedProcess {
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr int kMaxFrames = 128;
    static constexpr std::size_t kMaxMappings = 4096;
    static constexpr std::size_t kMaxLineBytes = 8192;
    static constexpr std::size_t kMaxLines = 3 + kMaxFrames + 2 + kMaxMappings;
    static constexpr char kLoadingLead[] = "Loading plug-in ";

    int processId = 0;
    std::string reason;
    std::int64_t objectCount = 0;
    std::vector<std::string> stack;
    std::string loadingPlugin;         // the plug-in's file name, "" when none was loading
    std::vector<std::string> mappings; // the code's lines of the crashed process's maps

    // The context the report shows: which plug-in was loading, or "".
    std::string Context() const;

    // nullopt when the text is no such hand-over (no id, no reason, no count).
    static std::optional<CrashedProcess> Parse(std::string_view text);
    // Parses what read (a read(2)-like source: 0 at the end) gives, reading no further than
    // kMaxLines lines or kMaxBytes: the rest of an endless stream is never read. The frames stay
    // raw: FrameNames names them from the mappings.
    static std::optional<CrashedProcess> Read(const std::function<std::size_t(char*, std::size_t)>& read);

    // The crash this process reports, or nullptr in an ordinary run.
    static const CrashedProcess* Current();
    static void SetCurrent(std::optional<CrashedProcess> crashed);
};
