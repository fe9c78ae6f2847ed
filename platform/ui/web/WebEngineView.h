#pragma once

#include <cstdint>
#include <string>

class QWidget;

// The web engine's half of HTMLViewer. It lives in a module of its own in the bundle's Frameworks
// folder, so that only a process that shows a web page loads the engine (and the hundred libraries
// behind it). Module and app are built together; the boundary is these two classes and one factory.
namespace WebEngine {

class View;

// What the engine reports, already in the viewer's terms. Called on the event loop, never from
// inside the engine's own calls (a handler may run a modal box).
class Listener {
public:
    virtual void LoadStarted(const std::string& url) = 0;
    virtual void LoadProgress(std::int32_t progress) = 0;
    virtual void LoadSucceeded(const std::string& url) = 0;
    // A load that ended with nothing new to show (a file sent as an attachment, an answer without
    // content, a stop): the document shown before, at shownUrl, stays.
    virtual void LoadStopped(const std::string& shownUrl) = 0;
    // A load that ended on the engine's own error page (which the view no longer shows).
    virtual void LoadFailed(std::int32_t errorNumber, const std::string& engineText) = 0;
    // The link under the mouse; at most a few times a second, the last always.
    virtual void LinkHovered(const std::string& url) = 0;
    // The page's own title; empty for a page without one. At most a few times a second, the last always.
    virtual void TitleChanged(const std::string& title) = 0;
    // The page asked for an address the engine does not show (a scheme other than http and https),
    // by a click, a script or a redirect. It was refused and begins no load; url is fully encoded.
    virtual void OutsideAddress(const std::string& url) = 0;
    // The page's process ended (killed or crashed): nothing of the page can be shown until the next
    // Load. how: in words, for the log.
    virtual void PageEnded(const std::string& how) = 0;
    // A view that shows the page a new window asks for, or nullptr to refuse the window.
    virtual View* NewWindow() = 0;
    virtual bool CancelLoad(const std::string& url) = 0;
    // Whether the page now shown came over a connection with a valid certificate; said at every
    // completed load and when a certificate is refused.
    virtual void Security(bool secure) = 0;

protected:
    ~Listener() = default;
};

enum class Command { Cut, Copy, Paste, SelectAll };

class View {
public:
    virtual ~View() = default;
    // The engine's widget, owned by the parent given to the factory. Deleting the View first stops
    // every report to the listener.
    virtual QWidget* Widget() const = 0;
    virtual void Load(const std::string& url) = 0;
    virtual void Run(Command command) = 0;
};

// The module's one export: a view in parent that reports to listener.
using CreateViewFunction = View* (*)(QWidget* parent, Listener& listener);
// Named with the boundary's version: a module of another build is refused, not called.
inline constexpr char kCreateViewSymbol[] = "ZelvantoCreateWebView_3";
inline constexpr char kModuleFile[] = "HTMLViewerEngine.so";

} // namespace WebEngine
