#pragma once

#include "Control.h"

#include <functional>
#include <string>
#include <string_view>

class QLineEdit;

// A single-line text field.
class TextField : public Control {
public:
    TextField(Window& owner, std::string name, int index = -1);

    std::string Text() const;
    // Code changing the text raises no TextChange.
    void SetText(std::string_view text);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // Family "System" and size 0 are the toolkit's defaults.
    void SetFont(std::string family, double size, bool bold, bool italic, bool underline);

    // Raised when the user changes the text (inside the event guard).
    virtual void Event_TextChange();
    std::function<void(TextField&)> TextChange;

    QLineEdit* Editor() const { return edit_; }

private:
    QLineEdit* edit_;
};
