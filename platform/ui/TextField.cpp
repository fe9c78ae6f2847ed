#include "TextField.h"

#include "EventGuard.h"
#include "TextFont.h"

#include <QLineEdit>

TextField::TextField(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), edit_(new QLineEdit(Content()))
{
    // textEdited comes from the user only, never from setText.
    QObject::connect(edit_, &QLineEdit::textEdited, edit_,
                     [this] { EventGuard::Dispatch([this] { Event_TextChange(); }); });
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this](const QString& text) { edit_->setAccessibleName(text); });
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
