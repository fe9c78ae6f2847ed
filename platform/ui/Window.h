#pragma once

#include "Color.h"
#include "MenuHandlerTable.h"
#include "WindowObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class Control;
class MenuBar;
class QEventLoop;
class QWidget;
class WindowWidget;

// A window. Subclasses apply their settings in Layout and create their controls in CreateControls;
// Window::New builds one, raises the controls' and then the window's Open events, and shows it. The
// framework's window list holds every open window; closing removes it from the list. Width and Height
// are those of the content area (without the menu bar).
class Window : public std::enable_shared_from_this<Window> {
public:
    enum Frame { DocumentWindow = 0, ModalDialog = 1 };
    // Where the window first appears (the framework's numbers): where the toolkit or the window
    // manager puts it, or centred on the main screen.
    enum Placement { DefaultPlacement = 0, MainScreenPlacement = 2 };

    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    template <class W, class... Args>
    static std::shared_ptr<W> New(Args&&... args)
    {
        static_assert(std::is_base_of_v<Window, W>);
        auto window = std::make_shared<W>(std::forward<Args>(args)...);
        window->Build();
        return window;
    }
    // The first open window of class W, or nullptr.
    template <class W>
    static std::shared_ptr<W> Find()
    {
        for (const auto& window : OpenWindows())
            if (auto typed = std::dynamic_pointer_cast<W>(window)) return typed;
        return nullptr;
    }
    // The accessor every window class offers: the open window of class W, or a new one.
    template <class W>
    static std::shared_ptr<W> OpenOrNew()
    {
        if (auto open = Find<W>()) return open;
        return New<W>();
    }
    static std::vector<std::shared_ptr<Window>> OpenWindows();
    // Closes every open window, each with its Close event (the application quitting).
    static void CloseAll();
    // Runs handler each time a window shown has painted its content on screen (its first expose
    // after Show handled), the moment a user can see it; an empty function removes it.
    static void SetFirstPaintHandler(std::function<void(Window&)> handler);

    // Settings (normally applied in Layout).
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    void SetSize(int width, int height);
    void SetMinimumSize(int width, int height);
    void SetMaximumSize(int width, int height);
    int MinWidth() const { return minWidth_; }
    int MinHeight() const { return minHeight_; }
    bool Resizeable() const { return resizeable_; }
    void SetResizeable(bool resizeable);
    void SetFrame(Frame frame);
    void SetPlacement(Placement placement) { placement_ = placement; }
    Placement PlacementType() const { return placement_; }
    void SetButtons(bool close, bool minimize, bool maximize);
    void SetBackColor(Color colour); // and HasBackColor
    void SetVisibleOnCreation(bool visible) { visibleOnCreation_ = visible; }
    // A window without a menu bar of its own shows the application's, unless its menu bar is hidden.
    void SetMenuBar(std::shared_ptr<::MenuBar> menuBar);
    std::shared_ptr<::MenuBar> MenuBar() const { return menuBar_; }
    void SetMenuBarVisible(bool visible) { menuBarVisible_ = visible; }

    // Makes the window visible, restored when the user minimized it, and brings it to the front.
    void Show();
    // Shows the window modal to the whole application and returns once it has closed; the event loop
    // goes on serving timers, sockets and other windows' events meanwhile.
    void ShowModal();
    void Close();
    bool IsOpen() const { return open_; }
    bool Visible() const;
    // Repaints the whole window at once. The toolkit paints each area's background before its content,
    // so a refresh always erases; the flag only keeps the framework's signature.
    void Refresh(bool eraseBackground = true);

    // The backing scale factor of the screen the window is on: 1.0 standard, 2.0 high resolution.
    double BackingScaleFactor() const;
    // The host object that plug-in members receive for this window.
    Object* HostObject();

    // Creates a control of class C owned by the window (index: place in a control array, or -1).
    template <class C, class... Args>
    C* Add(std::string name, Args&&... args)
    {
        static_assert(std::is_base_of_v<Control, C>);
        auto control = std::make_unique<C>(*this, std::move(name), std::forward<Args>(args)...);
        C* raw = control.get();
        controls_.push_back(std::move(control));
        return raw;
    }
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    // The order in which the Tab key moves the focus through these controls (the rest keep theirs).
    void SetTabOrder(const std::vector<Control*>& order);
    // The order in which assistive technology reads these controls, each among the controls that lie
    // on the same tab or control (the rest come before them). Each is drawn above the ones before it,
    // so only controls that do not overlap, or are meant to lie in this order, are given.
    void SetReadingOrder(const std::vector<Control*>& order);

    void AddMenuHandler(std::string_view itemName, MenuHandler handler)
    {
        menuHandlers_.Add(itemName, std::move(handler));
    }
    // What choosing a menu item does: the window's handler, else the application's, else the
    // framework's default (quit for the quit item, closing a window with a close button for the close
    // item, editing commands on the focused text).
    void ChooseMenuItem(std::string_view itemName);

    // The toolkit widgets (for the platform layer and tests).
    QWidget* Widget() const;
    QWidget* Content() const;

protected:
    // Add for layout tables, whose rows name the member of the window's own class W that keeps the
    // control: windows reach their controls through typed members, never by name.
    template <class W, class C>
    C* Add(C* W::*member, std::string name, int index = -1)
    {
        static_assert(std::is_base_of_v<Window, W>);
        C* control = Add<C>(std::move(name), index);
        static_cast<W*>(this)->*member = control;
        return control;
    }

    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void Event_Open() {}
    virtual void Event_Close() {}

private:
    friend class WindowWidget;
    void Build();
    void ApplySize();
    void ApplyPlacement();
    void ContentResized(int width, int height);
    void Closed();

    WindowWidget* widget_;            // deleted with the window, after its controls
    QEventLoop* modalLoop_ = nullptr; // while ShowModal waits
    std::vector<std::unique_ptr<Control>> controls_;
    std::shared_ptr<::MenuBar> menuBar_;
    MenuHandlerTable menuHandlers_;
    Ref<WindowObject> hostObject_;
    std::string title_;
    int width_ = 300, height_ = 300;
    int minWidth_ = 64, minHeight_ = 64, maxWidth_ = 32000, maxHeight_ = 32000;
    bool resizeable_ = true;
    bool visibleOnCreation_ = true;
    bool menuBarVisible_ = true;
    bool closeButton_ = true;
    bool open_ = false;
    bool placed_ = false; // the placement applies when the window is first shown
    Placement placement_ = DefaultPlacement;
};
