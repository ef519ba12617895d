// xpgallery renders a button as the window shows it: pixels outside the
// window region are fully transparent, those inside fully opaque.
#include "host/gdi/Region.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

// Runs the program at XPGALLERY_PATH as a child process. Every pixel's alpha in its output is then
// compared with a region rebuilt here from the shape's outline.
TEST(Gallery, ButtonOutsideItsRegionIsTransparent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("button.png"));
    QProcess gallery;
    gallery.start(QStringLiteral(XPGALLERY_PATH),
                  {QStringLiteral("XPButton"), QStringLiteral("--size"), QStringLiteral("89x25"),
                   QStringLiteral("BackStyle=2"), QStringLiteral("Shape=1"),
                   QStringLiteral("Caption=开启监控"), QStringLiteral("--state"),
                   QStringLiteral("hot"), QStringLiteral("-o"), out});
    // The run gets up to 60 seconds. A non-zero exit prints the child's standard error with the
    // failure.
    ASSERT_TRUE(gallery.waitForFinished(60000));
    ASSERT_EQ(gallery.exitCode(), 0) << gallery.readAllStandardError().toStdString();

    const QImage image(out);
    ASSERT_EQ(image.size(), QSize(89, 25));
    // Shape 1 (C = 26) with the right-hand corner triangles of style 2.
    const std::array<host::gdi::POINT, 4> outline{{{0, 0}, {26, 26}, {90, 26}, {90, 0}}};
    // The four points trace a slanted left side from (0, 0) down to (26, 26), then run out to x
    // 90, wider than the 89 columns drawn.
    host::gdi::Region region = host::gdi::Region::Polygon(outline, host::gdi::WINDING);
    // QRect right() and bottom() are inclusive, while Region::Rect takes its far edges exclusive,
    // hence the + 1. The pixels removed sit in columns 87 and 88 on rows 0, 1, 23 and 24.
    for (const QRect &corner :
         {QRect(87, 0, 2, 1), QRect(88, 1, 1, 1), QRect(88, 23, 1, 1), QRect(87, 24, 2, 1)})
        region = host::gdi::Region::Difference(
            region, host::gdi::Region::Rect(corner.left(), corner.top(), corner.right() + 1,
                                            corner.bottom() + 1));
    // Each of the 89 × 25 pixels must be fully opaque inside the region and fully transparent
    // outside. ASSERT stops at the first pixel that differs and reports its x and y.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 89; ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), region.Contains(x, y) ? 255 : 0) << x << "," << y;
}

TEST(Gallery, UnknownPropertyIsAnError)
{
    QProcess gallery;
    // "Colour" names no property of the button. The run must therefore end with code 2 and say so
    // on standard error, with no image written anywhere that is kept.
    gallery.start(QStringLiteral(XPGALLERY_PATH),
                  {QStringLiteral("XPButton"), QStringLiteral("Colour=1"), QStringLiteral("-o"),
                   QStringLiteral("/dev/null")});
    ASSERT_TRUE(gallery.waitForFinished(60000));
    EXPECT_EQ(gallery.exitCode(), 2);
    EXPECT_TRUE(gallery.readAllStandardError().contains("no property Colour"));
}

namespace {

// The outcome of one gallery run. A run that does not finish within 60 seconds keeps exitCode -1
// and empty errors, which no test below accepts.
struct GalleryRun
{
    int exitCode = -1;
    QString errors;
};

// Starts the gallery with the given arguments, waits up to 60 seconds, and returns the exit code
// together with standard error decoded as UTF-8.
GalleryRun runGallery(const QStringList &arguments)
{
    QProcess gallery;
    gallery.start(QStringLiteral(XPGALLERY_PATH), arguments);
    if (!gallery.waitForFinished(60000))
        return {};
    return {gallery.exitCode(), QString::fromUtf8(gallery.readAllStandardError())};
}

} // namespace

TEST(Gallery, PictureThatCannotBeReadIsAnErrorNamingIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Text under a .bmp name and a genuine 4 × 4 JPEG are both made here. Together with a missing
    // path and the directory itself, they give four inputs that cannot serve as a picture.
    QFile text(dir.filePath(QStringLiteral("notes.bmp")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture\n");
    text.close();
    QImage photo(4, 4, QImage::Format_RGB32);
    photo.fill(Qt::red);
    const QString jpeg = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(photo.save(jpeg, "JPG"));

    // Each input must give exit code 2 and an error quoting the path after "cannot read picture ",
    // and out.png must not exist afterwards. The JPEG case shows that an image readable in that
    // format is still refused.
    for (const QString &file :
         {dir.filePath(QStringLiteral("missing.png")), dir.path(), text.fileName(), jpeg}) {
        const GalleryRun run =
            runGallery({QStringLiteral("XPButton"), QStringLiteral("Image=") + file,
                        QStringLiteral("-o"), dir.filePath(QStringLiteral("out.png"))});
        EXPECT_EQ(run.exitCode, 2) << file.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("cannot read picture ") + file))
            << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.png"))));
    }
}

TEST(Gallery, PictureSizeIsGivenInPixels)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Three plain numbers and one word are each refused with code 2, with the message quoting the
    // value given.
    for (const char *size : {"20", "56", "8", "big"}) {
        const GalleryRun run = runGallery(
            {QStringLiteral("XPButton"), QStringLiteral("ImgSize=") + QLatin1String(size),
             QStringLiteral("-o"), dir.filePath(QStringLiteral("out.png"))});
        EXPECT_EQ(run.exitCode, 2) << size;
        EXPECT_TRUE(
            run.errors.contains(QStringLiteral("cannot use ImgSize=") + QLatin1String(size)))
            << size;
    }
}

TEST(Gallery, PictureFilesShowOnTheButton)
{
    // A green square in a 16 x 16 picture: keyed by magenta in the bitmaps,
    // transparent around it in the icon.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The bitmaps' background is magenta, the key colour, and the green square covers pixels 4..11
    // on both axes.
    QImage keyed(16, 16, QImage::Format_RGB32);
    keyed.fill(QColor(255, 0, 255));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) {
            keyed.setPixel(x, y, qRgb(0, 200, 0));
            icon.setPixel(x, y, qRgb(0, 200, 0));
        }
    // The same square goes into three formats: BMP and PNG from the keyed image, ICO from the one
    // with a transparent surround.
    const std::array<std::pair<const char *, const QImage *>, 3> files{
        {{"BMP", &keyed}, {"PNG", &keyed}, {"ICO", &icon}}};
    for (const auto &[format, image] : files) {
        const QString file = dir.filePath(QStringLiteral("picture.") + QLatin1String(format));
        ASSERT_TRUE(image->save(file, format)) << format;
        const QString out = dir.filePath(QStringLiteral("out.png"));
        // The button is 89 × 40, so a 16-pixel picture centred down it starts at row (40 - 16) / 2
        // = 12.
        const GalleryRun run = runGallery({QStringLiteral("XPButton"), QStringLiteral("--size"),
                                           QStringLiteral("89x40"), QStringLiteral("Image=") + file,
                                           QStringLiteral("-o"), out});
        ASSERT_EQ(run.exitCode, 0) << format << run.errors.toStdString();
        // The picture's place: 6 from the left, centred down the button.
        const QImage shown(out);
        // The picture covers x 6..21 and y 12..27. The square, 4 in from each edge, therefore
        // spans x 10..17 and y 16..23. Only those pixels may be the exact green, and magenta must
        // show nowhere, so the key colour has been taken out in every format.
        for (int y = 12; y < 28; ++y)
            for (int x = 6; x < 22; ++x) {
                const bool square = x >= 10 && x < 18 && y >= 16 && y < 24;
                const QRgb pixel = shown.pixel(x, y);
                EXPECT_EQ(pixel == qRgb(0, 200, 0), square) << format << " " << x << "," << y;
                EXPECT_NE(pixel, qRgb(255, 0, 255)) << format << " " << x << "," << y;
            }
    }
}

TEST(Gallery, PictureSheetWithTheCommittedPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("sheet.png"));
    // Uses a picture kept in the source tree. The test only checks that --picture-sheet exits
    // cleanly and writes an image that loads.
    const GalleryRun run =
        runGallery({QStringLiteral("XPButton"), QStringLiteral("--picture-sheet"),
                    QStringLiteral("Image=" STICKGUARD_SOURCE_DIR "/docs/gallery/shield.bmp"),
                    QStringLiteral("-o"), out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(QImage(out).isNull());
}

TEST(Gallery, NewButtonWritesItsStoredFormAndReadsBackToTheSameLook)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bag = dir.filePath(QStringLiteral("bag.json"));
    const QString made = dir.filePath(QStringLiteral("made.png"));
    const QString read = dir.filePath(QStringLiteral("read.png"));

    // --new with --write-bag writes a JSON array of entries carrying key and value. The keys must
    // come in exactly this order, and the first entry, Caption, must hold XPButton1.
    GalleryRun run = runGallery(
        {QStringLiteral("XPButton"), QStringLiteral("--new"), QStringLiteral("--write-bag"), bag});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QFile file(bag);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    QStringList keys;
    for (const QJsonValue &entry : entries)
        keys << entry[QStringLiteral("key")].toString();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Caption"), QStringLiteral("Font"),
                                 QStringLiteral("cGradient"), QStringLiteral("Mode"),
                                 QStringLiteral("Value"), QStringLiteral("cBack")}));
    EXPECT_EQ(entries[0][QStringLiteral("value")].toString(), QStringLiteral("XPButton1"));

    // A second new button with BackStyle=2 and CapAlign=0 overwrites the bag and draws made.png.
    // Rendering from that bag alone must then give an identical image, so the stored form alone
    // reproduces the look those settings produced.
    run = runGallery({QStringLiteral("XPButton"), QStringLiteral("--new"),
                      QStringLiteral("BackStyle=2"), QStringLiteral("CapAlign=0"),
                      QStringLiteral("--write-bag"), bag, QStringLiteral("-o"), made});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    run = runGallery({QStringLiteral("XPButton"), QStringLiteral("--size"), QStringLiteral("89x33"),
                      QStringLiteral("--read-bag"), bag, QStringLiteral("-o"), read});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(QImage(read), QImage(made));
}

TEST(Gallery, StoredFormThatCannotBeReadIsAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString broken = dir.filePath(QStringLiteral("broken.json"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"key": "Caption", "type": "Text"}])"); // no value
    file.close();
    // Both an entry lacking its value and a file that does not exist must end with code 2. The
    // error must name the path, and out.png must not be written.
    for (const QString &path : {broken, dir.filePath(QStringLiteral("missing.json"))}) {
        const GalleryRun run =
            runGallery({QStringLiteral("XPButton"), QStringLiteral("--read-bag"), path,
                        QStringLiteral("-o"), dir.filePath(QStringLiteral("out.png"))});
        EXPECT_EQ(run.exitCode, 2) << path.toStdString();
        EXPECT_TRUE(run.errors.contains(path)) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.png"))));
    }
}
