#pragma once

#include "ui/TextArea.h"
#include "ui/Window.h"

#include <memory>

// "Über Zelvanto": a white, fixed-size window that shows the imprint text.
class AboutWindow : public Window {
public:
    // The open About window, or a new one (which shows itself).
    static std::shared_ptr<AboutWindow> Get();

    TextArea* TextArea1() const { return textArea1_; }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    void CreateControls0();
    void TextArea1_Open();

    TextArea* textArea1_ = nullptr;
};
