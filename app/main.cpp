#include "shell/Startup.h"

#include <csignal>

int main(int argc, char** argv)
{
    // Over a file-size limit a write fails (EFBIG) and is reported, instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    return Startup::Main(argc, argv);
}
