#pragma once

#include "WebEngineView.h"

#include "ui/Control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QLabel;
class QStackedWidget;

// The framework's HTML viewer. The engine behind it is a module loaded when the first viewer is made
// (BundleModule); without it the viewer says that no page can be shown. Pages load in the
// background; what the engine reports arrives as the events below, each inside the event guard.
// Pages may open windows only in answer to a user's click; such a request raises NewWindow. A load
// that fails, or a page whose process ends, shows its message in place of the page. An address of a
// scheme other than http and https is never loaded: it raises OutsideAddress, and only its handler
// may hand it to the desktop.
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

    // What the viewer shows instead of a page (an error, or that there is no engine); empty while
    // it shows the page.
    std::string ShownText() const;
    // The engine's widget; nullptr when the module could not be loaded.
    QWidget* EngineWidget() const;

    std::function<void(HTMLViewer&, const std::string& url)> DocumentBegin;
    std::function<void(HTMLViewer&, const std::string& url, std::int32_t progress)> DocumentProgressChanged;
    std::function<void(HTMLViewer&, const std::string& url)> DocumentComplete;
    // The status line's text: the address of the link under the mouse, empty when it leaves. At most a
    // few times a second, the last always.
    std::function<void(HTMLViewer&, const std::string& text)> StatusChanged;
    // The page's own title; empty for a page without one that follows a titled one. At most a few
    // times a second, the last always.
    std::function<void(HTMLViewer&, const std::string& title)> TitleChanged;
    // The page asked for an address of another scheme (a click, a script, a redirect), fully encoded;
    // it was not loaded and nothing shows it.
    std::function<void(HTMLViewer&, const std::string& url)> OutsideAddress;
    // The page's process ended (killed, crashed); the viewer says so in place of the page until the
    // next LoadURL. how: in words, for the log.
    std::function<void(HTMLViewer&, const std::string& how)> PageEnded;
    // A load that failed: the engine's error number (negative for network errors) and its message.
    std::function<void(HTMLViewer&, std::int32_t errorNumber, const std::string& message)> Error;
    // Whether the page now shown came over a connection with a valid certificate.
    std::function<void(HTMLViewer&, bool secure)> SecurityChanged;
    // The viewer that shows the page a new window asks for; nullptr refuses the window.
    std::function<HTMLViewer*(HTMLViewer&)> NewWindow;
    // True cancels loading the page at url into this viewer.
    std::function<bool(HTMLViewer&, const std::string& url)> CancelLoad;

private:
    class Events; // what the engine reports, raised as the events above
    void ShowText(const std::string& text);
    void ShowPage();
    void ReportSecurity(bool secure);

    QStackedWidget* stack_; // owned by the window's widget tree, as are the two below
    QLabel* text_;
    std::unique_ptr<Events> events_;
    std::unique_ptr<WebEngine::View> engine_; // destroyed first: it reports to events_
    std::string loadingUrl_;
    std::optional<bool> secure_;
};
