#pragma once

#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Window.h"
#include "ui/web/HTMLViewer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// "Problem melden": the feedback forum in a web window, with an introduction, a status line and a
// progress bar. Every event of its viewer goes to the debug log; a page that asks for a new window
// gets a further ForumFenster of its own. An address the page would hand to another program goes to
// the desktop only when the user says so to a question that names it.
class ForumFenster : public Window {
public:
    // The open forum window, or a new one (which shows itself).
    static std::shared_ptr<ForumFenster> Get();

    Label& Status() const { return *status_; }
    HTMLViewer& web() const { return *web_; }
    Label& Label1() const { return *label1_; }
    ProgressBar& bar() const { return *bar_; }

    void web_DocumentProgressChanged(const std::string& url, std::int32_t progress);
    void web_DocumentBegin(const std::string& url);
    void web_DocumentComplete(const std::string& url);
    void web_StatusChanged(const std::string& text);
    void web_TitleChanged(const std::string& title);
    void web_Error(std::int32_t errorNumber, const std::string& message);
    void web_SecurityChanged(bool secure);
    HTMLViewer* web_NewWindow();
    bool web_CancelLoad(const std::string& url);
    void web_OutsideAddress(const std::string& url);
    void web_PageEnded(const std::string& how);

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void CreateControls0();
    void BindViewerEvents();
    void BindEditMenu();

    Label* status_ = nullptr;
    HTMLViewer* web_ = nullptr;
    Label* label1_ = nullptr;
    ProgressBar* bar_ = nullptr;
    bool documentBegun_ = false; // a page opened it for an outside address alone while this is false
    bool asking_ = false;        // a question about an outside address is open: a page cannot stack them
    std::optional<std::chrono::steady_clock::time_point> refusedAt_; // the user last said no to one
    bool quietLogged_ = false; // an address refused without asking is logged once a quiet while
    static constexpr std::chrono::seconds kQuietAfterRefusal{10};
};
