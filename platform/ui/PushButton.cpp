#include "PushButton.h"

#include "EventGuard.h"
#include "Keyboard.h"
#include "TextFont.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

namespace {

// Return and Enter press the focused button, as Space does; the toolkit leaves that to default
// buttons, and a button here is no default (Return elsewhere in the window does not press it). With
// Alt held, each of the three presses it as an Option-click does: the action finds the key down.
class Button : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The toolkit's own handles a plain Space, but no Space with a modifier.
        const bool withAlt = event->modifiers().testFlag(Qt::AltModifier);
        if (Keyboard::PressesFocusedControl(*event, withAlt, true)) {
            if (!event->isAutoRepeat()) click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

PushButton::PushButton(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), button_(new Button(Content()))
{
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, Receiver(),
                     [this] { EventGuard::Dispatch([this] { Event_Action(); }); });
    Attach(button_);
}

PushButton::~PushButton() { delete escape_; }

void PushButton::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    // A caption shows "&" as it stands; the toolkit would take it for a mnemonic.
    button_->setText(QString::fromStdString(caption_).replace('&', "&&"));
}

void PushButton::SetFont(std::string family, double size, bool bold, bool italic, bool underline)
{
    button_->setFont(FontFor(button_->font(), family, size, bold, italic, underline));
}

void PushButton::SetCancel(bool cancel)
{
    if (cancel == Cancel()) return;
    if (!cancel) {
        delete escape_;
        escape_ = nullptr;
        return;
    }
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), button_->window());
    QObject::connect(escape_, &QShortcut::activated, Receiver(), [this] {
        if (Enabled()) Push();
    });
}

void PushButton::Push() { button_->click(); }

void PushButton::Event_Action()
{
    if (Action) Action(*this);
}
