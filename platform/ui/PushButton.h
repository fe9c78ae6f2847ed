#pragma once

#include "Control.h"

#include <functional>
#include <string>

class QPushButton;
class QShortcut;

// The standard push button. Action is raised when the user clicks it, or when code calls Push.
class PushButton : public Control {
public:
    PushButton(Window& owner, std::string name, int index = -1);
    ~PushButton() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    // Family "System" and size 0 are the toolkit's defaults.
    void SetFont(std::string family, double size, bool bold, bool italic, bool underline);

    // The cancel button is pushed by the Escape key while its window is active.
    void SetCancel(bool cancel);
    bool Cancel() const { return escape_ != nullptr; }

    // Clicks the button: the Action event runs inside the event guard.
    void Push();

    virtual void Event_Action();
    std::function<void(PushButton&)> Action;

private:
    QPushButton* button_; // outlives the control until the event loop deletes it
    std::string caption_;
    QShortcut* escape_ = nullptr; // owned by the window's widget
};
