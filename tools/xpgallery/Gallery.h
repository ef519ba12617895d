// What xpgallery asks of each control: render one instance to an image from
// property-bag keys. Each control has one Gallery*.cpp with its renderer.
#pragma once

#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace xpgallery {

struct Request
{
    QString kind;                             // "XPButton", "XPContainer", "Xp_ProgressBar"
    QSize size;                               // --size WxH in pixels (invalid when not given)
    QMap<QString, QString> properties;        // KEY=VALUE, keys as the property bag spells them
    QString state = QStringLiteral("normal"); // --state
    QList<int> values;                        // --values a,b,c (progress bar)
    bool sheet = false;                       // --sheet
    bool pictureSheet = false;                // --picture-sheet
    bool newControl = false;                  // --new: placed on a window as a new control
    QString writeBag;                         // --write-bag FILE: its stored form as JSON
    QString readBag;                          // --read-bag FILE: created from a stored form
};

// Each returns the rendered image (pixels outside the control's window
// region fully transparent), or an error text when the request cannot be
// rendered (a property the control does not have, a value that is no
// number). `messages` are what the control itself told while it was set up,
// such as a refused value, as "title: text"; the image shows the control
// after them.
struct Result
{
    QImage image;
    QString error;
    // The exit status that goes with the error: a request the control cannot
    // take is refused as a wrong argument is.
    int status = 2;
    QStringList messages = {};
};

// Sets a property, replacing one given under the same key in another case
// (keys are compared without regard to case, as in the property bag).
inline void SetProperty(QMap<QString, QString> &properties, const QString &key,
                        const QString &value)
{
    properties.removeIf(
        [&](const auto &entry) { return entry.key().compare(key, Qt::CaseInsensitive) == 0; });
    properties.insert(key, value);
}

// Whether a property is given, under its key in any case.
inline bool HasProperty(const QMap<QString, QString> &properties, const QString &key)
{
    for (auto it = properties.begin(); it != properties.end(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A colour value from the command line: "#RRGGBB", or a number (decimal,
// or hexadecimal after 0x; 0x8000000F is a system colour).
std::optional<std::int32_t> ParseColor(const QString &text);

// A 32-bit whole number from the command line (decimal, or hexadecimal
// after 0x); empty for anything else, so that "abc" is never taken for 0.
std::optional<std::int32_t> ParseWhole(const QString &text);
// Any number (Min, Max of the progress bar).
std::optional<double> ParseNumber(const QString &text);

Result RenderXPButton(const Request &request);
Result RenderXPContainer(const Request &request);
Result RenderXpProgressBar(const Request &request);

} // namespace xpgallery
