#include "AppTestSupport.h"

#include "core/BundlePictures.h"
#include "core/Impressum2016.h"

#include "runtime/Exceptions.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace {

// The caches live for the whole process, so each test uses accessors no other test touches.
class BundleResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartToolkit(); }

    void WritePicture(const char* name, QColor colour) const
    {
        QImage image(8, 4, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QString::fromStdString((bundle_.Resources() / name).string())));
    }
    void WriteFile(const char* name, const std::string& bytes) const
    {
        std::ofstream(bundle_.Resources() / name, std::ios::binary) << bytes;
    }

    TempBundle bundle_;
};

TEST_F(BundleResourcesTest, APictureIsLoadedOnceAndThenAlwaysTheSameObject)
{
    WritePicture("Siri.png", Qt::red);
    const PictureRef first = Siri();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 8);
    EXPECT_EQ(Siri(), first);

    fs::remove(bundle_.Resources() / "Siri.png"); // removed after loading: still the cached picture
    EXPECT_EQ(Siri(), first);
}

TEST_F(BundleResourcesTest, AMissingPictureIsTriedAgainUntilItAppears)
{
    EXPECT_EQ(metal(), nullptr);
    EXPECT_EQ(metal(), nullptr);
    WritePicture("metal.png", Qt::blue);
    const PictureRef loaded = metal();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(metal(), loaded);
}

TEST_F(BundleResourcesTest, ABrokenPictureGivesNil)
{
    WriteFile("Anzeigebalken_rot.png", "\x89PNG\r\n\x1a\n garbage that is no picture");
    EXPECT_EQ(Anzeigebalken_rot(), nullptr);
    WriteFile("Anzeigebalken_gelb.png", "");
    EXPECT_EQ(Anzeigebalken_gelb(), nullptr);
}

// A named pipe nobody writes to held start-up for ever; a device that never ends filled the memory.
TEST_F(BundleResourcesTest, APictureThatIsNoRegularFileGivesNil)
{
    ASSERT_EQ(mkfifo((bundle_.Resources() / "hotspot_icon.png").c_str(), 0600), 0);
    EXPECT_EQ(hotspot_icon(), nullptr);
    fs::create_symlink("/dev/zero", bundle_.Resources() / "sms_icon.png");
    EXPECT_EQ(sms_icon(), nullptr);
}

TEST_F(BundleResourcesTest, FileNamesAreTheBundlesOwn)
{
    WritePicture("Schrift-QVRK.png", Qt::black);
    WritePicture("Anzeigebalken_grun.png", Qt::green);
    EXPECT_NE(SchriftQVRK(), nullptr);
    EXPECT_NE(Anzeigebalken_grun(), nullptr);
}

TEST_F(BundleResourcesTest, WithoutAKnownExecutableAPictureRaisesNilObjectException)
{
    Application::SetExecutablePath("/Zelvanto");
    EXPECT_THROW(AirdropIcon(), NilObjectException);
}

// The failed read meets a named pipe nobody writes to, which held the About window for ever.
TEST_F(BundleResourcesTest, TheImprintIsReadOnceAndAFailedReadIsFinal)
{
    ASSERT_EQ(mkfifo((bundle_.Resources() / "Impressum2016.rtf").c_str(), 0600), 0);
    EXPECT_EQ(Impressum2016(), "");
    fs::remove(bundle_.Resources() / "Impressum2016.rtf");
    WriteFile("Impressum2016.rtf", "{\\rtf1 added later}");
    EXPECT_EQ(Impressum2016(), "");
}

} // namespace
