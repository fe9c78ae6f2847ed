// The web view on Qt WebEngine: the module HTMLViewer loads when the first viewer is made.
#include "../WebEngineView.h"
#include "PageContextMenu.h"
#include "PageDialogs.h"
#include "Throttle.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <chrono>
#include <memory>

namespace {

// How often a page's title and the status text reach the viewer at most: four times a second.
constexpr std::chrono::milliseconds kRepeatInterval(250);

std::string Text(const QString& text) { return text.toStdString(); }
std::string Text(const QUrl& url) { return url.toString().toStdString(); }

// Schemes the engine shows, or refuses, itself. Every other address would go to the desktop.
bool EngineLoadsItself(const QUrl& url)
{
    static const QStringList schemes{"http",       "https",      "about",       "data",   "blob",     "file",
                                     "filesystem", "javascript", "view-source", "chrome", "devtools", "qrc"};
    return schemes.contains(url.scheme(), Qt::CaseInsensitive);
}

// The engine names a page without a title by its address, with or without the scheme: that is no title.
QString OwnTitle(const QString& title, const QUrl& url)
{
    if (title == url.toDisplayString() || "//" + title == url.toDisplayString(QUrl::RemoveScheme)) return {};
    return title;
}

class EngineView;

// The engine's page, which asks the view before it opens a window or navigates, and shows the
// page's own dialogs.
class ViewerPage : public QWebEnginePage {
public:
    ViewerPage(EngineView* view, QWidget* widget)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), widget), view_(view), dialogs_(widget)
    {
    }
    // The view is going. The engine's widget, this page's parent, must outlive a dialog the engine
    // still waits on: it is taken out of its window then and deleted once the dialog has returned.
    void Forget(QWidget* widget)
    {
        view_ = nullptr;
        if (!dialogs_.Running()) return;
        widget->hide();
        widget->setParent(nullptr);
        orphan_ = widget;
        dialogs_.Cancel();
    }
    void AllowDialogs() { dialogs_.Allow(); }

protected:
    QWebEnginePage* createWindow(WebWindowType) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

    void javaScriptAlert(const QUrl& origin, const QString& message) override
    {
        Dialog(PageDialogs::Kind::Alert, origin, message);
    }
    // The question before the page is left comes this way too, in the engine's own words.
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override
    {
        static const QString leave = QCoreApplication::translate(
            "QWebEnginePage", "Are you sure you want to leave this page? Changes that you made may not be saved.");
        const auto kind = message == leave ? PageDialogs::Kind::Leave : PageDialogs::Kind::Confirm;
        return Dialog(kind, origin, message).accepted;
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultText,
                          QString* result) override
    {
        const PageDialogs::Answer answer = Dialog(PageDialogs::Kind::Prompt, origin, message, defaultText);
        if (answer.accepted && result) *result = answer.text;
        return answer.accepted;
    }

private:
    PageDialogs::Answer Dialog(PageDialogs::Kind kind, const QUrl& origin, const QString& message,
                               const QString& defaultText = {})
    {
        PageDialogs::Answer answer = dialogs_.Run(kind, origin, message, defaultText);
        // Deleted by the event loop the dialog returns to, after the engine's call has ended.
        if (orphan_) orphan_->deleteLater();
        return answer;
    }

    EngineView* view_;
    PageDialogs dialogs_;
    QPointer<QWidget> orphan_;
};

class EngineView final : public WebEngine::View {
public:
    EngineView(QWidget* parent, WebEngine::Listener& listener) : listener_(listener)
    {
        view_ = new QWebEngineView(parent);
        page_ = new ViewerPage(this, view_);
        // Without a user's click a page opens no window: a page cannot flood the desktop.
        page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        // The engine hands no address to the desktop itself; the viewer's user is asked first.
        page_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
        view_->setPage(page_);
        PageContextMenu::Attach(view_);
        Connect();
    }
    ~EngineView() override
    {
        if (page_) page_->Forget(view_);
    }

    QWidget* Widget() const override { return view_; }
    QWebEnginePage* Page() const { return page_; }

    void Load(const std::string& url) override
    {
        page_->AllowDialogs();
        view_->load(QUrl(QString::fromStdString(url)));
    }

    void Run(WebEngine::Command command) override
    {
        switch (command) {
        case WebEngine::Command::Cut: page_->triggerAction(QWebEnginePage::Cut); break;
        case WebEngine::Command::Copy: page_->triggerAction(QWebEnginePage::Copy); break;
        case WebEngine::Command::Paste: page_->triggerAction(QWebEnginePage::Paste); break;
        case WebEngine::Command::SelectAll: page_->triggerAction(QWebEnginePage::SelectAll); break;
        }
    }

    WebEngine::View* NewWindow() { return listener_.NewWindow(); }

    // A redirect continues the document load that asked for it, at another address.
    bool Redirected(const QUrl& url)
    {
        if (!EngineLoadsItself(url)) return Outside(url);
        Later([this, url] {
            if (loading_) addresses_.push_back(url);
        });
        return true;
    }

    // A document load the engine is about to begin. The engine reports no start of its own for a
    // load that interrupts another, so every begin is told from here, with the new address. An
    // address the engine would hand elsewhere begins no load.
    bool BeginNavigation(const QUrl& url)
    {
        if (!EngineLoadsItself(url)) return Outside(url);
        if (listener_.CancelLoad(Text(url))) return false;
        Later([this, url] { Begin(url); });
        return true;
    }

    // Refused: the listener may offer it to the desktop. Given fully encoded, so that what the user
    // is shown holds no characters that could disguise it.
    bool Outside(const QUrl& url)
    {
        const std::string address = url.toEncoded().toStdString();
        Later([this, address] { listener_.OutsideAddress(address); });
        return false;
    }

private:
    // Queued: a handler may run a modal box, which must not nest inside the engine's own calls.
    template <class F>
    void Later(F action)
    {
        QMetaObject::invokeMethod(&relay_, std::move(action), Qt::QueuedConnection);
    }

    void Connect()
    {
        constexpr auto queued = Qt::QueuedConnection;
        QObject::connect(
            page_, &QWebEnginePage::loadingChanged, &relay_,
            [this](const QWebEngineLoadingInfo& info) { LoadingChanged(info); }, queued);
        QObject::connect(
            page_, &QWebEnginePage::loadProgress, &relay_,
            [this](int progress) {
                if (loading_) listener_.LoadProgress(progress);
            },
            queued);
        QObject::connect(
            page_, &QWebEnginePage::linkHovered, &relay_,
            [this](const QString& url) {
                hovered_ = url;
                hovers_.Changed();
            },
            queued);
        // A title set while the page loads is told when it has loaded; one set later soon.
        QObject::connect(
            page_, &QWebEnginePage::titleChanged, &relay_, [this] { titles_.Changed(); }, queued);
        QObject::connect(
            page_, &QWebEnginePage::renderProcessTerminated, &relay_,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                PageEnded(status, exitCode);
            },
            queued);
        // The certificate stays rejected (the engine's default); the page is reported as not secure.
        QObject::connect(
            page_, &QWebEnginePage::certificateError, &relay_,
            [this] {
                certificateRejected_ = true;
                listener_.Security(false);
            },
            queued);
    }

    // The page's process is gone (killed, crashed): nothing of the page is shown any more, and the
    // next Load starts a new one.
    void PageEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
    {
        if (status == QWebEnginePage::NormalTerminationStatus) return;
        const char* how = status == QWebEnginePage::KilledTerminationStatus ? "killed" : "crashed";
        loading_ = false;
        failed_ = true;
        listener_.PageEnded(std::string(how) + ", exit code " + std::to_string(exitCode));
    }

    void Begin(const QUrl& url)
    {
        if (loading_) interrupted_ += addresses_;
        else interrupted_.clear();
        addresses_ = {url};
        loading_ = true;
        certificateRejected_ = false;
        listener_.LoadStarted(Text(url));
    }

    void LoadingChanged(const QWebEngineLoadingInfo& info)
    {
        // An address out of the engine is reported as a load of its own before it is refused: no
        // document of the view's. A load under way that was redirected there, or whose page went
        // there while it loaded, hears nothing more than that refusal: it ends with it.
        if (!EngineLoadsItself(info.url())) {
            if (loading_ && info.status() != QWebEngineLoadingInfo::LoadStartedStatus) Ended();
            return;
        }
        // The engine begins a reload the page asks for (location.reload()) without asking first.
        if (!loading_ && info.status() == QWebEngineLoadingInfo::LoadStartedStatus && !info.isErrorPage())
            Begin(info.url());
        // What an interrupted load reports after the next has begun concerns no page shown. Any other
        // address is the load's own: the engine asks nothing before a redirect it hands elsewhere
        // (to a scheme it does not load itself), and then reports the stop at the new address.
        if (!loading_ || (!addresses_.contains(info.url()) && interrupted_.contains(info.url()))) return;
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus: return;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            // A load that another interrupts reports no stop.
            Ended();
            return;
        case QWebEngineLoadingInfo::LoadSucceededStatus: Succeeded(info.url()); return;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // A server that answers with an error status and a page of its own: a page like any other.
            // Without a page, the engine makes one of its own, which the viewer hides like every
            // error page of the engine's: it says what failed in the user's words instead.
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain && !info.isErrorPage()) {
                Succeeded(info.url());
            } else {
                loading_ = false;
                failed_ = true;
                listener_.LoadFailed(static_cast<std::int32_t>(info.errorCode()), Text(info.errorString()));
            }
            return;
        }
    }

    // A load that ends without success or failure. A page that stopped its own load (window.stop())
    // is shown as far as it came. Otherwise nothing new came (a file sent as an attachment, an answer
    // without content, a redirect out of the engine) and what was shown stays.
    void Ended()
    {
        if (addresses_.contains(page_->url())) {
            Succeeded(page_->url());
        } else {
            loading_ = false;
            listener_.LoadStopped(Text(page_->url()));
        }
    }

    void Succeeded(const QUrl& url)
    {
        loading_ = false;
        failed_ = false;
        ReportTitle(true);
        listener_.Security(url.scheme() == "https" && !certificateRejected_);
        listener_.LoadSucceeded(Text(url));
    }

    // A new document always tells its title, an untitled one too once a title was shown before;
    // the same document tells only a change.
    void ReportTitle(bool newDocument)
    {
        const QString title = OwnTitle(page_->title(), page_->url());
        if (title == reportedTitle_ && !(newDocument && !title.isEmpty())) return;
        reportedTitle_ = title;
        listener_.TitleChanged(Text(title));
    }

    WebEngine::Listener& listener_;
    QWebEngineView* view_;      // owned by the parent widget
    QPointer<ViewerPage> page_; // owned by view_
    QObject relay_;             // the engine's signals reach this view only while it lives
    QList<QUrl> addresses_;     // of the document load under way: its own and where it was redirected
    QList<QUrl> interrupted_;   // of the loads it interrupted
    QString reportedTitle_;
    QString hovered_;
    Throttle titles_{kRepeatInterval, [this] {
                         if (!loading_ && !failed_) ReportTitle(false);
                     }};
    Throttle hovers_{kRepeatInterval, [this] { listener_.LinkHovered(Text(hovered_)); }};
    bool loading_ = false;
    bool failed_ = false;
    bool certificateRejected_ = false;
};

QWebEnginePage* ViewerPage::createWindow(WebWindowType)
{
    WebEngine::View* other = view_ ? view_->NewWindow() : nullptr;
    return other ? static_cast<EngineView*>(other)->Page() : nullptr;
}

// A frame's own navigations never leave the engine either; only the page's are offered to the user.
bool ViewerPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame || !view_) return EngineLoadsItself(url);
    if (type == NavigationTypeRedirect) return view_->Redirected(url);
    return view_->BeginNavigation(url);
}

} // namespace

extern "C" __attribute__((visibility("default"))) WebEngine::View*
ZelvantoCreateWebView_3(QWidget* parent, WebEngine::Listener& listener)
{
    return new EngineView(parent, listener);
}
