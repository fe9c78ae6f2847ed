#include "CommandLine.h"

#include "machine/Machine.h"

#include <fstream>
#include <iterator>

std::string System::CommandLine()
{
    // A report process gives the command line of the crashed process it describes.
    const int described = zelvanto::machine::describedProcess();
    const std::string process = described > 0 ? std::to_string(described) : std::string("self");
    std::ifstream file("/proc/" + process + "/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    while (!raw.empty() && raw.back() == '\0') raw.pop_back();
    for (char& c : raw)
        if (c == '\0') c = ' ';
    return raw;
}
