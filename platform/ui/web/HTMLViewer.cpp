#include "HTMLViewer.h"
#include "LoadErrorText.h"

#include "ui/EventGuard.h"

#include "services/DebugLog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// The engine's sandbox refuses to start as root, which leaves no page shown at all. It is switched off
// for root only, before the engine starts with the first viewer.
void PrepareEngine()
{
    static const bool prepared = [] {
        if (geteuid() == 0) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            System::DebugLog("HTMLViewer: running as root, the web engine's sandbox is off");
        }
        return true;
    }();
    (void)prepared;
}

std::string Text(const QString& text) { return text.toStdString(); }

// The engine names a page without a title by its address, with or without the scheme: that is no title.
bool IsAddressOf(const QString& title, const QUrl& url)
{
    return title == url.toDisplayString() || "//" + title == url.toDisplayString(QUrl::RemoveScheme);
}

} // namespace

// The engine's page, which asks the viewer before it opens a window or navigates.
class ViewerPage : public QWebEnginePage {
public:
    ViewerPage(HTMLViewer* viewer, QObject* parent)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent), viewer_(viewer)
    {
    }
    void Forget() { viewer_ = nullptr; }

protected:
    QWebEnginePage* createWindow(WebWindowType) override
    {
        HTMLViewer* other = viewer_ ? viewer_->RaiseNewWindow() : nullptr;
        return other ? other->page_ : nullptr;
    }
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !(viewer_ && isMainFrame && viewer_->RaiseCancelLoad(Text(url.toString())));
    }

private:
    HTMLViewer* viewer_;
};

HTMLViewer::HTMLViewer(Window& owner, std::string name, int index) : Control(owner, std::move(name), index)
{
    PrepareEngine();
    view_ = new QWebEngineView(Content());
    page_ = new ViewerPage(this, view_);
    // Without a user's click a page opens no window: a page cannot flood the desktop.
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    view_->setPage(page_);
    relay_ = std::make_unique<QObject>();
    Connect();
    Attach(view_);
}

HTMLViewer::~HTMLViewer() { page_->Forget(); }

void HTMLViewer::Connect()
{
    QObject* relay = relay_.get();
    // Queued: a handler may run a modal box, which must not nest inside the engine's own calls.
    constexpr auto queued = Qt::QueuedConnection;
    QObject::connect(page_, &QWebEnginePage::loadingChanged, relay, [this](const QWebEngineLoadingInfo& info) {
        const std::string url = Text(info.url().toString());
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus: LoadStarted(url); break;
        case QWebEngineLoadingInfo::LoadSucceededStatus: LoadSucceeded(info.url()); break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // A server that answers with an error status sends a page of its own: a page like any other.
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                LoadSucceeded(info.url());
            } else {
                const auto number = static_cast<std::int32_t>(info.errorCode());
                LoadFailed(number, LoadErrorText(number, Text(info.errorString())));
            }
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus: break;
        }
    }, queued);
    QObject::connect(page_, &QWebEnginePage::loadProgress, relay, [this](int progress) {
        EventGuard::Dispatch([&] {
            if (DocumentProgressChanged) DocumentProgressChanged(*this, loadingUrl_, progress);
        });
    }, queued);
    QObject::connect(page_, &QWebEnginePage::linkHovered, relay, [this](const QString& url) {
        const std::string text = Text(url);
        EventGuard::Dispatch([&] {
            if (StatusChanged) StatusChanged(*this, text);
        });
    }, queued);
    QObject::connect(page_, &QWebEnginePage::titleChanged, relay, [this](const QString& title) {
        if (IsAddressOf(title, page_->url())) return;
        const std::string text = Text(title);
        EventGuard::Dispatch([&] {
            if (TitleChanged) TitleChanged(*this, text);
        });
    }, queued);
    // The certificate stays rejected (the engine's default); the page is reported as not secure.
    QObject::connect(page_, &QWebEnginePage::certificateError, relay, [this] {
        certificateRejected_ = true;
        ReportSecurity(false);
    }, queued);
}

void HTMLViewer::LoadStarted(const std::string& url)
{
    loadingUrl_ = url;
    certificateRejected_ = false;
    EventGuard::Dispatch([&] {
        if (DocumentBegin) DocumentBegin(*this, url);
    });
}

void HTMLViewer::LoadSucceeded(const QUrl& address)
{
    ReportSecurity(address.scheme() == "https" && !certificateRejected_);
    const std::string url = Text(address.toString());
    EventGuard::Dispatch([&] {
        if (DocumentComplete) DocumentComplete(*this, url);
    });
}

void HTMLViewer::LoadFailed(std::int32_t errorNumber, const std::string& message)
{
    EventGuard::Dispatch([&] {
        if (Error) Error(*this, errorNumber, message);
    });
}

// Raised when the state differs from the one last reported.
void HTMLViewer::ReportSecurity(bool secure)
{
    if (secure_ == secure) return;
    secure_ = secure;
    EventGuard::Dispatch([&] {
        if (SecurityChanged) SecurityChanged(*this, secure);
    });
}

HTMLViewer* HTMLViewer::RaiseNewWindow()
{
    HTMLViewer* other = nullptr;
    EventGuard::Dispatch([&] {
        if (NewWindow) other = NewWindow(*this);
    });
    return other;
}

bool HTMLViewer::RaiseCancelLoad(const std::string& url)
{
    bool cancel = false;
    EventGuard::Dispatch([&] {
        if (CancelLoad) cancel = CancelLoad(*this, url);
    });
    return cancel;
}

void HTMLViewer::LoadURL(std::string_view url)
{
    view_->load(QUrl(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()))));
}

void HTMLViewer::Cut() { page_->triggerAction(QWebEnginePage::Cut); }
void HTMLViewer::Copy() { page_->triggerAction(QWebEnginePage::Copy); }
void HTMLViewer::Paste() { page_->triggerAction(QWebEnginePage::Paste); }
void HTMLViewer::SelectAll() { page_->triggerAction(QWebEnginePage::SelectAll); }

// The engine has no action of its own for this: the Delete key removes the selection.
void HTMLViewer::Clear()
{
    QWidget* target = view_->focusProxy() ? view_->focusProxy() : view_;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}
