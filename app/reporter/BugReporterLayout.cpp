// The report form as designed: its settings and its 27 controls in creation order, at their places
// in a form of 600 x 500.
#include "BugReporter.h"

#include "core/Settings.h"

#include <array>
#include <type_traits>
#include <utility>
#include <variant>

namespace {

// Where the form keeps a control; its type says which kind of control to make.
using Member = std::variant<Label * BugReporter::*, PushButton * BugReporter::*, TabPanel * BugReporter::*,
                            TextArea * BugReporter::*, TextField * BugReporter::*, PopupMenu * BugReporter::*>;

// Each row of the control table gives the member that stores the control, its name, its page, its
// bounds, its edge locks and its initial text.
struct ControlDef {
    Member member;
    const char* name;
    int tab; // 0 on the window, else the page of Tab (1 to 3)
    int left, top, width, height;
    const char* locks; // "LTRB", letters present when locked
    // The text defaults to empty. It becomes a label's text or a button's caption and is unused
    // for other kinds.
    const char* text = "";
};

// Tests whether the letter appears in the lock string; for example, "LRB" tested with 'T' gives
// false, so that control is not held to the top edge.
bool Has(const char* locks, char side) { return std::string_view(locks).find(side) != std::string_view::npos; }

} // namespace

// Only window settings are set here; no controls are made. The form is hidden on creation so the
// entry points can fill it before ShowModal shows it.
void BugReporter::Layout()
{
    SetTitle("BugReporter");
    SetSize(600, 500);
    SetMinimumSize(64, 64);
    SetMaximumSize(32000, 32000);
    SetResizeable(true);
    SetFrame(ModalDialog);
    SetPlacement(MainScreenPlacement);
    SetButtons(true, true, true);
    SetVisibleOnCreation(false);
}

void BugReporter::CreateControls()
{
    // Tab must come before every row whose page is above 0, because each of those rows is adopted
    // into Tab right after it is made. Spacing example: Status spans x 20 to 366, Cancel spans 378
    // to 473, and Send spans 485 to 580, leaving 20 pixels to the right edge at 600. On page 2,
    // labels start at 40 and fields span 187 to 560.
    static constexpr std::array<ControlDef, 24> kControls{{
        // Inside the form beside the buttons, so that what became of an upload can be seen.
        {&BugReporter::status_, "Status", 0, 20, 460, 346, 20, "LRB"},
        {&BugReporter::sendButton_, "SendButton", 0, 485, 460, 95, 20, "RB", "Send"},
        {&BugReporter::cancelButton_, "CancelButton", 0, 378, 460, 95, 20, "RB", "Cancel"},
        {&BugReporter::tab_, "Tab", 0, 20, 14, 560, 434, "LTRB"},
        {&BugReporter::iDescription_, "iDescription", 1, 40, 134, 520, 136, "LTRB"},
        {&BugReporter::staticText4_, "StaticText4", 1, 40, 102, 520, 20, "LTR", "Description:"},
        {&BugReporter::stepLabel_, "StepLabel", 1, 40, 282, 520, 20, "LRB", "Steps to reproduce:"},
        {&BugReporter::iSteps_, "iSteps", 1, 40, 314, 520, 117, "LRB"},
        {&BugReporter::reason_, "Reason", 1, 40, 55, 520, 35, "LTR", "Reason..."},
        {&BugReporter::iName_, "iName", 2, 187, 55, 373, 22, "LTR"},
        {&BugReporter::labelName_, "LabelName", 2, 40, 57, 135, 20, "LT", "Your name:"},
        {&BugReporter::iCompany_, "iCompany", 2, 187, 89, 373, 22, "LTR"},
        {&BugReporter::staticText2_, "StaticText2", 2, 40, 90, 135, 20, "LT", "Your Company:"},
        {&BugReporter::iEmail_, "iEmail", 2, 187, 122, 373, 22, "LTR"},
        {&BugReporter::staticText3_, "StaticText3", 2, 40, 123, 135, 20, "LT", "Your email address:"},
        {&BugReporter::iComputer_, "iComputer", 2, 187, 155, 373, 22, "LTR"},
        {&BugReporter::staticText5_, "StaticText5", 2, 40, 156, 135, 20, "LT"}, // captioned by kComputer
        {&BugReporter::iProduct_, "iProduct", 2, 187, 188, 373, 22, "LTR"},
        {&BugReporter::staticText6_, "StaticText6", 2, 40, 189, 135, 20, "LT", "Product:"},
        {&BugReporter::iClassification_, "iClassification", 2, 187, 221, 373, 20, "LTR"},
        {&BugReporter::staticText7_, "StaticText7", 2, 40, 222, 135, 20, "LT", "Classification:"},
        {&BugReporter::staticText8_, "StaticText8", 2, 40, 255, 135, 20, "LT", "Comments:"},
        {&BugReporter::iComment_, "iComment", 2, 187, 254, 373, 177, "LTRB"},
        {&BugReporter::iDetails_, "iDetails", 3, 40, 55, 520, 376, "LTRB"},
    }};
    // Screen readers name each field by the label beside it (iDetails by its page).
    static constexpr std::array<std::pair<Label * BugReporter::*, Member>, 9> kLabelFor{{
        {&BugReporter::staticText4_, &BugReporter::iDescription_},
        {&BugReporter::stepLabel_, &BugReporter::iSteps_},
        {&BugReporter::labelName_, &BugReporter::iName_},
        {&BugReporter::staticText2_, &BugReporter::iCompany_},
        {&BugReporter::staticText3_, &BugReporter::iEmail_},
        {&BugReporter::staticText5_, &BugReporter::iComputer_},
        {&BugReporter::staticText6_, &BugReporter::iProduct_},
        {&BugReporter::staticText7_, &BugReporter::iClassification_},
        {&BugReporter::staticText8_, &BugReporter::iComment_},
    }};
    // Reads the control stored in whichever member the variant names, as a Control*, so kLabelFor
    // can pair labels with fields of different kinds.
    const auto controlAt = [this](const Member& member) {
        return std::visit([this](auto slot) -> Control* { return this->*slot; }, member);
    };

    for (const ControlDef& def : kControls) {
        Control* control = std::visit(
            [&](auto slot) -> Control* {
                auto* made = Add(slot, def.name);
                using C = std::remove_pointer_t<decltype(made)>;
                if constexpr (std::is_same_v<C, Label>) {
                    // StaticText5's row has no text, so its caption comes from kComputer("")
                    // instead.
                    made->SetText(slot == &BugReporter::staticText5_ ? kComputer("") : def.text);
                } else if constexpr (std::is_same_v<C, PushButton>) {
                    made->SetCaption(def.text);
                } else if constexpr (std::is_same_v<C, TabPanel>) {
                    // These three pages are the ones def.tab numbers 1 to 3.
                    for (const char* page : {"Description", "Your details", "Application details"})
                        made->AppendTab(page);
                } else if constexpr (std::is_same_v<C, TextArea>) {
                    made->SetMultiline(true);
                    made->SetScrollBars(true, false);
                }
                return made;
            },
            def.member);
        control->SetBounds(def.left, def.top, def.width, def.height);
        // For example, the buttons' "RB" keeps them at the bottom-right corner as the form is
        // resized.
        control->SetLocks(Has(def.locks, 'L'), Has(def.locks, 'T'), Has(def.locks, 'R'), Has(def.locks, 'B'));
        // A row with page 0 stays directly on the window.
        if (def.tab > 0) Tab().Adopt(*control, def.tab);
    }

    // Keyboard order runs from the buttons to the tab panel and then through the fields page by
    // page. Labels and Status are left out.
    SetTabOrder({&CancelButton(), &SendButton(), &Tab(), &iDescription(), &iSteps(), &iName(), &iCompany(), &iEmail(),
                 &iComputer(), &iProduct(), &iClassification(), &iComment(), &iDetails()});
    // This runs after the loop, once every control has been made and can be read through its
    // member.
    for (const auto& [label, field] : kLabelFor) (this->*label)->SetLabelFor(*controlAt(field));
    // iDetails has no label beside it, so its accessible name is its page's title.
    iDetails().SetAccessibleName("Application details");
    Status().SetTextAlign(1);
    Status().SetFont("System", 11, false, false, false); // the small system font
    Reason().SetMultiline(true);
    CancelButton().SetCancel(true);
    // The user can read but not edit what SetDetails collected; MakeReport still sends it.
    iDetails().SetReadOnly(true);

    // Each handler captures this and calls back into the form's own method.
    SendButton().Action = [this](PushButton&) { SendButton_Action(); };
    CancelButton().Action = [this](PushButton&) { CancelButton_Action(); };
    Tab().Change = [this](TabPanel&) { Tab_Change(); };
    iDescription().Open = [this](Control&) { iDescription_Open(); };
    iDescription().TextChange = [this](TextArea&) { iDescription_TextChange(); };
    iSteps().Open = [this](Control&) { iSteps_Open(); };
    iSteps().TextChange = [this](TextArea&) { iSteps_TextChange(); };
    iName().Open = [this](Control&) { iName_Open(); };
    iCompany().Open = [this](Control&) { iCompany_Open(); };
    iEmail().Open = [this](Control&) { iEmail_Open(); };
    iComputer().Open = [this](Control&) { iComputer_Open(); };
    iProduct().Open = [this](Control&) { iProduct_Open(); };
    iComment().Open = [this](Control&) { iComment_Open(); };

    // Every 500 ms, Timer1_Action switches the Send caption to "Save..." while the Option key is
    // held or there is no internet.
    timer1_.SetPeriod(500);
    timer1_.SetMode(Timer::kModeMultiple);
    timer1_.Action = [this](Timer&) { Timer1_Action(); };
    // The auto-send action presses Send only while it is enabled, and SendButton_Action switches
    // this timer off at the first press.
    autoSendTimer_.SetPeriod(1000);
    autoSendTimer_.Action = [this](Timer&) { AutoSendTimer_Action(); };
    sock_.Deadline = Settings::kUploadDeadline;
    // A name the probe would count as unanswered cannot be resolved: the report is saved instead.
    sock_.LookupDeadline = Settings::kProbeDeadline;
    // The socket's events go to the form's handlers, which ignore replies and errors once the form
    // is closed.
    sock_.Connected = [this](HTTPSocket&) { sock_Connected(); };
    sock_.Error = [this](HTTPSocket&, std::int32_t code) { sock_Error(code); };
    sock_.PageReceived = [this](HTTPSocket&, const std::string& url, std::int32_t status, const HTTPSocket::Headers&,
                                const std::string& content) { sock_PageReceived(url, status, content); };
}
