#pragma once
// The forum window as the user opens it: "Fehler melden" in the main window, on a loopback server that
// stands for the maker's.

#include "LoopbackServer.h"
#include "WebTestSupport.h"

#include "../checks/MainWindowFixture.h"

#include "reporter/ForumFenster.h"

#include <cstdlib>
#include <memory>

class ForumFromMainWindow : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        bundle_->LinkBuiltFrameworks();
        setenv("ZELVANTO_SERVER", server_.Base().c_str(), 1);
        UseMachine(SupportedMac());
        main_ = MainWindow::Get();
    }

    void TearDown() override
    {
        unsetenv("ZELVANTO_SERVER");
        forum_.reset();
        main_.reset();
        MainWindowFixture::TearDown();
    }

    // The button loads the feedback page, served as page.
    void OpenForumOn(const char* page)
    {
        server_.AddPage("/Zelvanto/Feedback", page);
        main_->FehlerButton().Push();
        forum_ = Window::Find<ForumFenster>();
        ASSERT_NE(forum_, nullptr);
    }

    LoopbackServer server_;
    std::shared_ptr<MainWindow> main_;
    std::shared_ptr<ForumFenster> forum_;
};
