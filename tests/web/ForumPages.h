#pragma once
// The forum window on pages of a loopback server. Message boxes and questions are recorded instead of
// shown; a question is answered "no" unless a test sets open_.

#include "LoopbackServer.h"
#include "WebTestSupport.h"

#include "reporter/ForumFenster.h"
#include "ui/MessageDialog.h"
#include "ui/MsgBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ForumPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousBox_ = SetMsgBoxHandler([this](const std::string& text) { boxes_.push_back(text); });
        previousQuestion_ = MessageDialog::SetHandler([this](const MessageDialog& question) {
            questions_.push_back(question);
            return open_ ? MessageDialog::Button::AlternateAction : MessageDialog::Button::Action;
        });
    }

    void TearDown() override
    {
        MessageDialog::SetHandler(previousQuestion_);
        SetMsgBoxHandler(previousBox_);
        CloseAllWindows();
    }

    static bool Loaded(const ForumFenster& window, const std::string& title)
    {
        return window.Title() == title && !window.bar().Visible();
    }

    std::shared_ptr<ForumFenster> OpenOn(const std::string& path, const std::string& title)
    {
        auto window = ForumFenster::Get();
        window->web().LoadURL(server_.Url(path));
        EXPECT_TRUE(WaitFor([&] { return Loaded(*window, title); })) << path << " shows " << window->Title();
        return window;
    }

    LoopbackServer server_;
    std::vector<std::string> boxes_;
    std::vector<MessageDialog> questions_;
    bool open_ = false; // the answer to every question
    MsgBoxHandler previousBox_;
    MessageDialog::Handler previousQuestion_;
};
