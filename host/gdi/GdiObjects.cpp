#include "GdiObjects.h"

#include "AnsiText.h"

#include <cstring>

namespace host::gdi {

Font::Font() : Font(LOGFONTA{}) {}

Font::Font(const LOGFONTA &logFont) : logFont_(logFont)
{
    const char *face = logFont_.lfFaceName;
    const QByteArray faceBytes(face, static_cast<qsizetype>(strnlen(face, LF_FACESIZE)));
    if (!faceBytes.isEmpty())
        qfont_.setFamilies({FromAnsi(faceBytes)});
    const int height = logFont_.lfHeight < 0 ? -logFont_.lfHeight : logFont_.lfHeight;
    qfont_.setPixelSize(height > 0 ? height : 12);
    qfont_.setWeight(static_cast<QFont::Weight>(
        logFont_.lfWeight > 0 ? std::clamp(logFont_.lfWeight, 1, 1000) : FW_NORMAL));
    qfont_.setItalic(logFont_.lfItalic != 0);
    qfont_.setUnderline(logFont_.lfUnderline != 0);
    qfont_.setStrikeOut(logFont_.lfStrikeOut != 0);
    qfont_.setStyleStrategy(QFont::NoAntialias);
    qfont_.setHintingPreference(QFont::PreferFullHinting);
    metrics_ = std::make_shared<MetricsCache>(MetricsCache{QFontMetrics(qfont_), {}});
}

int Font::Advance(const QString &text) const
{
    constexpr qsizetype kMaxRemembered = 256;
    const auto it = metrics_->advances.constFind(text);
    if (it != metrics_->advances.constEnd())
        return it.value();
    if (metrics_->advances.size() >= kMaxRemembered)
        metrics_->advances.clear();
    const int width = metrics_->metrics.horizontalAdvance(text);
    metrics_->advances.insert(text, width);
    return width;
}

Bitmap Bitmap::Color(int width, int height)
{
    Bitmap bitmap;
    bitmap.image_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    bitmap.image_.fill(Qt::black);
    return bitmap;
}

Bitmap Bitmap::Monochrome(int width, int height)
{
    Bitmap bitmap = Color(width, height);
    bitmap.mono_ = true;
    return bitmap;
}

Bitmap Bitmap::FromImage(const QImage &image)
{
    Bitmap bitmap;
    bitmap.image_ = image.convertToFormat(QImage::Format_RGB32);
    return bitmap;
}

} // namespace host::gdi
