/*
 * Drives the bug report form through its fixture: where each control sits and what it says, its
 * Tab order and screen-reader names, the prefilled details and the shared settings that override
 * them, and the classification lists. It also checks the timer that presses Send a minute after
 * opening unless the user took over. Forms come from NewForm, addressBookEmail sets the address
 * the form finds, and dialogs is checked for what the form opened. Timer's virtual clock lets the
 * minute pass at once, and the last test saves and inspects a screenshot of each tab.
 */
#include "ControlNamed.h"
#include "ReporterFixture.h"
#include "TestPaths.h"

#include "services/LocalizedString.h"

#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

#include <cstdlib>
#include <utility>

using Lines = std::vector<std::string>;

namespace {

// Page 0 means the window itself. The four numbers are left, top, width and height in pixels.
struct Placement {
    const char* name;
    int tab; // 0 on the window
    int left, top, width, height;
};

// The next widget the Tab key can reach.
QWidget* NextTabStop(QWidget* widget)
{
    // Walks the focus chain once round from the widget and skips widgets Tab cannot reach. It
    // returns null when the chain comes back to the start.
    for (QWidget* next = widget->nextInFocusChain(); next != widget; next = next->nextInFocusChain())
        if (next->focusPolicy() & Qt::TabFocus) return next;
    return nullptr;
}

} // namespace

using BugReporterForm = ReporterFixture;

TEST_F(BugReporterForm, ControlsSitWhereTheFormPutsThem)
{
    auto form = NewForm();
    EXPECT_EQ(form->Title(), "BugReporter");
    EXPECT_EQ(form->Width(), 600);
    EXPECT_EQ(form->Height(), 500);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->PlacementType(), Window::MainScreenPlacement);
    EXPECT_EQ(form->Controls().size(), 24u); // and the two timers and the socket as members
    const Placement placements[] = {
        {"Status", 0, 20, 460, 346, 20},           {"SendButton", 0, 485, 460, 95, 20},
        {"CancelButton", 0, 378, 460, 95, 20},     {"Tab", 0, 20, 14, 560, 434},
        {"iDescription", 1, 40, 134, 520, 136},    {"Reason", 1, 40, 55, 520, 35},
        {"iSteps", 1, 40, 314, 520, 117},          {"iName", 2, 187, 55, 373, 22},
        {"iClassification", 2, 187, 221, 373, 20}, {"iComment", 2, 187, 254, 373, 177},
        {"iDetails", 3, 40, 55, 520, 376},
    };
    // The four sizes are compared as one vector, so a failure shows them all.
    for (const Placement& p : placements) {
        const Control* c = ControlNamed(*form, p.name);
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ(form->Tab().TabPanelIndexOf(*c), p.tab) << p.name;
        EXPECT_EQ((std::vector{c->Left(), c->Top(), c->Width(), c->Height()}),
                  (std::vector{p.left, p.top, p.width, p.height}))
            << p.name;
    }
    // Labels are checked by caption only; their positions are not in the table above.
    const std::pair<Label&, const char*> captions[] = {
        {form->StaticText4(), "Description:"},
        {form->StepLabel(), "Steps to reproduce:"},
        {form->Reason(), "Reason..."},
        {form->LabelName(), "Your name:"},
        {form->StaticText2(), "Your Company:"},
        {form->StaticText3(), "Your email address:"},
        {form->StaticText5(), "Your Computer:"},
        {form->StaticText6(), "Product:"},
        {form->StaticText7(), "Classification:"},
        {form->StaticText8(), "Comments:"},
    };
    for (const auto& [label, text] : captions) EXPECT_EQ(label.Text(), text);
    EXPECT_EQ(form->SendButton().Caption(), "Send");
    EXPECT_TRUE(form->CancelButton().Cancel());
    EXPECT_TRUE(form->iDetails().ReadOnly());
    // The Tab key goes from the name to the company field, and on through the details page.
    EXPECT_EQ(NextTabStop(form->iName().Widget()), form->iCompany().Widget());
    EXPECT_EQ(NextTabStop(form->iProduct().Widget()), form->iClassification().Widget());
    EXPECT_EQ(NextTabStop(form->CancelButton().Widget()), form->SendButton().Widget());
    EXPECT_EQ(form->Timer1().Mode(), Timer::kModeMultiple);
    EXPECT_EQ(form->Timer1().Period(), 500);
    EXPECT_EQ((std::vector{form->Tab().Caption(0), form->Tab().Caption(1), form->Tab().Caption(2)}),
              (std::vector<std::string>{"Description", "Your details", "Application details"}));

    // Status shows inside the form, beside the buttons, at any size.
    form->Show();
    // At the form's own size and a larger one, the status label must stay inside the content area,
    // left of Cancel and on Cancel's row.
    for (const auto& [width, height] : {std::pair{600, 500}, std::pair{900, 700}}) {
        form->SetSize(width, height);
        const QRect status = form->Status().Widget()->geometry();
        EXPECT_TRUE(form->Content()->rect().contains(status)) << width;
        EXPECT_LT(status.right(), form->CancelButton().Widget()->geometry().left()) << width;
        EXPECT_EQ(status.top(), form->CancelButton().Widget()->geometry().top()) << width;
    }
}

// A screen reader names each field by the label beside it, not by what the field holds.
TEST_F(BugReporterForm, FieldsAreNamedByTheirLabels)
{
    auto form = NewForm();
    // The description's accessible name follows its label's current caption, so the caption is
    // changed first and the new text expected.
    form->StaticText4().SetText("Please describe the feature:"); // an entry point replaces this caption
    const std::pair<Control&, const char*> fields[] = {
        {form->iDescription(), "Please describe the feature:"},
        {form->iSteps(), "Steps to reproduce:"},
        {form->iName(), "Your name:"},
        {form->iCompany(), "Your Company:"},
        {form->iEmail(), "Your email address:"},
        {form->iComputer(), "Your Computer:"},
        {form->iProduct(), "Product:"},
        {form->iComment(), "Comments:"},
        {form->iClassification(), "Classification:"},
        {form->iDetails(), "Application details"},
    };
    // With text in the name field, its accessible name must still be the label, while its value
    // carries the text.
    form->iName().SetText("Anna Berg");
    for (const auto& [field, name] : fields) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field.Widget());
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), name);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->iName().Widget())->text(QAccessible::Value).toStdString(),
              "Anna Berg");
}

// The form opens with the focus in the description: what is typed goes there, never to Cancel.
TEST_F(BugReporterForm, OpensWithTheFocusInTheDescription)
{
    auto form = NewForm();
    // Compared with FocusWidget rather than Widget, since the focus can sit on a widget inside the
    // control.
    EXPECT_EQ(form->Widget()->focusWidget(), form->iDescription().FocusWidget());
}

// A line break pasted into a single-line field becomes a blank, so it cannot reach the report.
TEST_F(BugReporterForm, SingleLineFieldsHoldOneLine)
{
    auto form = NewForm();
    form->Show();
    // The paste goes through the editor as a user's would, and SetText on the company checks that
    // text set by code is flattened too.
    QGuiApplication::clipboard()->setText("Anna\nClassification: Security Problem");
    form->iName().SetText("");
    form->iName().Editor()->paste();
    EXPECT_EQ(form->iName().Text(), "Anna Classification: Security Problem");
    form->iCompany().SetText("ACME\r\nInc");
    EXPECT_EQ(form->iCompany().Text(), "ACME Inc");
    const Lines report = form->MakeReport();
    // Report elements 1, 2 and 6 are Name, Company and Classification.
    EXPECT_EQ(report[1], "Name: Anna Classification: Security Problem");
    EXPECT_EQ(report[2], "Company: ACME Inc");
    // Classification stays empty: the pasted header text stays inside the name line.
    EXPECT_EQ(report[6], "Classification: ");
}

TEST_F(BugReporterForm, ComputerCaptionIsLocalized)
{
    // An empty language and one without a translation both give the English caption.
    EXPECT_EQ(BugReporter::kComputer(""), "Your Computer:");
    Localization::AddTranslation("BugReporter.kComputer", "de", "Ihr Computer:");
    EXPECT_EQ(BugReporter::kComputer("de"), "Ihr Computer:");
    EXPECT_EQ(BugReporter::kComputer("fr"), "Your Computer:");
    // LANGUAGE is set empty so LC_ALL decides the form's language. Afterwards LC_ALL and the
    // translations are removed, and LANGUAGE stays set but empty.
    setenv("LANGUAGE", "", 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(NewForm()->StaticText5().Text(), "Ihr Computer:");
    unsetenv("LC_ALL");
    Localization::ClearTranslations();
}

TEST_F(BugReporterForm, PrefillsTheUsersDetails)
{
    // Only the address book's email is set here; the name, computer and version come from the
    // fixture. With no shared setting, Company is empty and editable, and the comment starts as
    // the product text.
    addressBookEmail = "anna@example.org";
    auto form = NewForm();
    EXPECT_EQ(form->iName().Text(), "Anna Berg");
    EXPECT_EQ(form->iComputer().Text(), "Annas MacBook");
    EXPECT_EQ(form->iCompany().Text(), "");
    EXPECT_FALSE(form->iCompany().ReadOnly());
    EXPECT_EQ(form->iEmail().Text(), "anna@example.org");
    EXPECT_FALSE(form->iEmail().ReadOnly());
    EXPECT_EQ(form->iProduct().Text(), "Zelvanto 1.2.3 long");
    EXPECT_EQ(form->iComment().Text(), "Zelvanto 1.2.3 long");
    EXPECT_EQ(form->iDescription().Text(), "");
    EXPECT_EQ(form->iSteps().Text(), "");
}

TEST_F(BugReporterForm, SharedSettingsDecideCompanyAndEmail)
{
    const struct {
        std::string company;
        bool companyReadOnly;
        std::string email;
        bool emailReadonly;
        std::optional<std::string> addressBook;
        const char* shownEmail;
    } cases[] = {
        {"Kolmera", true, "", true, "book@example.org", "book@example.org"}, // read-only still gets the book's
        {"", false, "set@example.org", false, "book@example.org", "set@example.org"},
        {"", false, "", false, std::nullopt, ""}, // no address: quietly empty
    };
    for (const auto& c : cases) {
        // The shared settings are static, so each case sets all four before making its form. An
        // empty read-only email setting still shows the address book's address, and a set address
        // wins over the book's.
        BugReporter::CompanyName = c.company;
        BugReporter::CompanyNameReadOnly = c.companyReadOnly;
        BugReporter::EmailAddress = c.email;
        BugReporter::EmailAddressReadonly = c.emailReadonly;
        addressBookEmail = c.addressBook;
        auto form = NewForm();
        EXPECT_EQ(form->iCompany().Text(), c.company);
        EXPECT_EQ(form->iCompany().ReadOnly(), c.companyReadOnly);
        EXPECT_EQ(form->iEmail().Text(), c.shownEmail);
        EXPECT_EQ(form->iEmail().ReadOnly(), c.emailReadonly);
        form->Close();
    }
}

TEST_F(BugReporterForm, ClassificationLists)
{
    auto bug = NewForm();
    // The bug list starts with an empty row and selects it.
    bug->SetClassificationBugReport();
    Lines rows;
    for (int i = 0; i < bug->iClassification().ListCount(); ++i) rows.push_back(bug->iClassification().List(i));
    EXPECT_EQ(rows, (Lines{"", "not set", "Crash", "Application froze", "Data loss", "Security Problem", "Performance",
                           "User Interface", "Usability", "Bug", "Important Bug"}));
    EXPECT_EQ(bug->iClassification().ListIndex(), 0);

    auto wish = NewForm();
    // The feature list also starts with an empty row but selects nothing (index -1), so Text is
    // empty.
    wish->SetClassificationFeatureRequest();
    rows.clear();
    for (int i = 0; i < wish->iClassification().ListCount(); ++i) rows.push_back(wish->iClassification().List(i));
    EXPECT_EQ(rows, (Lines{"", "Wish", "Feature request", "Feature order (will cost money)"}));
    EXPECT_EQ(wish->iClassification().ListIndex(), -1);
    EXPECT_EQ(wish->iClassification().Text(), "");
}

TEST_F(BugReporterForm, FeatureRequestModeHidesTheSteps)
{
    auto form = NewForm();
    // DisableSteps hides the steps label and field and fills the field with n/a. The description
    // grows from 136 to 269 pixels high, with its top and width unchanged.
    form->DisableSteps();
    EXPECT_FALSE(form->StepLabel().Visible());
    EXPECT_FALSE(form->iSteps().Visible());
    EXPECT_EQ(form->iSteps().Text(), "n/a");
    EXPECT_EQ(form->iDescription().Height(), 269);
    EXPECT_EQ(form->iDescription().Top(), 134);
    EXPECT_EQ(form->iDescription().Width(), 520);
    // A change made by code leaves the automatic send armed.
    EXPECT_EQ(form->AutoSendTimer().Mode(), Timer::kModeSingle);
}

// Left alone the form presses Send once, a minute after it opened (offline: the save dialog).
TEST_F(BugReporterForm, SendsByItselfUnlessTheUserTookOver)
{
    // Typing in the name keeps the automatic send. Changing the tab, typing in the description or
    // steps, or pressing Send stops it.
    const struct {
        const char* what;
        std::function<void(BugReporter&)> userAction;
        bool sends;
    } cases[] = {
        {"left alone", [](BugReporter&) {}, true},
        {"name edited", [](BugReporter& f) { QTest::keyClicks(f.iName().Widget(), "x"); }, true},
        {"tab changed", [](BugReporter& f) { f.Tab().SetValue(1); }, false},
        {"description typed", [](BugReporter& f) { QTest::keyClicks(f.iDescription().Editor(), "It broke"); }, false},
        {"steps typed", [](BugReporter& f) { QTest::keyClicks(f.iSteps().Editor(), "1."); }, false},
        {"Save... pressed, dialog cancelled", [](BugReporter& f) { f.SendButton().Push(); }, false},
    };
    // Each case gets a fresh form. At one millisecond short of the minute nothing may have opened,
    // and at the minute exactly one dialog opens if the case sends. Ten more minutes must add
    // none.
    for (const auto& c : cases) {
        auto form = NewForm();
        form->Show();
        c.userAction(*form);
        // Cleared after the user action, so the dialog a Send press opened is not counted.
        dialogs.clear();
        Timer::AdvanceVirtualClock(59999);
        EXPECT_TRUE(dialogs.empty()) << c.what;
        Timer::AdvanceVirtualClock(1);
        EXPECT_EQ(dialogs.size(), c.sends ? 1u : 0u) << c.what;
        Timer::AdvanceVirtualClock(600000);
        EXPECT_EQ(dialogs.size(), c.sends ? 1u : 0u) << c.what << ": only once";
        form->Close();
    }
}

TEST_F(BugReporterForm, CancelAndEscapeCloseTheForm)
{
    auto form = NewForm();
    form->Show();
    // Cancel closes the form without a dialog. Escape goes to the active window, so the other form
    // is made active first.
    form->CancelButton().Push();
    EXPECT_FALSE(form->IsOpen());

    auto other = NewForm();
    other->Show();
    QApplication::setActiveWindow(other->Widget());
    QTest::keyClick(other->Widget(), Qt::Key_Escape);
    EXPECT_FALSE(other->IsOpen());
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(BugReporterForm, ShowModalReturnsOnceTheFormCloses)
{
    auto form = NewForm();
    // The push is queued to run inside ShowModal's event loop; ShowModal returning at all shows
    // that closing ends that loop.
    QTimer::singleShot(0, [&] { form->CancelButton().Push(); });
    form->ShowModal();
    EXPECT_FALSE(form->IsOpen());
}

TEST_F(BugReporterForm, ScreenshotsOfTheThreeTabs)
{
    addressBookEmail = "anna@example.org";
    auto form = NewForm();
    form->SetClassificationBugReport();
    form->Reason().SetText("Please enter your bug report in this form:");
    // A status text is set so that the status check below has drawn text to find.
    form->SetDetails("screenshot", nullptr, nullptr);
    form->Status().SetText("Error: 109");
    form->Show();
    const fs::path folder = TestPaths::Screenshots();
    fs::create_directories(folder);
    const char* names[] = {"description", "your-details", "application-details"};
    for (int tab = 0; tab < 3; ++tab) {
        form->Tab().SetValue(tab);
        // Events are processed so the chosen page is laid out and painted before the grab.
        QCoreApplication::processEvents();
        const QImage shot = form->Widget()->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_TRUE(
            shot.save(QString::fromStdString((folder / (std::string("bugreporter-") + names[tab] + ".png")).string())));
        // The page's own field shows white where it lies.
        const Control& field = tab == 0   ? static_cast<Control&>(form->iDescription())
                               : tab == 1 ? static_cast<Control&>(form->iName())
                                          : static_cast<Control&>(form->iDetails());
        // A point 30 pixels in from the field's right edge and 6 up from its bottom is mapped to
        // form coordinates, scaled by the device pixel ratio and must be pure white (lightness
        // 255).
        const QPoint inside = field.Widget()->mapTo(form->Widget(), QPoint(field.Width() - 30, field.Height() - 6));
        EXPECT_EQ(shot.pixelColor(inside * shot.devicePixelRatio()).lightness(), 255) << names[tab];
        // What became of an upload can be read in the form.
        const QRect status = form->Status().Widget()->geometry();
        // Counts pixels darker than mid-grey along the status label's middle row; any such pixel
        // shows its text was drawn on this page.
        int dark = 0;
        for (int x = status.left(); x <= status.right(); ++x)
            if (shot.pixelColor(QPoint(x, status.center().y()) * shot.devicePixelRatio()).lightness() < 128) ++dark;
        EXPECT_GT(dark, 0) << names[tab];
    }
}
