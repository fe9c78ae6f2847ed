// A passwd GECOS field on any text: the full name is a piece of the field before its first comma.
#include "FuzzCheck.h"
#include "machine/LinuxText.h"

using namespace zelvanto::machine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view gecos = fuzzText(data, size);
    const std::string name = fullNameFromGecos(gecos);
    fuzzCheck(name.find(',') == std::string::npos, "no comma in the name");
    fuzzCheck(gecos.substr(0, gecos.find(',')).find(name) != std::string_view::npos, "the name is in the first field");
    return 0;
}
