#pragma once

#include "runtime/Exceptions.h"
#include "runtime/MemoryBlock.h"
#include "runtime/Ref.h"
#include "services/FolderItem.h"
#include "services/HTTPSocket.h"
#include "services/Timer.h"
#include "ui/Label.h"
#include "ui/PopupMenu.h"
#include "ui/PushButton.h"
#include "ui/TabPanel.h"
#include "ui/TextArea.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The problem report form: the description, the user's details and the application details on
// three tabs, sent to the maker's server or saved as a text file. One form per report: create it
// with Window::New<BugReporter>() (it stays hidden and is prefilled by its Open events), fill it
// with the classification list, Reason and SetDetails, call CheckSending, then ShowModal.
class BugReporter : public Window {
public:
    using Date = std::chrono::system_clock::time_point;

    BugReporter();
    ~BugReporter() override;

    // Shared settings for the forms created after they change.
    static inline Ref<MemoryBlock> buf; // a reserve of memory, freed before a report is shown
    static inline std::string CompanyName;
    static inline bool CompanyNameReadOnly = false;
    static inline std::string EmailAddress;
    static inline bool EmailAddressReadonly = false;
    static inline std::string CustomData; // appended to the details when not empty

    // The shared entry points: each report gets a new form, shown modally; they return when it closes.
    // Installs the reserve and the crash hooks (start-up; again later renews the reserve only).
    static void init();
    // The report of an exception no code handled, then the Quit/Continue question: Quit ends the
    // process with code 1, Continue returns true.
    static bool UnhandledException(RuntimeException& error, std::string_view context);
    // The report of a crash with its message ("Signal 11 on Mac OS X", "C++ exception").
    static void ShowExceptionReporter(std::string_view message, std::string_view context);
    // The report of the latest crash report in the Logs folder's "CrashReporter", if there is one.
    static void CheckForCrashes(std::string_view context);
    static void showBugReport(std::string_view details);
    static void showFeatureRequest(std::string_view details);
    static void SetCompanyName(std::string_view name, bool readOnly);
    static void SetEmailAddress(std::string_view address, bool readOnly);
    static void SetCustomData(std::string_view text);

    // The connectivity probe's answer; a name-resolution error of the socket turns it false.
    bool HaveInternet = false;

    // The controls. The timers and the socket are members of the form.
    Label& Status() const { return *status_; }
    PushButton& SendButton() const { return *sendButton_; }
    PushButton& CancelButton() const { return *cancelButton_; }
    Timer& Timer1() { return timer1_; }
    HTTPSocket& sock() { return sock_; }
    Timer& AutoSendTimer() { return autoSendTimer_; }
    TabPanel& Tab() const { return *tab_; }
    TextArea& iDescription() const { return *iDescription_; }
    Label& StaticText4() const { return *staticText4_; }
    Label& StepLabel() const { return *stepLabel_; }
    TextArea& iSteps() const { return *iSteps_; }
    Label& Reason() const { return *reason_; }
    TextField& iName() const { return *iName_; }
    Label& LabelName() const { return *labelName_; }
    TextField& iCompany() const { return *iCompany_; }
    Label& StaticText2() const { return *staticText2_; }
    TextField& iEmail() const { return *iEmail_; }
    Label& StaticText3() const { return *staticText3_; }
    TextField& iComputer() const { return *iComputer_; }
    Label& StaticText5() const { return *staticText5_; }
    TextField& iProduct() const { return *iProduct_; }
    Label& StaticText6() const { return *staticText6_; }
    PopupMenu& iClassification() const { return *iClassification_; }
    Label& StaticText7() const { return *staticText7_; }
    Label& StaticText8() const { return *staticText8_; }
    TextField& iComment() const { return *iComment_; }
    TextArea& iDetails() const { return *iDetails_; }

    // Setting the form up for a report (before it is shown).
    void SetClassificationBugReport();
    void SetClassificationFeatureRequest();
    // Feature-request mode: the steps hidden and "n/a", the description taller.
    void DisableSteps();
    // Fills the details tab (and the debug log) from the machine, the context, the exception (or
    // nullptr) and a crash report (or nil), which is deleted once read.
    void SetDetails(std::string_view context, const RuntimeException* exception, const Ref<FolderItem>& crashFile);
    // Probes the internet (five host-name lookups) and sets HaveInternet and the Send caption.
    void CheckSending();

    // The report's lines, UTF-8, as uploaded and saved.
    std::vector<std::string> MakeReport() const;
    // "2016-05-01 13:04:05" in local time; "n/a" without a date.
    std::string DateString(std::optional<Date> date) const;
    // Writes the line to the debug log and returns it.
    std::string log(std::string line) const;
    static std::string FormatMemory(double bytes);
    static std::string GetExceptionName(const RuntimeException& exception);
    static std::string GetObjectClassName(const Object* object);
    static std::string kComputer(std::string_view language);

    // Event handlers.
    void SendButton_Action();
    void CancelButton_Action();
    void Timer1_Action();
    void sock_Connected();
    void sock_Error(std::int32_t code);
    void sock_PageReceived(const std::string& url, std::int32_t httpStatus, const std::string& content);
    void AutoSendTimer_Action();
    void Tab_Change();
    void iDescription_Open() {}
    void iDescription_TextChange();
    void iSteps_Open() {}
    void iSteps_TextChange();
    void iName_Open();
    void iCompany_Open();
    void iEmail_Open();
    void iComputer_Open();
    void iProduct_Open();
    void iComment_Open();

    // Sending and saving.
    void DoSend();
    void DoSave();

protected:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

private:
    // Made by CreateControls, in creation order.
    Label* status_ = nullptr;
    PushButton* sendButton_ = nullptr;
    PushButton* cancelButton_ = nullptr;
    TabPanel* tab_ = nullptr;
    TextArea* iDescription_ = nullptr;
    Label* staticText4_ = nullptr;
    Label* stepLabel_ = nullptr;
    TextArea* iSteps_ = nullptr;
    Label* reason_ = nullptr;
    TextField* iName_ = nullptr;
    Label* labelName_ = nullptr;
    TextField* iCompany_ = nullptr;
    Label* staticText2_ = nullptr;
    TextField* iEmail_ = nullptr;
    Label* staticText3_ = nullptr;
    TextField* iComputer_ = nullptr;
    Label* staticText5_ = nullptr;
    TextField* iProduct_ = nullptr;
    Label* staticText6_ = nullptr;
    PopupMenu* iClassification_ = nullptr;
    Label* staticText7_ = nullptr;
    Label* staticText8_ = nullptr;
    TextField* iComment_ = nullptr;
    TextArea* iDetails_ = nullptr;
    Timer timer1_;
    HTTPSocket sock_;
    Timer autoSendTimer_;
};
