// os-release on any text: fields bounded by the input, keys never empty.
#include "FuzzCheck.h"
#include "machine/LinuxText.h"

using namespace zelvanto::machine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto fields = parseOsRelease(fuzzText(data, size));
    std::size_t bytes = 0;
    for (const auto& [key, value] : fields) {
        fuzzCheck(!key.empty(), "a key is never empty");
        bytes += key.size() + value.size();
    }
    fuzzCheck(bytes <= size, "fields bounded by the input");
    return 0;
}
