// xpgallery XPButton: one button from its property-bag keys in one state, or
// with --sheet every look in every shape and state.
#include "Gallery.h"

#include "host/Fonts.h"
#include "xpcontrols/XPButton/XPButton.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include <functional>

namespace xpgallery {

namespace {

using xpcontrols::XPButton;

std::optional<bool> parseBoolean(const QString &text)
{
    // Case is ignored, and -1 counts as true as well as 1. Anything else yields nullopt, which the
    // setters report as "cannot use KEY=VALUE".
    const QString t = text.toLower();
    if (t == QLatin1String("true") || t == QLatin1String("-1") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// The picture a button shows, from a bitmap (BMP, PNG) or an icon (ICO)
// file; an error names the file.
std::optional<xpcontrols::PictureObject> loadPicture(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read picture ") + path + QStringLiteral(": ") +
                 file.errorString();
        return std::nullopt;
    }
    xpcontrols::PictureObject picture(file.readAll());
    QBuffer buffer(&picture.data);
    buffer.open(QIODevice::ReadOnly);
    // The format is detected from the file's bytes rather than its extension, so a PNG named .bmp
    // is still accepted.
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (format != "bmp" && format != "png" && format != "ico") {
        *error = QStringLiteral("cannot read picture ") + path +
                 QStringLiteral(": not a BMP, PNG or ICO image");
        return std::nullopt;
    }
    // Decoded here once; every button of a sheet shares this decoding.
    const host::gdi::DecodedPicture &decoded = picture.Decoded();
    // Any decode problem refuses the picture here. For a bitmap declaring 5700 x 5700 the text is
    // "5700 × 5700 is larger than 4096 × 4096", with the file name in front.
    if (decoded.problem != host::gdi::DecodedPicture::Problem::None) {
        *error = QStringLiteral("cannot read picture ") + path + QStringLiteral(": ") +
                 host::gdi::PictureProblemText(decoded);
        return std::nullopt;
    }
    return picture;
}

// A picture that a stored form holds and that cannot be shown: the error
// names the form's file and the key.
bool checkBagPictures(const xpcontrols::PropertyBag &bag, const QString &path, QString *error)
{
    for (const auto &entry : bag.Entries()) {
        const auto *picture = std::get_if<xpcontrols::PictureObject>(&entry.value);
        // Entries that are not pictures, or pictures with no data, are skipped. Only the TooLarge
        // problem is refused below, and the first such picture ends the check.
        if (!picture || picture->data.isEmpty())
            continue;
        const host::gdi::DecodedPicture &decoded = picture->Decoded();
        if (decoded.problem == host::gdi::DecodedPicture::Problem::TooLarge) {
            *error = path + QStringLiteral(": the picture under ") + entry.key +
                     QStringLiteral(" cannot be read: ") + host::gdi::PictureProblemText(decoded);
            return false;
        }
    }
    return true;
}

// "Name,Size[,bold][,italic][,underline]", e.g. "宋体,9".
std::optional<xpcontrols::FontObject> parseFont(const QString &text, xpcontrols::FontObject font)
{
    // For example, "宋体,9,bold" gives name 宋体, size 9 and weight 700. The other fields keep the
    // values of the font passed in, which is the button's current font. It fails with fewer than
    // two parts, a size FontSizeInRange rejects, or an unknown flag.
    const QStringList parts = text.split(u',');
    if (parts.size() < 2)
        return std::nullopt;
    bool ok = false;
    font.name = parts[0];
    font.size = parts[1].toDouble(&ok);
    if (!ok || !xpcontrols::FontSizeInRange(font.size))
        return std::nullopt;
    for (const QString &flag : parts.mid(2)) {
        if (flag == QLatin1String("bold"))
            font.weight = 700;
        else if (flag == QLatin1String("italic"))
            font.italic = true;
        else if (flag == QLatin1String("underline"))
            font.underline = true;
        else
            return std::nullopt;
    }
    return font;
}

// Sets the properties through their setters, in the order the bag stores them;
// `picture` is the file of "Image", loaded beforehand.
QString apply(XPButton &button, const QMap<QString, QString> &properties,
              const std::optional<xpcontrols::PictureObject> &picture)
{
    using Setter = std::function<bool(const QString &)>;
    auto number = [](void (XPButton::*set)(std::int32_t), XPButton &b) {
        return Setter([set, &b](const QString &v) {
            bool ok = false;
            // Base 0 lets Qt read a 0x prefix as hexadecimal, so Mode=0x1 works as well as Mode=1.
            const int n = v.toInt(&ok, 0);
            if (ok)
                (b.*set)(n);
            return ok;
        });
    };
    auto color = [](void (XPButton::*set)(std::int32_t), XPButton &b) {
        return Setter([set, &b](const QString &v) {
            const auto c = ParseColor(v);
            if (c)
                (b.*set)(*c);
            return c.has_value();
        });
    };
    auto boolean = [](void (XPButton::*set)(bool), XPButton &b) {
        return Setter([set, &b](const QString &v) {
            const auto f = parseBoolean(v);
            if (f)
                (b.*set)(*f);
            return f.has_value();
        });
    };
    // Keys are matched without regard to case. The order of this table, not the order on the
    // command line, is the order in which the setters run. The Image setter ignores its text and
    // uses the picture loaded beforehand; when that picture is nullopt, the button's picture is
    // cleared.
    const std::vector<std::pair<const char *, Setter>> keys = {
        {"Caption", [&](const QString &v) { return button.SetCaption(v), true; }},
        {"CapAlign", number(&XPButton::SetCaptionAlign, button)},
        {"BackStyle", number(&XPButton::SetButtonStyle, button)},
        {"Shape", number(&XPButton::SetButtonShape, button)},
        {"Font",
         [&](const QString &v) {
             const auto f = parseFont(v, button.Font());
             if (f)
                 button.SetFont(*f);
             return f.has_value();
         }},
        {"cFore", color(&XPButton::SetForeColor, button)},
        {"cFHover", color(&XPButton::SetHoverForeColor, button)},
        {"cBHover", color(&XPButton::SetHoverBackColor, button)},
        {"Focus", boolean(&XPButton::SetShowFocusRect, button)},
        {"LockHover", number(&XPButton::SetHoverColorLocks, button)},
        {"cGradient", color(&XPButton::SetGradientColor, button)},
        {"Gradient", number(&XPButton::SetGradientMode, button)},
        {"CapStyle", number(&XPButton::SetCaptionStyle, button)},
        {"Mode", number(&XPButton::SetMode, button)},
        {"Value", boolean(&XPButton::SetValue, button)},
        {"ImgAlign", number(&XPButton::SetPictureAlign, button)},
        {"Image", [&](const QString &) { return button.SetPicture(picture), true; }},
        {"ImgSize",
         [&](const QString &v) {
             // In pixels, as the bag stores it: 16, 24, 32, 40 (stretched over
             // the button) or 48 (fitted into it).
             bool ok = false;
             const int px = v.toInt(&ok);
             // Only multiples of 8 from 16 to 48 are accepted, and px / 8 - 2 maps them to 0..4.
             // For example, 40 gives 3, while 20 is refused because it is not a multiple of 8.
             ok = ok && px % 8 == 0 && px >= 16 && px <= 48;
             if (ok)
                 button.SetPictureSize(px / 8 - 2);
             return ok;
         }},
        {"Enabled", boolean(&XPButton::SetEnabled, button)},
        {"cBack", color(&XPButton::SetBackColor, button)},
        {"mPointer",
         [&](const QString &v) {
             const auto n = ParseWhole(v);
             // The whole number is cut to 16 bits before it is set. A word such as "hand" fails to
             // parse, giving "cannot use mPointer=hand".
             if (n)
                 button.SetMousePointer(static_cast<std::int16_t>(*n));
             return n.has_value();
         }},
    };
    // Every key is checked before any setter runs, so an unknown key is refused before the button
    // is changed at all.
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const auto &k) {
            return it.key().compare(QLatin1String(k.first), Qt::CaseInsensitive) == 0;
        });
        if (!known)
            return QStringLiteral("XPButton has no property ") + it.key();
    }
    for (const auto &[key, set] : keys) {
        // Every given key that matches this entry in any case is applied, one after another, in
        // the map's order.
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            if (it.key().compare(QLatin1String(key), Qt::CaseInsensitive) != 0)
                continue;
            // The first value that cannot be used stops the work. Properties later in the table
            // stay unset, and the error quotes the key and value as they were given.
            if (!set(it.value()))
                return QStringLiteral("cannot use ") + it.key() + u'=' + it.value();
        }
    }
    return {};
}

// This runs after apply, so the state overrides the keys: "disabled" beats Enabled=true, and
// "checked" forces Value on, first moving a CommandMode button to CheckMode.
QString applyState(XPButton &button, const QString &state)
{
    using namespace xpcontrols;
    if (state == QLatin1String("normal"))
        return {};
    if (state == QLatin1String("hot"))
        button.SetInteractionState(pointerOver, true, false);
    else if (state == QLatin1String("pressed"))
        button.SetInteractionState(buttonDown | pointerOver, true, true);
    else if (state == QLatin1String("focused"))
        button.SetInteractionState(defaultLook, false, false);
    else if (state == QLatin1String("disabled"))
        button.SetEnabled(false);
    else if (state == QLatin1String("checked")) {
        if (button.Mode() == CommandMode)
            button.SetMode(CheckMode);
        button.SetValue(true);
    } else
        return QStringLiteral("unknown state ") + state;
    return {};
}

// A stored form as the layout documents keep it: a JSON list of
// {key, type, value} entries.
std::optional<xpcontrols::PropertyBag> readBag(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + path;
        return std::nullopt;
    }
    // There are four separate errors: a file that cannot be opened, FromJson's own problem, text
    // that is not a JSON array, and a picture that is too large.
    QJsonParseError parse{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    std::optional<xpcontrols::PropertyBag> bag;
    QString problem;
    if (parse.error == QJsonParseError::NoError && document.isArray())
        bag = xpcontrols::PropertyBag::FromJson(document.array(), &problem);
    // When the JSON does not parse, or is not an array, FromJson is never called and problem stays
    // empty, so the general message is given.
    if (!bag && !problem.isEmpty())
        *error = path + QStringLiteral(": ") + problem;
    else if (!bag)
        *error = path + QStringLiteral(" is no stored form (a JSON list of key, type and value)");
    else if (!checkBagPictures(*bag, path, error))
        return std::nullopt;
    return bag;
}

bool writeBag(const XPButton &button, const QString &path, QString *error)
{
    xpcontrols::PropertyBag bag;
    // The bag holds whatever button.Write records. The file is truncated first, so an older form
    // leaves nothing behind.
    button.Write(bag);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
        file.write(QJsonDocument(bag.ToJson()).toJson()) >= 0 && file.flush())
        return true;
    *error = QStringLiteral("cannot write ") + path;
    return false;
}

// The back buffer with every pixel outside the window region transparent.
// A new control is placed as on a window; a stored one is read; otherwise the
// button starts with the programs' font.
QImage renderOne(const Request &request, const QMap<QString, QString> &properties,
                 const std::optional<xpcontrols::PictureObject> &picture, QString *error,
                 int *status = nullptr)
{
    XPButton button;
    if (!request.readBag.isEmpty()) {
        const auto bag = readBag(request.readBag, error);
        if (!bag) {
            if (status)
                *status = 2;
            return QImage();
        }
        // The size is set before Read, and a stored form gets 89 x 25 unless --size is given.
        button.resize(request.size.isValid() ? request.size : QSize(89, 25));
        button.Read(*bag);
    } else if (request.newControl) {
        // A new control is initialised under its name before it is resized. ResizeSequence then
        // runs for the new size, whether or not one was given.
        button.Initialise(QStringLiteral("XPButton1"));
        if (request.size.isValid())
            button.resize(request.size);
        button.ResizeSequence();
    } else {
        button.SetFont(
            xpcontrols::FontObject{QStringLiteral("宋体"), 9, 400, false, false, false, 134});
        button.resize(request.size.isValid() ? request.size : QSize(89, 25));
        button.ResizeSequence();
    }
    *error = apply(button, properties, picture);
    if (error->isEmpty())
        *error = applyState(button, request.state);
    // A write failure sets status 1 only when a status pointer is given. Sheet cells pass none,
    // but sheets refuse --write-bag before they get this far.
    if (error->isEmpty() && !request.writeBag.isEmpty() &&
        !writeBag(button, request.writeBag, error) && status)
        *status = 1; // as a picture that cannot be written
    if (!error->isEmpty())
        return QImage();
    // Refresh draws the button into its back buffer before that buffer is copied.
    button.Refresh();
    QImage image = button.BackBufferImage().convertToFormat(QImage::Format_ARGB32);
    const QRegion mask = button.mask();
    // With an empty mask the whole image is kept. Otherwise every pixel outside the region becomes
    // 0, fully transparent.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (!mask.isEmpty() && !mask.contains(QPoint(x, y)))
                line[x] = 0;
    }
    return image;
}

// A sheet of buttons on a mid-tone ground (light faces and dark frames both
// stand out): a labelled row per entry of `rows`, a labelled column per entry
// of `columns`, each cell rendered by `cell`.
using CellRenderer = std::function<QImage(int row, int column, QString *error)>;

Result drawSheet(const QStringList &rows, const QStringList &columns, QSize cellSize,
                 const CellRenderer &cell)
{
    // Labels get at least 110 pixels, widened to the longest row label plus 12. Columns are at
    // least 130 + 10 wide. For 89 x 25 cells the column width is max(94, 130) + 10 = 140 and the
    // row height is 35, so the 48-row sheet is 20 + 48 * 35 + 10 = 1710 pixels high.
    int labelWidth = 110;
    for (const QString &row : rows)
        labelWidth = std::max(labelWidth, QFontMetrics(QFont()).horizontalAdvance(row) + 12);
    const int headHeight = 20;
    const int gap = 10;
    const int columnWidth = std::max(cellSize.width() + 5, 130) + gap;
    const int rowHeight = cellSize.height() + gap;
    QImage sheet(labelWidth + static_cast<int>(columns.size()) * columnWidth,
                 headHeight + static_cast<int>(rows.size()) * rowHeight + gap,
                 QImage::Format_ARGB32);
    sheet.fill(QColor(96, 112, 128));
    QPainter painter(&sheet);
    painter.setPen(Qt::white);
    for (int column = 0; column < columns.size(); ++column)
        painter.drawText(QRect(labelWidth + column * columnWidth, 2, columnWidth, headHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, columns[column]);
    for (int row = 0; row < rows.size(); ++row) {
        const int y = headHeight + gap + row * rowHeight;
        painter.drawText(QRect(4, y, labelWidth - 8, cellSize.height()), Qt::AlignVCenter,
                         rows[row]);
        for (int column = 0; column < columns.size(); ++column) {
            QString error;
            const QImage one = cell(row, column, &error);
            // The first cell that fails ends the whole sheet. The error is returned with Result's
            // default status of 2.
            if (!error.isEmpty())
                return {QImage(), error};
            painter.drawImage(labelWidth + column * columnWidth, y, one);
        }
    }
    painter.end();
    return {sheet, {}};
}

// The caption styles and, with a picture given, its alignments and sizes,
// each in four states.
Result pictureSheet(const Request &request, const std::optional<xpcontrols::PictureObject> &picture)
{
    struct Row
    {
        QString label;
        QMap<QString, QString> properties;
        bool withPicture = false;
    };
    auto one = [](const char *key, const QString &value) {
        return QMap<QString, QString>{{QLatin1String(key), value}};
    };
    // Four caption rows are always drawn. A given picture adds 6 alignment rows and 4 size rows,
    // making 14 rows across the four state columns.
    std::vector<Row> rows = {
        {QStringLiteral("CapStyle=0 flat"), one("CapStyle", QStringLiteral("0"))},
        {QStringLiteral("CapStyle=1 embossed"), one("CapStyle", QStringLiteral("1"))},
        {QStringLiteral("CapStyle=2 engraved"), one("CapStyle", QStringLiteral("2"))},
        {QStringLiteral("Caption=开启||监控"), one("Caption", QStringLiteral("开启||监控"))},
    };
    if (picture) {
        const char *const aligns[] = {
            "left edge", "left of caption", "right edge", "right of caption", "top", "bottom"};
        for (int align = 0; align < 6; ++align)
            rows.push_back({QStringLiteral("ImgAlign=") + QString::number(align) + u' ' +
                                QLatin1String(aligns[align]),
                            one("ImgAlign", QString::number(align)), true});
        // The size rows all use ImgAlign 1, so only the size changes between them. 16 is left out.
        for (const char *size : {"24", "32", "40", "48"}) {
            Row row{QStringLiteral("ImgSize=") + QLatin1String(size),
                    one("ImgSize", QLatin1String(size)), true};
            row.properties.insert(QStringLiteral("ImgAlign"), QStringLiteral("1"));
            rows.push_back(row);
        }
    }
    QStringList labels;
    for (const Row &row : rows)
        labels << row.label;
    const QStringList states = {QStringLiteral("normal"), QStringLiteral("hot"),
                                QStringLiteral("pressed"), QStringLiteral("disabled")};
    const QSize cell = request.size.isValid() ? request.size : QSize(120, 48);
    return drawSheet(labels, states, cell, [&](int row, int column, QString *error) {
        // Each cell starts from the request's own properties. A silver cBack and a caption are
        // added only when they are missing. Rows without a picture set Image to empty, which
        // clears the picture in apply. The row's own keys then replace any given in another case.
        QMap<QString, QString> properties = request.properties;
        // A silver face unless given, on which the caption effects show.
        if (!HasProperty(properties, QStringLiteral("cBack")))
            SetProperty(properties, QStringLiteral("cBack"), QStringLiteral("#C0C0C0"));
        if (!HasProperty(properties, QStringLiteral("Caption")))
            SetProperty(properties, QStringLiteral("Caption"), QStringLiteral("开启监控"));
        if (!rows[row].withPicture)
            SetProperty(properties, QStringLiteral("Image"), QString());
        for (auto it = rows[row].properties.begin(); it != rows[row].properties.end(); ++it)
            SetProperty(properties, it.key(), it.value());
        // The cell keeps the rest of the request. Its size and state are replaced, so every cell
        // is the same size whatever the button's own default would be.
        Request cellRequest = request;
        cellRequest.size = cell;
        cellRequest.state = states[column];
        return renderOne(cellRequest, properties, rows[row].withPicture ? picture : std::nullopt,
                         error);
    });
}

} // namespace

Result RenderXPButton(const Request &request)
{
    // Font substitutions are installed before any button is made, so the captions are measured
    // with them.
    host::InstallFontSubstitutions();
    QString error;
    std::optional<xpcontrols::PictureObject> picture;
    // The picture is loaded once, before any button is drawn, and shared by every cell. A picture
    // that cannot be read stops everything with status 2 and no image.
    for (auto it = request.properties.begin(); it != request.properties.end(); ++it) {
        if (it.key().compare(QLatin1String("Image"), Qt::CaseInsensitive) != 0)
            continue;
        picture = loadPicture(it.value(), &error);
        if (!picture)
            return {QImage(), error, 2};
    }
    // Sheets draw many buttons from scratch, so --new, --read-bag and --write-bag are refused for
    // them with status 2.
    if ((request.sheet || request.pictureSheet) &&
        (request.newControl || !request.readBag.isEmpty() || !request.writeBag.isEmpty()))
        return {QImage(), QStringLiteral("a sheet shows every look; it has no stored form"), 2};
    if (request.pictureSheet)
        return pictureSheet(request, picture);
    // renderOne lowers this to 1 only when writing the stored form fails; every other error keeps
    // 2.
    int status = 2;
    if (!request.sheet) {
        QImage image = renderOne(request, request.properties, picture, &error, &status);
        return {image, error, status};
    }
    // The sheet: a row per look and state, a column per shape.
    const QStringList styles = {QStringLiteral("0 Classic3D"), QStringLiteral("1 FramedBevel"),
                                QStringLiteral("2 BlueFrame"), QStringLiteral("3 EtchedFlat"),
                                QStringLiteral("4 ThinBevel"), QStringLiteral("5 HoverOutline"),
                                QStringLiteral("6 SoftBevel"), QStringLiteral("7 RoundedBevel")};
    const QStringList states = {QStringLiteral("normal"),   QStringLiteral("hot"),
                                QStringLiteral("pressed"),  QStringLiteral("focused"),
                                QStringLiteral("disabled"), QStringLiteral("checked")};
    const QStringList shapes = {
        QStringLiteral("0 Rectangle"),   QStringLiteral("1 CutBottomLeft"),
        QStringLiteral("2 CutTopRight"), QStringLiteral("3 Parallelogram"),
        QStringLiteral("4 OvalRim"),     QStringLiteral("5 OvalRimUnpressed"),
        QStringLiteral("6 OvalOutline")};
    // 8 looks times 6 states gives 48 rows, ordered look by look.
    QStringList rows;
    for (const QString &style : styles)
        for (const QString &state : states)
            rows << style + u' ' + state;
    return drawSheet(rows, shapes, request.size.isValid() ? request.size : QSize(89, 25),
                     [&](int row, int shape, QString *cellError) {
                         QMap<QString, QString> properties = request.properties;
                         // BackStyle and Shape come from the cell's place and override any given.
                         // Row 13, for example, gives BackStyle 13 / 6 = 2 and state index 13 % 6
                         // = 1, which is "hot".
                         SetProperty(properties, QStringLiteral("BackStyle"),
                                     QString::number(row / states.size()));
                         SetProperty(properties, QStringLiteral("Shape"), QString::number(shape));
                         if (!HasProperty(properties, QStringLiteral("Caption")))
                             SetProperty(properties, QStringLiteral("Caption"),
                                         QStringLiteral("开启监控"));
                         Request cellRequest = request;
                         cellRequest.state = states[row % states.size()];
                         return renderOne(cellRequest, properties, picture, cellError);
                     });
}

} // namespace xpgallery
