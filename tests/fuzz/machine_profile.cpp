// A machine profile on any text: it is read, or refused with a ProfileError naming the fault;
// nothing else escapes.
#include "FuzzCheck.h"
#include "machine/ProfileMachine.h"

#include <filesystem>

using namespace zelvanto::machine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = ZELVANTO_FUZZ_PROFILE_FOLDER;
    std::unique_ptr<Machine> machine;
    try {
        machine = parseProfile(fuzzText(data, size), folder);
    } catch (const ProfileError& e) {
        fuzzCheck(!std::string_view(e.what()).empty(), "a refusal says why");
        return 0;
    }
    // The answers a profile holds itself (others come from the live machine).
    machine->gestalt("sysv");
    machine->backingScaleFactor();
    machine->failureFor("SystemInformationQXT.MachineModel");
    return 0;
}
