#include "WindowWidget.h"

#include "Application.h"
#include "EventGuard.h"
#include "Window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QInputMethod>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <algorithm>

class WindowWidget::ContentArea : public QWidget {
public:
    explicit ContentArea(WindowWidget* frame) : QWidget(frame), frame_(frame) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (Window* window = frame_->window_) window->ContentResized(event->size().width(), event->size().height());
    }

private:
    WindowWidget* frame_;
};

namespace {

// Tells a window's widget from others without a type check (see Canvas).
constexpr const char* kMark = "zelvantoWindow";
// Set on the widget of a window whose frame is a modal dialog.
constexpr const char* kModalDialog = "zelvantoModalDialog";

} // namespace

// What assistive technology is told of a window: a modal dialog as a dialog in the modal state while
// it holds the application, any other as the toolkit's main windows are.
class WindowWidget::Accessible : public QAccessibleWidget {
public:
    explicit Accessible(WindowWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

    __attribute__((no_sanitize("vptr"))) static QAccessibleInterface* Create(const QString&, QObject* object)
    {
        if (!object || !object->property(kMark).toBool() || !object->isWidgetType()) return nullptr;
        return new Accessible(static_cast<WindowWidget*>(static_cast<QWidget*>(object)));
    }

    QAccessible::Role role() const override { return Dialog() ? QAccessible::Dialog : QAccessible::Window; }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = widget()->windowModality() != Qt::NonModal;
        return state;
    }

private:
    bool Dialog() const { return widget()->property(kModalDialog).toBool(); }
};

WindowWidget::WindowWidget(Window* window)
    : window_(window), scroller_(new QScrollArea(this)), content_(new ContentArea(this))
{
    static const bool accessible = (QAccessible::installFactory(&Accessible::Create), true);
    (void)accessible;
    setProperty(kMark, true);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus); // no Tab stop of its own
    scroller_->setWidgetResizable(true);    // the content fills the window wherever it fits
    scroller_->setWidget(content_);
    setCentralWidget(scroller_);
    focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this] { KeepFocusInView(); });
    cursorWatch_ = QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, this,
                                    [this] { KeepCursorInView(); });
    // A screen that changes its size while the window is open (a monitor docked, the resolution
    // changed) moves no window: the window is fitted to its new room, smaller or larger.
    const auto watch = [this](QScreen* screen) {
        QObject::connect(screen, &QScreen::availableGeometryChanged, this, [this] { Refit(); });
    };
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, this, watch);
}

// The toolkit's destructor moves the focus off the children once this widget is a plain one.
WindowWidget::~WindowWidget()
{
    QObject::disconnect(focusWatch_);
    QObject::disconnect(cursorWatch_);
}

void WindowWidget::SetModalDialog(bool dialog) { setProperty(kModalDialog, dialog); }

void WindowWidget::KeepFocusInView()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !content_->isAncestorOf(focus)) return;
    scroller_->ensureWidgetVisible(focus, 0, 0);
    KeepCursorInView();
}

// In a text field larger than the window's view, the text cursor is where the user reads and types.
void WindowWidget::KeepCursorInView()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !content_->isAncestorOf(focus)) return;
    const QRect cursor = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!cursor.isValid()) return;
    const QPoint centre = focus->mapTo(content_, cursor.center());
    scroller_->ensureVisible(centre.x(), centre.y(), cursor.width() / 2 + 1, cursor.height() / 2 + 1);
}

QSize WindowWidget::Room() const
{
    // The offscreen platform's screen is seen by nobody: its size is a default, no room to keep to.
    if (!Application::HasDisplay()) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    return screen->availableGeometry().size().shrunkBy(frame);
}

void WindowWidget::Refit()
{
    if (!window_ || Room() == fittedRoom_) return;
    window_->ApplySize();
    const QScreen* screen = this->screen();
    if (!isVisible() || !screen || !windowHandle()) return;
    // A window that shrank to its room may still reach past the screen's edge: it is moved onto it.
    const QRect area = screen->availableGeometry();
    const QRect frame(frameGeometry().topLeft(), size().grownBy(windowHandle()->frameMargins()));
    const QPoint to(std::clamp(frame.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())),
                    std::clamp(frame.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    if (to != frame.topLeft()) move(to);
}

bool WindowWidget::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // The window manager's frame is known once the window is shown and placed, and the screen may
    // change: the window is fitted to its room again (nothing changes where it fits already).
    switch (event->type()) {
    case QEvent::Resize:
        // Once the scroll area has taken the new size: a window that shrank to fit keeps the
        // control with the focus in view.
        QMetaObject::invokeMethod(this, &WindowWidget::KeepFocusInView, Qt::QueuedConnection);
        break;
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::ScreenChangeInternal: Refit(); break;
    default: break;
    }
    return handled;
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    event->accept();
    Window* window = window_;
    if (!window || !window->IsOpen()) return;
    EventGuard::Dispatch([window] { window->Event_Close(); });
    window->Closed();
}
