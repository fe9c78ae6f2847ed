/*
 * Tests FontFor, which turns a control's family name, size and flags into a QFont. Names the
 * machine lacks, or the special System names, fall back to an installed family. Sizes map one
 * point to one pixel, and size 0 keeps the default.
 */
#include "UiTestSupport.h"

#include "ui/TextFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

class TextFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }
};

// Whatever a control names, the font really used is installed, in the size and weight the flags say.
TEST_F(TextFontTest, NamesTheMachineLacksFallBackToAnInstalledFamily)
{
    const QFont base = QApplication::font();
    const struct {
        const char* family;
        bool bold;
        const char* expected; // nullptr: the toolkit's default family
    } cases[] = {
        {"System", false, nullptr},
        {"", true, nullptr},
        {"DejaVu Sans Mono", false, "DejaVu Sans Mono"},
        {"Lucida Grande Bold", false, "DejaVu Sans Condensed"},
        {"Lucida Grande Bold", true, "DejaVu Sans Condensed"},
        {"lucida grande", true, "DejaVu Sans Condensed"},
        {"No Such Family Bold", true, nullptr},
    };
    for (const auto& c : cases) {
        const QFont font = FontFor(base, c.family, 13, c.bold, false, false);
        const QFontInfo used(font);
        EXPECT_EQ(used.family(), c.expected ? QString(c.expected) : QFontInfo(base).family()) << c.family;
        EXPECT_TRUE(QFontDatabase::hasFamily(used.family())) << c.family;
        EXPECT_EQ(used.bold(), c.bold) << c.family;
        EXPECT_EQ(used.pixelSize(), 13) << "one point per pixel, as on the Mac: " << c.family;
    }
    EXPECT_EQ(FontFor(base, "System", 0, false, false, false).pointSizeF(), base.pointSizeF())
        << "size 0 is the default";
    // SmallSystem at size 0 keeps the default family but takes 11 pixels.
    const QFontInfo small(FontFor(base, "SmallSystem", 0, false, false, false));
    EXPECT_EQ(small.family(), QFontInfo(base).family());
    EXPECT_EQ(small.pixelSize(), 11) << "the Mac's small system size";
}

} // namespace
