// Pictures of the real host moved to and from BGRA images on PoCL through the real Corvalin
// library, checked pixel by pixel against raw OpenCL reads and writes, and drawn afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <QImage>

#include "PictureMembers.h"
#include "QueueFixture.h"
#include "UiTestSupport.h"
#include "ui/PictureObject.h"

namespace {

using namespace members;
using namespace pocl;
using picture::EnqueueReadPicture;
using picture::EnqueueWritePicture;
using picture::GetPictureImageFormat;

// Image 128 x 96; the 100 x 50 region at (10, 20) ends at column 110 and row 70, inside it.
constexpr int kImageWidth = 128;
constexpr int kImageHeight = 96;
constexpr int kOriginX = 10;
constexpr int kOriginY = 20;
constexpr int kWidth = 100;
constexpr int kHeight = 50;

// Every pixel different, so a shifted or mirrored copy shows.
QRgb patternAt(int x, int y, int seed)
{
    // Each channel wraps at 255; e.g. (3, 2) with seed 1 gives red 22, green 11, blue 9.
    return qRgb((x * 7 + seed) & 0xFF, (y * 5 + seed) & 0xFF, (x + y * 3) & 0xFF);
}

QImage patternImage(int width, int height, int seed)
{
    // Format_RGB32 keeps alpha at 255, so these pictures carry no translucency.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, patternAt(x, y, seed));
    return image;
}

// The BGRA bytes of a 32-bit picture pixel, as OpenCL sees them.
std::vector<unsigned char> bgraOf(QRgb colour)
{
    // Blue first, the byte order of CL_BGRA with one byte a channel.
    return {static_cast<unsigned char>(qBlue(colour)), static_cast<unsigned char>(qGreen(colour)),
            static_cast<unsigned char>(qRed(colour)), static_cast<unsigned char>(qAlpha(colour))};
}

class PicturesOnPocl : public OnQueue {
protected:
    static void SetUpTestSuite()
    {
        StartToolkit(); // the host's picture services
        OnQueue::SetUpTestSuite();
    }

    static Ref<Object> hostPicture(const QImage& image)
    {
        // Adopt takes over the reference FromImage returns; the Object pointer is the picture
        // object itself, cast back by pic.
        return Ref<Object>::Adopt(reinterpret_cast<Object*>(PictureObject::FromImage(image)));
    }
    static REALpicture pic(const Ref<Object>& object) { return reinterpret_cast<REALpicture>(object.Get()); }
    static const Picture& pictureOf(const Ref<Object>& object) { return *PictureObject::ToPicture(pic(object)); }

    Ref<Object> bgraImage(REALobject format = nullptr)
    {
        Ref<Object> ownFormat = newFormat(CL_BGRA, CL_UNORM_INT8);
        Ref<Object> image = newObject("CLMemQXT");
        // Row pitch 0 and no host block: OpenCL lays out the 128 x 96 image itself.
        mem::Image2D(image.Get(), context(), CL_MEM_READ_WRITE, format != nullptr ? format : ownFormat.Get(),
                     kImageWidth, kImageHeight, 0, nullptr);
        // EXPECT rather than ASSERT, since gtest's ASSERT only works in functions returning void.
        EXPECT_EQ(mem::fields.lastError(image.Get()), CL_SUCCESS);
        return image;
    }

    // The whole image with raw OpenCL, tightly packed rows.
    std::vector<unsigned char> rawRead(REALobject image)
    {
        // Row pitch 0 on the read means packed rows of 128 x 4 = 512 bytes, 49152 bytes in all.
        std::vector<unsigned char> bytes(kImageWidth * kImageHeight * 4);
        const std::size_t origin[3] = {0, 0, 0};
        const std::size_t region[3] = {kImageWidth, kImageHeight, 1};
        EXPECT_EQ(clEnqueueReadImage(rawQueue(), handleOf<cl_mem>(image, mem::fields), CL_TRUE, origin, region, 0, 0,
                                     bytes.data(), 0, nullptr, nullptr),
                  CL_SUCCESS);
        return bytes;
    }
    void rawWrite(REALobject image, const std::vector<unsigned char>& bytes)
    {
        const std::size_t origin[3] = {0, 0, 0};
        const std::size_t region[3] = {kImageWidth, kImageHeight, 1};
        EXPECT_EQ(clEnqueueWriteImage(rawQueue(), handleOf<cl_mem>(image, mem::fields), CL_TRUE, origin, region, 0, 0,
                                      bytes.data(), 0, nullptr, nullptr),
                  CL_SUCCESS);
    }
    // The same packed BGRA layout that rawRead produces, so the two compare directly for a
    // 128-wide image.
    static std::vector<unsigned char> imageBytes(const QImage& image)
    {
        std::vector<unsigned char> bytes;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                for (unsigned char b : bgraOf(image.pixel(x, y))) bytes.push_back(b);
        return bytes;
    }
    static std::vector<unsigned char> pixelOf(const std::vector<unsigned char>& bytes, int x, int y)
    {
        // E.g. pixel (10, 20) starts at (20 x 128 + 10) x 4 = 10280.
        const auto at = bytes.begin() + (y * kImageWidth + x) * 4;
        return {at, at + 4};
    }

    void expectSucceeded()
    {
        EXPECT_EQ(queue::fields.lastError(queue()), CL_SUCCESS);
        // Both the queue's own lastError and the global LastError must show success.
        EXPECT_EQ(LastError(), CL_SUCCESS);
    }
};

TEST_F(PicturesOnPocl, AWrittenPictureLandsInTheImageAtTheOriginPixelForPixel)
{
    Ref<Object> image = bgraImage();
    // Zeroed first, so every pixel outside the region is known to read back as zero.
    rawWrite(image.Get(), std::vector<unsigned char>(kImageWidth * kImageHeight * 4, 0));
    Ref<Object> picture = hostPicture(patternImage(kWidth, kHeight, 1));

    EnqueueWritePicture(queue(), image.Get(), kOriginX, kOriginY, kWidth, kHeight, pic(picture));
    expectSucceeded();
    // The transfer gives back any pixel lock it takes on the picture.
    EXPECT_EQ(pictureOf(picture).PixelLocks(), 0);

    const std::vector<unsigned char> bytes = rawRead(image.Get());
    const std::vector<unsigned char> untouched(4, 0);
    for (int y = 0; y < kImageHeight; ++y) {
        for (int x = 0; x < kImageWidth; ++x) {
            const bool inside = x >= kOriginX && x < kOriginX + kWidth && y >= kOriginY && y < kOriginY + kHeight;
            const std::vector<unsigned char> expected =
                inside ? bgraOf(patternAt(x - kOriginX, y - kOriginY, 1)) : untouched;
            ASSERT_EQ(pixelOf(bytes, x, y), expected) << "at " << x << ", " << y;
        }
    }
}

TEST_F(PicturesOnPocl, AReadPictureHoldsTheImagesPixelsAndIsDrawnWithThem)
{
    const QImage source = patternImage(kImageWidth, kImageHeight, 9);
    Ref<Object> image = bgraImage();
    rawWrite(image.Get(), imageBytes(source));
    QImage blue(kWidth, kHeight, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    Ref<Object> picture = hostPicture(blue);
    EXPECT_EQ(DrawnPixel(pictureOf(picture), 5, 5), qRgb(0, 0, 255)); // now cached for drawing

    // Copies the image's region starting at (10, 20) into the picture starting at its top-left
    // corner.
    EnqueueReadPicture(queue(), image.Get(), kOriginX, kOriginY, kWidth, kHeight, pic(picture));
    expectSucceeded();
    EXPECT_EQ(pictureOf(picture).PixelLocks(), 0);

    const QImage& read = pictureOf(picture).Image();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(read.pixel(x, y), source.pixel(x + kOriginX, y + kOriginY)) << "at " << x << ", " << y;
    // Drawing after the read must show the new pixels, not the blue cached before it.
    for (const auto& [x, y] : {std::pair{0, 0}, {5, 5}, {kWidth - 1, kHeight - 1}, {37, 21}})
        EXPECT_EQ(DrawnPixel(pictureOf(picture), x, y), source.pixel(x + kOriginX, y + kOriginY)) << x << ", " << y;
}

TEST_F(PicturesOnPocl, TheFormatAPictureAsksForCarriesItThereAndBack)
{
    Ref<Object> picture = hostPicture(patternImage(kWidth, kHeight, 4));
    Integer rowPitch = 0;
    Ref<Object> format = Ref<Object>::Adopt(GetPictureImageFormat(pic(picture), &rowPitch));
    ASSERT_TRUE(format);
    EXPECT_EQ(format::ChannelOrder(format.Get()), CL_BGRA);
    EXPECT_EQ(format::ChannelDataType(format.Get()), CL_UNORM_INT8);
    // The row pitch is the picture's own bytes per line.
    EXPECT_EQ(rowPitch, pictureOf(picture).Image().bytesPerLine());
    EXPECT_EQ(pictureOf(picture).PixelLocks(), 0);

    Ref<Object> image = bgraImage(format.Get());
    QImage black(kWidth, kHeight, QImage::Format_RGB32);
    black.fill(Qt::black);
    Ref<Object> back = hostPicture(black);
    // Written with the picture's own format, then read into a black picture; the two images must
    // end up equal.
    EnqueueWritePicture(queue(), image.Get(), 0, 0, kWidth, kHeight, pic(picture));
    expectSucceeded();
    EnqueueReadPicture(queue(), image.Get(), 0, 0, kWidth, kHeight, pic(back));
    expectSucceeded();
    EXPECT_TRUE(pictureOf(back).Image() == pictureOf(picture).Image());

    QImage translucent(8, 8, QImage::Format_ARGB32);
    translucent.fill(QColor(10, 20, 30, 40));
    Ref<Object> withAlpha = hostPicture(translucent);
    // Even with order 0 a format object comes back, and the row pitch is still 8 pixels at 4
    // bytes.
    format = Ref<Object>::Adopt(GetPictureImageFormat(pic(withAlpha), &rowPitch));
    ASSERT_TRUE(format);
    EXPECT_EQ(format::ChannelOrder(format.Get()), 0); // premultiplied alpha has no matching order
    EXPECT_EQ(rowPitch, 8 * 4);
}

TEST_F(PicturesOnPocl, ARegionPastThePictureMovesNoPixel)
{
    const QImage source = patternImage(kImageWidth, kImageHeight, 3);
    Ref<Object> image = bgraImage();
    rawWrite(image.Get(), imageBytes(source));
    const QImage original = patternImage(kWidth, kHeight, 6);
    Ref<Object> picture = hostPicture(original);

    // One column wider than the 100-pixel picture: refused with CL_INVALID_VALUE, and the picture
    // is left as it was.
    EnqueueReadPicture(queue(), image.Get(), 0, 0, kWidth + 1, kHeight, pic(picture));
    EXPECT_EQ(queue::fields.lastError(queue()), CL_INVALID_VALUE);
    EXPECT_EQ(LastError(), CL_INVALID_VALUE);
    EXPECT_TRUE(pictureOf(picture).Image() == original);

    // One row taller: the image keeps the source bytes, and the picture's lock is given back even
    // on refusal.
    EnqueueWritePicture(queue(), image.Get(), 0, 0, kWidth, kHeight + 1, pic(picture));
    EXPECT_EQ(LastError(), CL_INVALID_VALUE);
    EXPECT_EQ(rawRead(image.Get()), imageBytes(source));
    EXPECT_EQ(pictureOf(picture).PixelLocks(), 0);
}

// The region's rows are checked in the image's own elements: a 120-pixel picture has 480 bytes a
// row, which hold 30 elements of a 16-byte float image, not 100.
TEST_F(PicturesOnPocl, RowsOfWiderImageElementsMustFitThePicturesRows)
{
    constexpr int kPictureWidth = 120;
    constexpr int kPictureHeight = 70;
    Ref<Object> floats = newObject("CLMemQXT");
    // RGBA floats, 16 bytes an element.
    mem::Image2D(floats.Get(), context(), CL_MEM_READ_WRITE, newFormat(CL_RGBA, CL_FLOAT).Get(), kImageWidth,
                 kImageHeight, 0, nullptr);
    ASSERT_EQ(mem::fields.lastError(floats.Get()), CL_SUCCESS);
    ASSERT_EQ(mem::ImageElementSize(floats.Get()), 16u);
    const QImage original = patternImage(kPictureWidth, kPictureHeight, 4);
    Ref<Object> picture = hostPicture(original);

    // Both directions get the same 100-element region, 1600 bytes a row against the picture's 480,
    // and must refuse it without touching the picture.
    for (auto* transfer : {&EnqueueReadPicture, &EnqueueWritePicture}) {
        SCOPED_TRACE(transfer == &EnqueueReadPicture ? "read" : "write");
        (*transfer)(queue(), floats.Get(), 0, 0, 100, kPictureHeight, pic(picture));
        EXPECT_EQ(queue::fields.lastError(queue()), CL_INVALID_VALUE);
        EXPECT_EQ(LastError(), CL_INVALID_VALUE);
        EXPECT_TRUE(pictureOf(picture).Image() == original);
    }

    // Exactly a row's worth moves: the picture's bytes and the image's agree.
    EnqueueWritePicture(queue(), floats.Get(), 0, 0, 30, kPictureHeight, pic(picture));
    expectSucceeded();
    std::vector<unsigned char> row(30 * 16);
    // Row 5, its first 30 elements, read raw.
    const std::size_t origin[3] = {0, 5, 0};
    const std::size_t region[3] = {30, 1, 1};
    ASSERT_EQ(clEnqueueReadImage(rawQueue(), handleOf<cl_mem>(floats.Get(), mem::fields), CL_TRUE, origin, region, 0, 0,
                                 row.data(), 0, nullptr, nullptr),
              CL_SUCCESS);
    const QImage& pixels = pictureOf(picture).Image();
    // The picture's bytes go into the float image without conversion, so the row equals scanline 5
    // byte for byte.
    EXPECT_EQ(0, std::memcmp(row.data(), pixels.constScanLine(5), row.size()));
}

} // namespace
