#include "XPButton.h"

#include "host/gdi/AnsiText.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace xpcontrols {

using namespace host::gdi;

namespace {

constexpr COLORREF kButtonFace = static_cast<COLORREF>(0x8000000Fu);
constexpr COLORREF kButtonText = static_cast<COLORREF>(0x80000012u);

bool inRange(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value >= low && value <= high;
}

// A picture file that can serve as a pointer: an icon or a cursor.
bool isIconOrCursor(const QByteArray &data)
{
    return data.size() >= 6 && data[0] == 0 && data[1] == 0 && (data[2] == 1 || data[2] == 2) &&
           data[3] == 0;
}

short mouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

short shiftCode(Qt::KeyboardModifiers modifiers)
{
    short code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

QByteArray slotName(int slot)
{
    return QByteArrayLiteral("xb_Obj") + QByteArray::number(slot);
}

constexpr const char *kOptCount = "xb_OptCount";

} // namespace

XPButton::XPButton(QWidget *parent) : QWidget(parent), containerWindow_(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    ambientBackColor_ =
        parent ? FromQColor(parent->palette().color(QPalette::Window)) : GetSysColor(15);
    QWidget::setFont(font_.toQFont());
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
    if (designMode_)
        Q_EMIT DesignMessage(text, title);
}

// --- setters ----------------------------------------------------------------

void XPButton::SetButtonStyle(std::int32_t value)
{
    if (!inRange(value, 0, 7))
        return;
    buttonStyle_ = value;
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
    if (mode_ == OptionMode && value < OptionMode)
        OptionToggle(-1);
    if (value == OptionMode && mode_ < OptionMode)
        OptionToggle(1);
    if (value == CommandMode && mode_ > CommandMode)
        SetValue(false);
    mode_ = value;
    Refresh();
    Notify("Mode");
}

void XPButton::SetValue(bool value)
{
    if (value && mode_ == CommandMode) {
        Message(QStringLiteral("This property is not applicable for command button modes."));
        return;
    }
    value_ = value;
    if (value && mode_ == OptionMode)
        OptionToggle(0);
    Refresh();
    Notify("Value");
}

void XPButton::SetCaption(const QString &value)
{
    // The access key: the character after the last single "&" ("&&" is a
    // literal ampersand); without one the previous key stays.
    for (qsizetype i = value.size() - 1; i >= 0; --i) {
        if (value[i] != u'&')
            continue;
        if (i > 0 && value[i - 1] == u'&') {
            --i;
            continue;
        }
        accessKey_ = i + 1 < value.size() ? value[i + 1] : QChar();
        break;
    }
    caption_ = value;
    Layout();
    Refresh();
    Notify("Caption");
}

void XPButton::SetCaptionAlign(std::int32_t value)
{
    if (!inRange(value, 0, 2))
        return;
    if (value < AlignCenter &&
        (pictureAlign_ == PictureTopCenter || pictureAlign_ == PictureBottomCenter) &&
        HasPicture()) {
        Message(QStringLiteral("When button images are aligned top/bottom center, \r\n"
                               "button captions can only be center aligned"));
        return;
    }
    captionAlign_ = value;
    Layout();
    Refresh();
    Notify("CapAlign");
}

void XPButton::SetCaptionStyle(std::int32_t value)
{
    if (!inRange(value, 0, 2))
        return;
    captionStyle_ = value;
    Notify("CapStyle");
    if (!caption_.isEmpty()) {
        Layout();
        Refresh();
    }
}

void XPButton::SetButtonShape(std::int32_t value)
{
    if (!inRange(value, 0, 6))
        return;
    buttonShape_ = value;
    if (value == ShapeParallelogram)
        captionAlign_ = AlignCenter;
    paintSuspended_ = false;
    ResizeSequence();
    Notify("Shape");
}

void XPButton::SetPicture(const std::optional<PictureObject> &value)
{
    picture_ = value;
    if (pictureSizePx_ == 0)
        pictureSizePx_ = 16;
    RebuildResource(QStringLiteral("Picture"));
    Layout();
    Refresh();
    Notify("Image");
}

void XPButton::SetPictureAlign(std::int32_t value)
{
    if (!inRange(value, 0, 5))
        return;
    pictureAlign_ = value;
    if (value == PictureTopCenter || value == PictureBottomCenter)
        SetCaptionAlign(AlignCenter);
    Layout();
    Refresh();
    Notify("ImgAlign");
}

void XPButton::SetEnabled(bool value)
{
    if (value == !testAttribute(Qt::WA_Disabled))
        return;
    setEnabled(value); // the look follows in changeEvent
    Notify("Enabled");
}

void XPButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (buttonStyle_ == EtchedFlat && mode_ == CommandMode) {
        DelayDrawing(true);
        BuildShapeRegion();
        Layout();
        DelayDrawing(false);
    } else {
        Refresh();
    }
}

void XPButton::SetShowFocusRect(bool value)
{
    showFocusRect_ = value;
    if (!(state_ & defaultLook)) {
        Refresh();
    } else if (!designMode_) {
        state_ &= static_cast<std::uint8_t>(~defaultLook);
        Refresh();
    } else {
        Message(QStringLiteral("The focus rectangle may appear on default buttons ONLY while in "
                               "design mode, \r\nbut will not appear when the form is running."));
    }
    Notify("Focus");
}

std::int32_t XPButton::PictureSize()
{
    if (pictureSizePx_ == 0)
        pictureSizePx_ = 16;
    return pictureSizePx_ / 8 - 2;
}

void XPButton::SetPictureSize(std::int32_t value)
{
    if (!inRange(value, 0, 4))
        return;
    pictureSizePx_ = static_cast<std::int16_t>((value + 2) * 8);
    Layout();
    Refresh();
    Notify("ImgSize");
}

void XPButton::SetMousePointer(std::int16_t value)
{
    mousePointer_ = value;
    ApplyPointer();
    Notify("mPointer");
}

void XPButton::SetMouseIcon(const std::optional<PictureObject> &value)
{
    if (value && !value->data.isEmpty()) {
        QPixmap pixmap;
        if (!isIconOrCursor(value->data) || !pixmap.loadFromData(value->data)) {
            Message(QStringLiteral("Invalid picture"),
                    QStringLiteral("Select .ico Or .cur Files Only"));
            return;
        }
        mouseIcon_ = value;
        SetMousePointer(PointerCustom);
        Notify("mIcon");
        return;
    }
    mouseIcon_.reset();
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
    if (mousePointer_ == PointerCustom && mouseIcon_) {
        QPixmap pixmap;
        if (pixmap.loadFromData(mouseIcon_->data)) {
            setCursor(QCursor(pixmap));
            return;
        }
    }
    const auto it = shapes.constFind(mousePointer_);
    if (it == shapes.constEnd())
        unsetCursor();
    else
        setCursor(it.value());
}

void XPButton::SetFont(const FontObject &value)
{
    font_ = value;
    QWidget::setFont(font_.toQFont());
    RebuildResource(QStringLiteral("Font"));
    Layout();
    Refresh();
    Notify("Font");
}

std::int32_t XPButton::FontStyle() const
{
    return (font_.bold() ? FontStyleBold : 0) + (font_.italic ? FontStyleItalic : 0) +
           (font_.underline ? FontStyleUnderline : 0);
}

void XPButton::SetFontStyle(std::int32_t value)
{
    font_.weight = (value & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    font_.italic = (value & FontStyleItalic) != 0;
    font_.underline = (value & FontStyleUnderline) != 0;
    QWidget::setFont(font_.toQFont());
    RebuildResource(QStringLiteral("Font"));
    Layout();
    Notify("Font");
    Refresh();
}

void XPButton::SetForeColor(COLORREF value)
{
    if (value == foreColor_)
        return;
    foreColor_ = value;
    if (hoverColorLocks_ == LockBoth || hoverColorLocks_ == LockForeOnly)
        SetHoverForeColor(value);
    paintSuspended_ = false;
    Refresh();
    Notify("cFore");
}

void XPButton::SetBackColor(COLORREF value)
{
    backColor_ = TranslateColor(value);
    if (hoverColorLocks_ == LockBoth || hoverColorLocks_ == LockBackOnly)
        SetHoverBackColor(gradientMode_ != GradientNone ? gradientColor_ : value);
    RebuildResource(QStringLiteral("BackColor"));
    Refresh();
    Notify("cBack");
}

void XPButton::SetGradientColor(COLORREF value)
{
    if ((hoverColorLocks_ == LockBoth || hoverColorLocks_ == LockBackOnly) &&
        gradientMode_ > GradientNone)
        hoverBackColor_ = value;
    gradientColor_ = value;
    RebuildResource(QStringLiteral("BackColor"));
    if (gradientMode_ != GradientNone)
        Refresh();
    Notify("cGradient");
}

void XPButton::SetGradientMode(std::int32_t value)
{
    if (!inRange(value, 0, 4))
        return;
    gradientMode_ = value;
    if (hoverColorLocks_ == LockBoth || hoverColorLocks_ == LockBackOnly) {
        hoverBackColor_ = value > GradientNone ? gradientColor_ : backColor_;
        RebuildResource(QStringLiteral("BackColor"));
    }
    Refresh();
    Notify("Gradient");
}

void XPButton::SetResetDefaultColors(bool value)
{
    if (!designMode_ || !value)
        return;
    DelayDrawing(true);
    backColor_ = kButtonFace;
    SetForeColor(kButtonText);
    SetGradientColor(kButtonFace);
    SetGradientMode(GradientNone);
    SetHoverColorLocks(LockBoth);
    RebuildResource(QStringLiteral("BackColor"));
    DelayDrawing(false);
    Notify("cGradient");
    Notify("cBack");
}

void XPButton::SetHoverColorLocks(std::int32_t value)
{
    hoverColorLocks_ = value;
    if (value == LockBoth || value == LockBackOnly) {
        hoverBackColor_ = gradientMode_ != GradientNone ? gradientColor_ : backColor_;
        Notify("cBHover");
    }
    if (value == LockBoth || value == LockForeOnly) {
        hoverForeColor_ = foreColor_;
        Notify("cFHover");
    }
    RebuildResource(QStringLiteral("BackColor"));
    Notify("LockHover");
}

void XPButton::SetHoverForeColor(COLORREF value)
{
    if (value == hoverForeColor_)
        return;
    hoverForeColor_ = value;
    Notify("cFHover");
    if (value != foreColor_) {
        if (hoverColorLocks_ == LockBoth)
            hoverColorLocks_ = LockBackOnly;
        else if (hoverColorLocks_ == LockForeOnly)
            hoverColorLocks_ = LockNone;
    }
}

void XPButton::SetHoverBackColor(COLORREF value)
{
    if (value == hoverBackColor_)
        return;
    hoverBackColor_ = value;
    if (value != backColor_) {
        if (hoverColorLocks_ == LockBoth)
            hoverColorLocks_ = LockForeOnly;
        else if (hoverColorLocks_ == LockBackOnly)
            hoverColorLocks_ = LockNone;
    }
    RebuildResource(QStringLiteral("BackColor"));
    Notify("cBHover");
}

// --- methods ------------------------------------------------------------------

void XPButton::ReadProperties(const PropertyBag &bag)
{
    constexpr COLORREF ButtonFace = static_cast<COLORREF>(0x8000000F);
    SetCaptionAlign(bag.ReadLong(QStringLiteral("CapAlign"), AlignCenter));
    SetButtonStyle(bag.ReadLong(QStringLiteral("BackStyle"), 0));
    SetFont(bag.ReadFont(QStringLiteral("Font"), Font()));
    SetGradientColor(bag.ReadColor(QStringLiteral("cGradient"), ButtonFace));
    SetMode(bag.ReadLong(QStringLiteral("Mode"), CommandMode));
    SetValue(bag.ReadBoolean(QStringLiteral("Value"), false));
    SetBackColor(bag.ReadColor(QStringLiteral("cBack"), ButtonFace));
    SetCaption(bag.ReadText(QStringLiteral("Caption"), QString()));
    SetEnabled(bag.ReadBoolean(QStringLiteral("Enabled"), true));
}

void XPButton::Refresh()
{
    PaintButton();
}

void XPButton::DelayDrawing(bool delay)
{
    paintSuspended_ = delay;
    if (!delay)
        Refresh();
}

void XPButton::AmbientDisplayAsDefault(bool asDefault)
{
    if (showFocusRect_ && asDefault)
        state_ |= defaultLook;
    else
        state_ &= static_cast<std::uint8_t>(~defaultLook);
    Refresh();
}

void XPButton::AmbientBackColor(COLORREF containerBackColor)
{
    ambientBackColor_ = TranslateColor(containerBackColor);
    if (buttonShape_ > ShapeParallelogram || buttonStyle_ == HoverOutline)
        Refresh();
}

void XPButton::SetInteractionState(std::uint8_t stateBits, bool hovering, bool held)
{
    state_ = stateBits & (defaultLook | buttonDown | pointerOver);
    hovering_ = hovering;
    held_ = held;
    Refresh();
}

void XPButton::ResizeSequence()
{
    if (paintSuspended_)
        return;
    BuildShapeRegion();
    if (bufferDc_ && initialBitmap_) {
        bufferDc_->SelectBitmap(*std::exchange(initialBitmap_, std::nullopt));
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
    if (hovering_)
        hoverTimer_.stop();
    hovering_ = false;
    if (mode_ == OptionMode && inOptionGroup_) {
        // A destroyed button must not stay reachable through its slot.
        const bool wasValue = std::exchange(value_, false);
        OptionToggle(-1);
        value_ = wasValue;
    }
    paintClip_.reset();
    if (bufferDc_) {
        if (initialBrush_)
            bufferDc_->SelectBrush(*initialBrush_);
        if (initialPen_)
            bufferDc_->SelectPen(*initialPen_);
        if (initialFont_)
            bufferDc_->SelectFont(*initialFont_);
        if (initialBitmap_)
            bufferDc_->SelectBitmap(*initialBitmap_);
        bufferDc_.reset();
    }
    initialBrush_.reset();
    initialPen_.reset();
    initialFont_.reset();
    initialBitmap_.reset();
}

// --- back buffer and painting --------------------------------------------------

void XPButton::BackBuffer(bool create)
{
    if (!create) {
        update();
        return;
    }
    if (!bufferDc_) {
        bufferDc_ = std::make_unique<DeviceContext>();
        bufferDc_->SetBkMode(3); // any mode but OPAQUE: text without a background
        initialBrush_ = bufferDc_->SelectBrush(CreateSolidBrush(RGB(0, 0, 0)));
        initialPen_ = bufferDc_->SelectPen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        RebuildResource(QStringLiteral("Font"));
    }
    if (!initialBitmap_)
        initialBitmap_ = bufferDc_->SelectBitmap(CreateCompatibleBitmap(width(), height()));
}

QImage XPButton::BackBufferImage() const
{
    return bufferDc_ && initialBitmap_ ? bufferDc_->Image() : QImage();
}

const LOGFONTA *XPButton::CaptionLogFont() const
{
    return bufferDc_ && initialFont_ ? &bufferDc_->CurrentFont().LogFont() : nullptr;
}

QString XPButton::DrawableCaption() const
{
    // The caption is drawn as ANSI text: what the code page cannot hold
    // shows as "?", in the measure and in the drawing alike.
    return FromAnsi(ToAnsi(CaptionText(caption_)));
}

void XPButton::PaintButton()
{
    if (paintSuspended_)
        return;
    RenderFace();
    BackBuffer(false);
}

// Until the looks are in place the face is flat with the caption on it, and
// a darker outline keeps a light face visible on a light window.
void XPButton::RenderFace()
{
    if (!bufferDc_ || !initialBitmap_)
        return;
    DeviceContext &dc = *bufferDc_;
    dc.SelectClipRgn(nullptr);
    const bool pressedLook = (state_ & (buttonDown | pointerOver)) == (buttonDown | pointerOver);
    COLORREF face = scheme_.faceColor;
    if (mode_ != CommandMode && value_)
        face = scheme_.checkedFaceColor;
    else if (pressedLook)
        face = scheme_.pressedFaceColor;
    else if (hovering_)
        face = scheme_.hoverFaceColor;
    dc.SelectBrush(CreateSolidBrush(face));
    dc.SelectPen(CreatePen(PS_SOLID, 1, ShiftColor(face, -64, false)));
    dc.Rectangle(0, 0, width(), height());
    if (caption_.isEmpty())
        return;
    COLORREF color = RGB(128, 128, 128);
    if (isEnabled())
        color = TranslateColor(hovering_ && !pressedLook ? hoverForeColor_ : foreColor_);
    dc.SetTextColor(color);
    RECT rect = captionRect_;
    const unsigned align = captionAlign_ == AlignLeft    ? DT_LEFT
                           : captionAlign_ == AlignRight ? DT_RIGHT
                                                         : DT_CENTER;
    dc.DrawText(DrawableCaption(), rect, align | DT_WORDBREAK);
}

void XPButton::paintEvent(QPaintEvent *)
{
    paintSuspended_ = false;
    RenderFace();
    QPainter painter(this);
    if (bufferDc_ && initialBitmap_)
        painter.drawImage(0, 0, bufferDc_->Image());
}

// --- geometry and resources -------------------------------------------------------

void XPButton::BuildShapeRegion()
{
    bodyLeft_ = 0;
    bodyRight_ = width();
    if (paintClip_) {
        if (bufferDc_)
            bufferDc_->SelectClipRgn(nullptr);
        paintClip_.reset();
    }
    ShapeGeometry geometry =
        BuildShapeGeometry(buttonShape_, buttonStyle_, isEnabled(), width(), height());
    if (geometry.width != width()) {
        DelayDrawing(true);
        resize(geometry.width, height());
        paintSuspended_ = false;
    }
    bodyLeft_ = geometry.bodyLeft;
    bodyRight_ = geometry.bodyRight;
    paintClip_ = std::move(geometry.paintClip);
    SetWindowRgn(*this, geometry.windowRegion);
    if (bodyRight_ == 0)
        bodyRight_ = width();
}

ContentSpan XPButton::LayoutContent(bool measure)
{
    const ContentSpan span = ComputeContentSpan(buttonShape_, width(), height(), bodyRight_);
    if (!measure)
        return span;
    LayoutInput input;
    input.span = span;
    input.height = height();
    input.caption = caption_;
    input.captionStyle = captionStyle_;
    input.captionAlign = captionAlign_;
    input.pictureAlign = pictureAlign_;
    input.pictureSizePx = pictureSizePx_;
    input.hasPicture = HasPicture();
    const LayoutResult result =
        xpcontrols::LayoutContent(input, [this](const QString &text, int boxWidth, int boxHeight) {
            DeviceContext scratch;
            DeviceContext &dc = bufferDc_ ? *bufferDc_ : scratch;
            RECT box{0, 0, boxWidth, boxHeight};
            dc.DrawText(FromAnsi(ToAnsi(text)), box, DT_CALCRECT | DT_WORDBREAK);
            return QSize(box.Width(), box.Height());
        });
    captionRect_ = result.captionRect;
    pictureRect_ = result.pictureRect;
    return span;
}

void XPButton::RebuildResource(const QString &name)
{
    if (name.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
        scheme_ = BuildColorScheme(buttonStyle_, backColor_, hoverBackColor_);
    } else if (name.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0) {
        const LOGFONTA logFont = BuildCaptionLogFont(font_, logicalDpiY());
        if (!bufferDc_)
            return; // built again when the back buffer is made
        host::gdi::Font replaced = bufferDc_->SelectFont(CreateFontIndirectA(logFont));
        if (!initialFont_)
            initialFont_ = std::move(replaced);
    } else if (name.compare(QLatin1String("Picture"), Qt::CaseInsensitive) == 0) {
        QImage image;
        if (picture_ && !picture_->data.isEmpty())
            image.loadFromData(picture_->data);
        if (!image.isNull())
            pictureKind_ = isIconOrCursor(picture_->data) ? PictureKindIcon : PictureKindBitmap;
        pictureWidth_ = image.isNull() ? 0 : image.width();
        pictureHeight_ = image.isNull() ? 0 : image.height();
    }
}

bool XPButton::OptionToggle(int mode)
{
    QWidget *container = containerWindow_;
    if (!container)
        return false;
    const int count = static_cast<std::int16_t>(container->property(kOptCount).toInt());
    auto member = [container](int slot) {
        return qobject_cast<XPButton *>(container->property(slotName(slot)).value<QObject *>());
    };
    if ((mode == 1 || count > 0) && value_) {
        for (int slot = 1; slot <= count; ++slot) {
            XPButton *other = member(slot);
            if (other && other != this)
                other->SetValue(false);
        }
    }
    switch (mode) {
    case 1:
        container->setProperty(kOptCount, count + 1);
        container->setProperty(slotName(count + 1),
                               QVariant::fromValue(static_cast<QObject *>(this)));
        inOptionGroup_ = true;
        return false;
    case -1: {
        bool passed = false;
        for (int slot = 1; slot <= count; ++slot) {
            if (passed)
                container->setProperty(slotName(slot - 1), container->property(slotName(slot)));
            else if (member(slot) == this)
                passed = true;
        }
        if (!passed)
            return false;
        container->setProperty(slotName(count), QVariant());
        if (count - 1 == 0)
            container->setProperty(kOptCount, QVariant());
        else
            container->setProperty(kOptCount, count - 1);
        inOptionGroup_ = false;
        return false;
    }
    case 2:
        for (int slot = 1; slot <= count; ++slot) {
            const XPButton *other = member(slot);
            if (other && other->Value())
                return true;
        }
        return false;
    default:
        return false;
    }
}

// --- input (the left-button click; the full input behaviour builds on this) ----

void XPButton::ClickHandling()
{
    if (lastButton_ != 1)
        return;
    if (mode_ > CommandMode) {
        if (value_ && mode_ == OptionMode)
            return;
        SetValue(!value_);
    }
    Q_EMIT Click();
}

void XPButton::mousePressEvent(QMouseEvent *event)
{
    const short button = mouseButtonCode(event->button());
    lastButton_ = button;
    if (button == 1) {
        state_ |= buttonDown;
        held_ = true;
        paintSuspended_ = false;
        Refresh();
    }
    const QPointF pos = event->position();
    Q_EMIT MouseDown(button, shiftCode(event->modifiers()), static_cast<float>(pos.x()),
                     static_cast<float>(pos.y()));
}

void XPButton::mouseReleaseEvent(QMouseEvent *event)
{
    const short button = mouseButtonCode(event->button());
    held_ = false;
    if (button == 1) {
        state_ &= static_cast<std::uint8_t>(~buttonDown);
        paintSuspended_ = false;
        if (mode_ == CommandMode)
            Refresh();
    }
    const QPointF pos = event->position();
    Q_EMIT MouseUp(button, shiftCode(event->modifiers()), static_cast<float>(pos.x()),
                   static_cast<float>(pos.y()));
    lastButton_ = button;
    const QPoint at = pos.toPoint();
    const bool over = rect().contains(at) && (mask().isEmpty() || mask().contains(at));
    if (button == 1 && over)
        ClickHandling();
}

} // namespace xpcontrols
