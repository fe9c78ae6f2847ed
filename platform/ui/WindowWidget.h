#pragma once

#include <QMainWindow>

class QScrollArea;
class Window;

// The toolkit side of a Window: a main window whose central widget holds the content area in which
// the controls are placed by window coordinates. The content area lies in a scroll area that shows no
// frame and no scroll bar while the window has its designed size; on a screen too small for it the
// content scrolls, and a control that gets the focus is scrolled into view (in a text field, its
// text cursor). It forwards closing and resizing to its Window, through a pointer the Window clears
// before it goes.
class WindowWidget : public QMainWindow {
public:
    explicit WindowWidget(Window* window);
    ~WindowWidget() override;

    void Detach() { window_ = nullptr; }
    QWidget* Content() const { return content_; }
    QScrollArea* Scroller() const { return scroller_; }

    // The room the window may take on its screen without its frame: the screen's available area less
    // the window manager's frame, once the manager has put one around it.
    QSize Room() const;
    // Whether assistive technology is told of a modal dialog.
    void SetModalDialog(bool dialog);
    // Remembers the room the window was last fitted to.
    void FittedTo(QSize room) { fittedRoom_ = room; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void KeepFocusInView();
    void KeepCursorInView();
    // Fits the window to its room on the screen again where that room changed, and onto the screen.
    void Refit();

    class ContentArea;
    class Accessible;
    Window* window_;
    QScrollArea* scroller_;
    QWidget* content_;
    QSize fittedRoom_;
    QMetaObject::Connection focusWatch_;
    QMetaObject::Connection cursorWatch_;
};
