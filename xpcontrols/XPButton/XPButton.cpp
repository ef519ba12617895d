/*
 * Implements an owner-drawn button widget whose setters check ranges, store the property, then
 * usually rebuild the shape region, layout and resources, repaint, and emit PropertyChanged with a
 * stored key. Painting goes through a back buffer: PaintButton renders the current look into a
 * memory device context and schedules update(), and paintEvent copies that image to the window.
 * paintEvent renders again only when a paint was skipped while DelayDrawing suspended drawing.
 * Nothing can be drawn until ResizeSequence has run, because that is where the buffer's context
 * and its bitmap are created. Hover colours follow the fore, back and gradient colours through the
 * hover-lock value until a hover colour is set to something different, which releases the matching
 * lock.
 */
#include "XPButton.h"

#include "looks/Canvas.h"
#include "looks/Look.h"

#include "host/gdi/AnsiText.h"

#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

namespace xpcontrols {

using namespace host::gdi;

namespace {

constexpr COLORREF kButtonFace = static_cast<COLORREF>(0x8000000Fu);
constexpr COLORREF kButtonText = static_cast<COLORREF>(0x80000012u);

// Both bounds are inclusive; the setters use it to ignore out-of-range values silently, leaving
// the stored value unchanged.
bool inRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

// A picture file that can serve as a pointer: an icon or a cursor.
bool isIconOrCursor(const QByteArray &data)
{
    // Checks the ICO/CUR file header: a zero reserved word, then a type word of 1 (icon) or 2
    // (cursor). Six bytes is the header's length.
    return data.size() >= 6 && data[0] == 0 && data[1] == 0 && (data[2] == 1 || data[2] == 2) &&
           data[3] == 0;
}

} // namespace

// The parent starts as the container whose option-mode buttons form one group.
XPButton::XPButton(QWidget *parent) : QWidget(parent), m_containerWindow(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true); // hovering starts on a move without a button down
    // With no parent the ambient colour comes from the system colour table instead of a palette.
    m_ambientBackColor =
        parent ? FromQColor(parent->palette().color(QPalette::Window)) : GetSysColor(15);
    QWidget::setFont(m_font.toQFont());
    // No back buffer exists yet, so the Font rebuild returns early and is repeated in BackBuffer.
    // The BackColor rebuild builds the colour scheme now.
    RebuildResource(QStringLiteral("Font"));
    RebuildResource(QStringLiteral("BackColor"));
    resize(89, 33); // 1335 x 495 twips
}

XPButton::~XPButton()
{
    Teardown();
}

void XPButton::Notify(const char *key)
{
    Q_EMIT PropertyChanged(QString::fromLatin1(key));
}

void XPButton::Message(const QString &text, const QString &title)
{
    // At run time messages are dropped, so a rejected setter returns without any visible sign.
    if (m_designMode)
        Q_EMIT DesignMessage(text, title);
}

// --- setters ----------------------------------------------------------------

void XPButton::SetButtonStyle(std::int32_t value)
{
    // Values outside 0..7 are ignored, with no message and no notification.
    if (!inRange(value, 0, 7))
        return;
    m_buttonStyle = value;
    BuildShapeRegion();
    Layout();
    RebuildResource(QStringLiteral("BackColor"));
    Refresh();
    Notify("BackStyle");
}

void XPButton::SetMode(std::int32_t value)
{
    if (!inRange(value, 0, 2))
        return;
    // Leaving option mode calls OptionToggle with -1, the same call Teardown uses to leave the
    // group; entering option mode calls it with 1.
    if (m_mode == OptionMode && value < OptionMode)
        OptionToggle(-1);
    if (value == OptionMode && m_mode < OptionMode)
        OptionToggle(1);
    // Runs before m_mode changes, so SetValue still sees a check or option mode and does not
    // reject the call. This keeps command buttons from holding a true value.
    if (value == CommandMode && m_mode > CommandMode)
        SetValue(false);
    m_mode = value;
    Refresh();
    Notify("Mode");
}

void XPButton::SetValue(bool value)
{
    // Only true is refused in command mode; false always passes.
    if (value && m_mode == CommandMode) {
        Message(QStringLiteral("This property is not applicable for command button modes."));
        return;
    }
    m_value = value;
    // A button that becomes set in option mode calls OptionToggle with 0 for its group.
    if (value && m_mode == OptionMode)
        OptionToggle(0);
    Refresh();
    Notify("Value");
}

void XPButton::SetCaption(const QString &value)
{
    // The access key: the character after the last single "&" ("&&" is a
    // literal ampersand); without one the previous key stays.
    for (qsizetype i = value.size() - 1; i >= 0; --i) {
        // The scan runs from the end, so the last single ampersand wins. In "Save && &Exit" the
        // '&' before "Exit" is found first and 'E' becomes the key.
        if (value[i] != u'&')
            continue;
        // When a pair is found, the extra decrement steps over both characters. In "A&&B" the pair
        // is skipped, no key is found, and m_accessKey keeps its old value.
        if (i > 0 && value[i - 1] == u'&') {
            --i;
            continue;
        }
        // A trailing lone "&" sets a null QChar, which clears the key.
        m_accessKey = i + 1 < value.size() ? value[i + 1] : QChar();
        break;
    }
    m_caption = value;
    UpdateShortcuts();
    Layout();
    Refresh();
    Notify("Caption");
}

void XPButton::SetCaptionAlign(std::int32_t value)
{
    if (!inRange(value, 0, 2))
        return;
    // AlignCenter itself always passes this check, which is why SetPictureAlign can force it.
    if (value < AlignCenter &&
        (m_pictureAlign == PictureTopCenter || m_pictureAlign == PictureBottomCenter) &&
        HasPicture()) {
        Message(QStringLiteral("When button images are aligned top/bottom center, \r\n"
                               "button captions can only be center aligned"));
        return;
    }
    m_captionAlign = value;
    Layout();
    Refresh();
    Notify("CapAlign");
}

void XPButton::SetCaptionStyle(std::int32_t value)
{
    if (!inRange(value, 0, 2))
        return;
    m_captionStyle = value;
    Notify("CapStyle");
    // With no caption, layout and painting would not change, so only the notification is sent.
    if (!m_caption.isEmpty()) {
        Layout();
        Refresh();
    }
}

void XPButton::SetButtonShape(std::int32_t value)
{
    if (!inRange(value, 0, 6))
        return;
    m_buttonShape = value;
    // Writes the field directly, bypassing SetCaptionAlign's check and its notification.
    if (value == ShapeParallelogram)
        m_captionAlign = AlignCenter;
    // Clears suspension so that ResizeSequence, which returns early while suspended, rebuilds the
    // region for the new shape.
    m_paintSuspended = false;
    ResizeSequence();
    Notify("Shape");
}

void XPButton::SetPicture(const std::optional<PictureObject> &value)
{
    m_picture = value;
    // A picture needs a size; a zero size (nothing stored yet) becomes 16 pixels, which is
    // PictureSize 0.
    if (m_pictureSizePx == 0)
        m_pictureSizePx = 16;
    RebuildResource(QStringLiteral("Picture"));
    Layout();
    Refresh();
    Notify("Image");
}

void XPButton::SetPictureAlign(std::int32_t value)
{
    if (!inRange(value, 0, 5))
        return;
    m_pictureAlign = value;
    if (value == PictureTopCenter || value == PictureBottomCenter)
        SetCaptionAlign(AlignCenter);
    Layout();
    Refresh();
    Notify("ImgAlign");
}

void XPButton::SetEnabled(bool value)
{
    if (value == Enabled())
        return;
    setEnabled(value);
    // DelayDrawing brackets the region rebuild and layout, so the look is drawn once, by
    // DelayDrawing(false), after both are done.
    if (m_buttonStyle == EtchedFlat && m_mode == CommandMode) {
        // This style trims its region only while enabled.
        DelayDrawing(true);
        BuildShapeRegion();
        Layout();
        DelayDrawing(false);
    } else {
        Refresh();
    }
    Notify("Enabled");
}

void XPButton::SetShowFocusRect(bool value)
{
    m_showFocusRect = value;
    // When the default look is on at run time, it is turned off here so the focus rectangle can
    // show; in design mode it stays on and only the message is raised.
    if (!(m_state & defaultLook)) {
        Refresh();
    } else if (!m_designMode) {
        m_state &= static_cast<std::uint8_t>(~defaultLook);
        Refresh();
    } else {
        Message(QStringLiteral("The focus rectangle may appear on default buttons ONLY while in "
                               "design mode, \r\nbut will not appear when the form is running."));
    }
    Notify("Focus");
}

std::int32_t XPButton::PictureSize()
{
    if (m_pictureSizePx == 0)
        m_pictureSizePx = 16;
    // Converts the stored pixel size to the property value: 16 gives 0, 32 gives 2, 48 gives 4.
    // This is the inverse of SetPictureSize.
    return m_pictureSizePx / 8 - 2;
}

void XPButton::SetPictureSize(std::int32_t value)
{
    if (!inRange(value, 0, 4))
        return;
    // 0..4 maps to 16, 24, 32, 40 and 48 pixels.
    m_pictureSizePx = static_cast<std::int16_t>((value + 2) * 8);
    Layout();
    Refresh();
    Notify("ImgSize");
}

void XPButton::SetMousePointer(std::int16_t value)
{
    m_mousePointer = value;
    ApplyPointer();
    Notify("mPointer");
}

void XPButton::SetMouseIcon(const std::optional<PictureObject> &value)
{
    // An absent or empty picture falls through and clears the custom icon.
    if (value && !value->data.isEmpty()) {
        // The data must both carry an icon or cursor header and decode to a non-null icon.
        if (!isIconOrCursor(value->data) || value->Decoded().handle.icon.IsNull()) {
            Message(QStringLiteral("Invalid picture"),
                    QStringLiteral("Select .ico Or .cur Files Only"));
            return;
        }
        m_mouseIcon = value;
        // Choosing an icon also switches the pointer to custom, which applies the cursor through
        // ApplyPointer.
        SetMousePointer(PointerCustom);
        Notify("mIcon");
        return;
    }
    m_mouseIcon.reset();
    ApplyPointer();
}

void XPButton::ApplyPointer()
{
    static const QHash<int, Qt::CursorShape> shapes{
        {1, Qt::ArrowCursor},    {2, Qt::CrossCursor},      {3, Qt::IBeamCursor},
        {4, Qt::ArrowCursor},    {5, Qt::SizeAllCursor},    {6, Qt::SizeBDiagCursor},
        {7, Qt::SizeVerCursor},  {8, Qt::SizeFDiagCursor},  {9, Qt::SizeHorCursor},
        {10, Qt::UpArrowCursor}, {11, Qt::WaitCursor},      {12, Qt::ForbiddenCursor},
        {13, Qt::BusyCursor},    {14, Qt::WhatsThisCursor}, {15, Qt::SizeAllCursor},
    };
    // A custom pointer without a usable icon falls back to the table lookup below.
    if (m_mousePointer == PointerCustom && m_mouseIcon) {
        const host::gdi::Icon &icon = m_mouseIcon->Decoded().handle.icon;
        if (!icon.IsNull()) {
            setCursor(QCursor(QPixmap::fromImage(icon.Image())));
            return;
        }
    }
    const auto it = shapes.constFind(m_mousePointer);
    // Values with no table entry, such as 0, unset the cursor, so the widget shows its parent's
    // cursor.
    if (it == shapes.constEnd())
        unsetCursor();
    else
        setCursor(it.value());
}

void XPButton::SetFont(const FontObject &value)
{
    m_font = value;
    QWidget::setFont(m_font.toQFont());
    RebuildResource(QStringLiteral("Font"));
    Layout();
    Refresh();
    Notify("Font");
}

std::int32_t XPButton::FontStyle() const
{
    // Each set attribute adds its flag, so the result is the combination of the three flags.
    return (m_font.bold() ? FontStyleBold : 0) + (m_font.italic ? FontStyleItalic : 0) +
           (m_font.underline ? FontStyleUnderline : 0);
}

void XPButton::SetFontStyle(std::int32_t value)
{
    // Each flag is tested on its own, so any combination of bits is accepted.
    m_font.weight = (value & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    m_font.italic = (value & FontStyleItalic) != 0;
    m_font.underline = (value & FontStyleUnderline) != 0;
    QWidget::setFont(m_font.toQFont());
    RebuildResource(QStringLiteral("Font"));
    Layout();
    Notify("Font");
    Refresh();
}

void XPButton::SetForeColor(COLORREF value)
{
    if (value == m_foreColor)
        return;
    // Stored before the hover colour is copied: SetHoverForeColor then sees a hover colour equal
    // to the fore colour and keeps the lock.
    m_foreColor = value;
    if (m_hoverColorLocks == LockBoth || m_hoverColorLocks == LockForeOnly)
        SetHoverForeColor(value);
    m_paintSuspended = false;
    Refresh();
    Notify("cFore");
}

void XPButton::SetBackColor(COLORREF value)
{
    // Kept as plain RGB. The hover back colour gets the value as given: a
    // system colour that changes it differs from the RGB kept here, and so
    // releases the back lock.
    m_backColor = TranslateColor(value);
    if (m_hoverColorLocks == LockBoth || m_hoverColorLocks == LockBackOnly)
        SetHoverBackColor(m_gradientMode != GradientNone ? m_gradientColor : value);
    RebuildResource(QStringLiteral("BackColor"));
    Refresh();
    Notify("cBack");
}

void XPButton::SetGradientColor(COLORREF value)
{
    // Assigns the hover colour directly instead of through SetHoverBackColor, whose comparison
    // with the back colour would release the lock.
    if ((m_hoverColorLocks == LockBoth || m_hoverColorLocks == LockBackOnly) &&
        m_gradientMode > GradientNone)
        m_hoverBackColor = value;
    m_gradientColor = value;
    RebuildResource(QStringLiteral("BackColor"));
    if (m_gradientMode != GradientNone)
        Refresh();
    Notify("cGradient");
}

void XPButton::SetGradientMode(std::int32_t value)
{
    if (!inRange(value, 0, 4))
        return;
    m_gradientMode = value;
    if (m_hoverColorLocks == LockBoth || m_hoverColorLocks == LockBackOnly) {
        // Picks whichever colour the face shows: the gradient colour while a gradient is on,
        // otherwise the back colour.
        m_hoverBackColor = value > GradientNone ? m_gradientColor : m_backColor;
        RebuildResource(QStringLiteral("BackColor"));
    }
    Refresh();
    Notify("Gradient");
}

void XPButton::SetResetDefaultColors(bool value)
{
    if (!m_designMode || !value)
        return;
    // Suspends painting so that the final DelayDrawing(false) draws the reset colours together.
    DelayDrawing(true);
    m_backColor = kButtonFace;
    SetForeColor(kButtonText);
    SetGradientColor(kButtonFace);
    // The gradient is turned off before the locks are set, so SetHoverColorLocks copies the back
    // colour, not the gradient colour, into the hover back colour.
    SetGradientMode(GradientNone);
    SetHoverColorLocks(LockBoth);
    RebuildResource(QStringLiteral("BackColor"));
    DelayDrawing(false);
    Notify("cGradient");
    Notify("cBack");
}

void XPButton::SetHoverColorLocks(std::int32_t value)
{
    m_hoverColorLocks = value;
    // Setting a lock copies the current colour into the hover colour at once, so the two start out
    // equal.
    if (value == LockBoth || value == LockBackOnly) {
        m_hoverBackColor = m_gradientMode != GradientNone ? m_gradientColor : m_backColor;
        Notify("cBHover");
    }
    if (value == LockBoth || value == LockForeOnly) {
        m_hoverForeColor = m_foreColor;
        Notify("cFHover");
    }
    RebuildResource(QStringLiteral("BackColor"));
    Notify("LockHover");
}

void XPButton::SetHoverForeColor(COLORREF value)
{
    if (value == m_hoverForeColor)
        return;
    m_hoverForeColor = value;
    Notify("cFHover");
    // A hover colour different from the fore colour releases only the fore lock: LockBoth becomes
    // LockBackOnly, and LockForeOnly becomes LockNone.
    if (value != m_foreColor) {
        if (m_hoverColorLocks == LockBoth)
            m_hoverColorLocks = LockBackOnly;
        else if (m_hoverColorLocks == LockForeOnly)
            m_hoverColorLocks = LockNone;
    }
}

void XPButton::SetHoverBackColor(COLORREF value)
{
    if (value == m_hoverBackColor)
        return;
    m_hoverBackColor = value;
    // Same rule for the back lock: LockBoth becomes LockForeOnly, and LockBackOnly becomes
    // LockNone.
    if (value != m_backColor) {
        if (m_hoverColorLocks == LockBoth)
            m_hoverColorLocks = LockForeOnly;
        else if (m_hoverColorLocks == LockBackOnly)
            m_hoverColorLocks = LockNone;
    }
    // The colour scheme is built from the hover back colour, so it is rebuilt after every change.
    RebuildResource(QStringLiteral("BackColor"));
    Notify("cBHover");
}

// --- methods ------------------------------------------------------------------

void XPButton::Refresh()
{
    PaintButton();
}

void XPButton::DelayDrawing(bool delay)
{
    m_paintSuspended = delay;
    // Resuming draws at once, picking up any paint skipped while suspended.
    if (!delay)
        Refresh();
}

void XPButton::AmbientDisplayAsDefault(bool asDefault)
{
    // The default-button look is only taken when the focus rectangle is shown.
    if (m_showFocusRect && asDefault)
        m_state |= defaultLook;
    else
        m_state &= static_cast<std::uint8_t>(~defaultLook);
    Refresh();
}

void XPButton::AmbientBackColor(COLORREF containerBackColor)
{
    m_ambientBackColor = TranslateColor(containerBackColor);
    // Only these shapes and this style cause a repaint when the container colour changes.
    if (m_buttonShape > ShapeParallelogram || m_buttonStyle == HoverOutline)
        Refresh();
}

void XPButton::SetInteractionState(std::uint8_t stateBits, bool hovering, bool held)
{
    // Keeps only the three known state bits; any other bits passed in are dropped.
    m_state = stateBits & (defaultLook | buttonDown | pointerOver);
    m_hovering = hovering;
    m_held = held;
    Refresh();
}

void XPButton::ResizeSequence()
{
    // While suspended this returns early. This also stops a resize made inside BuildShapeRegion
    // from re-entering the sequence.
    if (m_paintSuspended)
        return;
    // Runs first because it may change the width that the new bitmap takes.
    BuildShapeRegion();
    if (m_bufferDc && m_initialBitmap) {
        // Selecting the initial bitmap back and emptying m_initialBitmap lets BackBuffer(true)
        // make a bitmap of the current size.
        m_bufferDc->SelectBitmap(*std::exchange(m_initialBitmap, std::nullopt));
    }
    BackBuffer(true);
    Layout();
    Refresh();
}

void XPButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizeSequence();
}

void XPButton::Teardown()
{
    // The hover timer only runs while hovering.
    if (m_hovering)
        m_hoverTimer.stop();
    m_hovering = false;
    if (m_mode == OptionMode && m_inOptionGroup) {
        // A destroyed button must not stay reachable through its slot.
        const bool wasValue = std::exchange(m_value, false);
        OptionToggle(-1);
        m_value = wasValue;
    }
    m_paintClip.reset();
    if (m_bufferDc) {
        // The original objects are selected back before the context is destroyed. Each optional is
        // reset afterwards, so a second run finds nothing left to release.
        if (m_initialBrush)
            m_bufferDc->SelectBrush(*m_initialBrush);
        if (m_initialPen)
            m_bufferDc->SelectPen(*m_initialPen);
        if (m_initialFont)
            m_bufferDc->SelectFont(*m_initialFont);
        if (m_initialBitmap)
            m_bufferDc->SelectBitmap(*m_initialBitmap);
        m_bufferDc.reset();
    }
    m_initialBrush.reset();
    m_initialPen.reset();
    m_initialFont.reset();
    m_initialBitmap.reset();
}

// --- back buffer and painting --------------------------------------------------

void XPButton::BackBuffer(bool create)
{
    // The non-create call only schedules a repaint of the window from the existing buffer.
    if (!create) {
        update();
        return;
    }
    // The context, brush and pen are made once. The caption font is selected now because the
    // constructor's Font rebuild returned early with no context.
    if (!m_bufferDc) {
        m_bufferDc = std::make_unique<DeviceContext>();
        m_bufferDc->SetBkMode(3); // any mode but OPAQUE: text without a background
        m_initialBrush = m_bufferDc->SelectBrush(CreateSolidBrush(RGB(0, 0, 0)));
        m_initialPen = m_bufferDc->SelectPen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        RebuildResource(QStringLiteral("Font"));
    }
    // A new bitmap is made only after ResizeSequence has released the old one; the new bitmap
    // holds no look yet.
    if (!m_initialBitmap) {
        m_initialBitmap = m_bufferDc->SelectBitmap(CreateCompatibleBitmap(width(), height()));
        m_bufferCurrent = false;
    }
}

QImage XPButton::BackBufferImage() const
{
    return m_bufferDc && m_initialBitmap ? m_bufferDc->Image() : QImage();
}

const LOGFONTA *XPButton::CaptionLogFont() const
{
    // m_initialFont is set by the first font selection, so it also marks that a caption font is
    // present.
    return m_bufferDc && m_initialFont ? &m_bufferDc->CurrentFont().LogFont() : nullptr;
}

QString XPButton::DrawableCaption() const
{
    // The caption is drawn as ANSI text: what the code page cannot hold
    // shows as "?", in the measure and in the drawing alike.
    return FromAnsi(ToAnsi(CaptionText(m_caption)));
}

void XPButton::PaintButton()
{
    // A skipped paint marks the buffer stale, so paintEvent renders it later.
    if (m_paintSuspended) {
        m_bufferCurrent = false;
        return;
    }
    RenderLook();
    BackBuffer(false);
}

void XPButton::RenderLook()
{
    // Before the first resize sequence there is no buffer to paint into.
    if (!m_bufferDc || !m_initialBitmap)
        return;
    looks::Canvas canvas(*this);
    // The look is chosen by the button style.
    looks::LookFor(m_buttonStyle).Paint(canvas);
    m_bufferCurrent = true;
}

void XPButton::paintEvent(QPaintEvent *)
{
    // Every change repaints the back buffer at once; it is painted again
    // here only when a paint was skipped while painting was suspended.
    if (std::exchange(m_paintSuspended, false) || !m_bufferCurrent)
        RenderLook();
    QPainter painter(this);
    if (m_bufferDc && m_initialBitmap)
        painter.drawImage(0, 0, m_bufferDc->Image());
}

// --- geometry and resources -------------------------------------------------------

void XPButton::BuildShapeRegion()
{
    m_bodyLeft = 0;
    m_bodyRight = width();
    // The old clip is released and deselected from the buffer before the new geometry is built.
    if (m_paintClip) {
        if (m_bufferDc)
            m_bufferDc->SelectClipRgn(nullptr);
        m_paintClip.reset();
    }
    ShapeGeometry geometry =
        BuildShapeGeometry(m_buttonShape, m_buttonStyle, Enabled(), width(), height());
    // Some shapes need a different width. Painting is suspended around the resize so the resulting
    // resize event does not re-enter ResizeSequence; the flag is then cleared directly, without a
    // repaint.
    if (geometry.width != width()) {
        DelayDrawing(true);
        resize(geometry.width, height());
        m_paintSuspended = false;
    }
    m_bodyLeft = geometry.bodyLeft;
    m_bodyRight = geometry.bodyRight;
    m_paintClip = std::move(geometry.paintClip);
    SetWindowRgn(*this, geometry.windowRegion);
    // A geometry that reports no body right edge falls back to the full width.
    if (m_bodyRight == 0)
        m_bodyRight = width();
}

ContentSpan XPButton::LayoutContent(bool measure)
{
    const ContentSpan span = ComputeContentSpan(m_buttonShape, width(), height(), m_bodyRight);
    // Without measuring, only the content span is computed; the caption and picture rectangles
    // keep their previous values.
    if (!measure)
        return span;
    LayoutInput input;
    input.span = span;
    input.height = height();
    input.caption = m_caption;
    input.captionStyle = m_captionStyle;
    input.captionAlign = m_captionAlign;
    input.pictureAlign = m_pictureAlign;
    input.pictureSizePx = m_pictureSizePx;
    input.hasPicture = HasPicture();
    const LayoutResult result =
        xpcontrols::LayoutContent(input, [this](const QString &text, int boxWidth, int boxHeight) {
            // Before the back buffer exists (while the stored settings are
            // read), measure in the caption's font all the same: the default
            // font would give other sizes and open fonts nothing paints with.
            DeviceContext scratch;
            if (!m_bufferDc)
                scratch.SelectFont(CreateFontIndirectA(BuildCaptionLogFont(m_font, logicalDpiY())));
            DeviceContext &dc = m_bufferDc ? *m_bufferDc : scratch;
            RECT box{0, 0, boxWidth, boxHeight};
            // DT_CALCRECT only measures: the box grows or shrinks to the word-wrapped text size
            // within boxWidth, and nothing is drawn.
            dc.DrawText(FromAnsi(ToAnsi(text)), box, DT_CALCRECT | DT_WORDBREAK);
            return QSize(box.Width(), box.Height());
        });
    m_captionRect = result.captionRect;
    m_pictureRect = result.pictureRect;
    return span;
}

void XPButton::RebuildResource(const QString &name)
{
    // Names are matched without regard to case; an unknown name does nothing.
    if (name.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
        // The scheme depends on the style, the back colour and the hover back colour, so every
        // change to one of these calls this.
        m_scheme = BuildColorScheme(m_buttonStyle, m_backColor, m_hoverBackColor);
    } else if (name.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0) {
        const LOGFONTA logFont = BuildCaptionLogFont(m_font, logicalDpiY());
        if (!m_bufferDc)
            return; // built again when the back buffer is made
        host::gdi::Font replaced = m_bufferDc->SelectFont(CreateFontIndirectA(logFont));
        // Only the font the context had first is kept, for Teardown to select back; later replaced
        // fonts are not kept.
        if (!m_initialFont)
            m_initialFont = std::move(replaced);
    } else if (name.compare(QLatin1String("Picture"), Qt::CaseInsensitive) == 0) {
        RebuildPicture();
    }
}

} // namespace xpcontrols
