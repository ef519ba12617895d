/*
 * Turns creation parameters into drawing objects: a Font maps a logical font record onto a QFont
 * and a metrics cache that every copy of that Font shares, and the Bitmap factories make RGB32
 * images.
 */
#include "GdiObjects.h"

#include "AnsiText.h"

#include <cstring>

namespace host::gdi {

Font::Font() : Font(LOGFONTA{}) {}

Font::Font(const LOGFONTA &logFont) : m_logFont(logFont)
{
    const char *face = m_logFont.lfFaceName;
    // The face name is read up to its first NUL, at most 32 bytes; an empty name keeps the QFont
    // default family.
    const QByteArray faceBytes(face, static_cast<qsizetype>(strnlen(face, LF_FACESIZE)));
    if (!faceBytes.isEmpty())
        m_qfont.setFamilies({FromAnsi(faceBytes)});
    // The height's sign is dropped and 0 falls back to 12 pixels, so lfHeight -16 and 16 both give
    // a 16-pixel font.
    const int height = m_logFont.lfHeight < 0 ? -m_logFont.lfHeight : m_logFont.lfHeight;
    m_qfont.setPixelSize(height > 0 ? height : 12);
    m_qfont.setWeight(static_cast<QFont::Weight>(
        m_logFont.lfWeight > 0 ? std::clamp(m_logFont.lfWeight, 1, 1000) : FW_NORMAL));
    m_qfont.setItalic(m_logFont.lfItalic != 0);
    m_qfont.setUnderline(m_logFont.lfUnderline != 0);
    m_qfont.setStrikeOut(m_logFont.lfStrikeOut != 0);
    m_qfont.setStyleStrategy(QFont::NoAntialias);
    m_qfont.setHintingPreference(QFont::PreferFullHinting);
    m_metrics = std::make_shared<MetricsCache>(MetricsCache{QFontMetrics(m_qfont), {}});
}

int Font::Advance(const QString &text) const
{
    constexpr qsizetype kMaxRemembered = 256;
    const auto it = m_metrics->advances.constFind(text);
    if (it != m_metrics->advances.constEnd())
        return it.value();
    // Past 256 remembered texts the whole table is emptied rather than one entry, which keeps it
    // bounded.
    if (m_metrics->advances.size() >= kMaxRemembered)
        m_metrics->advances.clear();
    const int width = m_metrics->metrics.horizontalAdvance(text);
    m_metrics->advances.insert(text, width);
    return width;
}

Bitmap Bitmap::Color(int width, int height)
{
    Bitmap bitmap;
    // Each side is at least 1 pixel, and new pixels are black.
    bitmap.m_image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    bitmap.m_image.fill(Qt::black);
    return bitmap;
}

Bitmap Bitmap::Monochrome(int width, int height)
{
    Bitmap bitmap = Color(width, height);
    bitmap.m_mono = true;
    return bitmap;
}

Bitmap Bitmap::FromImage(const QImage &image)
{
    Bitmap bitmap;
    bitmap.m_image = image.convertToFormat(QImage::Format_RGB32);
    return bitmap;
}

} // namespace host::gdi
