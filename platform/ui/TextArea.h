#pragma once

#include "Color.h"
#include "Control.h"

#include <functional>
#include <string>
#include <string_view>

class QTextEdit;
struct StyledDocument;

// A multi-line text field; read-only and styled ones show formatted text set from RTF data.
class TextArea : public Control {
public:
    TextArea(Window& owner, std::string name, int index = -1);

    std::string Text() const;
    // Code changing the text raises no TextChange.
    void SetText(std::string_view text);
    // Replaces the text with the formatted text the RTF data describes (empty data: no text).
    void SetRTFData(std::string_view rtf);
    void SetStyledText(const StyledDocument& document);

    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    void SetMultiline(bool multiline);
    void SetBorder(bool border);
    void SetScrollBars(bool vertical, bool horizontal);
    void SetTextColor(Color colour);
    void SetBackColor(Color colour);
    // Family "System" and size 0 are the toolkit's defaults.
    void SetFont(std::string family, double size, bool bold, bool italic, bool underline);

    // Raised when the user changes the text (inside the event guard).
    virtual void Event_TextChange();
    std::function<void(TextArea&)> TextChange;

    QTextEdit* Editor() const { return edit_; }

private:
    QTextEdit* edit_;
    Color textColor_;
    bool settingText_ = false;
};
