/*
 * Tests the app's canvases placed together in one window: the traffic-light bar, a feature icon,
 * the banner and the lettering. The suite builds one temporary bundle, copies the built pictures
 * into it and overwrites the two lettering pictures with solid blue and red fills, so the chosen
 * resolution shows up as a colour. Each test installs the companion members, opens a fresh window
 * and checks what it shows by grabbing pixels of the window's content. TearDown closes every
 * window and clears the URL handler.
 */
#include "AppTestSupport.h"
#include "FakeCompanions.h"

#include "core/AboutWindow.h"
#include "core/AmpelCanvas.h"
#include "core/BundlePictures.h"
#include "core/IconCanvas.h"
#include "core/KolmeraCanvas.h"
#include "core/SchriftZKCanvas.h"
#include "core/Settings.h"

#include "ui/ShowURL.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a picture of one solid colour, which makes the painted result easy to recognise in a
// pixel check.
PictureRef Solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return std::make_shared<Picture>(image);
}

// Set in SetUpTestSuite before any window exists, because CreateControls hands it to the icon.
PictureRef gIconPicture;

class CanvasWindow : public Window {
public:
    AmpelCanvas* light = nullptr;
    IconCanvas* icon = nullptr;
    KolmeraCanvas* banner = nullptr;
    SchriftZKCanvas* lettering = nullptr;

protected:
    // The white background makes any spot where no canvas paints read as Qt::white.
    void Layout() override
    {
        SetSize(640, 200);
        SetBackColor(Color::FromRGB(0xFFFFFF));
        SetMenuBarVisible(false);
    }
    void CreateControls() override
    {
        banner = Add<KolmeraCanvas>("Canvas1");
        banner->SetBounds(0, 0, 640, 58);
        lettering = Add<SchriftZKCanvas>("Canvas3");
        // These bounds are smaller than the picture on purpose. The lettering test expects the
        // canvas to resize itself to 310 x 22.
        lettering->SetBounds(162, 160, 300, 10);
        light = Add<AmpelCanvas>("oCPU");
        light->SetBounds(440, 100, 133, 18);
        icon = Add<IconCanvas>("fSiri");
        icon->SetBounds(40, 100, 50, 50);
        icon->SetBackdrop(gIconPicture);
    }
};

class CanvasTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The bundle is held by a raw pointer and deleted only in
    // TearDownTestSuite, so its resources and executable path last across every test.
    static void SetUpTestSuite()
    {
        StartToolkit();
        bundle_ = new TempBundle();
        bundle_->CopyBuiltResources();
        // Lettering pictures told apart by colour: standard blue, high resolution red.
        Solid(310, 22, Qt::blue)
            ->Image()
            .save(QString::fromStdString((bundle_->Resources() / "Schrift-QVRK.png").string()));
        // 620 x 44 is exactly twice 310 x 22, the size of the high-resolution lettering.
        Solid(620, 44, Qt::red)
            ->Image()
            .save(QString::fromStdString((bundle_->Resources() / "Schrift-QVRG.png").string()));
        gIconPicture = Solid(10, 10, Qt::green);
    }
    static void TearDownTestSuite()
    {
        delete bundle_;
        bundle_ = nullptr;
    }
    void SetUp() override
    {
        // Install registers the members only on its first call, but refills the entry table on
        // every call.
        FakeCompanions::Install();
        window_ = Window::New<CanvasWindow>();
    }
    void TearDown() override
    {
        window_.reset();
        CloseAllWindows();
        SetShowURLHandler(nullptr);
    }
    // Grabs the whole content widget, so x and y are window coordinates, not coordinates within
    // one canvas.
    QColor Pixel(int x, int y) const { return window_->Content()->grab().toImage().pixelColor(x, y); }

    static TempBundle* bundle_;
    std::shared_ptr<CanvasWindow> window_;
};

TempBundle* CanvasTest::bundle_ = nullptr;

TEST_F(CanvasTest, TrafficLightShowsItsBarOrNothing)
{
    // The bar's centre is its origin (440, 100) plus half of 133 x 18, rounded down to (66, 9).
    const QPoint centre(440 + 66, 100 + 9);
    EXPECT_EQ(window_->light->Image(), nullptr);
    EXPECT_EQ(Pixel(centre.x(), centre.y()), QColor(Qt::white));

    // Comparing with a second accessor call checks that the canvas keeps the very picture object
    // it was given.
    window_->light->SetImage(Anzeigebalken_rot());
    EXPECT_EQ(window_->light->Image(), Anzeigebalken_rot());
    const QColor red = Pixel(centre.x(), centre.y());
    // The thresholds leave room for the gradient and the highlight instead of expecting an exact
    // colour.
    EXPECT_GT(red.red(), 150);
    EXPECT_LT(red.green(), 100);
    window_->light->SetImage(Anzeigebalken_grun());
    const QColor green = Pixel(centre.x(), centre.y());
    EXPECT_GT(green.green(), 120);
    EXPECT_LT(green.red(), 100);

    // Setting nil clears the bar, and the white window background shows through again.
    window_->light->SetImage(nullptr);
    EXPECT_EQ(Pixel(centre.x(), centre.y()), QColor(Qt::white));
}

TEST_F(CanvasTest, CanvasesThatShowTextOrALightNameItForAssistiveTechnology)
{
    EXPECT_EQ(window_->banner->AccessibleName(), "Zelvanto, Kolmera");
    EXPECT_EQ(window_->lettering->AccessibleName(), "Bereit für macOS Sierra?");
    const struct {
        PictureRef picture;
        const char* name;
    } lights[] = {
        {Anzeigebalken_rot(), "Ampel rot, nicht kompatibel"},
        {Anzeigebalken_gelb(), "Ampel gelb, eingeschränkt kompatibel"},
        {Anzeigebalken_grun(), "Ampel grün, kompatibel"},
        {nullptr, ""},
    };
    // The last entry checks that no picture gives an empty name.
    for (const auto& light : lights) {
        window_->light->SetImage(light.picture);
        EXPECT_EQ(window_->light->AccessibleName(), light.name);
    }
    // Named by its row, whichever comes first, the row or the picture.
    window_->light->SetRowName("CPU");
    EXPECT_EQ(window_->light->AccessibleName(), "") << "no light shown, nothing to say";
    window_->light->SetImage(Anzeigebalken_gelb());
    EXPECT_EQ(window_->light->AccessibleName(), "CPU: Ampel gelb, eingeschränkt kompatibel");
    window_->light->SetRowName("RAM (Arbeitsspeicher)");
    EXPECT_EQ(window_->light->AccessibleName(), "RAM (Arbeitsspeicher): Ampel gelb, eingeschränkt kompatibel");
}

TEST_F(CanvasTest, IconTakesItsBackdropAtOpenAndPaintsItScaled)
{
    // After the window opens, pic holds the picture given as backdrop and Backdrop() is nil.
    EXPECT_EQ(window_->icon->pic, gIconPicture);
    EXPECT_EQ(window_->icon->Backdrop(), nullptr);
    // A point 45 px inside the 50 x 50 icon is still green, so the 10 x 10 picture was stretched
    // over the whole canvas.
    EXPECT_EQ(Pixel(40 + 45, 100 + 45), QColor(Qt::green));
}

TEST_F(CanvasTest, BannerWidensWithTheWindowBlackRightOfItsPicture)
{
    window_->SetResizeable(true);
    window_->SetWidth(800);
    EXPECT_EQ(window_->banner->Width(), 800);
    EXPECT_EQ(window_->banner->Height(), 58);
    // x 700 lies beyond the 640 px the banner picture covers, so the widened part paints black.
    EXPECT_EQ(Pixel(700, 30), QColor(Qt::black));
    const QColor picture = Pixel(320, 20);
    EXPECT_NE(picture, QColor(Qt::black));
    EXPECT_NE(picture, QColor(Qt::white));
}

TEST_F(CanvasTest, BannerClickOpensTheHomePageWhereverTheMouseIsReleased)
{
    std::vector<std::string> opened;
    SetShowURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    QWidget* banner = window_->banner->Widget();
    // The press inside the banner opens nothing. The release far outside it still opens the page,
    // exactly once.
    QTest::mousePress(banner, Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_TRUE(opened.empty());
    QTest::mouseRelease(banner, Qt::LeftButton, {}, QPoint(2000, 900));
    EXPECT_EQ(opened, (std::vector<std::string>{Settings::kHomePage}));
}

TEST_F(CanvasTest, LetteringSizesItselfAndPicksThePictureByScaleFactor)
{
    EXPECT_EQ(window_->lettering->Width(), 310);
    EXPECT_EQ(window_->lettering->Height(), 22);
    struct Case {
        double factor;
        QColor expected;
    };
    // 1.0 is the boundary: factors up to and including 1.0 pick the standard picture, and anything
    // above picks the high-resolution one.
    for (const Case c : {Case{0.5, Qt::blue}, Case{1.0, Qt::blue}, Case{1.0001, Qt::red}, Case{2.0, Qt::red}}) {
        FakeCompanions::gScaleFactor = c.factor;
        // The sample point is the lettering's origin plus half of 310 x 22.
        EXPECT_EQ(Pixel(162 + 155, 160 + 11), c.expected) << c.factor;
    }
    // Restored so later tests draw at factor 1.
    FakeCompanions::gScaleFactor = 1.0;
}

TEST_F(CanvasTest, AboutWindowShowsTheImprint)
{
    auto about = AboutWindow::Get();
    const std::string text = about->TextArea1()->Text();
    // rfind from position 0 is true only when the text starts with "Zelvanto\n".
    EXPECT_EQ(text.rfind("Zelvanto\n", 0), 0u);
    EXPECT_NE(text.find("Kolmera"), std::string::npos);
}

} // namespace
