/*
 * Implements the bag's ordered list of entries, whose keys match without regard to case, together
 * with the conversions its values go through. Reads go through Find and, for numeric kinds,
 * AsNumber and RoundToInt, so any numeric kind reads as another. Writes go through
 * StoreUnlessDefault, which drops the entry when the value equals the caller's default, so an
 * absent key stands for the default. ToJson and FromJson map entries to {key, type, value} objects
 * using the type names in kKindNames and the value shapes of ValueToJson and ValueFromJson.
 * FromJson stops at the first bad entry.
 */
#include "xpcontrols/PropertyBag.h"

#include <QFont>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>
#include <type_traits>

namespace xpcontrols {

bool FontSizeInRange(double points)
{
    // NaN and infinities fail isfinite. Zero and negative sizes fail the lower bound, and
    // kMaxFontSize itself is accepted.
    return std::isfinite(points) && points > 0 && points <= kMaxFontSize;
}

QFont FontObject::toQFont() const
{
    // Weight is cast straight to QFont::Weight, so the stored number is used as-is on Qt's weight
    // scale.
    QFont font(name);
    font.setPointSizeF(size);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikethrough);
    return font;
}

const host::gdi::DecodedPicture &PictureObject::Decoded() const
{
    // The cache sits behind a shared pointer, so this const method can fill it. Every copy of the
    // picture sees the single decoding done by whichever copy is drawn first.
    if (!m_decoding->picture)
        m_decoding->picture = host::gdi::DecodePicture(data);
    return *m_decoding->picture;
}

ValueKind KindOf(const PropertyValue &value)
{
    // This relies on ValueKind listing its members in the same order as PropertyValue's
    // alternatives. kKindNames below depends on the same order.
    return static_cast<ValueKind>(value.index());
}

namespace {

// A number as an integer the way a stored number is converted to an integer
// property: rounded to the nearest, ties to even; empty when out of range.
template <typename Int> std::optional<Int> RoundToInt(double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    // nearbyint follows the current rounding mode, which is to-nearest-even by default: 2.5 gives
    // 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(number);
    // The range is checked after rounding. For int16, 32767.4 gives 32767, but 32767.6 rounds to
    // 32768 and yields empty, so the reader falls back to its default.
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(rounded);
}

std::optional<double> AsNumber(const PropertyValue &value)
{
    // Text, Font and Picture values are not numbers and give empty. A stored true Boolean gives
    // -1, not 1.
    if (const auto *v = std::get_if<std::int32_t>(&value))
        return *v;
    if (const auto *v = std::get_if<std::int16_t>(&value))
        return *v;
    if (const auto *v = std::get_if<BooleanValue>(&value))
        return v->value;
    if (const auto *v = std::get_if<double>(&value))
        return *v;
    if (const auto *v = std::get_if<ColorValue>(&value))
        return v->value;
    return std::nullopt;
}

// Indexed by KindOf in ToJson, so its order must match ValueKind. These strings are also the type
// names that ValueFromJson accepts.
const char *const kKindNames[] = {"Long", "Integer", "Boolean", "Number",
                                  "Text", "Color",   "Font",    "Picture"};

QString ColorToText(std::int32_t value)
{
    // Stored colours keep red in the low byte. Value 0x0000FF (red 255) becomes "#FF0000", and
    // ColorFromText swaps it back.
    if (value >= 0) {
        const int r = value & 0xFF, g = (value >> 8) & 0xFF, b = (value >> 16) & 0xFF;
        // Only values within 24 bits take the # form. Anything else, such as -1 or 0x01000000,
        // falls through to the raw hex form.
        if ((value & ~0xFFFFFF) == 0)
            return QStringLiteral("#%1%2%3")
                .arg(r, 2, 16, QLatin1Char('0'))
                .arg(g, 2, 16, QLatin1Char('0'))
                .arg(b, 2, 16, QLatin1Char('0'))
                .toUpper();
    }
    // The whole string is uppercased so the digits are capitals, then the prefix is set back to
    // lowercase. -1 becomes "0xFFFFFFFF".
    return QStringLiteral("0x%1")
        .arg(static_cast<std::uint32_t>(value), 8, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QStringLiteral("0X"), QStringLiteral("0x"));
}

std::optional<std::int32_t> ColorFromText(const QString &text)
{
    bool ok = false;
    if (text.size() == 7 && text.startsWith(QLatin1Char('#'))) {
        const uint rgb = QStringView(text).mid(1).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // This swaps the first and last bytes back into stored order: "#FF0000" gives rgb
        // 0xFF0000, which becomes 0x0000FF.
        return static_cast<std::int32_t>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) |
                                         ((rgb & 0xFF) << 16));
    }
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // The digits are read as unsigned and reinterpreted, so "0xFFFFFFFF" reads back as -1. A
        // string with more than 8 digits fails toUInt and yields empty.
        const uint raw = QStringView(text).mid(2).toUInt(&ok, 16);
        if (ok)
            return static_cast<std::int32_t>(raw);
    }
    return std::nullopt;
}

QJsonValue ValueToJson(const PropertyValue &value)
{
    switch (KindOf(value)) {
    case ValueKind::Long:
        return std::get<std::int32_t>(value);
    case ValueKind::Integer:
        return std::get<std::int16_t>(value);
    case ValueKind::Boolean:
        return std::get<BooleanValue>(value).value;
    case ValueKind::Number:
        return std::get<double>(value);
    case ValueKind::Text:
        return std::get<QString>(value);
    case ValueKind::Color:
        return ColorToText(std::get<ColorValue>(value).value);
    case ValueKind::Font: {
        const auto &f = std::get<FontObject>(value);
        return QJsonObject{{QStringLiteral("name"), f.name},
                           {QStringLiteral("size"), f.size},
                           {QStringLiteral("weight"), f.weight},
                           {QStringLiteral("italic"), f.italic},
                           {QStringLiteral("underline"), f.underline},
                           {QStringLiteral("strikethrough"), f.strikethrough},
                           {QStringLiteral("charset"), f.charset}};
    }
    case ValueKind::Picture:
        // The picture's file bytes go out as Base64 text; ValueFromJson decodes them back.
        return QString::fromLatin1(std::get<PictureObject>(value).data.toBase64());
    }
    return {};
}

// A stored font, every number checked: a size that is no number of points
// above 0 and up to kMaxFontSize, or a weight or character set that is no
// whole number in the range of its field, is refused with `problem` naming
// the field.
std::optional<FontObject> FontFromJson(const QJsonObject &o, QString *problem)
{
    FontObject f;
    // A field that is absent keeps its default.
    const auto read = [&](const char *field, auto accepts, const QString &what, auto &out) {
        // Each field passes through this lambda in turn. `problem` is written on refusal, so the
        // caller must pass a non-null pointer.
        const QJsonValue value = o.value(QLatin1String(field));
        if (value.isUndefined())
            return true;
        // A non-number converts to NaN here and fails the isfinite test.
        const double d = value.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (value.isDouble() && std::isfinite(d) && accepts(d)) {
            // The accepted double is cast to the type of the field it fills: double for size, int
            // for weight and charset.
            out = static_cast<std::remove_reference_t<decltype(out)>>(d);
            return true;
        }
        *problem = QStringLiteral("its %1 is not %2").arg(QLatin1String(field), what);
        return false;
    };
    const auto whole = [](double low, double high) {
        // A fraction such as 400.5 fails the floor test, as does any value outside [low, high].
        return [low, high](double d) { return d == std::floor(d) && d >= low && d <= high; };
    };
    // The || chain stops at the first refused field, so `problem` names that one only and later
    // fields are not read.
    if (!read("size", FontSizeInRange,
              QStringLiteral("a number of points above 0 and up to %1").arg(kMaxFontSize),
              f.size) ||
        !read("weight", whole(0, 1000), QStringLiteral("a whole number from 0 to 1000"),
              f.weight) ||
        !read("charset", whole(0, 255), QStringLiteral("a whole number from 0 to 255"), f.charset))
        return std::nullopt;
    // These fields are not checked. A value of the wrong JSON type leaves the field at its default
    // instead of failing.
    f.name = o.value(QStringLiteral("name")).toString(f.name);
    f.italic = o.value(QStringLiteral("italic")).toBool(f.italic);
    f.underline = o.value(QStringLiteral("underline")).toBool(f.underline);
    f.strikethrough = o.value(QStringLiteral("strikethrough")).toBool(f.strikethrough);
    return f;
}

// A value of the given type; empty, with `problem` saying why when it is a
// number out of range, for a value that is not one.
std::optional<PropertyValue> ValueFromJson(const QString &type, const QJsonValue &json,
                                           QString *problem)
{
    const auto integral = [&](double low, double high) -> std::optional<double> {
        // JSON numbers are doubles, so whole-number kinds accept 3 or 3.0 but refuse 3.5, "3", and
        // anything outside [low, high].
        if (!json.isDouble())
            return std::nullopt;
        const double d = json.toDouble();
        if (d != std::floor(d) || d < low || d > high)
            return std::nullopt;
        return d;
    };
    if (type == QLatin1String("Long")) {
        if (auto d = integral(INT32_MIN, INT32_MAX))
            return PropertyValue(static_cast<std::int32_t>(*d));
    } else if (type == QLatin1String("Integer")) {
        if (auto d = integral(INT16_MIN, INT16_MAX))
            return PropertyValue(static_cast<std::int16_t>(*d));
    } else if (type == QLatin1String("Boolean")) {
        // A number becomes -1 if nonzero and 0 otherwise: 5 gives -1. A JSON bool is also
        // accepted.
        if (auto d = integral(INT16_MIN, INT16_MAX))
            return PropertyValue(BooleanValue{static_cast<std::int16_t>(*d != 0 ? -1 : 0)});
        if (json.isBool())
            return PropertyValue(BooleanValue{static_cast<std::int16_t>(json.toBool() ? -1 : 0)});
    } else if (type == QLatin1String("Number")) {
        if (json.isDouble() && std::isfinite(json.toDouble()))
            return PropertyValue(json.toDouble());
    } else if (type == QLatin1String("Text")) {
        if (json.isString())
            return PropertyValue(json.toString());
    } else if (type == QLatin1String("Color")) {
        if (json.isString()) {
            if (auto c = ColorFromText(json.toString()))
                return PropertyValue(ColorValue{*c});
        } else if (auto d = integral(INT32_MIN, UINT32_MAX)) {
            return PropertyValue(ColorValue{static_cast<std::int32_t>(
                static_cast<std::uint32_t>(static_cast<std::int64_t>(*d)))});
        }
    } else if (type == QLatin1String("Font")) {
        // This case returns without setting `problem`, so FromJson falls back to its generic "no
        // value of type" message.
        if (!json.isObject())
            return std::nullopt;
        if (auto f = FontFromJson(json.toObject(), problem))
            return PropertyValue(std::move(*f));
    } else if (type == QLatin1String("Picture")) {
        if (json.isString())
            return PropertyValue(PictureObject{QByteArray::fromBase64(json.toString().toLatin1())});
    }
    // An unknown or missing type name reaches here and leaves `problem` empty.
    return std::nullopt;
}

} // namespace

const PropertyValue *PropertyBag::Find(const QString &key) const
{
    // A linear scan that returns the first key matching without regard to case. Store keeps at
    // most one such entry per key.
    for (const Entry &entry : m_entries)
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0)
            return &entry.value;
    return nullptr;
}

void PropertyBag::Remove(const QString &key)
{
    // Every entry matching without regard to case is erased; an absent key is a no-op.
    std::erase_if(m_entries, [&](const Entry &entry) {
        return entry.key.compare(key, Qt::CaseInsensitive) == 0;
    });
}

void PropertyBag::Store(const QString &key, PropertyValue value)
{
    for (Entry &entry : m_entries) {
        if (entry.key.compare(key, Qt::CaseInsensitive) == 0) {
            // The existing entry keeps its position, but takes the newest spelling of the key:
            // writing "caption" and then "Caption" leaves one entry named "Caption".
            entry.key = key;
            entry.value = std::move(value);
            return;
        }
    }
    // New keys go at the end, so the entry order, and the JSON order, is the order of first write.
    m_entries.push_back({key, std::move(value)});
}

std::optional<double> PropertyBag::FindNumber(const QString &key) const
{
    const PropertyValue *v = Find(key);
    return v ? AsNumber(*v) : std::nullopt;
}

std::int32_t PropertyBag::ReadLong(const QString &key, std::int32_t defaultValue) const
{
    const auto number = FindNumber(key);
    // An absent key, a non-numeric value, or a number that rounds out of int32 range all give
    // defaultValue.
    return number ? RoundToInt<std::int32_t>(*number).value_or(defaultValue) : defaultValue;
}

std::int16_t PropertyBag::ReadInteger(const QString &key, std::int16_t defaultValue) const
{
    const auto number = FindNumber(key);
    return number ? RoundToInt<std::int16_t>(*number).value_or(defaultValue) : defaultValue;
}

bool PropertyBag::ReadBoolean(const QString &key, bool defaultValue) const
{
    const auto number = FindNumber(key);
    // Any nonzero number reads as true, so a stored BooleanValue of -1, a Long of 2, or a Number
    // of 0.5 all give true.
    return number ? *number != 0 : defaultValue;
}

double PropertyBag::ReadNumber(const QString &key, double defaultValue) const
{
    return FindNumber(key).value_or(defaultValue);
}

QString PropertyBag::ReadText(const QString &key, const QString &defaultValue) const
{
    const PropertyValue *v = Find(key);
    if (const auto *text = v ? std::get_if<QString>(v) : nullptr)
        return *text;
    return defaultValue;
}

std::int32_t PropertyBag::ReadColor(const QString &key, std::int32_t defaultValue) const
{
    const PropertyValue *v = Find(key);
    if (!v)
        return defaultValue;
    // A ColorValue is returned raw. Any other numeric kind goes through ReadLong's rounding, and a
    // non-numeric value gives the default.
    if (const auto *color = std::get_if<ColorValue>(v))
        return color->value;
    return ReadLong(key, defaultValue);
}

FontObject PropertyBag::ReadFont(const QString &key, const FontObject &defaultValue) const
{
    const PropertyValue *v = Find(key);
    if (const auto *font = v ? std::get_if<FontObject>(v) : nullptr)
        return *font;
    return defaultValue;
}

std::optional<PictureObject> PropertyBag::ReadPicture(const QString &key) const
{
    const PropertyValue *v = Find(key);
    if (const auto *picture = v ? std::get_if<PictureObject>(v) : nullptr)
        return *picture;
    return std::nullopt;
}

namespace {
template <typename T, typename D> bool EqualsDefault(const T &value, const std::optional<D> &d)
{
    // A missing default never matches, so the value is always stored.
    return d && value == *d;
}
} // namespace

void PropertyBag::StoreUnlessDefault(const QString &key, bool isDefault, PropertyValue value)
{
    // The entry is removed rather than written with the default, so a later read of the absent key
    // returns the default the reader supplies.
    if (isDefault)
        Remove(key);
    else
        Store(key, std::move(value));
}

void PropertyBag::WriteLong(const QString &key, std::int32_t value,
                            std::optional<std::int32_t> defaultValue)
{
    StoreUnlessDefault(key, EqualsDefault(value, defaultValue), value);
}

void PropertyBag::WriteInteger(const QString &key, std::int16_t value,
                               std::optional<std::int16_t> defaultValue)
{
    StoreUnlessDefault(key, EqualsDefault(value, defaultValue), value);
}

void PropertyBag::WriteBoolean(const QString &key, bool value, std::optional<bool> defaultValue)
{
    // True is stored as -1 and false as 0. The comparison with the default uses the plain bool,
    // before this conversion.
    StoreUnlessDefault(key, EqualsDefault(value, defaultValue),
                       BooleanValue{static_cast<std::int16_t>(value ? -1 : 0)});
}

void PropertyBag::WriteNumber(const QString &key, double value, std::optional<double> defaultValue)
{
    // This is an exact floating-point comparison, so NaN never equals a default and is always
    // stored.
    StoreUnlessDefault(key, EqualsDefault(value, defaultValue), value);
}

void PropertyBag::WriteText(const QString &key, const QString &value,
                            const std::optional<QString> &defaultValue)
{
    StoreUnlessDefault(key, EqualsDefault(value, defaultValue), value);
}

void PropertyBag::WriteColor(const QString &key, std::int32_t value,
                             std::optional<std::int32_t> defaultValue)
{
    StoreUnlessDefault(key, EqualsDefault(value, defaultValue), ColorValue{value});
}

void PropertyBag::WriteFont(const QString &key, const FontObject &value)
{
    // Fonts have no default to compare against and are always stored.
    Store(key, value);
}

void PropertyBag::WritePicture(const QString &key, const std::optional<PictureObject> &value)
{
    // When the value is absent, isDefault is true, so the empty PictureObject passed alongside is
    // never stored; the key is removed instead.
    StoreUnlessDefault(key, !value || value->data.isEmpty(),
                       value ? PropertyValue(*value) : PropertyValue(PictureObject{}));
}

QJsonArray PropertyBag::ToJson() const
{
    QJsonArray array;
    for (const Entry &entry : m_entries) {
        array.append(QJsonObject{{QStringLiteral("key"), entry.key},
                                 {QStringLiteral("type"),
                                  QLatin1String(kKindNames[static_cast<int>(KindOf(entry.value))])},
                                 {QStringLiteral("value"), ValueToJson(entry.value)}});
    }
    return array;
}

std::optional<PropertyBag> PropertyBag::FromJson(const QJsonArray &array, QString *error)
{
    // Returns std::nullopt so each failing entry can be returned directly. `error` may be null.
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    PropertyBag bag;
    for (const QJsonValue &item : array) {
        if (!item.isObject())
            return fail(QStringLiteral("an entry is not a key, type and value"));
        const QJsonObject o = item.toObject();
        const QString key = o.value(QStringLiteral("key")).toString();
        // A missing or non-string key reads as empty and is refused.
        if (key.isEmpty())
            return fail(QStringLiteral("an entry has no key"));
        const QString type = o.value(QStringLiteral("type")).toString();
        QString problem;
        auto value = ValueFromJson(type, o.value(QStringLiteral("value")), &problem);
        if (!value) {
            if (problem.isEmpty())
                problem = QStringLiteral("it is no value of type \"%1\"").arg(type);
            return fail(QStringLiteral("the value of %1 cannot be read: %2").arg(key, problem));
        }
        // Keys that differ only in case merge through Store: the later value wins, the first
        // position is kept, and the later spelling is used.
        bag.Store(key, std::move(*value));
    }
    return bag;
}

} // namespace xpcontrols
