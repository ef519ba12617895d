// The store in which a control keeps its settings within its window's layout.
// Each setting lives under a text key compared without regard to case. A
// value is read with a default for an absent key and written with a default,
// so that a value equal to its default is not stored. Keys keep the order in
// which they were first written.
#pragma once

#include "host/gdi/Pictures.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QFont;

namespace xpcontrols {

// A stored font: what a window layout records of a control's font.
struct FontObject
{
    QString name = QStringLiteral("Tahoma");
    double size = 8.25; // points
    int weight = 400;   // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int charset = 0; // 134 for GB2312

    bool bold() const { return weight >= 700; }
    QFont toQFont() const;
    friend bool operator==(const FontObject &, const FontObject &) = default;
};

// The largest font size a stored form takes, in points, and whether a size
// is one it takes (a finite number above 0 and up to that).
inline constexpr double kMaxFontSize = 2160;
bool FontSizeInRange(double points);

// A stored picture: the encoded image file (PNG, BMP, ICO ...) as it was kept.
// It is decoded once, the first time it is drawn or checked, and every copy
// of it (a bag's entry, the buttons that show it) shares that one decoding.
struct PictureObject
{
    PictureObject() = default;
    explicit PictureObject(QByteArray bytes) : data(std::move(bytes)) {}

    QByteArray data;

    const host::gdi::DecodedPicture &Decoded() const;

    // Two pictures are equal when their files are.
    friend bool operator==(const PictureObject &a, const PictureObject &b)
    {
        return a.data == b.data;
    }

private:
    struct Decoding
    {
        std::optional<host::gdi::DecodedPicture> picture;
    };
    std::shared_ptr<Decoding> m_decoding = std::make_shared<Decoding>();
};

// The kinds of values the controls store.
enum class ValueKind
{
    Long,
    Integer,
    Boolean,
    Number,
    Text,
    Color,
    Font,
    Picture
};

// A colour value as the controls hold it (a negative value is a system colour).
struct ColorValue
{
    std::int32_t value = 0;
    friend bool operator==(const ColorValue &, const ColorValue &) = default;
};

// Booleans are stored as -1 (true) and 0 (false).
struct BooleanValue
{
    std::int16_t value = 0;
    friend bool operator==(const BooleanValue &, const BooleanValue &) = default;
};

using PropertyValue = std::variant<std::int32_t, std::int16_t, BooleanValue, double, QString,
                                   ColorValue, FontObject, PictureObject>;

ValueKind KindOf(const PropertyValue &value);

class PropertyBag
{
public:
    struct Entry
    {
        QString key; // as it was written
        PropertyValue value;
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    // --- reading: the stored value, or the default when the key is absent ----
    // A stored value of another numeric kind is converted; a stored value that
    // cannot be converted reads as the default.
    std::int32_t ReadLong(const QString &key, std::int32_t defaultValue) const;
    std::int16_t ReadInteger(const QString &key, std::int16_t defaultValue) const;
    bool ReadBoolean(const QString &key, bool defaultValue) const;
    double ReadNumber(const QString &key, double defaultValue) const;
    QString ReadText(const QString &key, const QString &defaultValue) const;
    std::int32_t ReadColor(const QString &key, std::int32_t defaultValue) const;
    FontObject ReadFont(const QString &key, const FontObject &defaultValue) const;
    std::optional<PictureObject> ReadPicture(const QString &key) const;

    // --- writing: a value equal to its default is not stored (and a stored
    // one under the key is removed); std::nullopt as default always writes --
    void WriteLong(const QString &key, std::int32_t value,
                   std::optional<std::int32_t> defaultValue);
    void WriteInteger(const QString &key, std::int16_t value,
                      std::optional<std::int16_t> defaultValue);
    void WriteBoolean(const QString &key, bool value, std::optional<bool> defaultValue);
    void WriteNumber(const QString &key, double value, std::optional<double> defaultValue);
    void WriteText(const QString &key, const QString &value,
                   const std::optional<QString> &defaultValue);
    void WriteColor(const QString &key, std::int32_t value,
                    std::optional<std::int32_t> defaultValue);
    void WriteFont(const QString &key, const FontObject &value);
    // An empty picture is not stored.
    void WritePicture(const QString &key, const std::optional<PictureObject> &value);

    // The raw entry under a key (any case), or nullptr.
    const PropertyValue *Find(const QString &key) const;
    bool Contains(const QString &key) const { return Find(key) != nullptr; }
    void Remove(const QString &key);
    void Clear() { m_entries.clear(); }
    const std::vector<Entry> &Entries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }

    // JSON form used by the window-layout documents: an array of
    // {"key", "type", "value"} objects in the bag's order. FromJson returns
    // std::nullopt for a malformed array, with `error` naming the key whose
    // value cannot be read: one of another type, or a number out of the range
    // its property can hold (a whole number beyond its integer type, a font
    // size beyond 0 to 2160 points, a font weight beyond 0 to 1000).
    QJsonArray ToJson() const;
    static std::optional<PropertyBag> FromJson(const QJsonArray &array, QString *error = nullptr);

    friend bool operator==(const PropertyBag &, const PropertyBag &) = default;

private:
    std::optional<double> FindNumber(const QString &key) const;
    void Store(const QString &key, PropertyValue value);
    void StoreUnlessDefault(const QString &key, bool isDefault, PropertyValue value);
    std::vector<Entry> m_entries;
};

} // namespace xpcontrols
