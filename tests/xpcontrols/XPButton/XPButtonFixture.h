// A button on a container window with a fixed palette, and a record of the
// keys it reports as changed and the design-time messages it raises.
#pragma once

#include "host/gdi/SystemColors.h"
#include "xpcontrols/XPButton/XPButton.h"

#include <QBuffer>
#include <QImage>
#include <QPalette>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace xpbutton_test {

using host::gdi::COLORREF;
using host::gdi::RGB;

// Odd colours so a match cannot be an accident.
inline constexpr COLORREF kFace = RGB(201, 187, 173);
inline constexpr COLORREF kText = RGB(17, 29, 41);
inline constexpr COLORREF kSysFace = static_cast<COLORREF>(0x8000000Fu);
inline constexpr COLORREF kSysText = static_cast<COLORREF>(0x80000012u);

// A list of Latin-1 texts (property keys, event lines).
inline QStringList list(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromLatin1(t);
    return out;
}

inline QPalette fixedPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Button, host::gdi::ToQColor(kFace));
    palette.setColor(QPalette::ButtonText, host::gdi::ToQColor(kText));
    palette.setColor(QPalette::Window, QColor(90, 80, 70));
    return palette;
}

// An image as a file of the given format ("PNG", "BMP", "ICO") holds it.
inline QByteArray encoded(const QImage &image, const char *format = "PNG")
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

// A picture object holding a red image encoded in the given format.
inline xpcontrols::PictureObject encodedPicture(int w, int h, const char *format)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return xpcontrols::PictureObject{encoded(image, format)};
}

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host::gdi::SetSystemPalette(fixedPalette());
        container = std::make_unique<QWidget>();
        button = new xpcontrols::XPButton(container.get());
        button->resize(89, 25);
        button->ResizeSequence();
        QObject::connect(button, &xpcontrols::XPButton::PropertyChanged,
                         [this](const QString &key) { keys << key; });
        QObject::connect(button, &xpcontrols::XPButton::DesignMessage,
                         [this](const QString &text, const QString &) { messages << text; });
    }
    void TearDown() override
    {
        container.reset();
        host::gdi::SetSystemPalette(std::nullopt);
    }

    std::unique_ptr<QWidget> container;
    xpcontrols::XPButton *button = nullptr;
    QStringList keys;
    QStringList messages;
};

} // namespace xpbutton_test
