// The crash hand-over a report process reads from its standard input, on any bytes: read piecewise,
// it keeps no more than the writer can send, and agrees with the whole text parsed at once.
#include "FuzzCheck.h"
#include "report_text/CrashedProcess.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzzText(data, size);
    std::size_t offered = 0;
    const auto read = CrashedProcess::Read([&](char* buffer, std::size_t room) {
        const std::size_t n = std::min({room, text.size() - offered, std::size_t{7}}); // odd pieces
        std::memcpy(buffer, text.data() + offered, n);
        offered += n;
        return n;
    });
    const auto parsed = CrashedProcess::Parse(text);
    fuzzCheck(read.has_value() == parsed.has_value() || text.size() > CrashedProcess::kMaxBytes,
              "read piecewise and parsed at once agree");
    if (!read) return 0;
    fuzzCheck(read->processId > 0 && !read->reason.empty(), "an id and a reason");
    fuzzCheck(read->reason.size() <= CrashedProcess::kMaxLineBytes, "the reason is bounded");
    fuzzCheck(read->stack.size() <= static_cast<std::size_t>(CrashedProcess::kMaxFrames), "the frames are bounded");
    for (const std::string& frame : read->stack)
        fuzzCheck(frame.size() <= CrashedProcess::kMaxLineBytes && frame.find('\n') == std::string::npos,
                  "a frame is one bounded line");
    if (parsed && text.size() <= CrashedProcess::kMaxBytes)
        fuzzCheck(read->reason == parsed->reason && read->stack == parsed->stack, "the same hand-over");
    return 0;
}
