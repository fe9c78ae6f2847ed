#include "WindowWidget.h"

#include "EventGuard.h"
#include "Window.h"

#include <QCloseEvent>
#include <QResizeEvent>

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

WindowWidget::WindowWidget(Window* window) : window_(window) { setCentralWidget(new ContentArea(this)); }

void WindowWidget::closeEvent(QCloseEvent* event)
{
    event->accept();
    Window* window = window_;
    if (!window || !window->IsOpen()) return;
    EventGuard::Dispatch([window] { window->Event_Close(); });
    window->Closed();
}
