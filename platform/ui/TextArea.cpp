/*
 * Wraps a toolkit text editor as a multi-line text control, passing text in and out as UTF-8. RTF
 * is read into a StyledDocument and rebuilt paragraph by paragraph, each run with its own
 * character format. While settingText_ is set, changes come from code and raise no TextChange. The
 * text colour is remembered so that runs without a colour of their own take it.
 */
#include "TextArea.h"

#include "EventGuard.h"
#include "RtfReader.h"
#include "TextFont.h"
#include "WidgetColour.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Left, like any value the switch does not list, reaches the final return.
Qt::Alignment AlignmentOf(ParagraphAlign align)
{
    switch (align) {
    case ParagraphAlign::Center: return Qt::AlignHCenter;
    case ParagraphAlign::Right: return Qt::AlignRight;
    case ParagraphAlign::Justify: return Qt::AlignJustify;
    case ParagraphAlign::Left: break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat FormatOf(const TextStyle& style, const QColor& textColour)
{
    QTextCharFormat format;
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    // RTF counts half points: the default 24 gives a 12-point font.
    format.setFontPointSize(style.halfPoints / 2.0);
    if (style.colour) {
        const std::uint32_t rgb = *style.colour;
        // Unpacks 0xRRGGBB: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
        format.setForeground(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    } else {
        // Every run gets a full format, so runs without a colour take the control's text colour
        // explicitly.
        format.setForeground(textColour);
    }
    return format;
}

} // namespace

TextArea::TextArea(Window& owner, std::string name, int index)
    : Control(owner, std::move(name), index), edit_(new QTextEdit(Content()))
{
    // Pasted rich text arrives as plain text; styled text comes in only through SetStyledText.
    edit_->setAcceptRichText(false);
    edit_->setTabChangesFocus(true);
    QObject::connect(edit_, &QTextEdit::textChanged, Receiver(), [this] {
        if (!settingText_) EventGuard::Dispatch([this] { Event_TextChange(); });
    });
    Attach(edit_);
}

std::string TextArea::Text() const { return edit_->toPlainText().toStdString(); }

void TextArea::SetText(std::string_view text)
{
    // The flag spans the call because the editor signals textChanged during it.
    settingText_ = true;
    edit_->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    settingText_ = false;
}

void TextArea::Event_TextChange()
{
    if (TextChange) TextChange(*this);
}

void TextArea::SetRTFData(std::string_view rtf) { SetStyledText(RtfReader::Read(rtf)); }

void TextArea::SetStyledText(const StyledDocument& document)
{
    QTextDocument* doc = edit_->document();
    settingText_ = true;
    // Built text is not an edit: undo must not take it apart.
    doc->setUndoRedoEnabled(false);
    doc->clear();
    QTextCursor cursor(doc);
    // Taken once here: runs without a colour get whatever the last SetTextColor set.
    const QColor textColour = ToQColor(textColor_);
    bool first = true;
    for (const StyledParagraph& paragraph : document.paragraphs) {
        QTextBlockFormat block;
        block.setAlignment(AlignmentOf(paragraph.align));
        // A cleared document still holds one empty block. The first paragraph reuses it and later
        // ones add blocks, so no blank line leads the text.
        if (first) cursor.setBlockFormat(block);
        else cursor.insertBlock(block);
        first = false;
        for (const StyledRun& run : paragraph.runs)
            cursor.insertText(QString::fromStdString(run.text), FormatOf(run.style, textColour));
    }
    doc->setUndoRedoEnabled(true);
    // Shows the text from its start rather than where the last insertion left the cursor.
    edit_->moveCursor(QTextCursor::Start);
    settingText_ = false;
}

bool TextArea::ReadOnly() const { return edit_->isReadOnly(); }

void TextArea::SetReadOnly(bool readOnly) { edit_->setReadOnly(readOnly); }

void TextArea::SetMultiline(bool multiline)
{
    // Without wrapping, long lines run past the edge and scroll sideways.
    edit_->setLineWrapMode(multiline ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TextArea::SetBorder(bool border) { edit_->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame); }

void TextArea::SetScrollBars(bool vertical, bool horizontal)
{
    // With "as needed", a bar shows only while the text overflows.
    edit_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TextArea::SetTextColor(Color colour)
{
    // Text built before keeps its old colour, since its runs carry explicit formats; only later
    // SetStyledText calls use the new one.
    textColor_ = colour;
    SetPaletteColour(*edit_, QPalette::Text, colour);
}

void TextArea::SetBackColor(Color colour) { SetPaletteColour(*edit_, QPalette::Base, colour); }

void TextArea::SetFont(std::string family, double size, bool bold, bool italic, bool underline)
{
    edit_->setFont(FontFor(edit_->font(), family, size, bold, italic, underline));
}
