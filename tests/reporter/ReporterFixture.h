#pragma once
// A report form on a machine profile of the test's own, with every way out of the machine replaced:
// the resolver, the address book, the save dialog, the message box, the Alt key, and a virtual clock
// for the form's timers. The dialogs' stand-ins run a nested event loop, as the dialogs do.

#include "../app-core/AppTestSupport.h"
#include "../app-core/FakeCompanions.h"

#include "core/Settings.h"
#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "reporter/BugReporter.h"
#include "services/AddressBook.h"
#include "log/DebugLog.h"
#include "services/NameLookup.h"
#include "ui/Keyboard.h"
#include "ui/MsgBox.h"
#include "ui/SaveDialog.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ReporterFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }

    void SetUp() override
    {
        bundle_ = std::make_unique<TempBundle>();
        FakeCompanions::Install();
        UseMachine(kMachine);
        Application::SetVersion({1, 2, 3, 4, "Zelvanto 1.2.3 long", "1.2.3", "APPLZELV"});
        AddressBook::SetSource([this] { return addressBookEmail; });
        System::Network::SetResolver([this](const std::string& name) {
            return answeringHosts > 0 && IsProbeHost(name, answeringHosts) ? std::string("127.0.0.2") : std::string();
        });
        SetMsgBoxHandler([this](const std::string& message) {
            messages.push_back(message);
            RunLikeAModalDialog();
        });
        SetSaveDialogHandler([this](const std::string& filter, const std::string& name) -> Ref<FolderItem> {
            dialogs.push_back(filter + " " + name);
            RunLikeAModalDialog();
            if (!saveTarget) return nullptr;
            return FolderItem::Make(*saveTarget);
        });
        Keyboard::SetAltKeyOverride(false);
        Timer::UseVirtualClock(true);
        BugReporter::CompanyName.clear();
        BugReporter::CompanyNameReadOnly = false;
        BugReporter::EmailAddress.clear();
        BugReporter::EmailAddressReadonly = false;
        BugReporter::CustomData.clear();
    }

    void TearDown() override
    {
        CloseAllWindows();
        Timer::UseVirtualClock(false);
        Keyboard::SetAltKeyOverride(std::nullopt);
        SetSaveDialogHandler(nullptr);
        SetMsgBoxHandler(nullptr);
        System::Network::SetResolver(nullptr);
        AddressBook::SetSource(nullptr);
        zelvanto::machine::replaceCurrentMachine(nullptr);
        bundle_.reset();
    }

    // The machine: the body of a profile's JSON object, without its braces.
    void UseMachine(const std::string& keys)
    {
        const fs::path file = bundle_->Contents() / "machine.json";
        std::ofstream(file) << "{" << keys << "}\n";
        zelvanto::machine::replaceCurrentMachine(zelvanto::machine::loadProfile(file));
    }

    // The first `count` of the five probe hosts resolve.
    static bool IsProbeHost(const std::string& name, int count)
    {
        const auto hosts = Settings::ProbeHosts();
        for (int i = 0; i < count && i < 5; ++i)
            if (hosts[static_cast<std::size_t>(i)] == name) return true;
        return false;
    }

    // A modal dialog runs an event loop of its own until it is answered: what is queued by then runs
    // inside it, beneath the code that opened the dialog.
    static void RunLikeAModalDialog()
    {
        QEventLoop dialog;
        QTimer::singleShot(0, &dialog, &QEventLoop::quit);
        dialog.exec();
    }

    // A new, hidden, prefilled form.
    std::shared_ptr<BugReporter> NewForm() { return Window::New<BugReporter>(); }

    fs::path Temp(const std::string& name) const { return bundle_->Contents() / name; }

    static constexpr char kMachine[] = R"("userName": "Anna Berg", "computerName": "Annas MacBook",
        "osName": "Mac OS X", "osVersion": "10.11.6", "processorCount": 4, "physicalMemoryBytes": 8589934592,
        "vmStatistics": {"pageSize": 4096, "freePages": 2000000000, "inactivePages": 2000000000,
                         "activePages": 1000, "wiredPages": 500},
        "taskInfo": {"residentBytes": 52428800, "virtualBytes": 4294967296, "pageIns": 1234},
        "resourceUsage": {"maxResidentBytes": 1499},
        "networkInterfaces": [
            {"name": "en0", "ipAddress": "192.168.1.20", "macAddress": "00:1c:42:aa:bb:cc", "subnetMask": "255.255.255.0"},
            {"name": "en1", "ipAddress": "10.0.0.7", "macAddress": "00:1c:42:dd:ee:ff", "subnetMask": "255.0.0.0"}])";

    std::optional<std::string> addressBookEmail;
    int answeringHosts = 0;
    std::vector<std::string> messages;
    std::vector<std::string> dialogs;
    std::optional<fs::path> saveTarget;
    std::unique_ptr<TempBundle> bundle_;
};
