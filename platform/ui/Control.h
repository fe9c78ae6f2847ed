#pragma once

#include <functional>
#include <memory>
#include <string>

class QObject;
class QWidget;
class Window;

// A control of a window. Its place is given in window coordinates (from the top-left corner of the
// window's content area) whatever its parent; the locks decide how it follows a change of the window's
// size. The window owns its controls and creates them with Window::Add.
class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    int Index() const { return index_; } // -1 outside a control array
    Window& Owner() const { return owner_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);
    void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
    void SetHeight(int height) { SetBounds(left_, top_, width_, height); }

    bool LockLeft() const { return lockLeft_; }
    bool LockTop() const { return lockTop_; }
    bool LockRight() const { return lockRight_; }
    bool LockBottom() const { return lockBottom_; }
    void SetLocks(bool left, bool top, bool right, bool bottom);

    // Makes the control lie on parent: drawn above it, shown only while it is, clipped to it. The
    // place stays in window coordinates.
    void SetParentControl(Control& parent);
    Control* ParentControl() const { return parent_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Gives the control the keyboard focus, or makes it the one to have it when its window opens.
    void SetFocus();

    // What assistive technology calls the control. Controls that carry their text have it already;
    // one that paints its text or shows it as a picture is given it here.
    std::string AccessibleName() const;
    void SetAccessibleName(const std::string& name);

    // The toolkit widget (for the platform layer and tests).
    QWidget* Widget() const { return widget_; }
    // The part of it that takes the keyboard focus: a list's grid, a panel's tabs, or the widget.
    QWidget* FocusWidget() const;

    // Raised once after the window has created all its controls; runs the bound Open handler.
    virtual void Event_Open();
    std::function<void(Control&)> Open;

protected:
    Control(Window& owner, std::string name, int index);
    // Takes the control's widget, parented to the window's content area.
    void Attach(QWidget* widget);
    QWidget* Content() const;
    // The context of the control's own connections to its widgets: they end with the control, which
    // goes before its widgets do, and the toolkit's own connections to those widgets stay.
    QObject* Receiver() const { return receiver_.get(); }

private:
    friend class Window;
    // Applies the locks to a new size of the window's content area.
    void FollowWindow(int windowWidth, int windowHeight);
    void RememberMargins();
    void Place();

    Window& owner_;
    std::string name_;
    int index_;
    QWidget* widget_ = nullptr; // owned by the window's widget tree
    std::unique_ptr<QObject> receiver_;
    Control* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int rightMargin_ = 0, bottomMargin_ = 0; // to the window's right and bottom edges
    bool lockLeft_ = false, lockTop_ = false, lockRight_ = false, lockBottom_ = false;
    bool visible_ = true;
    bool enabled_ = true;
};
