// The metadata query text on any text: understood, or refused with a reason.
#include "FuzzCheck.h"
#include "services/SpotlightQueryText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto search = SpotlightQueryText::Parse(fuzzText(data, size), &error);
    if (search)
        fuzzCheck(search->applicationBundles || search->applicationFiles, "an understood query searches something");
    else fuzzCheck(!error.empty(), "a refused query says why");
    return 0;
}
