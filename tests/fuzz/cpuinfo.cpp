// /proc/cpuinfo on any text: fields come from the input, a clock is a plausible positive number.
#include "FuzzCheck.h"
#include "machine/LinuxText.h"

#include <cmath>

using namespace zelvanto::machine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto cpu = parseCpuInfo(fuzzText(data, size));
    std::size_t bytes = 0;
    for (const auto& [key, value] : cpu) bytes += key.size() + value.size();
    fuzzCheck(bytes <= size, "fields bounded by the input");
    if (const auto hz = clockFromCpuInfo(cpu))
        fuzzCheck(std::isfinite(*hz) && *hz > 0, "a clock is finite and positive");
    return 0;
}
