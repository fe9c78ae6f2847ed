#pragma once

#include <functional>
#include <string>

// The framework's configurable message dialog: an icon, a message, an explanation and up to three
// buttons. ShowModal returns the button the user pressed.
class MessageDialog {
public:
    enum Icon { Note = 0, Caution = 1, Stop = 2, Question = 3 };
    enum class Button { Action, AlternateAction, Cancel };

    struct ButtonSettings {
        std::string caption;
        bool visible = true;
    };

    int IconNumber = Note;
    std::string Message;
    std::string Explanation;
    ButtonSettings ActionButton{"OK", true};
    ButtonSettings AlternateActionButton{"Don't Save", false};
    ButtonSettings CancelButton{"Cancel", false};

    Button ShowModal() const;

    // Replaces what ShowModal does (tests answer the dialog); an empty function restores the
    // dialog. Returns the previous one.
    using Handler = std::function<Button(const MessageDialog&)>;
    static Handler SetHandler(Handler handler);
};
