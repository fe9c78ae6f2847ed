// BugReporter's shared entry points: the reserve, the crash hooks and the reports they open.
#include "BugReporter.h"

#include "CrashHooks.h"
#include "CrashReportFiles.h"
#include "report_text/BugReportText.h"
#include "report_text/CrashedProcess.h"

#include "core/NotNil.h"
#include "ui/Application.h"
#include "entries/ProcessGlobalsQXTEntries.h"
#include "log/DebugLog.h"
#include "ui/MessageDialog.h"

#include <memory>
#include <optional>
#include <string>

namespace {

constexpr std::size_t kReserveBytes = 1048576;
// The two lead-ins differ in their last blank: one after a crash, two after an unhandled exception.
constexpr char kUnhandledExceptionLead[] =
    "This application has produced an error. Please fill this form so we can locate the bug and fix it:  ";
constexpr char kCrashedRecently[] =
    "This application crashed recently. You can send a bug report to us so we can fix it:";
constexpr char kBugReportReason[] = "Please enter your bug report in this form:";
constexpr char kFeatureRequestReason[] = "Please enter your feature request here:";
constexpr char kFeatureRequestCaption[] = "Your feature request:";

static_assert(sizeof BugReportText::kCrashReasonLead - 1 == 99 && sizeof kUnhandledExceptionLead - 1 == 100);

// Shows a filled form modally and returns once it has closed.
void ShowReport(BugReporter& form)
{
    form.CheckSending();
    form.ShowModal();
}

} // namespace

void BugReporter::init()
{
    // Hooks first: a reserve that cannot be laid in (little memory) must not leave crashes unreported.
    CrashHooks::Install();
    buf = MemoryBlock::New(kReserveBytes);
}

bool BugReporter::UnhandledException(RuntimeException& error, std::string_view context)
{
    buf = nullptr;
    const std::string name = GetExceptionName(error);
    System::DebugLog(name);
    System::DebugLog(error.Message());
    const auto form = Window::New<BugReporter>();
    form->SetClassificationBugReport();
    form->Reason().SetText(kUnhandledExceptionLead + name);
    form->SetDetails(context, &error, nullptr);
    ShowReport(*form);

    MessageDialog question;
    question.IconNumber = MessageDialog::Caution;
    question.ActionButton.caption = "Quit";
    question.AlternateActionButton = {"Continue", true};
    question.CancelButton.visible = false;
    question.Message = "The application had an error. Do you want to quit or do you want to continue?";
    question.Explanation =
        "If you continue the application may not work correctly as the current state may be undefined.";
    if (question.ShowModal() == MessageDialog::Button::Action) UtilGlobalsQXT::ExitQXT(1);
    return true;
}

void BugReporter::ShowExceptionReporter(std::string_view message, std::string_view context)
{
    const auto form = Window::New<BugReporter>();
    buf = nullptr;
    // The report carries an exception of its own, with the stack at this point; a report process
    // shows the crashed process's stack instead, and as context the plug-in it died loading. Only our
    // own NilObjectException is caught.
    std::optional<NilObjectException> caught;
    try {
        throw NilObjectException();
    } catch (const NilObjectException& error) {
        caught = error;
    }
    const CrashedProcess* crashed = CrashedProcess::Current();
    if (crashed) caught->ReplaceStack(crashed->stack);
    form->SetClassificationBugReport();
    form->Reason().SetText(BugReportText::kCrashReasonLead + std::string(message));
    form->SetDetails(crashed && context.empty() ? crashed->Context() : std::string(context), &*caught, nullptr);
    ShowReport(*form);
}

void BugReporter::CheckForCrashes(std::string_view context)
{
    const Ref<FolderItem> logs = FolderGlobalsQXT::LogsFolderQXT(0);
    if (!logs) return;
    const Ref<FolderItem> reports = logs->Child("CrashReporter");
    if (!reports || !reports->Exists()) return;
    const std::string name = ApplicationProcessExtensionQXT::ApplicationNameQXT(&NotNil(Application::Current()));
    const Ref<FolderItem> latest = CrashReportFiles::Latest(*reports, name);
    if (!latest) return;
    const auto form = Window::New<BugReporter>();
    form->SetClassificationBugReport();
    form->Reason().SetText(kCrashedRecently);
    form->SetDetails(context, nullptr, latest);
    ShowReport(*form);
}

void BugReporter::showBugReport(std::string_view details)
{
    const auto form = Window::New<BugReporter>();
    form->SetDetails(details, nullptr, nullptr);
    form->Reason().SetText(kBugReportReason);
    form->SetClassificationBugReport();
    ShowReport(*form);
}

void BugReporter::showFeatureRequest(std::string_view details)
{
    const auto form = Window::New<BugReporter>();
    form->StaticText4().SetText(kFeatureRequestCaption);
    form->Reason().SetText(kFeatureRequestReason);
    form->SetDetails(details, nullptr, nullptr);
    form->SetClassificationFeatureRequest();
    form->DisableSteps();
    ShowReport(*form);
}

void BugReporter::SetCompanyName(std::string_view name, bool readOnly)
{
    CompanyName = name;
    CompanyNameReadOnly = readOnly;
}

void BugReporter::SetEmailAddress(std::string_view address, bool readOnly)
{
    EmailAddress = address;
    EmailAddressReadonly = readOnly;
}

void BugReporter::SetCustomData(std::string_view text) { CustomData = text; }
