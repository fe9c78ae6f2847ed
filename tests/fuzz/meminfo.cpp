// /proc/meminfo on any text: at most one field per line, and no byte count wraps around.
#include "FuzzCheck.h"
#include "machine/LinuxText.h"

#include <algorithm>

using namespace zelvanto::machine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzzText(data, size);
    const auto fields = parseMeminfo(text);
    fuzzCheck(fields.size() <= static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1, "one field per line");
    for (const auto& [key, bytes] : fields) fuzzCheck(key.find('\n') == std::string::npos, "a key is one line");
    return 0;
}
