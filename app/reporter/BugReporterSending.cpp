// How a report leaves the machine: the connectivity probe, the upload to the maker's server, and
// the text file the user saves and e-mails instead.
#include "BugReporter.h"

#include "report_text/BugReportText.h"

#include "core/Settings.h"
#include "runtime/TextFunctions.h"
#include "services/NameLookup.h"
#include "services/TextOutputStream.h"
#include "ui/Keyboard.h"
#include "ui/MsgBox.h"
#include "ui/SaveDialog.h"

namespace {

constexpr char kSend[] = "Send";
constexpr char kSave[] = "Save...";
constexpr char kUploadPath[] = "/cgi-bin/bugreporter.php";

std::string Replace(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// An upload that ended without the server's OK, told the user with the status it left; the form
// stays open for another try or a save.
void TellUploadFailed(const std::string& status)
{
    MsgBox("The report could not be sent (" + status +
           "). Press Send to try again, or hold the Alt key and press "
           "Save... to keep the report as a text file.");
}

} // namespace

void BugReporter::CheckSending()
{
    const auto hosts = Settings::ProbeHosts();
    const std::vector<std::string> names(hosts.begin(), hosts.end());
    int answered = 0;
    for (const std::string& address : System::Network::LookupIPAddresses(names, Settings::kProbeDeadline))
        if (!address.empty()) ++answered;
    HaveInternet = answered >= 3;
    SendButton().SetCaption(HaveInternet ? kSend : kSave);
}

void BugReporter::Timer1_Action()
{
    SendButton().SetCaption(Keyboard::AsyncOptionKey() || !HaveInternet ? kSave : kSend);
}

void BugReporter::SendButton_Action()
{
    // The first press, the user's or the automatic one, ends the automatic send: it must not press
    // again behind the dialogs of this one (a second upload could close the form under a box
    // saying the report was not sent).
    autoSendTimer_.SetMode(Timer::kModeOff);
    if (Keyboard::AsyncOptionKey() || !HaveInternet) DoSave();
    else DoSend();
}

void BugReporter::AutoSendTimer_Action()
{
    if (SendButton().Enabled()) SendButton().Push();
}

void BugReporter::CancelButton_Action() { Close(); }

void BugReporter::DoSend()
{
    // One upload at a time: a press while the server has not answered yet waits for that answer.
    if (sock_.Busy()) return;
    sock_.SetPostContent("", "");
    sock_.SetFormData({{"text", BugReportText::JoinLines(MakeReport())}});
    sock_.Post(Settings::MakerServer() + kUploadPath);
}

void BugReporter::sock_Connected() { Status().SetText("Connected"); }

void BugReporter::sock_Error(std::int32_t code)
{
    if (!IsOpen()) return;
    if (code == HTTPSocket::kNameResolutionError) {
        HaveInternet = false;
        MsgBox("There is a problem with the internet connection. You can now save the report and send it "
               "manually by email.");
        DoSave();
        return;
    }
    // The socket ends each request once, by a reply or by an error: an error while the form is open,
    // a closed connection among them, means the report did not arrive.
    Status().SetText("Error: " + Text::Str(std::int64_t{code}));
    TellUploadFailed(Status().Text());
}

void BugReporter::sock_PageReceived(const std::string&, std::int32_t httpStatus, const std::string& content)
{
    if (!IsOpen()) return;
    Status().SetText("Page Received: " + Text::Str(std::int64_t{httpStatus}));
    if (Text::BeginsWith(content, "OK")) Close();
    else TellUploadFailed(Status().Text());
}

void BugReporter::DoSave()
{
    // Saving takes over from an upload still waiting for its answer, which would otherwise arrive
    // under the save dialog (closing the form there, or opening a second dialog). Its "Connected"
    // goes with it.
    if (sock_.Busy()) {
        sock_.Disconnect();
        Status().SetText("");
    }
    const Ref<FolderItem> file = GetSaveFolderItem("text", "Report.txt");
    if (!file) return;
    std::unique_ptr<TextOutputStream> out = TextOutputStream::Create(*file);
    if (!out) {
        MsgBox("Failed to create text file.");
        return;
    }
    for (const std::string& line : MakeReport()) out->WriteLine(line);
    // A file cut short (a full disk) is not reported as saved.
    if (!out->Close()) {
        MsgBox("Failed to create text file.");
        return;
    }
    MsgBox(Replace("The file was saved. Please email it to %. Thank you.", "%", Settings::kSupportEmail));
    Close();
}
