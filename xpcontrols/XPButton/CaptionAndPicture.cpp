// The caption and the picture, drawn onto the back buffer as the last step of
// every look.
#include "XPButton.h"

namespace xpcontrols {

using namespace host::gdi;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr int kEffectShift = 40;

} // namespace

void XPButton::DrawCaptionAndPicture(COLORREF face, COLORREF captionColor, bool shifted,
                                     bool plainWhenDisabled)
{
    if (!m_bufferDc || !m_initialBitmap)
        return;
    DeviceContext &dc = *m_bufferDc;
    const ContentSpan span = LayoutContent(false);
    const bool pressedLook = (m_state & (buttonDown | pointerOver)) == (buttonDown | pointerOver);

    // A pressed or latched button's content moves down (and right, but for
    // the ovals) by a pixel; the etched look keeps it in place.
    RECT cr = m_captionRect;
    RECT pr = m_pictureRect;
    if ((shifted || pressedLook) && m_buttonStyle != EtchedFlat) {
        const int dx = m_buttonShape >= ShapeOvalRim ? 0 : 1;
        cr = cr.Offset(dx, 1);
        pr = pr.Offset(dx, 1);
    }
    DrawPicture(pr, span.width, span.left);
    if (m_caption.isEmpty())
        return;

    // The same text and format the layout measured with.
    const QString text = DrawableCaption();
    const unsigned format = (m_captionAlign == AlignLeft    ? DT_LEFT
                             : m_captionAlign == AlignRight ? DT_RIGHT
                                                            : DT_CENTER) |
                            DT_WORDBREAK;
    auto drawAt = [&](COLORREF color, RECT box) {
        dc.SetTextColor(TranslateColor(color));
        dc.DrawText(text, box, format);
    };

    if (Enabled()) {
        COLORREF color = captionColor;
        if (m_hovering && !pressedLook)
            color = TranslateColor(m_hoverForeColor);
        else if (m_gradientMode != GradientNone || m_buttonStyle != RoundedBevel)
            color = TranslateColor(m_foreColor);
        RECT at = cr;
        if (m_captionStyle != CaptionFlat) {
            // Embossed: dark up-left, light down-right; engraved the other way.
            const auto a = static_cast<std::int16_t>(
                m_captionStyle == CaptionEngraved ? kEffectShift : -kEffectShift);
            drawAt(ShiftColor(face, a, false), cr.Offset(-1, 0));
            drawAt(ShiftColor(face, static_cast<std::int16_t>(-a), false), cr.Offset(1, 2));
            at = cr.Offset(0, 1);
        }
        drawAt(color, at);
        return;
    }

    RECT at = cr;
    bool plain = plainWhenDisabled;
    if (captionColor >= 0 && m_gradientMode == GradientNone) {
        drawAt(captionColor, at);
    } else {
        at = cr.Offset(1, 1);
        drawAt(kWhite, at);
        plain = false;
    }
    if (!plain)
        drawAt(kGrey, at.Offset(-1, -1));
}

} // namespace xpcontrols
