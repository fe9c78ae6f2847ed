/*
 * Shows one help topic at a time in a fixed 640 by 311 window with a full-width banner, a
 * question-mark image, a bold headline and a multi-line text. Layout and CreateControls are the
 * Window overrides that set up the window and its controls. Each public Show method is generated
 * from the ZELVANTO_HELP_TOPICS list and passes its topic to ShowTopic, which swaps in the texts,
 * moves focus to the text and shows the window. AreaName builds its lookup table from the same
 * list, so every method it knows names the same topic that method shows.
 */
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
    // The window stays hidden until ShowTopic calls Show, so the placeholder texts "Titel" and
    // "Inhalt" are never seen.
    SetVisibleOnCreation(false);
    SetMenuBarVisible(true);
}

void InfoWindow::CreateControls()
{
    header_ = Add<KolmeraCanvas>("Header");
    // The header spans the full width at the top.
    header_->SetBounds(0, 0, 640, 58);

    // The question mark the help areas carry, beside the headline; it answers no clicks.
    hilfe_ = Add<Canvas>("Hilfe");
    hilfe_->SetBackdrop(button_fragezeichen());
    // The 13-pixel square is centred at y 106.5, level with the headline label, whose 20-pixel
    // height from y 96 centres at 106.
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
    // This leaves a 20-pixel margin on each side (20 + 600 = 620 of 640), and the text ends at y
    // 300, inside the 311-pixel height.
    inhalt_->SetBounds(20, 128, 600, 172);

    // The keyboard starts on the text, which a screen reader then reads; the banner, a link that
    // leaves the app, comes after it.
    headline_->SetLabelFor(*inhalt_);
    inhalt_->SetSelectable(true);
    SetTabOrder({inhalt_, header_});
}

void InfoWindow::ShowTopic(const HelpTopic& topic)
{
    headline_->SetText(topic.headline);
    inhalt_->SetText(topic.text);
    // A window that is already open must be repainted with the new texts; a hidden one is drawn
    // when Show runs.
    if (Visible()) Refresh(true);
    inhalt_->SetFocus(); // each topic is read from its text
    Show();
}

// clang-format off
#define ZELVANTO_HELP_TOPICS(X)                                                                             \
    X(ShowCPU, CPU) X(ShowRAM, RAM) X(ShowHD, HD) X(ShowOpenCL, OpenCL) X(Show64, SixtyFourBit) X(ShowVRAM, VRAM) \
    X(ShowRosetta, Rosetta) X(ShowAppStore, AppStore) X(ShowOS, OS) X(ShowModell, Modell) X(ShowKEXT, KEXT)    \
    X(ShowAirdrop, Airdrop) X(ShowHandoff, Handoff) X(ShowSMS, SMS) X(ShowCloud, Cloud) X(ShowAnruf, Anruf)    \
    X(ShowHotspot, Hotspot) X(ShowMetal, Metal) X(ShowSiri, Siri) X(ShowAutoUnlock, AutoUnlock)                \
    X(ShowApplePay, ApplePay)
// clang-format on

#define ZELVANTO_TOPIC_METHOD(method, topic) \
    void InfoWindow::method() { ShowTopic(HelpTopics::topic); }
// This expands to all 21 Show methods, for example ShowCPU() { ShowTopic(HelpTopics::CPU); }.
ZELVANTO_HELP_TOPICS(ZELVANTO_TOPIC_METHOD)
#undef ZELVANTO_TOPIC_METHOD

std::string InfoWindow::AreaName(TopicMethod method)
{
    // The table is built once, on the first call, and pairs each member-function pointer with the
    // address of its topic.
    static const std::pair<TopicMethod, const HelpTopic*> kTopics[] = {
#define ZELVANTO_TOPIC_ROW(method, topic) {&InfoWindow::method, &HelpTopics::topic},
        ZELVANTO_HELP_TOPICS(ZELVANTO_TOPIC_ROW)
#undef ZELVANTO_TOPIC_ROW
    };
    // A linear search over the 21 rows that compares member-function pointers.
    for (const auto& [shows, topic] : kTopics)
        if (shows == method) return std::string("Hilfe: ") + topic->headline;
    // A method outside the list, such as a null pointer, matches no row and gets only the generic
    // name.
    return "Hilfe";
}
