/*
 * Drives the info window through each of its topic methods and checks what a reader gets. It
 * covers the headline and text set for each topic, that the text fits its labels in the font they
 * really render with, and that one window is reused and then destroyed on close. It also checks
 * keyboard focus, screen-reader labelling and screenshots. The toolkit is started once for the
 * suite, and each test gets a fresh copy of the built resources. Closing every window afterwards
 * means each test starts with no info window open, so InfoWindow::Get creates one.
 */
#include "../app-core/AppTestSupport.h"

#include "help/InfoWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using Topic = void (InfoWindow::*)();

// One expected topic: the member function that shows it, the headline, the sentence the text must
// start with, its length in characters and its number of paragraphs, counted as lines because
// paragraphs are separated by a single newline.
struct TopicCase {
    Topic show;
    const char* headline;
    const char* firstSentence;
    // Checked with a 10% tolerance: 752 accepts anything from 677.2 to 827.2 characters.
    std::size_t length; // about
    int paragraphs;
};

const TopicCase kTopics[] = {
    {&InfoWindow::ShowCPU, "CPU",
     "Für macOS 10.12 Sierra ist ein Mac mit Intel Core 2 Duo, Core i3, Core i5, Core i7 oder Xeon Prozessor "
     "erforderlich.",
     752, 3},
    {&InfoWindow::ShowRAM, "RAM (Arbeitsspeicher)",
     "Apple schreibt mindestens zwei Gigabyte Arbeitsspeicher (RAM) für Sierra vor.", 556, 3},
    {&InfoWindow::ShowHD, "Festplatte",
     "Mindestens zehn Gigabyte freien Festplattenplatz benötigen Sie für die Installation von Sierra.", 747, 3},
    {&InfoWindow::ShowOpenCL, "OpenCL GPU",
     "OpenCL ist eine Technologie, die die Leistung der Grafikkarte für rechenintensive Programme nutzt.", 544, 2},
    {&InfoWindow::Show64, "64-Bit-Modus", "Der 64-Bit-Modus aktueller Intel-CPUs wird von Sierra zwingend benötigt.",
     520, 2},
    {&InfoWindow::ShowVRAM, "Video-RAM", "Apple macht keine Vorgaben zum Videospeicher.", 524, 3},
    {&InfoWindow::ShowRosetta, "PPC-Programme suchen", "Sierra läuft ausschließlich auf Intel-Macs.", 330, 2},
    {&InfoWindow::ShowAppStore, "App Store", "Zur Installation von Sierra brauchen Sie den Mac App Store.", 419, 3},
    {&InfoWindow::ShowOS, "OS X Version",
     "Vor der Installation von macOS 10.12 Sierra müssen Sie mindestens auf OS X 10.6.6 (Snow Leopard) updaten.", 396,
     2},
    {&InfoWindow::ShowModell, "Mac Modell", "Bestimmte Mac-Modelle werden nicht mehr von Apple unterstützt.", 443, 2},
    {&InfoWindow::ShowKEXT, "Extensions suchen", "32-Bit-System-Erweiterungen funktionieren unter Sierra nicht mehr.",
     444, 2},
    {&InfoWindow::ShowAirdrop, "Airdrop (ab Yosemite)",
     "Diese Funktion erlaubt den direkten Transfer von Dateien zwischen zwei Macs oder Mac und iPhone/iPad.", 479, 2},
    {&InfoWindow::ShowHandoff, "Handoff (ab Yosemite)",
     "Mit dieser Funktion können Sie Arbeiten, die Sie am Mac begonnen haben direkt am iPad oder iPhone weiterführen.",
     527, 2},
    {&InfoWindow::ShowSMS, "SMS (ab Yosemite)",
     "Mit dieser Funktion können Sie SMS-Nachrichten, die bei Ihrem iPhone ankommen, auf dem Mac empfangen.", 468, 2},
    {&InfoWindow::ShowCloud, "iCloud Drive (ab Yosemite)",
     "Diese Funktion stellt Ihnen einen Ordner auf Ihrem Mac zur Verfügung dessen Inhalt mit allen Macs, iPhones und "
     "iPads über iCloud synchronisiert wird, sofern alle Geräte mit derselben Apple-ID verknüpft sind.",
     456, 2},
    {&InfoWindow::ShowAnruf, "Anrufe (ab Yosemite)",
     "Mit dieser Funktion können Sie Anrufe, die bei Ihrem iPhone ankommen, auf dem Mac entgegennehmen und über die im "
     "Mac integrierte Hardware (Lautsprecher, Mikrofon) mit dem Anrufer sprechen.",
     550, 2},
    {&InfoWindow::ShowHotspot, "Instant Hotspot (ab Yosemite)",
     "Mit dieser Funktion können Sie ein in der Nähe befindliches iPhone direkt als Wlan-Hotsport für den "
     "Internet-Zugang benutzen, sofern beide Geräte mit derselben Apple-ID verknüpft sind und sich einen aktivierte "
     "und entsperrte SIM-Karten im iPhone befindet.",
     566, 2},
    {&InfoWindow::ShowMetal, "Metal (ab Sierra)",
     "Mit Metal führt Apple eine neue Schnittstelle zur Hardware-unterstützten Grafikbeschleunigung ein.", 461, 1},
    {&InfoWindow::ShowSiri, "Siri (ab Sierra)",
     "Um Apples digitale Assistentin Siri am Mac nutzen zu können, müssen Sie einen Mac beseitzen, der grundsätzlich "
     "für macOS 10.12 Sierra geeignet ist.",
     461, 1},
    {&InfoWindow::ShowAutoUnlock, "Auto Unlock (ab Sierra)",
     "Wer ein iPhone mit Touch ID in Bluetooth-Reichweite hat, kann seinen Mac automatisch entsperren, ohne jedesmal "
     "das Systempasswort eingeben zu müssen.",
     227, 1},
    {&InfoWindow::ShowApplePay, "Apple Pay (ab Sierra)",
     "Apple drahtloses Bezahlsystem benötigt mindestens ein iPhone mit Touch-ID oder eine Apple Watch in "
     "Bluetooth-Reichweite, um im Web per Apple Pay bezahlen zu können.",
     386, 1},
};

class InfoWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }
    void SetUp() override { bundle_.CopyBuiltResources(); }
    void TearDown() override { CloseAllWindows(); }

    // Finds the open info window without creating one; null once it has been closed.
    static std::shared_ptr<InfoWindow> Open() { return Window::Find<InfoWindow>(); }
    // Characters, not bytes.
    static std::size_t Length(const std::string& text) { return QString::fromStdString(text).size(); }

    TempBundle bundle_;
};

TEST_F(InfoWindowTest, EveryTopicFillsTheWindowAndFitsItsLabels)
{
    for (const TopicCase& topic : kTopics) {
        // Get hands back the same window while it is open, so each topic replaces the previous
        // topic's headline and text.
        auto window = InfoWindow::Get();
        (window.get()->*topic.show)();
        const std::string& text = window->Inhalt().Text();
        SCOPED_TRACE(topic.headline);
        EXPECT_EQ(window->Headline().Text(), topic.headline);
        // rfind starting at position 0 can only match at the very start, so this is a prefix test.
        EXPECT_EQ(text.rfind(topic.firstSentence, 0), 0u) << text;
        // Paragraphs are joined by exactly one newline: three paragraphs give two newlines, and
        // neither blank lines nor carriage returns may appear.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, topic.paragraphs);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_EQ(text.find("\n\n"), std::string::npos);
        // Length counts QString units, so an ä counts once where UTF-8 stores two bytes.
        EXPECT_NEAR(double(Length(text)), double(topic.length), topic.length * 0.1);
        EXPECT_TRUE(window->Visible());

        // Measured with the font the labels really use.
        const QWidget& headline = *window->Headline().Widget();
        // The headline must fit on one line of the label's width.
        EXPECT_LE(QFontMetrics(headline.font()).horizontalAdvance(QString::fromStdString(topic.headline)),
                  window->Headline().Width());
        const QWidget& inhalt = *window->Inhalt().Widget();
        // A 10000-pixel-high box leaves the wrapped height unlimited, so it can be compared with
        // the label's real height.
        const QRect wrapped = QFontMetrics(inhalt.font())
                                  .boundingRect(QRect(0, 0, window->Inhalt().Width(), 10000), Qt::TextWordWrap,
                                                QString::fromStdString(text));
        EXPECT_LE(wrapped.height(), window->Inhalt().Height());
    }
}

TEST_F(InfoWindowTest, LabelsUseAnInstalledFontAtTheirSizeAndWeight)
{
    auto window = InfoWindow::Get();
    // Get without a topic only creates the window; showing a topic is what makes it visible.
    EXPECT_FALSE(window->Visible()) << "created hidden";
    EXPECT_EQ(window->Title(), "Sierra Info");
    EXPECT_EQ(window->Width(), 640);
    EXPECT_EQ(window->Height(), 311);
    EXPECT_FALSE(window->Resizeable());
    // The references to the labels stay valid as long as window holds the window.
    const struct {
        const Label& label;
        bool bold;
    } labels[] = {{window->Headline(), true}, {window->Inhalt(), false}};
    for (const auto& l : labels) {
        const QFontInfo used(l.label.Widget()->font());
        // QFontInfo reports the font that was actually matched, so a family that is not installed
        // would show up here as a fallback.
        EXPECT_TRUE(QFontDatabase::hasFamily(used.family())) << used.family().toStdString();
        EXPECT_EQ(used.bold(), l.bold) << l.label.Name();
        EXPECT_EQ(used.pixelSize(), 13) << l.label.Name();
        EXPECT_EQ(l.label.TextColor(), Color::FromRGB(0x4C4C4C));
    }
}

TEST_F(InfoWindowTest, OneWindowAtATimeAndClosingDestroysIt)
{
    InfoWindow::Get()->ShowCPU();
    auto first = Open();
    ASSERT_NE(first, nullptr);
    // Moved so the next topic can show that the window keeps its position instead of being placed
    // anew.
    first->Widget()->move(120, 80);
    InfoWindow::Get()->ShowSiri();
    EXPECT_EQ(Open(), first) << "the next topic reuses the open window";
    EXPECT_EQ(first->Headline().Text(), "Siri (ab Sierra)");
    EXPECT_EQ(first->Widget()->pos(), QPoint(120, 80)) << "and keeps its place";
    // Activation arrives through the event loop, so events are processed before the active window
    // is asked for.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), first->Widget());

    // Closing through the menu destroys the window: Find then returns null and the next Get builds
    // a new one.
    first->ChooseMenuItem("FileClose");
    EXPECT_EQ(Open(), nullptr);
    InfoWindow::Get()->ShowHD();
    auto second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->Headline().Text(), "Festplatte");
    EXPECT_EQ(second->Inhalt().Text().find("Sierra läuft"), std::string::npos);
}

// The keyboard starts on the text, which a screen reader reads with its headline; the banner, a link
// out of the app that Return would follow, comes only after it. Each new topic is read from its text.
TEST_F(InfoWindowTest, TheFocusStartsOnTheTextNotOnTheBanner)
{
    InfoWindow::Get()->ShowCPU();
    auto window = Open();
    ASSERT_NE(window, nullptr);
    // Focus is only given inside the active window; qWaitFor polls until the toolkit has moved it
    // onto the text.
    QApplication::setActiveWindow(window->Widget());
    QWidget* text = window->Inhalt().Widget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == text; }));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(text);
    EXPECT_TRUE(read->text(QAccessible::Name).startsWith("Für macOS 10.12 Sierra"));
    // Exactly one label relation, the headline, lets a screen reader announce the topic together
    // with its text.
    const auto labelledBy = read->relations(QAccessible::Label);
    ASSERT_EQ(labelledBy.size(), 1);
    EXPECT_EQ(labelledBy.front().first->text(QAccessible::Name), "CPU");

    // Tab leaves the text for the banner; showing another topic must then bring focus back to the
    // text.
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->Header().Widget());
    InfoWindow::Get()->ShowSiri();
    EXPECT_EQ(QApplication::focusWidget(), text);
}

TEST_F(InfoWindowTest, ScreenshotsOfTopics)
{
    const fs::path folder = TestPaths::Screenshots();
    fs::create_directories(folder);
    // Three paragraphs; the longest headline over the longest one-paragraph text.
    const struct {
        Topic show;
        const char* file;
    } shots[] = {{&InfoWindow::ShowCPU, "help-cpu.png"}, {&InfoWindow::ShowHotspot, "help-hotspot.png"}};
    for (const auto& s : shots) {
        auto window = InfoWindow::Get();
        (window.get()->*s.show)();
        // Lets the new topic lay out and paint before the content widget is grabbed.
        QApplication::processEvents();
        const QImage shot = window->Content()->grab().toImage();
        ASSERT_TRUE(shot.save(QString::fromStdString((folder / s.file).string())));
        // The banner is dark, the text area light behind its grey text.
        EXPECT_LT(shot.pixelColor(QPoint(320, 54)).lightness(), 128) << s.file;
        EXPECT_GT(shot.pixelColor(QPoint(630, 305)).lightness(), 128) << s.file;
    }
}

} // namespace
