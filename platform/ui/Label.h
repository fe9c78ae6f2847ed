#pragma once

#include "Color.h"
#include "Control.h"

#include <string>

class QLabel;

// A static text. TextAlign: 0 left, 1 centre, 2 right.
class Label : public Control {
public:
    Label(Window& owner, std::string name, int index = -1);

    // A carriage return (or CR LF) in the text breaks the line.
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    // Screen readers name the control by this label's text, as it reads now and later.
    void SetLabelFor(Control& control);

    void SetTextColor(Color colour);
    Color TextColor() const { return textColor_; }
    void SetTextAlign(int align);
    // Family "System" and size 0 are the toolkit's defaults.
    void SetFont(std::string family, double size, bool bold, bool italic, bool underline);
    bool Bold() const { return bold_; }
    void SetMultiline(bool multiline);
    // A selectable label's text can be selected and copied, and the keyboard reaches it (Tab stops
    // on it), so that a screen reader reads it out when it gets the focus.
    void SetSelectable(bool selectable);
    // An opaque label fills its area with the window's background colour.
    void SetTransparent(bool transparent);

private:
    QLabel* label_;
    std::string text_;
    Color textColor_;
    bool bold_ = false;
};
