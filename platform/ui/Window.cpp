#include "Window.h"

#include "Application.h"
#include "Control.h"
#include "EventGuard.h"
#include "FirstExposure.h"
#include "MenuBarBuilder.h"
#include "MenuItem.h"
#include "WidgetColour.h"
#include "WindowWidget.h"

#include "runtime/TextToolkit.h"
#include "log/DebugLog.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

std::function<void(Window&)> gFirstPaint;

std::vector<std::shared_ptr<Window>>& WindowList()
{
    static std::vector<std::shared_ptr<Window>> windows;
    return windows;
}

// The framework's own handling of the standard editing items, on the focused text. The items that
// change text do nothing on read-only text.
bool StandardEditCommand(std::string_view itemName)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return false;
    static constexpr std::string_view kChanging[] = {"EditUndo", "EditCut", "EditPaste", "EditClear"};
    const bool changes = std::any_of(std::begin(kChanging), std::end(kChanging),
                                     [&](std::string_view name) { return Text::Same(name, itemName); });
    if (changes && focus->property("readOnly").toBool()) return true;
    static constexpr std::pair<std::string_view, const char*> kSlots[] = {{"EditUndo", "undo"},
                                                                          {"EditCut", "cut"},
                                                                          {"EditCopy", "copy"},
                                                                          {"EditPaste", "paste"},
                                                                          {"EditSelectAll", "selectAll"}};
    for (const auto& [name, slot] : kSlots)
        if (Text::Same(name, itemName)) return QMetaObject::invokeMethod(focus, slot);
    if (Text::Same("EditClear", itemName)) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        return true;
    }
    return false;
}

} // namespace

Window::Window() : widget_(new WindowWidget(this))
{
    widget_->setAttribute(Qt::WA_QuitOnClose, true);
    ApplySize();
}

Window::~Window()
{
    // Controls go first, while their widgets still exist; the widgets may still have events queued,
    // so they are deleted by the event loop.
    widget_->Detach();
    if (hostObject_) hostObject_->Forget();
    controls_.clear();
    if (QCoreApplication::instance()) {
        widget_->hide();
        widget_->deleteLater();
    }
}

std::vector<std::shared_ptr<Window>> Window::OpenWindows() { return WindowList(); }

void Window::SetFirstPaintHandler(std::function<void(Window&)> handler) { gFirstPaint = std::move(handler); }

void Window::CloseAll()
{
    for (const auto& window : OpenWindows()) window->Close();
}

void Window::Build()
{
    Layout();
    Application* app = Application::Current();
    if (!menuBar_ && menuBarVisible_ && app && app->MenuBar()) SetMenuBar(app->MenuBar());
    CreateControls();
    open_ = true;
    WindowList().push_back(shared_from_this());
    for (const auto& control : controls_) {
        Control* c = control.get();
        EventGuard::Dispatch([c] { c->Event_Open(); });
    }
    EventGuard::Dispatch([this] { Event_Open(); });
    if (open_ && visibleOnCreation_) Show();
}

void Window::SetTitle(std::string title)
{
    title_ = std::move(title);
    widget_->setWindowTitle(QString::fromStdString(title_));
}

void Window::SetSize(int width, int height)
{
    width_ = std::clamp(width, minWidth_, std::max(minWidth_, maxWidth_));
    height_ = std::clamp(height, minHeight_, std::max(minHeight_, maxHeight_));
    ApplySize();
    for (const auto& control : controls_) control->FollowWindow(width_, height_);
}

void Window::SetMinimumSize(int width, int height)
{
    minWidth_ = width;
    minHeight_ = height;
    SetSize(width_, height_);
}

void Window::SetMaximumSize(int width, int height)
{
    maxWidth_ = width;
    maxHeight_ = height;
    SetSize(width_, height_);
}

void Window::SetResizeable(bool resizeable)
{
    resizeable_ = resizeable;
    ApplySize();
}

// The toolkit window holds the menu bar above the content area, so its size includes it. A window
// larger than its room on the screen is made to fit, and its content scrolls: the content area keeps
// its size where it does not fit, so its layout stays as designed. Where it fits, a resizeable
// window's content follows the user's resizing down to its minimum size.
void Window::ApplySize()
{
    const QWidget* bar = widget_->menuWidget();
    const int barHeight = bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
    const QSize room = widget_->Room();
    widget_->FittedTo(room);
    QSize least(width_, height_);
    if (resizeable_) {
        if (width_ <= room.width()) least.setWidth(minWidth_);
        if (height_ + barHeight <= room.height()) least.setHeight(minHeight_);
    }
    widget_->Content()->setMinimumSize(least);
    QSize wanted(width_, height_ + barHeight);
    // Scroll bars take room of their own, once one is needed; a window that fits one way shows no bar
    // for it, which a rounding of the scale could otherwise bring.
    QScrollArea* scroller = widget_->Scroller();
    const bool tooTall = least.height() + barHeight > room.height();
    const bool tooWide = least.width() > room.width();
    scroller->setVerticalScrollBarPolicy(tooTall ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    scroller->setHorizontalScrollBarPolicy(tooWide ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (tooTall)
        wanted.rwidth() = std::max(wanted.width(), least.width() + scroller->verticalScrollBar()->sizeHint().width());
    if (tooWide)
        wanted.rheight() = std::max(wanted.height(),
                                    least.height() + barHeight + scroller->horizontalScrollBar()->sizeHint().height());
    const QSize fitted = wanted.boundedTo(room);
    if (!resizeable_) {
        widget_->setFixedSize(fitted);
        return;
    }
    widget_->setMinimumSize(QSize(minWidth_, minHeight_ + barHeight).boundedTo(room));
    widget_->setMaximumSize(maxWidth_, maxHeight_ + barHeight);
    widget_->resize(fitted);
}

void Window::ContentResized(int width, int height)
{
    // Only the user resizes a resizeable window; a fixed one keeps the size code gave it.
    if (!resizeable_ || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    for (const auto& control : controls_) control->FollowWindow(width_, height_);
}

void Window::SetFrame(Frame frame) { widget_->SetModalDialog(frame == ModalDialog); }

void Window::SetButtons(bool close, bool minimize, bool maximize)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    closeButton_ = close;
    if (close) flags |= Qt::WindowCloseButtonHint;
    if (minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (maximize) flags |= Qt::WindowMaximizeButtonHint;
    widget_->setWindowFlags(flags);
}

void Window::SetBackColor(Color colour)
{
    QWidget* content = widget_->Content();
    SetPaletteColour(*content, QPalette::Window, colour);
    content->setAutoFillBackground(true);
}

void Window::SetMenuBar(std::shared_ptr<::MenuBar> menuBar)
{
    menuBar_ = std::move(menuBar);
    if (menuBar_) {
        widget_->setMenuBar(MenuBarBuilder::Build(
            *menuBar_, [this](const std::string& name) { ChooseMenuItem(name); }, widget_));
    } else {
        widget_->setMenuBar(nullptr);
    }
    ApplySize();
}

void Window::ChooseMenuItem(std::string_view itemName)
{
    if (menuHandlers_.Handle(itemName)) return;
    if (Application* app = Application::Current(); app && app->HandleMenuCommand(itemName)) return;
    const auto item = menuBar_ ? menuBar_->Find(itemName) : nullptr;
    if (item && item->Role() == MenuRole::Quit) {
        Application::Quit(0);
        return;
    }
    // The close item nobody handles closes a window that has a close button, as its button would.
    if (Text::Same("FileClose", itemName)) {
        if (closeButton_) Close();
        return;
    }
    StandardEditCommand(itemName);
}

void Window::Show()
{
    if (!open_) return;
    ApplyPlacement();
    const bool wasVisible = widget_->isVisible();
    // A minimized window stays visible to the toolkit; showing it again must bring it back.
    if (widget_->isMinimized()) widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    widget_->show();
    if (wasVisible) {
        widget_->raise(); // to the front; a window just shown is there already
    } else {
        // The moment the user sees the window: what the start-up and crash benchmarks wait for.
        FirstExposure::Watch(widget_->windowHandle(), [title = Title(), self = weak_from_this()] {
            System::DebugLog("Window shown: " + title);
            if (const auto window = self.lock(); window && gFirstPaint) gFirstPaint(*window);
        });
    }
    widget_->activateWindow();
}

void Window::ApplyPlacement()
{
    if (std::exchange(placed_, true) || placement_ != MainScreenPlacement) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = widget_->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    widget_->move(frame.topLeft());
}

void Window::ShowModal()
{
    if (!open_) return;
    widget_->setWindowModality(Qt::ApplicationModal);
    Show();
    // The window may be released once it closes; the loop must not touch it then.
    const std::shared_ptr<Window> self = shared_from_this();
    QEventLoop loop;
    modalLoop_ = &loop;
    if (open_) loop.exec();
    modalLoop_ = nullptr;
}

void Window::Close()
{
    if (open_) widget_->close();
}

bool Window::Visible() const { return widget_->isVisible(); }

void Window::Refresh(bool) { widget_->repaint(); }

double Window::BackingScaleFactor() const { return widget_->devicePixelRatioF(); }

Object* Window::HostObject()
{
    if (!hostObject_) hostObject_ = WindowObject::Make(*this);
    return hostObject_.Get();
}

void Window::SetTabOrder(const std::vector<Control*>& order)
{
    // Ordered by the parts that take the focus: the toolkit leaves a widget that takes none out.
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->FocusWidget(), order[i]->FocusWidget());
}

// The toolkit reads a widget's children in their order, and raising one moves it to the end.
void Window::SetReadingOrder(const std::vector<Control*>& order)
{
    for (Control* control : order)
        if (QWidget* widget = control->Widget()) widget->raise();
}

QWidget* Window::Widget() const { return widget_; }

QWidget* Window::Content() const { return widget_->Content(); }

// Called once the window's Close event has run: the window leaves the window list. The list's
// reference is dropped on the next turn of the event loop, not inside the close event.
void Window::Closed()
{
    open_ = false;
    if (modalLoop_) modalLoop_->quit();
    widget_->hide();
    auto& windows = WindowList();
    const auto it = std::find_if(windows.begin(), windows.end(), [this](const auto& w) { return w.get() == this; });
    if (it == windows.end()) return;
    std::shared_ptr<Window> self = std::move(*it);
    windows.erase(it);
    if (QCoreApplication::instance()) QTimer::singleShot(0, QCoreApplication::instance(), [self] {});
}
