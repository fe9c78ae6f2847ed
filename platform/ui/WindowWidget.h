#pragma once

#include <QMainWindow>

class Window;

// The toolkit side of a Window: a main window whose central widget is the content area in which the
// controls are placed by window coordinates. It forwards closing and resizing to its Window, through
// a pointer the Window clears before it goes.
class WindowWidget : public QMainWindow {
public:
    explicit WindowWidget(Window* window);

    void Detach() { window_ = nullptr; }
    QWidget* Content() const { return centralWidget(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class ContentArea;
    Window* window_;
};
