#pragma once

#include "ui/Control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QObject;
class QUrl;
class QWebEngineView;
class ViewerPage;

// The framework's HTML viewer, on the toolkit's web engine. Pages load in the background; what the
// engine reports arrives as the events below, each inside the event guard. Pages may open windows
// only in answer to a user's click; such a request raises NewWindow.
class HTMLViewer : public Control {
public:
    HTMLViewer(Window& owner, std::string name, int index = -1);
    ~HTMLViewer() override;

    void LoadURL(std::string_view url);

    // The editing commands, on the page's selection or its focused field.
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    void SelectAll();

    std::function<void(HTMLViewer&, const std::string& url)> DocumentBegin;
    std::function<void(HTMLViewer&, const std::string& url, std::int32_t progress)> DocumentProgressChanged;
    std::function<void(HTMLViewer&, const std::string& url)> DocumentComplete;
    // The status line's text: the address of the link under the mouse, empty when it leaves.
    std::function<void(HTMLViewer&, const std::string& text)> StatusChanged;
    // The page's own title; a page without one raises nothing.
    std::function<void(HTMLViewer&, const std::string& title)> TitleChanged;
    // A load that failed: the engine's error number (negative for network errors) and its message.
    std::function<void(HTMLViewer&, std::int32_t errorNumber, const std::string& message)> Error;
    // Whether the page now shown came over a connection with a valid certificate.
    std::function<void(HTMLViewer&, bool secure)> SecurityChanged;
    // The viewer that shows the page a new window asks for; nullptr refuses the window.
    std::function<HTMLViewer*(HTMLViewer&)> NewWindow;
    // True cancels loading the page at url into this viewer.
    std::function<bool(HTMLViewer&, const std::string& url)> CancelLoad;

private:
    friend class ViewerPage;
    void Connect();
    void LoadStarted(const std::string& url);
    void LoadSucceeded(const QUrl& address);
    void LoadFailed(std::int32_t errorNumber, const std::string& message);
    void ReportSecurity(bool secure);
    HTMLViewer* RaiseNewWindow();
    bool RaiseCancelLoad(const std::string& url);

    QWebEngineView* view_;  // owned by the window's widget tree
    ViewerPage* page_;      // owned by view_
    std::unique_ptr<QObject> relay_;  // the engine's signals reach this viewer only while it lives
    std::string loadingUrl_;
    bool certificateRejected_ = false;
    std::optional<bool> secure_;
};
