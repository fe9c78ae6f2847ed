// The report form as designed: its settings and its 27 controls in creation order, at their places
// in a form of 600 x 500.
#include "BugReporter.h"

#include "core/Settings.h"

#include <array>
#include <utility>

namespace {

enum class Kind { Label, Button, Tabs, TextArea, TextField, Popup };

struct ControlDef {
    Kind kind;
    const char* name;
    int tab;  // 0 on the window, else the page of Tab (1 to 3)
    int left, top, width, height;
    const char* locks;  // "LTRB", letters present when locked
    const char* text = "";
};

constexpr std::array<ControlDef, 24> kControls{{
    // Inside the form beside the buttons, so that what became of an upload can be seen.
    {Kind::Label, "Status", 0, 20, 460, 346, 20, "LRB"},
    {Kind::Button, "SendButton", 0, 485, 460, 95, 20, "RB", "Send"},
    {Kind::Button, "CancelButton", 0, 378, 460, 95, 20, "RB", "Cancel"},
    {Kind::Tabs, "Tab", 0, 20, 14, 560, 434, "LTRB"},
    {Kind::TextArea, "iDescription", 1, 40, 134, 520, 136, "LTRB"},
    {Kind::Label, "StaticText4", 1, 40, 102, 520, 20, "LTR", "Description:"},
    {Kind::Label, "StepLabel", 1, 40, 282, 520, 20, "LRB", "Steps to reproduce:"},
    {Kind::TextArea, "iSteps", 1, 40, 314, 520, 117, "LRB"},
    {Kind::Label, "Reason", 1, 40, 55, 520, 35, "LTR", "Reason..."},
    {Kind::TextField, "iName", 2, 187, 55, 373, 22, "LTR"},
    {Kind::Label, "LabelName", 2, 40, 57, 135, 20, "LT", "Your name:"},
    {Kind::TextField, "iCompany", 2, 187, 89, 373, 22, "LTR"},
    {Kind::Label, "StaticText2", 2, 40, 90, 135, 20, "LT", "Your Company:"},
    {Kind::TextField, "iEmail", 2, 187, 122, 373, 22, "LTR"},
    {Kind::Label, "StaticText3", 2, 40, 123, 135, 20, "LT", "Your email address:"},
    {Kind::TextField, "iComputer", 2, 187, 155, 373, 22, "LTR"},
    {Kind::Label, "StaticText5", 2, 40, 156, 135, 20, "LT"},  // captioned by kComputer
    {Kind::TextField, "iProduct", 2, 187, 188, 373, 22, "LTR"},
    {Kind::Label, "StaticText6", 2, 40, 189, 135, 20, "LT", "Product:"},
    {Kind::Popup, "iClassification", 2, 187, 221, 373, 20, "LTR"},
    {Kind::Label, "StaticText7", 2, 40, 222, 135, 20, "LT", "Classification:"},
    {Kind::Label, "StaticText8", 2, 40, 255, 135, 20, "LT", "Comments:"},
    {Kind::TextField, "iComment", 2, 187, 254, 373, 177, "LTRB"},
    {Kind::TextArea, "iDetails", 3, 40, 55, 520, 376, "LTRB"},
}};

// Screen readers name each field by the label beside it (iDetails by its page).
constexpr std::array<std::pair<const char*, const char*>, 9> kLabelFor{{
    {"StaticText4", "iDescription"}, {"StepLabel", "iSteps"}, {"LabelName", "iName"},
    {"StaticText2", "iCompany"},     {"StaticText3", "iEmail"}, {"StaticText5", "iComputer"},
    {"StaticText6", "iProduct"},     {"StaticText7", "iClassification"}, {"StaticText8", "iComment"},
}};

bool Has(const char* locks, char side) { return std::string_view(locks).find(side) != std::string_view::npos; }

} // namespace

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
    TabPanel* tabs = nullptr;
    for (const ControlDef& def : kControls) {
        Control* control = nullptr;
        switch (def.kind) {
            case Kind::Label: {
                auto* label = Add<Label>(def.name);
                label->SetText(def.name == std::string_view("StaticText5") ? kComputer("") : def.text);
                control = label;
                break;
            }
            case Kind::Button: {
                auto* button = Add<PushButton>(def.name);
                button->SetCaption(def.text);
                control = button;
                break;
            }
            case Kind::Tabs:
                tabs = Add<TabPanel>(def.name);
                for (const char* page : {"Description", "Your details", "Application details"}) tabs->AppendTab(page);
                control = tabs;
                break;
            case Kind::TextArea: {
                auto* area = Add<TextArea>(def.name);
                area->SetMultiline(true);
                area->SetScrollBars(true, false);
                control = area;
                break;
            }
            case Kind::TextField: control = Add<TextField>(def.name); break;
            case Kind::Popup: control = Add<PopupMenu>(def.name); break;
        }
        control->SetBounds(def.left, def.top, def.width, def.height);
        control->SetLocks(Has(def.locks, 'L'), Has(def.locks, 'T'), Has(def.locks, 'R'), Has(def.locks, 'B'));
        if (def.tab > 0) tabs->Adopt(*control, def.tab);
    }

    SetTabOrder({&CancelButton(), &SendButton(), &Tab(), &iDescription(), &iSteps(), &iName(), &iCompany(), &iEmail(),
                 &iComputer(), &iProduct(), &iClassification(), &iComment(), &iDetails()});
    for (const auto& [label, field] : kLabelFor) Named<Label>(label).SetLabelFor(*ControlNamed(field));
    iDetails().SetAccessibleName("Application details");
    Status().SetTextAlign(1);
    Status().SetFont("System", 11, false, false, false);  // the small system font
    Reason().SetMultiline(true);
    CancelButton().SetCancel(true);
    iDetails().SetReadOnly(true);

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

    timer1_.SetPeriod(500);
    timer1_.SetMode(Timer::kModeMultiple);
    timer1_.Action = [this](Timer&) { Timer1_Action(); };
    autoSendTimer_.SetPeriod(1000);
    autoSendTimer_.Action = [this](Timer&) { AutoSendTimer_Action(); };
    sock_.Deadline = Settings::kUploadDeadline;
    sock_.Connected = [this](HTTPSocket&) { sock_Connected(); };
    sock_.Error = [this](HTTPSocket&, std::int32_t code) { sock_Error(code); };
    sock_.PageReceived = [this](HTTPSocket&, const std::string& url, std::int32_t status, const HTTPSocket::Headers&,
                                const std::string& content) { sock_PageReceived(url, status, content); };
}
