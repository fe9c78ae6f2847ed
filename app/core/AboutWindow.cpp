/*
 * Builds the About window: Layout fixes a white 500-wide document window, CreateControls0 adds one
 * read-only, borderless text area locked to all four sides, and that area's Open handler loads the
 * imprint RTF into it. Get returns the About window already open through Window::OpenOrNew, or a
 * new one.
 */
#include "AboutWindow.h"

#include "Impressum2016.h"

std::shared_ptr<AboutWindow> AboutWindow::Get() { return Window::OpenOrNew<AboutWindow>(); }

void AboutWindow::Layout()
{
    SetSize(500, 470);
    SetMinimumSize(500, 400);
    SetMaximumSize(500, 600);
    SetResizeable(false);
    SetFrame(DocumentWindow);
    SetBackColor(Color::FromRGB(0xFFFFFF));
    SetTitle("Über Zelvanto");
    SetVisibleOnCreation(true);
    SetMenuBarVisible(true);
    SetButtons(true, true, false);
}

void AboutWindow::CreateControls() { CreateControls0(); }

void AboutWindow::CreateControls0()
{
    textArea1_ = Add<TextArea>("TextArea1");
    textArea1_->SetBounds(20, 14, 460, 436);
    textArea1_->SetLocks(true, true, true, true);
    textArea1_->SetReadOnly(true);
    textArea1_->SetMultiline(true);
    textArea1_->SetBorder(false);
    textArea1_->SetScrollBars(false, false);
    textArea1_->SetFont("System", 0, false, false, false);
    textArea1_->SetTextColor(Color::FromRGB(0x000000));
    textArea1_->SetBackColor(Color::FromRGB(0xFFFFFF));
    // The text is set only when the area opens, and an imprint that could not be read leaves it
    // empty.
    textArea1_->Open = [this](Control&) { TextArea1_Open(); };
}

void AboutWindow::TextArea1_Open() { textArea1_->SetRTFData(Impressum2016()); }
