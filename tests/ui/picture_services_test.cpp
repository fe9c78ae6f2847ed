// The picture services plug-ins reach through the resolver: pictures described as bitmap contexts
// over their own pixels, locks that balance, and a cache that a plug-in clears after writing.
#include "UiTestSupport.h"

#include "ui/PictureObject.h"

#include "runtime/Resolver.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

// Each member is looked up by name through the resolver when a Services is constructed, so the
// values depend on whether the toolkit has already installed the services at that moment.
struct Services {
    lockPictureDescriptionProc lock =
        reinterpret_cast<lockPictureDescriptionProc>(Resolver::Resolve("lockPictureDescription"));
    unlockPictureDescriptionProc unlock =
        reinterpret_cast<unlockPictureDescriptionProc>(Resolver::Resolve("unlockPictureDescription"));
    REALPictureClearCacheProc clearCache =
        reinterpret_cast<REALPictureClearCacheProc>(Resolver::Resolve("REALPictureClearCache"));
};

class PictureServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartToolkit(); // installs the services
        // The fixture member is built with the fixture, before SetUp runs, so it is rebuilt here
        // after StartToolkit to repeat the lookups once the services are installed.
        services = Services();
        ASSERT_NE(services.lock, nullptr);
        ASSERT_NE(services.unlock, nullptr);
        ASSERT_NE(services.clearCache, nullptr);
    }

    // A host picture of image, owned by the test.
    Ref<Object> HostPicture(const QImage& image)
    {
        // The Ref adopts the object FromImage returns, and the cast presents the picture object as
        // the generic Object the test passes around.
        return Ref<Object>::Adopt(reinterpret_cast<Object*>(PictureObject::FromImage(image)));
    }
    // The same pointer, seen as the REALpicture handle the services take.
    static REALpicture AsPicture(const Ref<Object>& object) { return reinterpret_cast<REALpicture>(object.Get()); }

    Services services;
};

TEST_F(PictureServicesTest, EveryPictureIsDescribedAsA32BitBitmapContextOverItsOwnPixels)
{
    struct Case {
        const char* name;
        QImage::Format format;
        QColor colour;
        uint32_t alphaInfo;
        unsigned char bytes[4]; // of the pixel at (3, 2), in memory order
    };
    // Each case fills a 7 by 5 image with one colour, and bytes lists the expected memory order,
    // blue first. For alpha, 200, 100 and 50 at alpha 128 premultiply to about 100, 50 and 25,
    // stored as 25, 50, 100, 128. The EXPECT_NEAR tolerance of 1 absorbs rounding. The 24-bit case
    // must also come out as 32 bits with a filler byte.
    const Case cases[] = {
        {"opaque", QImage::Format_RGB32, QColor(10, 20, 30), kREALBitmapSkipLastBGRx, {30, 20, 10, 0xFF}},
        {"24-bit, made 32", QImage::Format_RGB888, QColor(10, 20, 30), kREALBitmapSkipLastBGRx, {30, 20, 10, 0xFF}},
        {"alpha", QImage::Format_ARGB32, QColor(200, 100, 50, 128), kREALBitmapPremultipliedBGRA, {25, 50, 100, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(7, 5, c.format);
        image.fill(c.colour);
        Ref<Object> host = HostPicture(image);
        const PictureRef picture = PictureObject::ToPicture(AsPicture(host));

        REALpictureDescription description;
        // The description is filled with a junk pattern first, so a field the lock leaves
        // unwritten cannot pass by being zero already.
        std::memset(&description, 0xAB, sizeof description);
        services.lock(AsPicture(host), &description);
        ASSERT_EQ(description.nativeType, REALword(kREALPictureNativeBitmapContext));
        const auto* context = static_cast<const REALbitmapContext*>(description.nativeHandle);
        ASSERT_NE(context, nullptr);
        // The context must point at the picture's own image bits and not at a copy, so that writes
        // through it reach the picture.
        EXPECT_EQ(context->data, picture->Image().constBits());
        EXPECT_EQ(context->width, 7);
        EXPECT_EQ(context->height, 5);
        // The stride is the image's own, which may include padding; for 7 pixels it is at least 28
        // bytes.
        EXPECT_EQ(context->bytesPerRow, picture->Image().bytesPerLine());
        EXPECT_GE(context->bytesPerRow, 7 * 4);
        EXPECT_EQ(context->bitsPerPixel, 32u);
        EXPECT_EQ(context->alphaInfo, c.alphaInfo);
        // Pixel (3, 2) starts 2 rows of bytesPerRow in, then 3 pixels of 4 bytes each.
        const auto* pixel = static_cast<const unsigned char*>(context->data) + 2 * context->bytesPerRow + 3 * 4;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(pixel[i], c.bytes[i], 1) << "byte " << i;
        services.unlock(AsPicture(host));
    }
}

// Two locks through first raise the count to 2. An unlock through second, which never locked, must
// leave it at 2. Three unlocks through first, one more than it locked, must end at 0.
TEST_F(PictureServicesTest, LocksNestAndBalanceAndAStrayUnlockTakesNoOtherHoldersLock)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    Ref<Object> first = HostPicture(image);
    const PictureRef picture = PictureObject::ToPicture(AsPicture(first));
    Ref<Object> second = PictureObject::Make(picture); // another host object of the same picture

    REALpictureDescription a{}, b{};
    services.lock(AsPicture(first), &a);
    services.lock(AsPicture(first), &b);
    // Both locks describe the same pixels, so nested locks share one buffer.
    EXPECT_EQ(picture->PixelLocks(), 2);
    EXPECT_EQ(static_cast<const REALbitmapContext*>(a.nativeHandle)->data,
              static_cast<const REALbitmapContext*>(b.nativeHandle)->data);
    services.unlock(AsPicture(second)); // never locked through this object
    EXPECT_EQ(picture->PixelLocks(), 2);
    services.unlock(AsPicture(first));
    services.unlock(AsPicture(first));
    services.unlock(AsPicture(first));
    EXPECT_EQ(picture->PixelLocks(), 0);
}

// The first and third cases are plain opaque and translucent images. In every case, drawing must
// share the image's memory, and a lock followed by a cache clear with no write must not change
// what is drawn.
TEST_F(PictureServicesTest, APictureIsDrawnFromThePixelsItHoldsAndLockedAsBefore)
{
    // The second is an alpha channel found opaque, which a pixmap would hold without one.
    const std::pair<QImage::Format, QColor> cases[] = {{QImage::Format_RGB32, QColor(10, 20, 30)},
                                                       {QImage::Format_ARGB32, QColor(10, 20, 30)},
                                                       {QImage::Format_ARGB32, QColor(200, 100, 50, 128)}};
    for (const auto& [format, colour] : cases) {
        SCOPED_TRACE(colour.name(QColor::HexArgb).toStdString());
        QImage image(5, 4, format);
        image.fill(colour);
        Ref<Object> host = HostPicture(image);
        const PictureRef picture = PictureObject::ToPicture(AsPicture(host));
        const QRgb drawn = DrawnPixel(*picture, 1, 1);
        // The rendering converted back to an image must have the same bits pointer as the
        // picture's image, so drawing does not copy the pixels.
        EXPECT_EQ(picture->Rendering().toImage().constBits(), picture->Image().constBits());

        REALpictureDescription description{};
        services.lock(AsPicture(host), &description);
        // alphaInfo follows whether the source image has an alpha channel, so the opaque ARGB32
        // case is still described as premultiplied BGRA.
        EXPECT_EQ(static_cast<const REALbitmapContext*>(description.nativeHandle)->alphaInfo,
                  image.hasAlphaChannel() ? kREALBitmapPremultipliedBGRA : kREALBitmapSkipLastBGRx);
        services.unlock(AsPicture(host));
        services.clearCache(AsPicture(host));
        EXPECT_EQ(DrawnPixel(*picture, 1, 1), drawn);
    }
}

// Drawing while a lock is held must not move the pixels. A second lock has to see the same data
// pointer the outer lock handed out, for both formats.
TEST_F(PictureServicesTest, APictureDrawnWhileLockedKeepsItsPixelsWhereTheyAreForTheNextLock)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        QImage image(4, 4, format);
        image.fill(Qt::red);
        Ref<Object> host = HostPicture(image);
        const PictureRef picture = PictureObject::ToPicture(AsPicture(host));

        REALpictureDescription outer{}, inner{};
        services.lock(AsPicture(host), &outer);
        const void* held = static_cast<const REALbitmapContext*>(outer.nativeHandle)->data;
        EXPECT_EQ(DrawnPixel(*picture, 1, 1), qRgb(255, 0, 0));
        services.lock(AsPicture(host), &inner);
        EXPECT_EQ(static_cast<const REALbitmapContext*>(inner.nativeHandle)->data, held) << "format " << format;
        services.unlock(AsPicture(host));
        services.unlock(AsPicture(host));
    }
}

TEST_F(PictureServicesTest, WhatIsNoPictureIsDescribedAsNothing)
{
    REALpictureDescription description{};
    description.nativeType = kREALPictureNativeBitmapContext;
    // A null picture is described as the none type with a null handle, overwriting the bitmap type
    // preset above. Unlock and clearCache on null must simply return.
    services.lock(nullptr, &description);
    EXPECT_EQ(description.nativeType, REALword(kREALPictureNativeNone));
    EXPECT_EQ(description.nativeHandle, nullptr);
    services.unlock(nullptr);
    services.clearCache(nullptr);

    // A host object made without a picture is treated like null.
    Ref<Object> notAPicture = PictureObject::Make(nullptr);
    services.lock(AsPicture(notAPicture), &description);
    EXPECT_EQ(description.nativeType, REALword(kREALPictureNativeNone));
    services.unlock(AsPicture(notAPicture));
}

TEST_F(PictureServicesTest, PixelsWrittenInPlaceAreDrawnOnceTheCacheIsCleared)
{
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    Ref<Object> host = HostPicture(image);
    const PictureRef picture = PictureObject::ToPicture(AsPicture(host));
    EXPECT_EQ(DrawnPixel(*picture, 2, 3), qRgb(0, 0, 255));

    REALpictureDescription description{};
    services.lock(AsPicture(host), &description);
    const auto* context = static_cast<const REALbitmapContext*>(description.nativeHandle);
    // Pixel (2, 3) lies 3 rows of bytesPerRow in, then 2 pixels of 4 bytes; the write goes
    // straight into the picture's buffer.
    auto* row = static_cast<unsigned char*>(context->data) + 3 * context->bytesPerRow;
    const unsigned char green[4] = {0, 200, 0, 0xFF}; // blue, green, red, unused
    std::memcpy(row + 2 * 4, green, 4);
    services.unlock(AsPicture(host));

    EXPECT_EQ(DrawnPixel(*picture, 2, 3), qRgb(0, 0, 255)); // still drawn from the cache
    services.clearCache(AsPicture(host));
    // Once the cache is cleared, the written pixel draws green while its neighbour at (1, 3) stays
    // blue, so only the four written bytes changed.
    EXPECT_EQ(DrawnPixel(*picture, 2, 3), qRgb(0, 200, 0));
    EXPECT_EQ(DrawnPixel(*picture, 1, 3), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 3), qRgb(0, 0, 255)); // the image it was made from is untouched
}

} // namespace
