#include "CrasherRun.h"

#include <sstream>
#include <unistd.h>

ChildOutcome RunCrasher(const std::string& fault, const std::string& variant, const std::string& executable)
{
    return RunInChild(
        [&] {
            execl(executable.c_str(), executable.c_str(), fault.c_str(), variant.c_str(), nullptr);
            return 127;
        },
        std::chrono::seconds(60));
}

std::string LineValue(const std::string& text, const std::string& label)
{
    std::istringstream lines(text);
    const std::string lead = label + ": ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(lead, 0) == 0) return line.substr(lead.size());
    return {};
}
