// xpgallery KIND [--size WxH] [KEY=VALUE ...] [--state S] [--values a,b,...]
//           [--sheet | --picture-sheet] -o out.png
// xpgallery XPButton [--new | --read-bag FILE] [KEY=VALUE ...] [--write-bag FILE]
//           [-o out.png]
#include "Gallery.h"

#include <QApplication>
#include <QTextStream>

#include <cmath>

namespace xpgallery {

// A seven-character "#RRGGBB" is read as hex and its red and blue bytes swapped, so "#112233"
// becomes 0x332211; any other text is read with base 0, so "0x" means hex and a leading 0 means
// octal, and values from INT32_MIN to UINT32_MAX are accepted, with those above INT32_MAX
// wrapping, e.g. 0xFFFFFFFF gives -1.
std::optional<std::int32_t> ParseColor(const QString &text)
{
    bool ok = false;
    if (text.startsWith(u'#') && text.size() == 7) {
        const uint rgb = QStringView(text).mid(1).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        return static_cast<std::int32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) |
                                         ((rgb & 0xFF) << 16));
    }
    const qint64 value = text.toLongLong(&ok, 0);
    if (!ok || value < INT32_MIN || value > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseWhole(const QString &text)
{
    bool ok = false;
    // Base 0 here too, so "0x10" gives 16; out-of-range numbers fail.
    const int value = text.trimmed().toInt(&ok, 0);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace xpgallery

namespace {

// The usage text: asked for with --help it goes to standard output with
// status 0, after a problem to standard error with status 2.
int usage(const QString &problem, bool asked = false)
{
    QTextStream out(asked ? stdout : stderr);
    if (!problem.isEmpty())
        out << "xpgallery: " << problem << '\n';
    out << "usage: xpgallery XPButton|XPContainer|Xp_ProgressBar [--size WxH] [KEY=VALUE ...]\n"
           "                 [--state normal|hot|pressed|focused|disabled|checked]  (XPButton)\n"
           "                 [--values a,b,...]  (Xp_ProgressBar)\n"
           "                 [--sheet | --picture-sheet]  (XPButton) -o out.png\n"
           "       xpgallery XPButton [--new | --read-bag FILE] [KEY=VALUE ...]\n"
           "                 [--write-bag FILE] [-o out.png]\n"
           "       xpgallery --help | --version\n"
           "XPButton pictures: Image=FILE (BMP, PNG or ICO), ImgSize=16|24|32|40|48 (pixels),\n"
           "ImgAlign=0..5; --picture-sheet shows caption styles, and with Image= pictures\n";
    // Status 2 marks bad usage, distinct from the 1 used when the picture cannot be written.
    return asked ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Rendering needs no screen: without a platform chosen, draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable must be set before QApplication is built, since the platform is chosen
    // at construction.
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage(QString());
    // Help and version are recognised only as the first argument; later they count as unknown
    // arguments.
    if (args.front() == QLatin1String("--help") || args.front() == QLatin1String("-h"))
        return usage(QString(), true);
    if (args.front() == QLatin1String("--version")) {
        QTextStream(stdout) << "xpgallery " STICKGUARD_VERSION "\n";
        return 0;
    }

    xpgallery::Request request;
    request.kind = args.front();
    // The control name is matched case-sensitively.
    if (!QStringList{QStringLiteral("XPButton"), QStringLiteral("XPContainer"),
                     QStringLiteral("Xp_ProgressBar")}
             .contains(request.kind))
        return usage(QStringLiteral("unknown control ") + request.kind);
    // Options only some controls use; given to another, they are refused
    // rather than ignored.
    const bool usesState = request.kind == QLatin1String("XPButton");
    const bool usesValues = request.kind == QLatin1String("Xp_ProgressBar");
    QString output;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        // An option needing a value that comes last finds no branch and ends as "unknown
        // argument", e.g. a trailing "-o".
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--size") && hasValue) {
            // "200x50" splits into 200 and 50; anything other than two parts leaves both flags
            // false, and isEmpty rejects zero or negative sides.
            const QStringList parts = args[++i].split(u'x');
            bool okW = false;
            bool okH = false;
            if (parts.size() == 2)
                request.size = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
            if (!okW || !okH || request.size.isEmpty())
                return usage(QStringLiteral("--size takes WxH"));
        } else if ((arg == QLatin1String("--state") && !usesState) ||
                   (arg == QLatin1String("--picture-sheet") && !usesState) ||
                   (arg == QLatin1String("--values") && !usesValues)) {
            // This refusal comes before the value branches, so it applies even when no value
            // follows.
            return usage(request.kind + QStringLiteral(" does not use ") + arg);
        } else if (arg == QLatin1String("--state") && hasValue) {
            request.state = args[++i];
        } else if (arg == QLatin1String("--values") && hasValue) {
            // Empty pieces are skipped, so "1,,2" gives 1 and 2; repeated --values options add to
            // the same list.
            for (const QString &v : args[++i].split(u',', Qt::SkipEmptyParts)) {
                const auto value = xpgallery::ParseWhole(v);
                if (!value)
                    return usage(QStringLiteral("--values takes whole numbers"));
                request.values.append(*value);
            }
        } else if (arg == QLatin1String("--sheet")) {
            request.sheet = true;
        } else if (arg == QLatin1String("--picture-sheet")) {
            request.pictureSheet = true;
        } else if (arg == QLatin1String("--new")) {
            request.newControl = true;
        } else if (arg == QLatin1String("--write-bag") && hasValue) {
            request.writeBag = args[++i];
        } else if (arg == QLatin1String("--read-bag") && hasValue) {
            request.readBag = args[++i];
        } else if (arg == QLatin1String("-o") && hasValue) {
            output = args[++i];
        } else if (arg.contains(u'=') && !arg.startsWith(u'-')) {
            const qsizetype eq = arg.indexOf(u'=');
            xpgallery::SetProperty(request.properties, arg.left(eq), arg.mid(eq + 1));
        } else {
            return usage(QStringLiteral("unknown argument ") + arg);
        }
    }
    // -o may be left out only when a bag is being written.
    if (output.isEmpty() && request.writeBag.isEmpty())
        return usage(QStringLiteral("-o is required"));
    if ((request.newControl || !request.writeBag.isEmpty() || !request.readBag.isEmpty()) &&
        request.kind != QLatin1String("XPButton"))
        return usage(QStringLiteral("--new, --write-bag and --read-bag are for XPButton"));
    if (request.newControl && !request.readBag.isEmpty())
        return usage(QStringLiteral("--new and --read-bag exclude each other"));

    xpgallery::Result result;
    // The kind was checked above, so the last branch can only be Xp_ProgressBar.
    if (request.kind == QLatin1String("XPButton"))
        result = xpgallery::RenderXPButton(request);
    else if (request.kind == QLatin1String("XPContainer"))
        result = xpgallery::RenderXPContainer(request);
    else
        result = xpgallery::RenderXpProgressBar(request);

    QTextStream err(stderr);
    // Messages are printed before the failure check, so they appear even when rendering failed.
    for (const QString &message : result.messages)
        err << "xpgallery: " << request.kind << " says " << message << '\n';
    if (result.image.isNull()) {
        err << "xpgallery: " << result.error << '\n';
        // The exit status is taken from the result.
        return result.status;
    }
    // A run that only writes a bag has no output path and skips saving.
    if (!output.isEmpty() && !result.image.save(output, "PNG")) {
        err << "xpgallery: cannot write " << output << '\n';
        return 1;
    }
    return 0;
}
