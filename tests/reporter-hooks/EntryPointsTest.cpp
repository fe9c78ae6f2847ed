// BugReporter's shared entry points in the running app: what each form shows, the kept hook objects
// and the reserve, and the crash report CheckForCrashes picks from the Logs folder.
#include "../reporter/ReporterFixture.h"

#include "shell/Startup.h"
#include "reporter/CrashHooks.h"

#include <QTimer>

#include <fstream>
#include <functional>

namespace {

// What a form showed when it came up; the form is then cancelled.
struct ShownForm {
    std::string reason;
    std::string descriptionCaption;
    std::string classification; // the first named row (after the empty one)
    bool stepsVisible = true;
    std::string steps;
    std::string email;
    bool emailReadOnly = false;
    std::string details;
};

class EntryPoints : public ReporterFixture {
protected:
    // The fixture's own setup comes first, so the application object is made inside it.
    void SetUp() override
    {
        ReporterFixture::SetUp();
        Startup::EarlyStartup(); // the application object, whose name crash reports begin with
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the fixture, then start-up, then the registered
        // application object, so the next test's EarlyStartup starts fresh.
        ReporterFixture::TearDown();
        Startup::Finalise();
        Application::Register(nullptr);
    }

    // Runs entry, which shows one form modally, and returns what the form showed.
    std::optional<ShownForm> Shown(const std::function<void()>& entry)
    {
        // Stays empty when no form became visible before entry returned, which is how the
        // CheckForCrashes cases without a report are told apart.
        std::optional<ShownForm> shown;
        QTimer answer;
        // A 1 ms Qt timer; its timeouts are handled inside the modal loop that entry runs. The
        // timer lives on this stack, so it stops when Shown returns.
        answer.setInterval(1);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            const auto form = Window::Find<BugReporter>();
            // Timeouts that come before the form exists and is visible do nothing, so the form is
            // read only once it is up.
            if (!form || !form->Visible()) return;
            shown = ShownForm{form->Reason().Text(),     form->StaticText4().Text(), form->iClassification().List(1),
                              form->iSteps().Visible(),  form->iSteps().Text(),      form->iEmail().Text(),
                              form->iEmail().ReadOnly(), form->iDetails().Text()};
            // Cancelling ends the modal form so that entry returns; shown was already filled
            // through the reference capture.
            form->CancelButton().Push();
        });
        answer.start();
        entry();
        return shown;
    }

    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(EntryPoints, ExceptionReporterShowsTheMessageAfterTheLeadInAndItsOwnException)
{
    // A small reserve that the test can watch being given up.
    BugReporter::buf = MemoryBlock::New(16);
    // No exception was raised here, so the expected details name a NilObjectException with an
    // empty message and error number 0.
    const auto shown = Shown([] { BugReporter::ShowExceptionReporter("Signal 11 on Mac OS X", "ctx"); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->reason, "This application has produced an error. Please fill this form so we can locate the bug "
                             "and fix it: Signal 11 on Mac OS X");
    EXPECT_EQ(shown->classification, "not set");
    EXPECT_TRUE(
        Has(shown->details, "Context: ctx\n\nException Type: NilObjectException\nMessage: \nError Number: 0\n\n"))
        << shown->details;
    EXPECT_FALSE(BugReporter::buf) << "the reserve is given up";
}

TEST_F(EntryPoints, BugReportAndFeatureRequestForms)
{
    // The bug and feature forms differ in the lead-in, the description caption, the classification
    // and whether the steps field is shown.
    const auto bug = Shown([] { BugReporter::showBugReport("from the menu"); });
    ASSERT_TRUE(bug);
    EXPECT_EQ(bug->reason, "Please enter your bug report in this form:");
    EXPECT_EQ(bug->descriptionCaption, "Description:");
    EXPECT_EQ(bug->classification, "not set");
    EXPECT_TRUE(bug->stepsVisible);
    EXPECT_TRUE(Has(bug->details, "Context: from the menu\n")) << bug->details;

    const auto feature = Shown([] { BugReporter::showFeatureRequest("wish list"); });
    ASSERT_TRUE(feature);
    EXPECT_EQ(feature->reason, "Please enter your feature request here:");
    EXPECT_EQ(feature->descriptionCaption, "Your feature request:");
    EXPECT_EQ(feature->classification, "Wish");
    EXPECT_FALSE(feature->stepsVisible);
    // The steps field is hidden on the feature form, yet it still holds "n/a".
    EXPECT_EQ(feature->steps, "n/a");
    EXPECT_TRUE(Has(feature->details, "Context: wish list\n")) << feature->details;
}

TEST_F(EntryPoints, SettersAffectFormsCreatedAfterThem)
{
    // Made before the setters, this form keeps an empty, editable email field: the setters affect
    // only forms created after them. The company name is set but not checked.
    const auto before = NewForm();
    BugReporter::SetEmailAddress("anna@example.org", true);
    BugReporter::SetCompanyName("Berg GmbH", false);
    BugReporter::SetCustomData("custom line");
    EXPECT_EQ(before->iEmail().Text(), "");
    EXPECT_FALSE(before->iEmail().ReadOnly());
    // Closed first, so that Window::Find in Shown can only pick the new form.
    before->Close();

    const auto after = Shown([] { BugReporter::showBugReport(""); });
    ASSERT_TRUE(after);
    EXPECT_EQ(after->email, "anna@example.org");
    EXPECT_TRUE(after->emailReadOnly);
    EXPECT_TRUE(Has(after->details, "\ncustom line\n")) << after->details;
}

// A second init renews the reserve and registers again, on the same two objects.
TEST_F(EntryPoints, ASecondInitKeepsTheTwoHookObjects)
{
    // The first init makes both hook objects and the reserve of 1048576 bytes, 1024 × 1024.
    BugReporter::init();
    MySignalHandlerQXT* const signalHandler = CrashHooks::SignalHandler();
    MyGlobalExceptionHandlerQXT* const exceptionHandler = CrashHooks::ExceptionHandler();
    ASSERT_NE(signalHandler, nullptr);
    ASSERT_NE(exceptionHandler, nullptr);
    const MemoryBlock* firstReserve = BugReporter::buf.Get();
    ASSERT_NE(firstReserve, nullptr);
    EXPECT_EQ(firstReserve->Size(), 1048576);

    BugReporter::init();
    EXPECT_EQ(CrashHooks::SignalHandler(), signalHandler);
    EXPECT_EQ(CrashHooks::ExceptionHandler(), exceptionHandler);
    ASSERT_TRUE(BugReporter::buf);
    // A different block shows that the reserve was made anew rather than kept.
    EXPECT_NE(BugReporter::buf.Get(), firstReserve);
    struct sigaction action {};
    // With a null new action, sigaction only reads the handler now installed.
    sigaction(SIGSEGV, nullptr, &action);
    EXPECT_NE(action.sa_handler, SIG_DFL) << "SIGSEGV is hooked";
}

struct LogsCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // name, content ("/" at the end: a folder)
    std::string offered;                                    // the file shown, "" for no form
};

TEST_F(EntryPoints, CheckForCrashesOffersTheReportWhoseNameSortsLast)
{
    // The newest name sorts last: "2016-05-10" comes after "2016-05-02". Folders and hidden files
    // are never offered. In byte order, lowercase "zelvanto_2015" sorts after "Old_Zelvanto_2019"
    // whatever the year.
    const LogsCase cases[] = {
        {"two dates",
         {{"Zelvanto_2016-05-02-101010_Anna.crash", "older"}, {"Zelvanto_2016-05-10-090000_Anna.crash", "newer"}},
         "Zelvanto_2016-05-10-090000_Anna.crash"},
        {"folder and hidden file",
         {{"Zelvanto_2016-05-01.crash", "only"}, {"Zelvanto_2017/", ""}, {".Zelvanto_2018.crash", "x"}},
         "Zelvanto_2016-05-01.crash"},
        {"name further on",
         {{"Old_Zelvanto_2019.crash", "x"}, {"zelvanto_2015.crash", "any case"}},
         "zelvanto_2015.crash"},
        {"nothing matching", {{"Other_2016.crash", "x"}}, ""},
        {"no CrashReporter folder", {}, ""},
    };
    for (const LogsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a root of its own, so files left from an earlier case cannot be offered.
        const fs::path root = Temp(std::string("root-") + c.name);
        const fs::path reports = root / "Users/anna/Library/Logs/CrashReporter";
        // With no files, only Logs is made and the CrashReporter folder does not exist.
        fs::create_directories(c.files.empty() ? root / "Users/anna/Library/Logs" : reports);
        for (const auto& [name, content] : c.files) {
            if (name.back() == '/') fs::create_directories(reports / name);
            else std::ofstream(reports / name) << content << "\n";
        }
        // Points the machine's home folder and file system root at this case's tree.
        UseMachine(std::string(kMachine) + R"(, "homeFolder": "/Users/anna", "root": ")" + root.string() + "\"");

        const auto shown = Shown([] { BugReporter::CheckForCrashes("at start"); });
        if (c.offered.empty()) {
            EXPECT_FALSE(shown);
            continue;
        }
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->reason,
                  "This application crashed recently. You can send a bug report to us so we can fix it:");
        EXPECT_TRUE(Has(shown->details, "Crashreport: " + c.offered + "\n")) << shown->details;
        // The offered file is consumed into the report, and every other file is left where it was.
        EXPECT_FALSE(fs::exists(reports / c.offered)) << "taken into the report";
        for (const auto& [name, content] : c.files) {
            EXPECT_TRUE(name == c.offered || fs::exists(reports / name)) << name << " stays";
        }
    }
}

} // namespace
