// Stands in for the report process in the hand-over tests: prints what it was handed, says its form
// is up and ends. With ZELVANTO_STUB=silent it says nothing and sleeps, as a report process stuck
// before its form would.
#include "reporter/CrashHandoff.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main()
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(STDIN_FILENO, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    const char* mode = std::getenv("ZELVANTO_STUB");
    if (mode && std::strcmp(mode, "silent") == 0) {
        for (;;) pause();
    }
    std::printf("Report process got:\n%sEnd of hand-over\n", text.c_str());
    std::fflush(stdout);
    if (write(CrashHandoff::kFormShownDescriptor, "1", 1) != 1) std::printf("No form descriptor\n");
    return 0;
}
