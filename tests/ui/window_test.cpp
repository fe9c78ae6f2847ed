/*
 * Exercises the window and control toolkit end to end under a running Qt toolkit: opening and
 * closing windows through the OpenOrNew and Find accessors, locked-edge layout when code sets the
 * height, canvas painting and mouse handling, accessibility presses, routing of exceptions thrown
 * in event handlers to the registered Application, rich text in a text area, and Picture loading,
 * scaling and exchange as a host object. ProbeWindow and PaintedWindow push what happens into the
 * shared gEvents list, which each WindowTest case starts empty. After each case the fixture closes
 * every window and unregisters the application, so the next case finds neither. Two of the Picture
 * tests start the toolkit themselves because they do not use the fixture.
 */
#include "ControlNamed.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "ui/Canvas.h"
#include "ui/Graphics.h"
#include "ui/Label.h"
#include "ui/ListBox.h"
#include "ui/MenuItem.h"
#include "ui/PictureObject.h"
#include "ui/PushButton.h"
#include "ui/TabPanel.h"
#include "ui/TextArea.h"
#include "ui/TextField.h"

#include "runtime/Exceptions.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Shared record of open, close and paint events from the probe windows; the fixture clears it
// before each case, so expectations can compare whole sequences.
std::vector<std::string> gEvents;

// A 640 by 716 window with three canvases and one label; the canvases' locks are what the layout
// test recomputes when code sets the height, and area's Open handler and the window's Open and
// Close handlers write to gEvents.
class ProbeWindow : public Window {
public:
    // Null until CreateControls has run.
    Canvas* area = nullptr;
    Canvas* stretched = nullptr;
    Canvas* follower = nullptr;
    Label* label = nullptr;

protected:
    void Layout() override
    {
        SetTitle("Probe");
        // The starting height of 716 is what the locked controls' margins are measured against:
        // stretched leaves 716 - (98 + 566) = 52 below it, and follower leaves 716 - (676 + 20) =
        // 20.
        SetSize(640, 716);
        // A height below 400 is raised to 400, as the layout test checks with 100.
        SetMinimumSize(640, 400);
        // Not resizeable by the user, yet SetHeight from code still changes the height and lays
        // the controls out again.
        SetResizeable(false);
    }
    void CreateControls() override
    {
        area = Add<Canvas>("area");
        area->SetBounds(10, 10, 40, 20);
        // Records its own open; the first test expects it before the window's Open event.
        area->Open = [](Control& c) { gEvents.push_back("open " + c.Name()); };
        stretched = Add<Canvas>("stretched");
        stretched->SetBounds(20, 98, 600, 566);
        // Locked on all four sides, so it keeps every margin and its height grows and shrinks with
        // the window's.
        stretched->SetLocks(true, true, true, true);
        follower = Add<Canvas>("follower");
        follower->SetBounds(35, 676, 187, 20);
        // Locked left and bottom only: it keeps its size and its distance from the bottom, so its
        // top moves with the height.
        follower->SetLocks(true, false, false, true);
        // Element 3 of a control set named StaticTexts; ControlNamed finds it only when given that
        // index.
        label = Add<Label>("StaticTexts", 3);
        label->SetBounds(39, 167, 150, 20);
    }
    void Event_Open() override { gEvents.push_back("open window"); }
    void Event_Close() override { gEvents.push_back("close window"); }
};

// Records the unhandled exceptions it receives and answers whether they were handled.
class RecordingApp : public Application {
public:
    // What Event_UnhandledException returns; a false answer makes the event loop end with code 1,
    // as the last exception test expects.
    bool answer = true;
    std::vector<std::string> messages;
    bool Event_UnhandledException(RuntimeException& error) override
    {
        messages.push_back(error.Message());
        return answer;
    }
};

class WindowTest : public ::testing::Test {
protected:
    // The toolkit is started once for the whole suite, before any window is made.
    static void SetUpTestSuite() { StartToolkit(); }
    void SetUp() override { gEvents.clear(); }
    void TearDown() override
    {
        // Closes whatever a case left open, so OpenOrNew and Find in the next case start with no
        // probe window.
        CloseAllWindows();
        // Drops any RecordingApp, so exceptions in later cases do not reach it.
        Application::Register(nullptr);
    }
};

// Runs the event loop until it is told to quit; returns the exit code.
int RunLoopBriefly()
{
    // The timer fires after 50 ms inside the loop; 7 comes back only if nothing else ended the
    // loop first, so any other code shows what stopped it.
    QTimer::singleShot(50, [] { Application::Quit(7); });
    return Application::RunEventLoop();
}

TEST_F(WindowTest, OpenEventsComeAfterTheControlsAndTheAccessorKeepsOneWindow)
{
    auto first = Window::OpenOrNew<ProbeWindow>();
    // Controls get their Open events before the window gets its own.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"open area", "open window"}));
    EXPECT_TRUE(first->Visible());
    // A second call returns the same open window rather than making another.
    EXPECT_EQ(Window::OpenOrNew<ProbeWindow>(), first);
    EXPECT_EQ(ControlNamed(*first, "StaticTexts", 3), first->label);
    // Names are matched regardless of case.
    EXPECT_EQ(ControlNamed(*first, "statictexts", 3), first->label);
    // Without its index, an element of a control set is not found.
    EXPECT_EQ(ControlNamed(*first, "StaticTexts"), nullptr);

    first->Close();
    EXPECT_FALSE(first->IsOpen());
    EXPECT_EQ(gEvents.back(), "close window");
    // A closed window is no longer found, so the next OpenOrNew makes a new one.
    EXPECT_EQ(Window::Find<ProbeWindow>(), nullptr);
    auto second = Window::OpenOrNew<ProbeWindow>();
    EXPECT_NE(second, first);
}

TEST_F(WindowTest, LockedControlsFollowTheHeightCodeSets)
{
    auto w = Window::New<ProbeWindow>();
    w->SetHeight(540);
    EXPECT_EQ(w->Height(), 540);
    EXPECT_EQ(w->Content()->height(), 540);
    // The 52 below it is kept: 540 - 98 - 52 = 390.
    EXPECT_EQ(w->stretched->Height(), 390);
    EXPECT_EQ(w->stretched->Widget()->geometry(), QRect(20, 98, 600, 390));
    // The 20 below it is kept: 540 - 20 - 20 = 500.
    EXPECT_EQ(w->follower->Top(), 500);
    EXPECT_EQ(w->follower->Widget()->geometry(), QRect(35, 500, 187, 20));
    // area, for which the window sets no locks, keeps its geometry.
    EXPECT_EQ(w->area->Widget()->geometry(), QRect(10, 10, 40, 20));

    // Back at the starting height, the controls return to their designed bounds.
    w->SetHeight(716);
    EXPECT_EQ(w->stretched->Height(), 566);
    EXPECT_EQ(w->follower->Top(), 676);
    w->SetHeight(100); // below the minimum
    EXPECT_EQ(w->Height(), 400);
}

TEST_F(WindowTest, CanvasPaintsBackdropThenItsPaintEvent)
{
    auto w = Window::New<ProbeWindow>();
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The 4 by 4 backdrop is drawn first; at (1, 1), where the handler paints nothing, it is still
    // red.
    w->area->SetBackdrop(std::make_shared<Picture>(red));
    w->area->Paint = [](Canvas&, Graphics& g) {
        g.SetForeColor(Color::FromRGB(0x0000FF));
        // Paints blue from x = 20 to the right edge, over whatever the backdrop left there, so
        // (30, 10) must be blue.
        g.FillRect(20, 0, g.Width() - 20, g.Height());
    };
    // grab() paints the widget off screen at once, which runs the backdrop and then the Paint
    // handler.
    const QImage shot = w->area->Widget()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(30, 10), QColor(Qt::blue));
}

// A window whose canvas writes down each paint.
class PaintedWindow : public Window {
protected:
    void Layout() override { SetTitle("Painted"); }
    void CreateControls() override
    {
        Canvas* area = Add<Canvas>("area");
        area->SetBounds(0, 0, 40, 20);
        area->Paint = [](Canvas&, Graphics&) { gEvents.push_back("paint"); };
    }
};

// The first-paint handler runs once a shown window has painted its content, not before, and once.
TEST_F(WindowTest, TheFirstPaintHandlerRunsOnceTheContentIsPainted)
{
    // The handler is global for all windows; it is cleared again after the wait, so later cases do
    // not record into gEvents.
    Window::SetFirstPaintHandler([](Window& window) { gEvents.push_back("first paint " + window.Title()); });
    const auto count = [](const char* event) { return std::count(gEvents.begin(), gEvents.end(), event); };
    const auto window = Window::New<PaintedWindow>();
    // The first paint comes through the event loop, so the test polls until it is seen.
    ASSERT_TRUE(WaitFor([&] { return count("first paint Painted") > 0; }));
    Window::SetFirstPaintHandler(nullptr);
    EXPECT_EQ(count("first paint Painted"), 1);
    const auto painted = std::find(gEvents.begin(), gEvents.end(), "paint");
    // std::find gives end() when nothing matches; the canvas's paint must come strictly before the
    // first-paint record.
    EXPECT_LT(painted, std::find(gEvents.begin(), gEvents.end(), "first paint Painted"));
}

// Writes down the canvas's mouse events; its MouseDown takes the click when `take` says so.
void RecordMouse(Canvas& canvas, const bool& take, std::vector<std::string>& mouse)
{
    // Both lambdas capture take and mouse by reference: changing take after this call decides what
    // later presses return, and both must outlive any event the canvas raises.
    canvas.MouseDown = [&](Canvas&, int x, int y) {
        mouse.push_back("down " + std::to_string(x) + "," + std::to_string(y));
        // True tells the canvas it takes the click, which is what lets MouseUp follow.
        return take;
    };
    canvas.MouseUp = [&](Canvas&, int x, int y) {
        mouse.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
}

TEST_F(WindowTest, MouseUpComesOnlyAfterATakenMouseDown)
{
    auto w = Window::New<ProbeWindow>();
    bool take = false;
    std::vector<std::string> mouse;
    RecordMouse(*w->area, take, mouse);
    QWidget* surface = w->area->Widget();
    // take is false, so only the down is recorded.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(5, 6));
    take = true;
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(7, 8));
    // Once the down was taken, the up arrives with its coordinates even outside the 40 by 20
    // canvas.
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(300, 300)); // released outside the canvas
    EXPECT_EQ(mouse, (std::vector<std::string>{"down 5,6", "down 7,8", "up 300,300"}));
}

TEST_F(WindowTest, AssistiveTechnologyPressesACanvasAsAClickAtItsCentre)
{
    auto w = Window::New<ProbeWindow>();
    bool take = false;
    std::vector<std::string> mouse;
    RecordMouse(*w->area, take, mouse);
    w->area->SetAccessibleName("?");
    // Qt's accessibility interface for the canvas's widget, the path a screen reader takes.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w->area->Widget());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "?");
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // With take false, this press records only a down.
    actions->doAction(QAccessibleActionInterface::pressAction());
    take = true;
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The area canvas is 40 by 20, so its centre is 20,10.
    const int x = w->area->Width() / 2, y = w->area->Height() / 2;
    const std::string centre = std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(mouse, (std::vector<std::string>{"down " + centre, "down " + centre, "up " + centre}));
}

TEST_F(WindowTest, ExceptionInAnEventReachesTheApplicationAndTheAppGoesOn)
{
    auto app = std::make_shared<RecordingApp>();
    Application::Register(app);
    auto w = Window::New<ProbeWindow>();
    // Thrown while Qt delivers the mouse press; the test expects the exception caught and its
    // message passed to the registered application.
    w->area->MouseDown = [](Canvas&, int, int) -> bool { throw NilObjectException("from MouseDown"); };
    QTest::mouseClick(w->area->Widget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(app->messages, (std::vector<std::string>{"from MouseDown"}));
    EXPECT_EQ(RunLoopBriefly(), 7); // not ended by the exception
}

TEST_F(WindowTest, ExceptionWhilePaintingArrivesAfterThePaint)
{
    auto app = std::make_shared<RecordingApp>();
    Application::Register(app);
    auto w = Window::New<ProbeWindow>();
    w->area->Paint = [](Canvas&, Graphics&) { throw RuntimeException("from Paint"); };
    // grab() runs Paint synchronously; the exception it throws is held until the event loop runs.
    w->area->Widget()->grab();
    EXPECT_TRUE(app->messages.empty()); // not while painting
    // Processing pending events is when the held exception reaches the application.
    QCoreApplication::processEvents();
    EXPECT_EQ(app->messages, (std::vector<std::string>{"from Paint"}));
}

TEST_F(WindowTest, UnhandledExceptionNotDealtWithQuitsWithCodeOne)
{
    auto app = std::make_shared<RecordingApp>();
    // Not handled, so the loop is expected to end with code 1 rather than the timer's 7.
    app->answer = false;
    Application::Register(app);
    auto w = Window::New<ProbeWindow>();
    w->area->MouseDown = [](Canvas&, int, int) -> bool { throw RuntimeException("fatal"); };
    QTest::mouseClick(w->area->Widget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(RunLoopBriefly(), 1);
}

TEST_F(WindowTest, TextAreaShowsRtfAsStyledReadOnlyText)
{
    auto w = Window::New<ProbeWindow>();
    auto* text = w->Add<TextArea>("TextArea1");
    text->SetReadOnly(true);
    // In this RTF, colour table entry 1 is red, \qc centres the paragraph, and \b\cf1 make "bold"
    // bold and red; the closing \par leaves no trailing newline in Text().
    text->SetRTFData(R"({\rtf1{\colortbl;\red255\green0\blue0;}\qc plain {\b\cf1 bold}\par next\par})");
    EXPECT_EQ(text->Text(), "plain bold\nnext");
    EXPECT_TRUE(text->ReadOnly());
    QTextCursor cursor(text->Editor()->document());
    // A cursor's char format is that of the character before it; with p=0 up to the space at 5,
    // b=6 and o=7, position 8 follows the 'o' of "bold".
    cursor.setPosition(8); // inside "bold"
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Empty RTF data clears the text.
    text->SetRTFData("");
    EXPECT_EQ(text->Text(), "");
}

// A window's controls go first, its widgets when the event loop deletes them: what the widgets do in
// between reaches no control.
TEST_F(WindowTest, WidgetsThatOutliveTheirControlsReachNoControl)
{
    auto w = Window::New<ProbeWindow>();
    std::vector<std::string> raised;
    auto* area = w->Add<TextArea>("area");
    area->TextChange = [&](TextArea&) { raised.emplace_back("area"); };
    auto* field = w->Add<TextField>("field");
    field->TextChange = [&](TextField&) { raised.emplace_back("field"); };
    auto* button = w->Add<PushButton>("button");
    button->Action = [&](PushButton&) { raised.emplace_back("button"); };
    auto* tabs = w->Add<TabPanel>("tabs");
    tabs->AppendTab("eins");
    tabs->AppendTab("zwei");
    tabs->Change = [&](TabPanel&) { raised.emplace_back("tabs"); };
    auto* list = w->Add<ListBox>("list");
    list->AddRow("row");
    list->Change = [&](ListBox&) { raised.emplace_back("list"); };
    // A QPointer turns null when its widget is deleted, which tells whether the widgets are still
    // alive after the window is gone.
    const QPointer<QTextEdit> editor = area->Editor();
    const QPointer<QLineEdit> line = field->Editor();
    const QPointer<QPushButton> push = static_cast<QPushButton*>(button->Widget());
    const QPointer<QTabBar> bar = tabs->Widget()->findChild<QTabBar*>();
    const QPointer<QTableWidget> grid = list->Table();

    w->Close();
    // Releases the test's own reference to the closed window.
    w.reset();
    QCoreApplication::processEvents(); // the window goes; its widgets wait for the deferred deletes
    // Widgets that were already deleted could not be driven, and the check below would prove
    // nothing.
    ASSERT_TRUE(editor && line && push && bar && grid);
    editor->setPlainText("typed");
    QTest::keyClicks(line, "typed");
    push->click();
    bar->setCurrentIndex(1);
    grid->selectRow(0);
    // None of the five widget actions reached a handler.
    EXPECT_EQ(raised, std::vector<std::string>{});
}

TEST(Picture, OpensReadablePicturesOnly)
{
    StartToolkit();
    const QString dir = QDir::tempPath() + "/zelvanto-picture-test";
    // mkpath also succeeds when the folder already exists.
    QDir().mkpath(dir);
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(dir + "/good.png"));
    QFile broken(dir + "/broken.png");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A file that starts with the PNG signature but has no valid chunks after it.
    broken.write("\x89PNG\r\n\x1a\nnot really");
    broken.close();

    auto good = Picture::Open((dir + "/good.png").toStdString());
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Width(), 3);
    EXPECT_EQ(good->Height(), 2);
    // A file that cannot be read as a picture gives null, and so does a missing one.
    EXPECT_EQ(Picture::Open((dir + "/broken.png").toStdString()), nullptr);
    EXPECT_EQ(Picture::Open((dir + "/missing.png").toStdString()), nullptr);

    // Only the header is decoded on opening: pixels damaged behind an intact one make an empty
    // picture once drawn, not a crash.
    QFile whole(dir + "/good.png");
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(dir + "/cut-in-pixels.png");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Cuts the copy two bytes into the IDAT chunk: the header chunks before it stay whole, the
    // pixel data does not.
    cut.write(bytes.left(bytes.indexOf("IDAT") + 6));
    cut.close();
    auto damaged = Picture::Open((dir + "/cut-in-pixels.png").toStdString());
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->Width(), 3);
    // Image, Rendering and LockPixels all give empty results for the damaged file instead of
    // failing.
    EXPECT_TRUE(damaged->Image().isNull());
    EXPECT_TRUE(damaged->Rendering().isNull());
    EXPECT_EQ(damaged->LockPixels().data, nullptr);
    // Paired with LockPixels even when it gave no data.
    damaged->UnlockPixels();
    QDir(dir).removeRecursively();
}

// Half a picture's size, red on the left and blue on the right, through Graphics as canvases draw.
// Half a picture's size in points, on a device of pixelRatio pixels per point.
std::vector<QRgb> DrawnAtHalfSize(const Picture& picture, double pixelRatio = 1)
{
    // Integer halves: an 8 by 4 picture is drawn at 4 by 2 points.
    const int width = picture.Width() / 2, height = picture.Height() / 2;
    // With pixelRatio 1.5, the target is 6 by 3 device pixels for those 4 by 2 points.
    QImage target((QSizeF(width, height) * pixelRatio).toSize(), QImage::Format_RGB32);
    target.setDevicePixelRatio(pixelRatio);
    // Black wherever nothing is drawn, which is how the damaged picture shows up.
    target.fill(Qt::black);
    QPainter painter(&target);
    Graphics g(painter, width, height);
    g.DrawPicture(picture, 0, 0, width, height, 0, 0, picture.Width(), picture.Height());
    painter.end();
    // The top-left and top-right device pixels, so the red and blue halves each supply one.
    return {target.pixel(0, 0), target.pixel(target.width() - 1, 0)};
}

// A whole picture drawn smaller than it is comes from a copy at that size: from the file's bytes
// before the pixels are decoded, from the pixels after; a plug-in's writes show once it clears the
// cache, and damaged pixels draw nothing.
TEST(Picture, DrawnSmallerFromAScaledCopyThatFollowsThePixels)
{
    QImage halves(8, 4, QImage::Format_ARGB32);
    halves.fill(Qt::red);
    // The right half, x from 4 to 7, is blue and the left half stays red.
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) halves.setPixel(x, y, QColor(Qt::blue).rgba());
    // The process id keeps the file name apart from other runs going on at the same time.
    const QString file = QDir::temp().filePath(QString("halves-%1.png").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(halves.save(file));
    const std::vector<QRgb> redBlue{qRgb(255, 0, 0), qRgb(0, 0, 255)};

    const PictureRef fromFile = Picture::Open(file.toStdString());
    ASSERT_TRUE(fromFile);
    const PictureRef fromImage = std::make_shared<Picture>(halves);
    for (const PictureRef& picture : {fromFile, fromImage}) {
        // Drawn at 1.5 pixels per point first, then at 1.
        EXPECT_EQ(DrawnAtHalfSize(*picture, 1.5), redBlue);
        EXPECT_EQ(DrawnAtHalfSize(*picture), redBlue);
        // Overwrites every pixel with green through the locked buffer, row by row, using
        // bytesPerRow.
        const Picture::Pixels pixels = picture->LockPixels();
        ASSERT_NE(pixels.data, nullptr);
        for (int y = 0; y < pixels.height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(pixels.data + y * pixels.bytesPerRow);
            std::fill(row, row + pixels.width, qRgb(0, 255, 0));
        }
        picture->UnlockPixels();
        // The scaled copy made by the earlier draws is still used.
        EXPECT_EQ(DrawnAtHalfSize(*picture), redBlue); // until the cache is cleared
        picture->ClearCache();
        // After ClearCache, the copy is made again from the green pixels.
        EXPECT_EQ(DrawnAtHalfSize(*picture), std::vector<QRgb>(2, qRgb(0, 255, 0)));
    }

    QFile whole(file);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Cut two bytes into IDAT, as in the opening test.
    whole.write(bytes.left(bytes.indexOf("IDAT") + 6));
    whole.close();
    const PictureRef damaged = Picture::Open(file.toStdString());
    ASSERT_TRUE(damaged);
    // Nothing is drawn, so both sampled pixels keep the black fill.
    EXPECT_EQ(DrawnAtHalfSize(*damaged), std::vector<QRgb>(2, qRgb(0, 0, 0)));
    // Empty once drawn, as when drawn at its size: not read again at each draw.
    EXPECT_EQ(QSize(damaged->Width(), damaged->Height()), QSize(0, 0));
    EXPECT_TRUE(damaged->Image().isNull());
    QFile::remove(file);
}

TEST(Picture, CrossesThePluginBoundaryAsAHostPicture)
{
    StartToolkit();
    QImage image(5, 7, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    const REALpicture host = PictureObject::FromImage(image);
    // Adopt takes over the reference FromImage returned without adding one, so the count is 1 and
    // owner releases the host picture when it goes.
    Ref<Object> owner = Ref<Object>::Adopt(reinterpret_cast<Object*>(host));
    EXPECT_EQ(owner->RefCount(), 1);
    const PictureRef picture = PictureObject::ToPicture(host);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Height(), 7);
    // Asking again for the same host picture gives the same Picture.
    EXPECT_EQ(PictureObject::ToPicture(host), picture);
    // A null host picture gives null.
    EXPECT_EQ(PictureObject::ToPicture(nullptr), nullptr);
}

} // namespace
