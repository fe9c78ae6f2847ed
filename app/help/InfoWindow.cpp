#include "InfoWindow.h"

#include "HelpTopics.h"

#include "core/BundlePictures.h"
#include "ui/Color.h"

namespace {

constexpr Color kText = Color::FromRGB(0x4C4C4C);

} // namespace

std::shared_ptr<InfoWindow> InfoWindow::Get() { return Window::OpenOrNew<InfoWindow>(); }

void InfoWindow::Layout()
{
    SetTitle("Sierra Info");
    SetSize(640, 311);
    SetResizeable(false);
    SetFrame(DocumentWindow);
    SetButtons(true, true, false);
    SetVisibleOnCreation(false);
    SetMenuBarVisible(true);
    AddMenuHandlers();
}

void InfoWindow::CreateControls()
{
    header_ = Add<KolmeraCanvas>("Header");
    header_->SetBounds(0, 0, 640, 58);

    // The question mark the help areas carry, beside the headline; it answers no clicks.
    hilfe_ = Add<Canvas>("Hilfe");
    hilfe_->SetBackdrop(button_fragezeichen());
    hilfe_->SetBounds(20, 100, 13, 13);

    headline_ = Add<Label>("Headline");
    headline_->SetFont("Lucida Grande Bold", 13, true, false, false);
    headline_->SetTextColor(kText);
    headline_->SetTransparent(false);
    headline_->SetText("Titel");
    headline_->SetBounds(45, 96, 200, 20);

    inhalt_ = Add<Label>("Inhalt");
    inhalt_->SetFont("Lucida Grande Bold", 13, false, false, false);
    inhalt_->SetTextColor(kText);
    inhalt_->SetTransparent(false);
    inhalt_->SetMultiline(true);
    inhalt_->SetText("Inhalt");
    inhalt_->SetBounds(20, 128, 600, 172);
}

void InfoWindow::AddMenuHandlers()
{
    AddMenuHandler("FileClose", [this] { return _FileClose_Action(); });
}

bool InfoWindow::_FileClose_Action()
{
    Close();
    return true;
}

void InfoWindow::ShowTopic(const HelpTopic& topic)
{
    headline_->SetText(topic.headline);
    inhalt_->SetText(topic.text);
    if (Visible()) Refresh(true);
    Show();
}

void InfoWindow::ShowCPU() { ShowTopic(HelpTopics::CPU); }
void InfoWindow::ShowRAM() { ShowTopic(HelpTopics::RAM); }
void InfoWindow::ShowHD() { ShowTopic(HelpTopics::HD); }
void InfoWindow::ShowOpenCL() { ShowTopic(HelpTopics::OpenCL); }
void InfoWindow::Show64() { ShowTopic(HelpTopics::SixtyFourBit); }
void InfoWindow::ShowVRAM() { ShowTopic(HelpTopics::VRAM); }
void InfoWindow::ShowRosetta() { ShowTopic(HelpTopics::Rosetta); }
void InfoWindow::ShowAppStore() { ShowTopic(HelpTopics::AppStore); }
void InfoWindow::ShowOS() { ShowTopic(HelpTopics::OS); }
void InfoWindow::ShowModell() { ShowTopic(HelpTopics::Modell); }
void InfoWindow::ShowKEXT() { ShowTopic(HelpTopics::KEXT); }
void InfoWindow::ShowAirdrop() { ShowTopic(HelpTopics::Airdrop); }
void InfoWindow::ShowHandoff() { ShowTopic(HelpTopics::Handoff); }
void InfoWindow::ShowSMS() { ShowTopic(HelpTopics::SMS); }
void InfoWindow::ShowCloud() { ShowTopic(HelpTopics::Cloud); }
void InfoWindow::ShowAnruf() { ShowTopic(HelpTopics::Anruf); }
void InfoWindow::ShowHotspot() { ShowTopic(HelpTopics::Hotspot); }
void InfoWindow::ShowMetal() { ShowTopic(HelpTopics::Metal); }
void InfoWindow::ShowSiri() { ShowTopic(HelpTopics::Siri); }
void InfoWindow::ShowAutoUnlock() { ShowTopic(HelpTopics::AutoUnlock); }
void InfoWindow::ShowApplePay() { ShowTopic(HelpTopics::ApplePay); }
