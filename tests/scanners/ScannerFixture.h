#pragma once
// The scanners on a machine profile whose root is a Mac tree of the test's own, made of generated
// Mach-O files; otherwise as the main window's tests: the app's bundle, the companions reading the
// profile.

#include "../checks/MainWindowFixture.h"
#include "../fixtures/MachOMaker.h"
#include "../fixtures/WaitFor.h"

#include "ui/ListBox.h"

#include <QImage>
#include <QWidget>

#include <string>
#include <vector>

class ScannerFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        root_ = bundle_->Contents() / "mac";
        fs::create_directories(root_);
        UseMachine("", root_);
    }

    fs::path Mac(const std::string& macPath) const { return root_ / fs::path(macPath).relative_path(); }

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
        const fs::path folder = TestPaths::Screenshots();
        fs::create_directories(folder);
        window.Widget()->grab().toImage().save(QString::fromStdString((folder / (name + ".png")).string()));
    }

    fs::path root_;
};
