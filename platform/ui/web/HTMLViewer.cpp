#include "HTMLViewer.h"
#include "LoadErrorText.h"

#include "ui/EventGuard.h"

#include "services/BundleModule.h"
#include "log/DebugLog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QOpenGLContext>
#include <QStackedWidget>

#include <unistd.h>

// Exported by Qt Gui without a public declaration; the toolkit calls it itself when the sharing
// attribute is set before the application object is made.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

constexpr char kNoEngine[] = "Die Webansicht kann nicht geladen werden.";
constexpr char kPageEnded[] = "Die Seite wurde unerwartet beendet. Laden Sie sie erneut, um sie wieder anzuzeigen.";

// The engine draws through an OpenGL context that shares with the toolkit's global one, which it
// expects to exist when its library loads. Asking the toolkit for it at start-up would make every
// process map the GL driver and hold a context, though only a web view needs one; so it is made
// here, as the toolkit would have made it, before the module (and with it the engine) is loaded.
void ShareGraphicsContexts()
{
    if (QOpenGLContext::globalShareContext()) return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    auto* context = new QOpenGLContext; // lives until the process ends, as the toolkit's own would
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create()) System::DebugLog("HTMLViewer: no OpenGL context to share with the web engine");
    qt_gl_set_global_share_context(context);
}

// Before the engine starts with the first viewer: the shared graphics context, the page's content for
// screen readers, and the engine's sandbox, which refuses to start as root and so leaves no page shown
// at all, switched off for root.
void PrepareEngine()
{
    static const bool prepared = [] {
        ShareGraphicsContexts();
        // On Linux the engine shows screen readers an empty page unless told otherwise; told, it still
        // builds a page's accessibility only while assistive technology is active.
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
            qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
        if (geteuid() == 0) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            System::DebugLog("HTMLViewer: running as root, the web engine's sandbox is off");
        }
        return true;
    }();
    (void)prepared;
}

// The engine's half of the viewer, loaded when the first viewer is made.
WebEngine::CreateViewFunction EngineFactory()
{
    static BundleModule module("HTMLViewer", "the web view", WebEngine::kModuleFile, WebEngine::kCreateViewSymbol);
    return module.Entry<WebEngine::CreateViewFunction>();
}

} // namespace

class HTMLViewer::Events final : public WebEngine::Listener {
public:
    explicit Events(HTMLViewer& viewer) : viewer_(viewer) {}

    void LoadStarted(const std::string& url) override
    {
        viewer_.loadingUrl_ = url;
        textBeforeLoad_ = !viewer_.ShownText().empty();
        viewer_.ShowPage();
        Raise(viewer_.DocumentBegin, url);
    }
    void LoadProgress(std::int32_t progress) override
    {
        Raise(viewer_.DocumentProgressChanged, viewer_.loadingUrl_, progress);
    }
    void LoadSucceeded(const std::string& url) override { Raise(viewer_.DocumentComplete, url); }
    // The engine still shows what it showed before the load: in place of its own error page, the
    // message that stood there.
    void LoadStopped(const std::string& shownUrl) override
    {
        if (textBeforeLoad_) viewer_.stack_->setCurrentWidget(viewer_.text_);
        Raise(viewer_.DocumentComplete, shownUrl);
    }
    void LoadFailed(std::int32_t errorNumber, const std::string& engineText) override
    {
        const std::string message = LoadErrorText(errorNumber, engineText);
        viewer_.ShowText(message);
        Raise(viewer_.Error, errorNumber, message);
    }
    void LinkHovered(const std::string& url) override { Raise(viewer_.StatusChanged, url); }
    void TitleChanged(const std::string& title) override { Raise(viewer_.TitleChanged, title); }
    void OutsideAddress(const std::string& url) override { Raise(viewer_.OutsideAddress, url); }
    void PageEnded(const std::string& how) override
    {
        System::DebugLog("HTMLViewer: the page's process ended (" + how + ")");
        viewer_.ShowText(kPageEnded);
        Raise(viewer_.PageEnded, how);
    }
    WebEngine::View* NewWindow() override
    {
        HTMLViewer* other = nullptr;
        EventGuard::Dispatch([&] {
            if (viewer_.NewWindow) other = viewer_.NewWindow(viewer_);
        });
        return other ? other->engine_.get() : nullptr;
    }
    bool CancelLoad(const std::string& url) override
    {
        bool cancel = false;
        EventGuard::Dispatch([&] {
            if (viewer_.CancelLoad) cancel = viewer_.CancelLoad(viewer_, url);
        });
        return cancel;
    }
    void Security(bool secure) override { viewer_.ReportSecurity(secure); }

    template <class... Args>
    void Raise(const std::function<void(HTMLViewer&, Args...)>& event, const std::remove_cvref_t<Args>&... args)
    {
        EventGuard::Dispatch([&] {
            if (event) event(viewer_, args...);
        });
    }

private:
    HTMLViewer& viewer_;
    bool textBeforeLoad_ = false;
};

HTMLViewer::HTMLViewer(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), events_(std::make_unique<Events>(*this))
{
    stack_ = new QStackedWidget(Content());
    text_ = new QLabel(stack_);
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    text_->setMargin(20);
    text_->setTextFormat(Qt::PlainText);
    stack_->addWidget(text_);
    PrepareEngine();
    if (const WebEngine::CreateViewFunction create = EngineFactory()) {
        engine_.reset(create(stack_, *events_));
        stack_->addWidget(engine_->Widget());
        ShowPage();
    } else {
        ShowText(kNoEngine);
    }
    Attach(stack_);
}

HTMLViewer::~HTMLViewer() = default;

QWidget* HTMLViewer::EngineWidget() const { return engine_ ? engine_->Widget() : nullptr; }

std::string HTMLViewer::ShownText() const
{
    return stack_->currentWidget() == text_ ? text_->text().toStdString() : std::string();
}

void HTMLViewer::ShowText(const std::string& text)
{
    text_->setText(QString::fromStdString(text));
    stack_->setCurrentWidget(text_);
}

void HTMLViewer::ShowPage()
{
    if (engine_) stack_->setCurrentWidget(engine_->Widget());
}

// Raised when the state differs from the one last reported.
void HTMLViewer::ReportSecurity(bool secure)
{
    if (secure_ == secure) return;
    secure_ = secure;
    events_->Raise(SecurityChanged, secure);
}

void HTMLViewer::LoadURL(std::string_view url)
{
    if (!engine_) {
        System::DebugLog("HTMLViewer: no web view to load " + std::string(url) + " into");
        return;
    }
    engine_->Load(std::string(url));
}

void HTMLViewer::Cut()
{
    if (engine_) engine_->Run(WebEngine::Command::Cut);
}
void HTMLViewer::Copy()
{
    if (engine_) engine_->Run(WebEngine::Command::Copy);
}
void HTMLViewer::Paste()
{
    if (engine_) engine_->Run(WebEngine::Command::Paste);
}
void HTMLViewer::SelectAll()
{
    if (engine_) engine_->Run(WebEngine::Command::SelectAll);
}

// The engine has no action of its own for this: the Delete key removes the selection.
void HTMLViewer::Clear()
{
    QWidget* view = EngineWidget();
    if (!view) return;
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}
