// The report form's own behaviour: prefilling the user's details, the automatic send's arming and
// stopping, feature-request mode and the classification lists.
#include "BugReporter.h"

#include "entries/SystemInformationQXTEntries.h"
#include "services/AddressBook.h"
#include "services/LocalizedString.h"
#include "ui/Application.h"

#include <initializer_list>

namespace {

void AddRows(PopupMenu& menu, std::initializer_list<const char*> rows)
{
    menu.AddRow("");
    for (const char* row : rows) menu.AddRow(row);
}

} // namespace

BugReporter::BugReporter() = default;

BugReporter::~BugReporter() = default;

void BugReporter::Event_Open()
{
    // The form opens on what the user is asked to write: typing never reaches a button (whose Space
    // would cancel the report).
    iDescription().SetFocus();
    // Fires once, a minute from now, unless the user takes over first.
    autoSendTimer_.SetPeriod(60000);
    autoSendTimer_.SetMode(Timer::kModeSingle);
}

// A reply or error that comes after the form closed reaches nothing.
void BugReporter::Event_Close()
{
    sock_.Disconnect();
    timer1_.SetMode(Timer::kModeOff);
    autoSendTimer_.SetMode(Timer::kModeOff);
}

void BugReporter::Tab_Change() { autoSendTimer_.SetMode(Timer::kModeOff); }

void BugReporter::iDescription_TextChange() { autoSendTimer_.SetMode(Timer::kModeOff); }

void BugReporter::iSteps_TextChange() { autoSendTimer_.SetMode(Timer::kModeOff); }

void BugReporter::iName_Open() { iName().SetText(SystemInformationQXT::UserName()); }

void BugReporter::iCompany_Open()
{
    iCompany().SetText(CompanyName);
    iCompany().SetReadOnly(CompanyNameReadOnly);
}

void BugReporter::iEmail_Open()
{
    iEmail().SetText(EmailAddress);
    iEmail().SetReadOnly(EmailAddressReadonly);
    // No address book, no card or no address: the field keeps what it has.
    try {
        if (iEmail().Text().empty()) iEmail().SetText(AddressBook::CurrentUserEmail());
    } catch (...) {
    }
}

void BugReporter::iComputer_Open() { iComputer().SetText(SystemInformationQXT::ComputerName()); }

void BugReporter::iProduct_Open() { iProduct().SetText(Application::Version().LongVersion); }

void BugReporter::iComment_Open() { iComment().SetText(Application::Version().LongVersion); }

void BugReporter::DisableSteps()
{
    StepLabel().SetVisible(false);
    iSteps().SetVisible(false);
    iSteps().SetText("n/a");
    iDescription().SetHeight(269);
}

void BugReporter::SetClassificationBugReport()
{
    PopupMenu& menu = iClassification();
    AddRows(menu, {"not set", "Crash", "Application froze", "Data loss", "Security Problem", "Performance",
                   "User Interface", "Usability", "Bug", "Important Bug"});
    menu.SetListIndex(0);
}

void BugReporter::SetClassificationFeatureRequest()
{
    AddRows(iClassification(), {"Wish", "Feature request", "Feature order (will cost money)"});
}

std::string BugReporter::kComputer(std::string_view language)
{
    return Localization::LocalizedString("BugReporter.kComputer", "Your Computer:", language);
}
