#include "Canvas.h"

#include "EventGuard.h"
#include "Graphics.h"
#include "Keyboard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QWidget>

class Canvas::Surface : public QWidget {
public:
    Surface(Canvas* canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) { setProperty(kMark, true); }
    // What the toolkit's destructor still asks of the widget is asked of a plain widget.
    ~Surface() override { setProperty(kMark, false); }

    // Tells a canvas's widget from others without a type check on objects the toolkit hands over,
    // some of which are still being built or torn down.
    static constexpr const char* kMark = "zelvantoCanvas";

    void Detach() { canvas_ = nullptr; }
    Canvas* Owner() const { return canvas_; }

    // A click at the centre, for those who cannot aim the mouse.
    void Press()
    {
        if (!canvas_) return;
        Canvas* canvas = canvas_;
        const QPoint at(width() / 2, height() / 2);
        bool taken = false;
        EventGuard::Dispatch([&] { taken = canvas->Event_MouseDown(at.x(), at.y()); });
        if (taken && canvas_) EventGuard::Dispatch([&] { canvas->Event_MouseUp(at.x(), at.y()); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!canvas_) return;
        QPainter painter(this);
        if (canvas_->backdrop_) painter.drawPixmap(QPoint(0, 0), canvas_->backdrop_->Rendering());
        Graphics g(painter, width(), height());
        Canvas* canvas = canvas_;
        EventGuard::Dispatch([canvas, &g] { canvas->Event_Paint(g); }, EventGuard::Context::Paint);
        // The style's own focus frame is too faint around a small picture, and a frame in the focus
        // colour vanishes on a blue one: a dark line with a light one inside shows on any picture and
        // leaves the picture to be seen.
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::black, 1));
            painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
            painter.setPen(QPen(Qt::white, 1));
            painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }

    // Space and Return press a canvas that has the focus, as they press a button.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (Keyboard::PressesFocusedControl(*event, true)) {
            if (!event->isAutoRepeat()) Press();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        mouseTaken_ = false;
        if (!canvas_ || event->button() != Qt::LeftButton) return;
        Canvas* canvas = canvas_;
        const QPoint at = event->position().toPoint();
        bool taken = false;
        EventGuard::Dispatch([&] { taken = canvas->Event_MouseDown(at.x(), at.y()); });
        mouseTaken_ = taken;
    }

    // The toolkit sends the release to the widget that got the press, wherever the mouse is now.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!canvas_ || !mouseTaken_ || event->button() != Qt::LeftButton) return;
        mouseTaken_ = false;
        Canvas* canvas = canvas_;
        const QPoint at = event->position().toPoint();
        EventGuard::Dispatch([&] { canvas->Event_MouseUp(at.x(), at.y()); });
    }

private:
    Canvas* canvas_;
    bool mouseTaken_ = false;
};

class Canvas::Accessible : public QAccessibleWidget {
public:
    explicit Accessible(Surface* surface) : QAccessibleWidget(surface) {}

    // Qt asks about every object, among them Qt WebEngine's, which is built without run-time type
    // information: the sanitizer's type check of a call cannot read their type and is left out here,
    // and the mark is asked first, through Qt's own code, so nothing of ours reads into them.
    __attribute__((no_sanitize("vptr"))) static QAccessibleInterface* Create(const QString&, QObject* object)
    {
        if (!object || !object->property(Surface::kMark).toBool() || !object->isWidgetType()) return nullptr;
        return new Accessible(static_cast<Surface*>(static_cast<QWidget*>(object)));
    }

    // One the keyboard presses is a button; one that shows a named picture (a light, lettering) is an
    // image, which screen readers read out; the rest are drawn space.
    QAccessible::Role role() const override
    {
        if (widget()->focusPolicy() != Qt::NoFocus) return QAccessible::Button;
        return widget()->accessibleName().isEmpty() ? QAccessibleWidget::role() : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        const Canvas* canvas =
            widget()->property(Surface::kMark).toBool() ? static_cast<Surface*>(widget())->Owner() : nullptr;
        if (t == QAccessible::Description && canvas && canvas->Describe)
            return QString::fromStdString(canvas->Describe(*canvas));
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }

    void doAction(const QString& action) override
    {
        if (action == pressAction()) static_cast<Surface*>(widget())->Press();
        else QAccessibleWidget::doAction(action);
    }
};

Canvas::Canvas(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), surface_(new Surface(this, Content()))
{
    static const bool accessible = (QAccessible::installFactory(&Accessible::Create), true);
    (void)accessible;
    Attach(surface_);
}

Canvas::~Canvas() { surface_->Detach(); }

void Canvas::SetAcceptFocus(bool accept) { surface_->setFocusPolicy(accept ? Qt::StrongFocus : Qt::NoFocus); }

void Canvas::SetBackdrop(PictureRef picture)
{
    backdrop_ = std::move(picture);
    Invalidate();
}

void Canvas::Invalidate(bool) { surface_->update(); }

void Canvas::Event_Paint(Graphics& g)
{
    if (Paint) Paint(*this, g);
}

bool Canvas::Event_MouseDown(int x, int y) { return MouseDown && MouseDown(*this, x, y); }

void Canvas::Event_MouseUp(int x, int y)
{
    if (MouseUp) MouseUp(*this, x, y);
}
