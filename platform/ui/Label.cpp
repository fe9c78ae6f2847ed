/*
 * Wraps a toolkit QLabel as a framework control. Each setter stores what the framework reads back
 * (text, colour, boldness) and pushes the matching setting onto the QLabel. The constructor makes
 * the label plain text, aligned top-left, and attaches it before applying the stored colour.
 */
#include "Label.h"

#include "TextFont.h"
#include "WidgetColour.h"

#include <QLabel>

Label::Label(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), label_(new QLabel(Content()))
{
    // Plain text shows markup-like input such as "<b>" literally instead of formatting it.
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Attach(label_);
    // Applies textColor_'s initial value so the shown colour matches TextColor() from the start.
    SetTextColor(textColor_);
}

void Label::SetText(std::string text)
{
    // text_ keeps the framework's line endings, so Text() returns "a\rb" as set while the label
    // shows "a\nb".
    text_ = std::move(text);
    // The framework ends a line with a carriage return; the toolkit breaks at a line feed.
    QString shown = QString::fromStdString(text_);
    // CR LF is replaced first so "a\r\nb" gives one break; replacing lone CRs first would leave
    // "a\n\nb", two breaks.
    shown.replace("\r\n", "\n").replace('\r', '\n');
    label_->setText(shown);
    // A selectable text is read from its start, where the keyboard's cursor stands.
    if (label_->focusPolicy() != Qt::NoFocus) label_->setSelection(0, 0);
}

void Label::SetLabelFor(Control& control) { label_->setBuddy(control.Widget()); }

void Label::SetTextColor(Color colour)
{
    textColor_ = colour;
    SetPaletteColour(*label_, QPalette::WindowText, colour);
}

void Label::SetTextAlign(int align)
{
    // Any value other than 1 or 2, negatives included, falls back to left; vertical placement
    // always stays at the top.
    const Qt::Alignment horizontal = align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft;
    label_->setAlignment(horizontal | Qt::AlignTop);
}

void Label::SetFont(std::string family, double size, bool bold, bool italic, bool underline)
{
    // Only boldness is kept for Bold(); FontFor builds on the label's current font.
    bold_ = bold;
    label_->setFont(FontFor(label_->font(), family, size, bold, italic, underline));
}

void Label::SetMultiline(bool multiline) { label_->setWordWrap(multiline); }

void Label::SetTransparent(bool transparent) { label_->setAutoFillBackground(!transparent); }

void Label::SetSelectable(bool selectable)
{
    label_->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                               : Qt::NoTextInteraction);
    label_->setFocusPolicy(selectable ? Qt::StrongFocus : Qt::NoFocus);
    if (selectable) label_->setSelection(0, 0);
}
