// The button's picture: its kind and size, and drawing it scaled,
// transparent and, on a disabled button, as an embossed silhouette.
#include "PictureDrawing.h"

#include "XPButton.h"

#include <algorithm>
#include <cmath>

namespace xpcontrols {

using namespace host::gdi;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSilver = RGB(192, 192, 192);

// Rounds to the nearest whole number, halves to the even one.
int roundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

void TransparentBlit(DeviceContext &target, const RECT &tr, const Bitmap &bitmap, RECT &sr,
                     int &width, int &height)
{
    DeviceContext source;
    source.SelectBitmap(bitmap);

    if (sr.right == 0)
        sr.right = width;
    if (sr.bottom == 0)
        sr.bottom = height;
    const int sourceWidth = sr.Width();
    const int sourceHeight = sr.Height();
    const int targetWidth = tr.right != 0 ? tr.Width() : width;
    const int targetHeight = tr.bottom != 0 ? tr.Height() : height;

    if ((width > targetWidth || height > targetHeight) && width > 0 && height > 0) {
        const double f = std::min(static_cast<double>(targetWidth) / width,
                                  static_cast<double>(targetHeight) / height);
        width = roundEven(width * f);
        height = roundEven(height * f);
    }

    const COLORREF key = source.GetPixel(0, 0);

    // What lies under the picture now.
    DeviceContext scratch;
    scratch.SelectBitmap(CreateCompatibleBitmap(targetWidth, targetHeight));
    scratch.BitBlt(0, 0, targetWidth, targetHeight, target, tr.left, tr.top, SRCCOPY);

    // The picture with its key pixels black, and a mask with them 1.
    DeviceContext work;
    work.SelectBitmap(CreateCompatibleBitmap(sourceWidth, sourceHeight));
    work.BitBlt(0, 0, sourceWidth, sourceHeight, source, sr.left, sr.top, SRCCOPY);
    DeviceContext mask;
    mask.SelectBitmap(CreateBitmap(sourceWidth, sourceHeight));
    const COLORREF workBack = work.SetBkColor(key);
    mask.BitBlt(0, 0, sourceWidth, sourceHeight, work, 0, 0, SRCCOPY);
    work.SetBkColor(workBack);
    work.BitBlt(0, 0, sourceWidth, sourceHeight, mask, 0, 0, DSna);

    // Clear the picture's opaque pixels out of the scratch copy, put the
    // picture in, and the result back onto the target.
    scratch.StretchBlt(0, 0, width, height, mask, 0, 0, sourceWidth, sourceHeight, SRCAND);
    scratch.StretchBlt(0, 0, width, height, work, 0, 0, sourceWidth, sourceHeight, SRCPAINT);
    target.BitBlt(tr.left, tr.top, targetWidth, targetHeight, scratch, 0, 0, SRCCOPY);
}

void XPButton::RebuildPicture()
{
    BITMAP record;
    m_pictureHandle = PictureHandle();
    if (m_picture) {
        // Decoded once per picture, however many buttons show it; a picture
        // too large to decode has no handle and is not drawn.
        const host::gdi::DecodedPicture &decoded = m_picture->Decoded();
        if (decoded.problem == host::gdi::DecodedPicture::Problem::TooLarge)
            Message(QStringLiteral("The picture is not shown: ") +
                        host::gdi::PictureProblemText(decoded),
                    QStringLiteral("Invalid picture"));
        m_pictureHandle = decoded.handle;
        record = GetObject(m_pictureHandle.bitmap);
        if (record.hasBits) {
            m_pictureKind = PictureKindBitmap;
        } else if (!m_pictureHandle.icon.IsNull()) {
            // A monochrome icon has no colour bitmap: it keeps the kind of
            // the picture before it and has no size, so it is not drawn.
            const ICONINFO info = GetIconInfo(m_pictureHandle.icon);
            if (!info.color.IsNull()) {
                record = GetObject(info.color);
                m_pictureKind = PictureKindIcon;
            }
        }
    }
    m_pictureWidth = record.bmWidth;
    m_pictureHeight = record.bmHeight;
}

void XPButton::DrawPicture(RECT &pr, int contentWidth, int contentLeft)
{
    if (m_pictureWidth + m_pictureHeight == 0 || !m_bufferDc)
        return;
    // The picture moves with a pressed button's content.
    const int d = pr.left != m_pictureRect.left ? 1 : 0;
    const int controlWidth = width();
    const int controlHeight = height();
    int w = m_pictureSizePx;
    int h = m_pictureSizePx;
    if (m_pictureSizePx == 40) {
        // Stretched over the whole control.
        pr = {d, d, controlWidth, controlHeight};
        w = controlWidth - d;
        h = controlHeight - d;
    } else if (m_pictureSizePx > 32) {
        // Fitted into the content area with its proportions kept.
        const double f = std::min(static_cast<double>(contentWidth - 12) / m_pictureWidth,
                                  static_cast<double>(controlHeight - 12) / m_pictureHeight);
        w = roundEven(f * m_pictureWidth);
        h = roundEven(f * m_pictureHeight);
        pr.left = (contentWidth - w) / 2 + contentLeft + d;
        pr.top = (controlHeight - h) / 2 + d;
        pr.right = pr.left + w;
        pr.bottom = pr.top + h;
    }

    const bool isIcon = m_pictureKind == PictureKindIcon;
    Icon iconCopy;
    Bitmap bitmapCopy;
    if (isIcon)
        iconCopy = CopyImage(m_pictureHandle.icon, w, h);
    else
        bitmapCopy = CopyImage(m_pictureHandle.bitmap, w, h);
    if (isIcon ? iconCopy.IsNull() : bitmapCopy.IsNull())
        return; // no picture at this size; the caption is still drawn

    DeviceContext &buffer = *m_bufferDc;
    const bool enabled = Enabled();
    // A disabled picture is drawn on white first and embossed from there.
    DeviceContext scratch;
    if (!enabled) {
        scratch.SelectBitmap(CreateCompatibleBitmap(w + 1, h + 1));
        scratch.PatBlt(0, 0, w, h, WHITENESS);
    }
    DeviceContext &target = enabled ? buffer : scratch;
    const RECT tr = enabled ? pr : pr.Offset(-pr.left, -pr.top);
    if (isIcon) {
        DrawIconEx(target, tr.left, tr.top, iconCopy);
    } else {
        RECT sr;
        TransparentBlit(target, tr, bitmapCopy, sr, w, h);
    }

    if (!enabled) {
        // Where the picture is white the button stays as it is; elsewhere
        // the brushes come through bit by bit: light one pixel up and left,
        // dark over it.
        const COLORREF oldBack = buffer.SetBkColor(kWhite);
        const Brush oldBrush = buffer.SelectBrush(CreateSolidBrush(ShiftColor(kSilver, 36, false)));
        buffer.BitBlt(pr.left - 1, pr.top - 1, w, h, scratch, 0, 0, PSDPxax);
        buffer.SelectBrush(CreateSolidBrush(ShiftColor(kSilver, -36, false)));
        buffer.BitBlt(pr.left, pr.top, w, h, scratch, 0, 0, PSDPxax);
        buffer.SetBkColor(oldBack);
        buffer.SelectBrush(oldBrush);
    }
}

} // namespace xpcontrols
