#include "TextField.h"

#include "EventGuard.h"
#include "TextFont.h"

#include "runtime/TextFunctions.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// A field holds one line: a line break pasted, typed or set by code becomes a blank.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override
    {
        if (!input.contains(QLatin1Char('\r')) && !input.contains(QLatin1Char('\n'))) return Acceptable;
        // A CR LF before the cursor becomes one character.
        position -= static_cast<int>(input.left(position).count(QLatin1String("\r\n")));
        input = QString::fromStdString(Text::OneLine(input.toStdString()));
        return Acceptable;
    }
};

} // namespace

TextField::TextField(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), edit_(new QLineEdit(Content()))
{
    // textEdited comes from the user only, never from setText.
    QObject::connect(edit_, &QLineEdit::textEdited, Receiver(),
                     [this] { EventGuard::Dispatch([this] { Event_TextChange(); }); });
    edit_->setValidator(new OneLineValidator(edit_));
    Attach(edit_);
}

std::string TextField::Text() const { return edit_->text().toStdString(); }

void TextField::SetText(std::string_view text)
{
    edit_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool TextField::ReadOnly() const { return edit_->isReadOnly(); }

void TextField::SetReadOnly(bool readOnly) { edit_->setReadOnly(readOnly); }

void TextField::SetFont(std::string family, double size, bool bold, bool italic, bool underline)
{
    edit_->setFont(FontFor(edit_->font(), family, size, bold, italic, underline));
}

void TextField::Event_TextChange()
{
    if (TextChange) TextChange(*this);
}
