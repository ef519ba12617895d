// xpgallery as a user runs it: arguments it cannot use are refused with exit
// status 2 and nothing written, and a progress-bar value is handed to the bar,
// whose own checks answer while the picture shows what the bar keeps.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome
{
    int exitCode = -1;
    QString errors;
    QImage image;
};

class XpGalleryTest : public ::testing::Test
{
protected:
    Outcome Gallery(QStringList arguments)
    {
        const QString out = m_dir.filePath(QStringLiteral("out%1.png").arg(++m_runs));
        arguments << QStringLiteral("-o") << out;
        QProcess gallery;
        gallery.start(QStringLiteral(XPGALLERY_PATH), arguments);
        EXPECT_TRUE(gallery.waitForFinished(60000));
        return {gallery.exitCode(), QString::fromUtf8(gallery.readAllStandardError()), QImage(out)};
    }

    // A file of the test's own folder holding the bytes.
    QString File(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

private:
    QTemporaryDir m_dir;
    int m_runs = 0;
};

// The usage asked for goes to standard output with status 0; without a
// control it is an error, on standard error with status 2.
TEST(XpGalleryUsage, HelpIsAnAnswerAndNoArgumentsAnError)
{
    struct Case
    {
        QStringList arguments;
        int exitCode;
        bool onStdout;
    };
    for (const Case &c : {Case{{QStringLiteral("--help")}, 0, true},
                          Case{{QStringLiteral("-h")}, 0, true}, Case{{}, 2, false}}) {
        QProcess gallery;
        gallery.start(QStringLiteral(XPGALLERY_PATH), c.arguments);
        ASSERT_TRUE(gallery.waitForFinished(60000));
        const std::string shown = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(gallery.exitCode(), c.exitCode) << shown;
        const QByteArray out = gallery.readAllStandardOutput();
        const QByteArray err = gallery.readAllStandardError();
        EXPECT_TRUE((c.onStdout ? out : err).startsWith("usage: xpgallery")) << shown;
        EXPECT_FALSE((c.onStdout ? err : out).contains("usage:")) << shown;
    }
}

TEST_F(XpGalleryTest, RefusesWhatTheControlCannotUse)
{
    struct Case
    {
        QStringList arguments;
        const char *error;
    };
    const QString xpContainer = QStringLiteral("XPContainer");
    const QString progressBar = QStringLiteral("Xp_ProgressBar");
    const QString xpButton = QStringLiteral("XPButton");
    const Case cases[] = {
        {{xpContainer, QStringLiteral("Theme=abc")}, "Theme takes a whole number"},
        {{xpContainer, QStringLiteral("Style=")}, "Style takes a whole number"},
        {{xpContainer, QStringLiteral("BorderColor=blue")}, "BorderColor takes #RRGGBB"},
        {{progressBar, QStringLiteral("Max=lots")}, "Max takes a number"},
        {{progressBar, QStringLiteral("ProgressLook=1.5")}, "ProgressLook takes a whole number"},
        {{progressBar, QStringLiteral("--values"), QStringLiteral("10,x")},
         "--values takes whole numbers"},
        {{xpButton, QStringLiteral("mPointer=hand")}, "cannot use mPointer=hand"},
        {{xpContainer, QStringLiteral("--state"), QStringLiteral("hot")},
         "XPContainer does not use --state"},
        {{progressBar, QStringLiteral("--state"), QStringLiteral("hot")},
         "Xp_ProgressBar does not use --state"},
        {{xpContainer, QStringLiteral("--values"), QStringLiteral("5")},
         "XPContainer does not use --values"},
        {{xpButton, QStringLiteral("--values"), QStringLiteral("5")},
         "XPButton does not use --values"},
    };
    for (const Case &c : cases) {
        const Outcome run = Gallery(c.arguments);
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.exitCode, 2) << what;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.error)))
            << what << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.image.isNull()) << what;
    }
}

// A 64-byte run-length bitmap declaring 5700 x 5700 is refused before it is
// decoded, given as Image= or held by a stored form, and the error names the
// file; it once took seconds for every cell of a picture sheet.
TEST_F(XpGalleryTest, RefusesAPictureLargerThanTheBoundNamingTheFile)
{
    QByteArray bitmap = QByteArray::fromHex("424d40000000000000003a000000" // file header
                                            "280000004416000044160000010008000100000006000000"
                                            "130b0000130b00000100000000000000" // RLE8, 5700 x 5700
                                            "0000ff00000000000001");
    const QString picture = File(QStringLiteral("huge.bmp"), bitmap);
    const QString bag =
        File(QStringLiteral("huge.json"),
             R"([{"key":"Image","type":"Picture","value":")" + bitmap.toBase64() + R"("}])");
    const QString xpButton = QStringLiteral("XPButton");
    const struct
    {
        QStringList arguments;
        QString error;
    } cases[] = {
        {{xpButton, QStringLiteral("Image=") + picture, QStringLiteral("--picture-sheet")},
         QStringLiteral("cannot read picture ") + picture +
             QStringLiteral(": 5700 × 5700 is larger than 4096 × 4096")},
        {{xpButton, QStringLiteral("--read-bag"), bag},
         bag + QStringLiteral(": the picture under Image cannot be read: 5700 × 5700 is larger "
                              "than 4096 × 4096")},
    };
    for (const auto &c : cases) {
        const Outcome run = Gallery(c.arguments);
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.exitCode, 2) << what;
        EXPECT_TRUE(run.errors.contains(c.error)) << what << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.image.isNull()) << what;
    }
}

// The bar's own checks answer with its messages and the bar keeps its
// picture: 50 then 101 shows the 50 picture.
TEST_F(XpGalleryTest, ProgressBarValuesPassThroughTheBarsChecks)
{
    const QString bar = QStringLiteral("Xp_ProgressBar");
    const QString look = QStringLiteral("ProgressLook=1");
    const Outcome fifty = Gallery({bar, look, QStringLiteral("--values"), QStringLiteral("50")});
    ASSERT_EQ(fifty.exitCode, 0) << fifty.errors.toStdString();
    EXPECT_FALSE(fifty.errors.contains(QLatin1String(" says "))) << fifty.errors.toStdString();

    struct Case
    {
        QStringList arguments;
        const char *message;
    };
    const Case cases[] = {
        {{bar, look, QStringLiteral("--values"), QStringLiteral("50,101")},
         "Error: Value can NOT be higher than Maximum !"},
        {{bar, look, QStringLiteral("--values"), QStringLiteral("50,-5")},
         "Error: Value can NOT be smaller than minimum !"},
        {{bar, look, QStringLiteral("Min=-1"), QStringLiteral("--values"), QStringLiteral("50")},
         "Error: Minimum can NOT be smaller then 0 !"},
    };
    for (const Case &c : cases) {
        const Outcome run = Gallery(c.arguments);
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(run.exitCode, 0) << what;
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.message)))
            << what << ": " << run.errors.toStdString();
        EXPECT_EQ(run.image, fifty.image) << what;
    }
}

} // namespace
