// The caption and the picture, drawn onto the back buffer as the last step of
// every look.
#include "XPButton.h"

#include "host/gdi/AnsiText.h"

namespace xpcontrols {

using namespace host::gdi;

void XPButton::DrawCaptionAndPicture(COLORREF face, COLORREF captionColor, bool shifted,
                                     bool plainWhenDisabled)
{
    (void)face;
    (void)shifted;
    (void)plainWhenDisabled;
    if (!m_bufferDc || m_caption.isEmpty())
        return;
    DeviceContext &dc = *m_bufferDc;
    dc.SetTextColor(captionColor);
    RECT rect = m_captionRect;
    const unsigned align = m_captionAlign == AlignLeft    ? DT_LEFT
                           : m_captionAlign == AlignRight ? DT_RIGHT
                                                          : DT_CENTER;
    dc.DrawText(DrawableCaption(), rect, align | DT_WORDBREAK);
}

} // namespace xpcontrols
