#pragma once
// The main window on a machine profile of the test's own: the app's bundle with its pictures, the
// companions reading the profile, a stand-in for Corvalin's GPU count, and a registered App.

#include "../app-core/AppTestSupport.h"
#include "../app-core/FakeCompanions.h"
#include "TestPaths.h"

#include "checks/MainWindow.h"
#include "core/BundlePictures.h"
#include "shell/Startup.h"
#include "machine/Machine.h"
#include "machine/ProfileMachine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

class MainWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }

    void SetUp() override
    {
        bundle_ = std::make_unique<TempBundle>();
        bundle_->CopyBuiltResources();
        FakeCompanions::Install();
        FakeCompanions::AnswerReports();
        FakeCompanions::gGpuDevices = 1;
        Startup::EarlyStartup();
    }

    void TearDown() override
    {
        CloseAllWindows();
        Startup::Finalise();
        Application::Register(nullptr);
        zelvanto::machine::replaceCurrentMachine(nullptr);
        unsetenv("ZELVANTO_MACHINE");
        bundle_.reset();
    }

    // Makes the profile (the body of a JSON object, without its braces) the machine being checked,
    // also for child processes. Its root folder is the example tree, which holds the App Store,
    // unless another is given.
    void UseMachine(const std::string& keys, const fs::path& root = {})
    {
        const fs::path file = bundle_->Contents() / "machine.json";
        const fs::path tree = root.empty() ? TestPaths::Source() / "examples/machines/root" : root;
        std::ofstream(file) << "{\"root\": \"" << tree.string() << "\"" << (keys.empty() ? "" : ",\n") << keys << "}\n";
        zelvanto::machine::replaceCurrentMachine(zelvanto::machine::loadProfile(file));
        setenv("ZELVANTO_MACHINE", file.c_str(), 1);
    }

    // A Mac that passes every requirement (the model and its features vary by test).
    static std::string SupportedMac(const std::string& model = "MacBookPro11,3")
    {
        return R"("model": ")" + model + R"(", "cpuSpeedHz": 2.3e9, "physicalMemoryBytes": 17179869184,
            "videoMemoryBytes": 2147483648, "volume": {"totalBytes": 500000000000, "freeBytes": 123000000000},
            "sysctl": {"hw.cpufamily": 280134364}, "gestalt": {"sys1": 10, "sys2": 12, "sys3": 1},
            "applications": {"com.apple.appstore": "/Applications/App Store.app"})";
    }

    // "G", "Y", "R" for the bar picture a light shows (compared by identity), "-" for none.
    static std::string LightOf(const AmpelCanvas& light)
    {
        const PictureRef& image = light.Image();
        if (!image) return "-";
        if (image == Anzeigebalken_grun()) return "G";
        if (image == Anzeigebalken_gelb()) return "Y";
        if (image == Anzeigebalken_rot()) return "R";
        return "?";
    }

    std::unique_ptr<TempBundle> bundle_;
};
