// The button's picture: what kind and size a picture file gives, the
// transparent copy, and the embossed silhouette of a disabled button.
#include "XPButtonFixture.h"

#include "xpcontrols/XPButton/PictureDrawing.h"

#include <QtEndian>

#include <functional>

using namespace xpbutton_test;
using namespace xpcontrols;
using namespace host::gdi;

namespace {

constexpr COLORREF kPaper = RGB(10, 20, 30);

// An icon file with one 8 x 8 image of one bit per pixel (black and white,
// with a mask): an icon that has no colour bitmap.
QByteArray monochromeIconFile()
{
    QByteArray data;
    auto put16 = [&data](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        data.append(b, 2);
    };
    auto put32 = [&data](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
    };
    const int rows = 8;
    const int imageBytes = 40 + 8 + 2 * rows * 4;
    put16(0), put16(1), put16(1);                     // icon file, one image
    data.append("\x08\x08\x02\x00", 4);               // 8 x 8, two colours
    put16(1), put16(1), put32(imageBytes), put32(22); // planes, bits, size, offset
    put32(40), put32(8), put32(2 * rows), put16(1);   // header: 8 x (8 + 8), 1 plane
    put16(1), put32(0), put32(0), put32(0), put32(0); // 1 bit, no compression
    put32(2), put32(0);                               // two colours
    put32(0x00000000), put32(0x00FFFFFF);             // black, white
    for (int y = 0; y < rows; ++y)
        data.append(y % 2 ? "\xAA\0\0\0" : "\x55\0\0\0", 4); // image bits
    data.append(QByteArray(rows * 4, '\0'));                 // mask: all opaque
    return data;
}

QImage filled(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

DeviceContext contextOver(const QImage &image)
{
    DeviceContext dc;
    dc.SelectBitmap(Bitmap::FromImage(image));
    return dc;
}

} // namespace

// --- kind and size ------------------------------------------------------------

struct PictureFileCase
{
    const char *name;
    std::function<QByteArray()> file;
    int kind; // expected kind; the button held an icon before
    int width;
    int height;
    bool isImage = true; // the file decodes (the monochrome icon does too)
};

class PictureFiles : public ButtonTest, public ::testing::WithParamInterface<PictureFileCase>
{
};

TEST_P(PictureFiles, GiveKindAndSize)
{
    const PictureFileCase &c = GetParam();
    button->SetPicture(encodedPicture(5, 5, "ICO"));
    ASSERT_EQ(button->PictureKindValue(), PictureKindIcon);
    const QByteArray file = c.file();
    ASSERT_EQ(!QImage::fromData(file).isNull(), c.isImage);
    button->SetPicture(PictureObject{file});
    EXPECT_EQ(button->PictureKindValue(), c.kind);
    EXPECT_EQ(button->PictureWidth(), c.width);
    EXPECT_EQ(button->PictureHeight(), c.height);
    EXPECT_EQ(button->HasPicture(), c.width + c.height > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Picture, PictureFiles,
    ::testing::Values(PictureFileCase{"Bmp", [] { return encoded(filled(7, 3, Qt::red), "BMP"); },
                                      PictureKindBitmap, 7, 3},
                      PictureFileCase{"Png", [] { return encoded(filled(4, 9, Qt::red), "PNG"); },
                                      PictureKindBitmap, 4, 9},
                      PictureFileCase{"Icon", [] { return encoded(filled(6, 6, Qt::red), "ICO"); },
                                      PictureKindIcon, 6, 6},
                      // No colour bitmap: the kind stays as it was and the size is 0 x 0.
                      PictureFileCase{"MonochromeIcon", monochromeIconFile, PictureKindIcon, 0, 0},
                      PictureFileCase{"NotAnImage", [] { return QByteArray("not a picture"); },
                                      PictureKindIcon, 0, 0, false}),
    [](const ::testing::TestParamInfo<PictureFileCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(ButtonTest, RemovedPictureHasNoSize)
{
    button->SetPicture(encodedPicture(7, 3, "PNG"));
    button->SetPicture(std::nullopt);
    EXPECT_EQ(button->PictureWidth(), 0);
    EXPECT_EQ(button->PictureHeight(), 0);
    EXPECT_FALSE(button->HasPicture());
}

// --- pictures too large to decode ----------------------------------------------------

// A 64-byte run-length bitmap whose header declares 5700 x 5700: decoding it
// would make 32 million pixels from nothing.
QByteArray hugeRunLengthBitmap()
{
    QByteArray data;
    auto put = [&data](quint32 v, int bytes) {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, bytes);
    };
    const int offset = 14 + 40 + 4;
    data.append("BM", 2), put(64, 4), put(0, 4), put(offset, 4);  // file header
    put(40, 4), put(5700, 4), put(5700, 4), put(1, 2), put(8, 2); // 5700 x 5700, 8 bits
    put(1, 4), put(64 - offset, 4), put(2835, 4), put(2835, 4);   // RLE8
    put(1, 4), put(0, 4), put(0x00FF0000, 4);                     // one colour
    data.append("\0\0\0\0\0\1", 6);                               // two line ends, the end
    return data;
}

TEST(DecodePicture, RefusesAPictureLargerThanTheBoundBeforeDecodingIt)
{
    const struct
    {
        const char *name;
        QByteArray file;
        DecodedPicture::Problem problem;
        QSize declared;
    } cases[] = {
        {"at the bound",
         encoded(filled(MaxPictureSide, 1, Qt::red), "PNG"),
         DecodedPicture::Problem::None,
         {MaxPictureSide, 1}},
        {"one wider",
         encoded(filled(MaxPictureSide + 1, 1, Qt::red), "PNG"),
         DecodedPicture::Problem::TooLarge,
         {MaxPictureSide + 1, 1}},
        {"one taller",
         encoded(filled(1, MaxPictureSide + 1, Qt::red), "BMP"),
         DecodedPicture::Problem::TooLarge,
         {1, MaxPictureSide + 1}},
        {"64-byte RLE8 bitmap",
         hugeRunLengthBitmap(),
         DecodedPicture::Problem::TooLarge,
         {5700, 5700}},
        {"not an image", QByteArray("not a picture"), DecodedPicture::Problem::NotAnImage, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture picture = DecodePicture(c.file);
        EXPECT_EQ(picture.problem, c.problem);
        EXPECT_EQ(picture.declaredSize, c.declared);
        EXPECT_EQ(picture.handle.bitmap.IsNull(), c.problem != DecodedPicture::Problem::None);
    }
    EXPECT_EQ(PictureProblemText(DecodePicture(hugeRunLengthBitmap())),
              QStringLiteral("5700 × 5700 is larger than 4096 × 4096"));
}

TEST_F(ButtonTest, APictureTooLargeToDecodeIsNotShown)
{
    button->SetPicture(PictureObject(hugeRunLengthBitmap()));
    EXPECT_FALSE(button->HasPicture());
    EXPECT_EQ(button->PictureWidth(), 0);
}

// A picture is decoded once: the buttons that show it, and every copy made
// before or after, share the one decoding.
TEST_F(ButtonTest, APictureIsDecodedOnceForEveryCopy)
{
    const PictureObject picture = encodedPicture(7, 3, "PNG");
    const PictureObject before = picture;
    button->SetPicture(picture);
    XPButton other(container.get());
    other.SetPicture(before);
    const PictureObject after = picture;
    EXPECT_EQ(&before.Decoded(), &picture.Decoded());
    EXPECT_EQ(&after.Decoded(), &picture.Decoded());
    EXPECT_EQ(before.Decoded().handle.bitmap.Image().constBits(),
              picture.Decoded().handle.bitmap.Image().constBits());
    EXPECT_EQ(other.PictureWidth(), 7);
}

// --- the transparent copy ----------------------------------------------------------

// A 4 x 3 bitmap keyed by its magenta top-left pixel; black is a colour like
// any other.
QImage keyedPicture()
{
    QImage image = filled(4, 3, QColor(255, 0, 255));
    image.setPixel(1, 0, qRgb(0, 0, 0));
    image.setPixel(2, 1, qRgb(40, 80, 120));
    image.setPixel(3, 2, qRgb(250, 250, 250));
    image.setPixel(0, 2, qRgb(255, 0, 254)); // near the key is not the key
    return image;
}

TEST(TransparentBlit, EveryKeyPixelLeavesTheTargetAsItWas)
{
    const QImage picture = keyedPicture();
    DeviceContext target = contextOver(filled(8, 6, QColor(10, 20, 30)));
    RECT sr;
    int w = 4;
    int h = 3;
    TransparentBlit(target, RECT{2, 1, 6, 4}, Bitmap::FromImage(picture), sr, w, h);
    EXPECT_EQ(sr, (RECT{0, 0, 4, 3}));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            const QRgb source = inside ? picture.pixel(x - 2, y - 1) : 0;
            const COLORREF want = inside && source != qRgb(255, 0, 255)
                                      ? RGB(qRed(source), qGreen(source), qBlue(source))
                                      : kPaper;
            EXPECT_EQ(target.GetPixel(x, y), want) << x << "," << y;
        }
    }
}

TEST(TransparentBlit, ShrinksToATargetSmallerThanThePicture)
{
    // 4 x 3 into 2 x 3: f = min(2 / 4, 3 / 3), so 2 x 2 (1.5 rounds to even).
    QImage picture = filled(4, 3, QColor(255, 0, 255));
    picture.setPixel(2, 0, qRgb(0, 0, 200));
    DeviceContext target = contextOver(filled(4, 4, QColor(10, 20, 30)));
    RECT sr;
    int w = 4;
    int h = 3;
    TransparentBlit(target, RECT{1, 0, 3, 3}, Bitmap::FromImage(picture), sr, w, h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(target.GetPixel(2, 0), RGB(0, 0, 200)); // source column 2 of 4
    EXPECT_EQ(target.GetPixel(1, 0), kPaper);
    EXPECT_EQ(target.GetPixel(0, 0), kPaper);
    EXPECT_EQ(target.GetPixel(3, 0), kPaper);
}

// --- the disabled silhouette ---------------------------------------------------------

// A 40-pixel-high button leaves a 16-pixel picture unclamped at (6, 12).
class DisabledPicture : public ButtonTest
{
protected:
    void SetUp() override
    {
        ButtonTest::SetUp();
        button->resize(89, 40);
        button->ResizeSequence();
    }
};

TEST_F(DisabledPicture, IsALightOverDarkSilhouetteMixedBitByBit)
{
    // White (the key and the ground) leaves the button as it is; the black
    // square becomes the dark brush with the light one up and left of it;
    // the red pixel keeps the button's red bits and takes the brush's others.
    QImage picture = filled(16, 16, Qt::white);
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    picture.setPixel(12, 3, qRgb(255, 0, 0));
    button->SetPicture(PictureObject{encoded(picture, "PNG")});
    button->SetEnabled(false);
    ASSERT_EQ(button->PictureRect(), (RECT{6, 12, 22, 28}));

    // The picture alone over a plain face.
    DeviceContext &dc = *button->BackBufferDc();
    dc.SelectBrush(CreateSolidBrush(RGB(201, 187, 173)));
    dc.PatBlt(0, 0, 89, 40, PATCOPY);
    const QImage before = button->BackBufferImage().copy();
    RECT pr = button->PictureRect();
    button->DrawPicture(pr, 89, 0);
    const QImage after = button->BackBufferImage();

    constexpr QRgb light = qRgb(228, 228, 228);
    constexpr QRgb dark = qRgb(156, 156, 156);
    QImage want = before.copy();
    auto mix = [](QRgb dest, QRgb pictureBits, QRgb brush) {
        return (dest & pictureBits) | (brush & ~pictureBits) | 0xFF000000u;
    };
    for (QPoint at : {QPoint(-1, -1), QPoint(0, 0)})
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QPoint p(6 + x + at.x(), 12 + y + at.y());
                want.setPixel(p, mix(want.pixel(p), picture.pixel(x, y), at.x() ? light : dark));
            }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 89; ++x)
            ASSERT_EQ(QColor(after.pixel(x, y)), QColor(want.pixel(x, y))) << x << "," << y;
    // Spelled out: the square's corner is dark, its light edge up and left.
    EXPECT_EQ(after.pixel(12, 18), dark);
    EXPECT_EQ(after.pixel(11, 17), light);
    EXPECT_EQ(after.pixel(18, 15), qRgb(201, 156, 156));
    EXPECT_EQ(after.pixel(30, 30), qRgb(201, 187, 173));
}
