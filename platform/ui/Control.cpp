#include "Control.h"

#include "Window.h"

#include <QWidget>

Control::Control(Window& owner, std::string name, int index)
    : owner_(owner), name_(std::move(name)), index_(index), receiver_(std::make_unique<QObject>())
{
}

Control::~Control() = default;

void Control::Attach(QWidget* widget)
{
    widget_ = widget;
    widget_->setObjectName(QString::fromStdString(name_));
    Place();
    RememberMargins();
}

QWidget* Control::Content() const { return owner_.Content(); }

void Control::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    Place();
    RememberMargins();
}

void Control::SetLocks(bool left, bool top, bool right, bool bottom)
{
    lockLeft_ = left;
    lockTop_ = top;
    lockRight_ = right;
    lockBottom_ = bottom;
    RememberMargins();
}

void Control::SetParentControl(Control& parent)
{
    parent_ = &parent;
    if (!widget_ || !parent.widget_) return;
    widget_->setParent(parent.widget_);
    Place();
    widget_->setVisible(visible_);
    widget_->raise();
}

void Control::SetVisible(bool visible)
{
    visible_ = visible;
    if (widget_) widget_->setVisible(visible);
}

void Control::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (widget_) widget_->setEnabled(enabled);
}

QWidget* Control::FocusWidget() const
{
    // A control whose widget holds the part that takes the focus names that part as its proxy.
    return widget_ && widget_->focusProxy() ? widget_->focusProxy() : widget_;
}

void Control::SetFocus()
{
    if (QWidget* taker = FocusWidget()) taker->setFocus(Qt::OtherFocusReason);
}

// On the part that takes the focus: a list is read as its grid, not as the frame around it.
std::string Control::AccessibleName() const
{
    const QWidget* taker = FocusWidget();
    return taker ? taker->accessibleName().toStdString() : std::string();
}

void Control::SetAccessibleName(const std::string& name)
{
    if (QWidget* taker = FocusWidget()) taker->setAccessibleName(QString::fromStdString(name));
}

void Control::Event_Open()
{
    if (Open) Open(*this);
}

void Control::RememberMargins()
{
    rightMargin_ = owner_.Width() - (left_ + width_);
    bottomMargin_ = owner_.Height() - (top_ + height_);
}

// A control locked on both sides of an axis stretches; locked on the far side only, it moves.
void Control::FollowWindow(int windowWidth, int windowHeight)
{
    if (lockRight_) {
        if (lockLeft_) width_ = std::max(0, windowWidth - rightMargin_ - left_);
        else left_ = windowWidth - rightMargin_ - width_;
    }
    if (lockBottom_) {
        if (lockTop_) height_ = std::max(0, windowHeight - bottomMargin_ - top_);
        else top_ = windowHeight - bottomMargin_ - height_;
    }
    Place();
}

void Control::Place()
{
    if (!widget_) return;
    QWidget* parent = widget_->parentWidget();
    QWidget* content = Content();
    const QPoint origin = (parent && parent != content) ? parent->mapTo(content, QPoint(0, 0)) : QPoint(0, 0);
    widget_->setGeometry(left_ - origin.x(), top_ - origin.y(), width_, height_);
}
