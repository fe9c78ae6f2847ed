#pragma once
// The scanners on a machine profile whose root is a Mac tree of the test's own, made of generated
// Mach-O files; the app's bundle with its pictures and the companions reading the profile.

#include "../app-core/AppTestSupport.h"
#include "../app-core/FakeCompanions.h"
#include "../fixtures/MachOMaker.h"

#include "core/Startup.h"
#include "machine/Machine.h"
#include "machine/ProfileMachine.h"
#include "ui/ListBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ScannerFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }

    void SetUp() override
    {
        bundle_ = std::make_unique<TempBundle>();
        bundle_->CopyBuiltResources();
        root_ = bundle_->Contents() / "mac";
        fs::create_directories(root_);
        FakeCompanions::Install();
        FakeCompanions::gGpuDevices = 1;
        Startup::EarlyStartup();
        UseMachine("");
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

    // The profile: root_ as the Mac's "/", plus the given keys (the body of a JSON object).
    void UseMachine(const std::string& keys)
    {
        const fs::path file = bundle_->Contents() / "machine.json";
        std::ofstream(file) << "{\"root\": \"" << root_.string() << "\"" << (keys.empty() ? "" : ",\n") << keys << "}\n";
        zelvanto::machine::replaceCurrentMachine(zelvanto::machine::loadProfile(file));
        setenv("ZELVANTO_MACHINE", file.c_str(), 1);
    }

    fs::path Mac(const std::string& macPath) const { return root_ / fs::path(macPath).relative_path(); }

    // Runs the event loop until done() holds; false when it did not within 20 seconds.
    static bool WaitFor(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 20000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // Column `column` of every row, in row order.
    static std::vector<std::string> Column(const ListBox& list, int column)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < list.ListCount(); ++row) cells.push_back(list.Cell(row, column));
        return cells;
    }

    // Saves the window's picture where ZELVANTO_SCREENSHOTS points, when it does.
    static void SaveScreenshot(const Window& window, const std::string& name)
    {
        const char* folder = std::getenv("ZELVANTO_SCREENSHOTS");
        if (!folder) return;
        fs::create_directories(folder);
        window.Widget()->grab().toImage().save(QString::fromStdString((fs::path(folder) / (name + ".png")).string()));
    }

    std::unique_ptr<TempBundle> bundle_;
    fs::path root_;
};
