/*
 * Registers one gtest global environment that starts a private X server and a temporary state
 * folder for the whole test program. Each forked child copies those into its own environment
 * before it execs the crasher. RunCrasher forks through RunInChild with a 60-second watchdog.
 * LineValue pulls labelled values, such as those the report process prints, out of a child's
 * output.
 */
#include "CrasherRun.h"

#include "PrivateXServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

class CrasherEnvironment final : public testing::Environment {
public:
    void SetUp() override
    {
        server_ = std::make_unique<PrivateXServer>();
        if (server_->Display().empty()) GTEST_SKIP() << "no X server for the report form: Xvfb cannot be started";
        std::string pattern = (std::filesystem::temp_directory_path() / "crasher-state-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside pattern's own buffer; if it fails, state_ stays empty
        // and children get no XDG_STATE_HOME.
        if (mkdtemp(pattern.data())) state_ = pattern;
    }
    void TearDown() override
    {
        server_.reset();
        // Removes the reports that report processes kept in the state folder, together with the
        // folder.
        if (!state_.empty()) std::filesystem::remove_all(state_);
    }

    std::unique_ptr<PrivateXServer> server_;
    std::string state_;
};

// Registered during static initialisation, so it is set up before the first test; gtest owns the
// object, and the pointer is kept to reach server_ and state_.
CrasherEnvironment* const gEnvironment =
    static_cast<CrasherEnvironment*>(testing::AddGlobalTestEnvironment(new CrasherEnvironment));

} // namespace

void EnterCrasherEnvironment(const char* platform)
{
    setenv("QT_QPA_PLATFORM", platform, 1);
    unsetenv("WAYLAND_DISPLAY");
    if (gEnvironment->server_) setenv("DISPLAY", gEnvironment->server_->Display().c_str(), 1);
    if (!gEnvironment->state_.empty()) setenv("XDG_STATE_HOME", gEnvironment->state_.c_str(), 1);
}

ChildOutcome RunCrasher(const std::string& fault, const std::string& variant, const std::string& executable)
{
    return RunInChild(
        [&] {
            EnterCrasherEnvironment();
            execl(executable.c_str(), executable.c_str(), fault.c_str(), variant.c_str(), nullptr);
            // execl returns only when the crasher could not be started, and 127 then becomes the
            // child's exit code.
            return 127;
        },
        std::chrono::seconds(60));
}

std::string LineValue(const std::string& text, const std::string& label)
{
    std::istringstream lines(text);
    // For the label "Reason", the line "Reason: x" gives "x"; rfind(lead, 0) only tests for a
    // prefix.
    const std::string lead = label + ": ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(lead, 0) == 0) return line.substr(lead.size());
    return {};
}
