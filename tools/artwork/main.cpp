// stickguard_artwork [-o DIR] [--raw] [--translation QM] [--banner] [--shield SIZE]...
// Draws the monitor's pictures once, offscreen, into PNG files: DIR/banner.png
// (198 x 86) and DIR/shield-SIZE.png, a square shield icon of any size. The
// build runs it to fill plugwatch's resources and the installed icons. With
// --raw it writes banner.argb and shield-SIZE.argb instead: the pixels as the
// program holds them (monitor/Pictures.h), which it takes without decoding.
// With --translation the banner's text is drawn in the language of that
// translation file.
#include "monitor/Pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <QTranslator>

namespace {

int Usage(const QString &problem)
{
    QTextStream err(stderr);
    if (!problem.isEmpty())
        err << "stickguard_artwork: " << problem << '\n';
    err << "usage: stickguard_artwork [-o DIR] [--raw] [--translation QM] [--banner] "
           "[--shield SIZE]...\n"
           "writes DIR/banner.png and DIR/shield-SIZE.png (SIZE from 1 to 1024),\n"
           "or with --raw DIR/banner.argb and DIR/shield-SIZE.argb\n";
    return 2;
}

bool Write(const QImage &image, const QString &path, bool raw)
{
    if (raw) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
            file.write(monitor::RawArtwork(image)) >= 0 && file.flush())
            return true;
    } else if (image.save(path, "PNG")) {
        return true;
    }
    QTextStream(stderr) << "stickguard_artwork: cannot write " << path << '\n';
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing needs no screen: without a platform chosen, draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);

    QString folder = QStringLiteral(".");
    bool banner = false;
    bool raw = false;
    QList<int> shieldSizes;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("-o") && hasValue) {
            folder = args[++i];
        } else if (arg == QLatin1String("--translation") && hasValue) {
            auto *translator = new QTranslator(&app);
            if (!translator->load(args[++i]))
                return Usage(QStringLiteral("cannot read the translation ") + args[i]);
            QCoreApplication::installTranslator(translator);
        } else if (arg == QLatin1String("--raw")) {
            raw = true;
        } else if (arg == QLatin1String("--banner")) {
            banner = true;
        } else if (arg == QLatin1String("--shield") && hasValue) {
            bool ok = false;
            const int size = args[++i].toInt(&ok);
            if (!ok || size < 1 || size > 1024)
                return Usage(QStringLiteral("--shield takes a size from 1 to 1024"));
            shieldSizes.append(size);
        } else {
            return Usage(arg == QLatin1String("--help")
                             ? QString()
                             : QStringLiteral("unknown argument ") + arg);
        }
    }
    if (!banner && shieldSizes.isEmpty())
        return Usage(QStringLiteral("nothing to draw"));
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return Usage(QStringLiteral("cannot create ") + folder);

    const QString suffix = raw ? QStringLiteral(".argb") : QStringLiteral(".png");
    bool ok = true;
    if (banner)
        ok = Write(monitor::DrawBanner(), dir.filePath(QStringLiteral("banner") + suffix), raw) &&
             ok;
    for (const int size : shieldSizes)
        ok = Write(monitor::DrawShieldIcon(size),
                   dir.filePath(QStringLiteral("shield-%1").arg(size) + suffix), raw) &&
             ok;
    return ok ? 0 : 1;
}
