#include "ForumFenster.h"

#include "log/DebugLog.h"
#include "ui/MessageDialog.h"
#include "ui/MsgBox.h"
#include "ui/ShowURL.h"

namespace {

constexpr char kOwnTitle[] = "Problem melden";

constexpr char kIntroduction[] =
    "Falls Sie einen Fehler in unserem Zelvanto gefunden haben, freuen wir uns über eine Mitteilung. Sie können "
    "in diesem Fenster die Mitteilungen anderer Anwender lesen und einen eigenen Kommentar dazu abgeben. Dieser "
    "wird nach dem Absenden im Kolmera-Forum veröffentlicht.";

// An address in a question or the log: a page can make it as long as it likes.
constexpr std::size_t kShownAddressLength = 300;

void Log(const std::string& event, const std::string& detail)
{
    System::DebugLog("ForumFenster.web." + event + detail);
}

std::string Shortened(const std::string& url)
{
    return url.size() <= kShownAddressLength ? url : url.substr(0, kShownAddressLength) + "…";
}

// As browsers ask before they start another program: the address named, "no" the default.
bool UserOpens(const std::string& url)
{
    MessageDialog question;
    question.IconNumber = MessageDialog::Caution;
    question.Message = "Die Seite möchte diese Adresse mit einem anderen Programm öffnen:\n" + Shortened(url);
    question.Explanation = "Öffnen Sie die Adresse nur, wenn Sie wissen, wohin sie führt.";
    question.ActionButton.caption = "Nicht öffnen";
    question.AlternateActionButton = {"Öffnen", true};
    question.CancelButton.visible = false;
    return question.ShowModal() == MessageDialog::Button::AlternateAction;
}

} // namespace

std::shared_ptr<ForumFenster> ForumFenster::Get() { return OpenOrNew<ForumFenster>(); }

void ForumFenster::Layout()
{
    SetTitle(kOwnTitle);
    SetSize(600, 600);
    SetMinimumSize(600, 400);
    SetMaximumSize(32000, 32000);
    SetFrame(DocumentWindow);
    SetBackColor(Color::FromRGB(0xFFFFFF));
    SetVisibleOnCreation(true);
    SetButtons(true, true, false);
    SetResizeable(true);
    SetMenuBarVisible(true);
}

void ForumFenster::CreateControls() { CreateControls0(); }

void ForumFenster::CreateControls0()
{
    status_ = Add<Label>("Status");
    status_->SetBounds(0, 586, 468, 15);
    status_->SetLocks(true, false, true, true);
    status_->SetFont("SmallSystem", 0, false, false, false);
    status_->SetTextAlign(0);
    status_->SetMultiline(false);

    web_ = Add<HTMLViewer>("web");
    web_->SetBounds(0, 88, 600, 499);
    web_->SetLocks(true, true, true, true);
    BindViewerEvents();
    BindEditMenu();

    label1_ = Add<Label>("Label1");
    label1_->SetBounds(20, 14, 560, 68);
    label1_->SetLocks(true, true, true, false);
    label1_->SetFont("System", 0, false, false, false);
    label1_->SetMultiline(true);
    label1_->SetTextAlign(0);
    label1_->SetText(kIntroduction);

    bar_ = Add<ProgressBar>("bar");
    bar_->SetBounds(480, 582, 100, 18);
    bar_->SetLocks(false, false, true, true);
    bar_->SetMaximum(100);
    bar_->SetValue(0);
}

void ForumFenster::BindViewerEvents()
{
    web_->DocumentProgressChanged = [this](HTMLViewer&, const std::string& url, std::int32_t progress) {
        web_DocumentProgressChanged(url, progress);
    };
    web_->DocumentBegin = [this](HTMLViewer&, const std::string& url) { web_DocumentBegin(url); };
    web_->DocumentComplete = [this](HTMLViewer&, const std::string& url) { web_DocumentComplete(url); };
    web_->StatusChanged = [this](HTMLViewer&, const std::string& text) { web_StatusChanged(text); };
    web_->TitleChanged = [this](HTMLViewer&, const std::string& title) { web_TitleChanged(title); };
    web_->Error = [this](HTMLViewer&, std::int32_t number, const std::string& message) { web_Error(number, message); };
    web_->SecurityChanged = [this](HTMLViewer&, bool secure) { web_SecurityChanged(secure); };
    web_->NewWindow = [this](HTMLViewer&) { return web_NewWindow(); };
    web_->CancelLoad = [this](HTMLViewer&, const std::string& url) { return web_CancelLoad(url); };
    web_->OutsideAddress = [this](HTMLViewer&, const std::string& url) { web_OutsideAddress(url); };
    web_->PageEnded = [this](HTMLViewer&, const std::string& how) { web_PageEnded(how); };
}

// The editing items act on the page while this window is in front.
void ForumFenster::BindEditMenu()
{
    HTMLViewer* viewer = web_;
    const auto bind = [this, viewer](const char* item, void (HTMLViewer::*command)()) {
        AddMenuHandler(item, [viewer, command] {
            (viewer->*command)();
            return true;
        });
    };
    bind("EditClear", &HTMLViewer::Clear);
    bind("EditCopy", &HTMLViewer::Copy);
    bind("EditCut", &HTMLViewer::Cut);
    bind("EditPaste", &HTMLViewer::Paste);
    bind("EditSelectAll", &HTMLViewer::SelectAll);
}

void ForumFenster::web_DocumentProgressChanged(const std::string& url, std::int32_t progress)
{
    Log("DocumentProgressChanged: ", url);
    bar_->SetValue(progress);
}

void ForumFenster::web_DocumentBegin(const std::string& url)
{
    Log("DocumentBegin: ", url);
    documentBegun_ = true;
    bar_->SetValue(0);
    bar_->SetVisible(true);
}

void ForumFenster::web_DocumentComplete(const std::string& url)
{
    Log("DocumentComplete: ", url);
    bar_->SetValue(100);
    bar_->SetVisible(false);
}

void ForumFenster::web_StatusChanged(const std::string& text)
{
    if (!text.empty()) Log("StatusChanged: ", text);
    status_->SetText(text);
}

void ForumFenster::web_TitleChanged(const std::string& title)
{
    Log("TitleChanged: ", title);
    // A page without a title of its own leaves none of the previous page's.
    SetTitle(title.empty() ? kOwnTitle : title);
}

void ForumFenster::web_Error(std::int32_t errorNumber, const std::string& message)
{
    const std::string text = "Fehler " + std::to_string(errorNumber) + ": " + message;
    System::DebugLog(text);
    // The viewer shows the message in place of a page: no page's title, no load under way.
    SetTitle(kOwnTitle);
    bar_->SetVisible(false);
    MsgBox(text);
}

void ForumFenster::web_SecurityChanged(bool secure) { Log("SecurityChanged: ", secure ? "True" : "False"); }

// A new window of its own each time, never the accessor's: an open one is not reused.
HTMLViewer* ForumFenster::web_NewWindow()
{
    Log("NewWindow", "");
    return &Window::New<ForumFenster>()->web();
}

bool ForumFenster::web_CancelLoad(const std::string& url)
{
    Log("CancelLoad: ", url);
    return false;
}

// Asked while another question is open, the page gets no further one; refused, it gets none for a
// while, so a page that asks in a loop leaves the user time to close the window.
void ForumFenster::web_OutsideAddress(const std::string& url)
{
    if (asking_) return;
    const auto now = std::chrono::steady_clock::now();
    if (refusedAt_ && now - *refusedAt_ < kQuietAfterRefusal) {
        // Once a quiet while: a page in a loop must not flood the log either.
        if (!quietLogged_) Log("OutsideAddress refused without asking: ", Shortened(url));
        quietLogged_ = true;
        return;
    }
    const auto keep = shared_from_this(); // the window may be closed while the question is open
    asking_ = true;
    const bool open = UserOpens(url);
    asking_ = false;
    if (!open) {
        refusedAt_ = std::chrono::steady_clock::now();
        quietLogged_ = false;
    }
    Log(open ? "OutsideAddress opened: " : "OutsideAddress refused: ", Shortened(url));
    if (open && !ShowURL(url))
        MsgBox("Es wurde kein Programm gefunden, das diese Adresse öffnen kann:\n" + Shortened(url));
    // A window the page opened only to reach this address would stay empty: it goes, as a browser's does.
    if (!documentBegun_) Close();
}

// The viewer says so in place of the page; "Fehler melden" loads it anew.
void ForumFenster::web_PageEnded(const std::string& how)
{
    Log("PageEnded: ", how);
    SetTitle(kOwnTitle);
    bar_->SetVisible(false);
}
