// XPButton: the owner-drawn push, check or option button of both programs.
// This class is the model and the wiring: properties with their validation and
// side effects, the state byte, the change notification to the hosting window
// and the resize sequence. The geometry lives in ShapeGeometry, the colours
// and font in ColorScheme; each ButtonStyle's look (looks/) paints through the
// drawing layer into a back buffer that is copied to the window.
#pragma once

#include "ColorScheme.h"
#include "ShapeGeometry.h"
#include "XPButtonTypes.h"
#include "host/gdi/DeviceContext.h"
#include "host/gdi/Pictures.h"
#include "xpcontrols/PropertyBag.h"

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QMimeData;

namespace xpcontrols {

namespace looks {
class Canvas;
}

class XPButton : public QWidget
{
    Q_OBJECT

public:
    explicit XPButton(QWidget *parent = nullptr);
    ~XPButton() override;

    // --- properties (getters return the stored value) ----------------------
    std::int32_t ButtonStyle() const { return m_buttonStyle; }
    void SetButtonStyle(std::int32_t value);
    std::int32_t Mode() const { return m_mode; }
    void SetMode(std::int32_t value);
    bool Value() const { return m_value; }
    void SetValue(bool value);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &value);
    std::int32_t CaptionAlign() const { return m_captionAlign; }
    void SetCaptionAlign(std::int32_t value);
    std::int32_t CaptionStyle() const { return m_captionStyle; }
    void SetCaptionStyle(std::int32_t value);
    std::int32_t ButtonShape() const { return m_buttonShape; }
    void SetButtonShape(std::int32_t value);
    const std::optional<PictureObject> &Picture() const { return m_picture; }
    void SetPicture(const std::optional<PictureObject> &value);
    std::int32_t PictureAlign() const { return m_pictureAlign; }
    void SetPictureAlign(std::int32_t value);
    // The control's own setting: a button on a disabled container keeps it.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool value);
    bool ShowFocusRect() const { return m_showFocusRect; }
    void SetShowFocusRect(bool value);
    std::int32_t PictureSize();
    void SetPictureSize(std::int32_t value);
    std::int16_t MousePointer() const { return m_mousePointer; }
    void SetMousePointer(std::int16_t value);
    const std::optional<PictureObject> &MouseIcon() const { return m_mouseIcon; }
    void SetMouseIcon(const std::optional<PictureObject> &value);
    const FontObject &Font() const { return m_font; }
    void SetFont(const FontObject &value);
    std::int32_t FontStyle() const;
    void SetFontStyle(std::int32_t value);
    COLORREF ForeColor() const { return m_foreColor; }
    void SetForeColor(COLORREF value);
    COLORREF BackColor() const { return m_backColor; }
    void SetBackColor(COLORREF value);
    COLORREF GradientColor() const { return m_gradientColor; }
    void SetGradientColor(COLORREF value);
    std::int32_t GradientMode() const { return m_gradientMode; }
    void SetGradientMode(std::int32_t value);
    bool ResetDefaultColors() const { return false; }
    void SetResetDefaultColors(bool value);
    std::int32_t HoverColorLocks() const { return m_hoverColorLocks; }
    void SetHoverColorLocks(std::int32_t value);
    COLORREF HoverForeColor() const { return m_hoverForeColor; }
    void SetHoverForeColor(COLORREF value);
    COLORREF HoverBackColor() const { return m_hoverBackColor; }
    void SetHoverBackColor(COLORREF value);

    // --- methods -------------------------------------------------------------
    void Refresh();

    // --- stored form (XPButtonPersistence.cpp) --------------------------------
    // A new control placed on a window: its caption is the name the window
    // gives it ("XPButton1"), taken as it stands (no access key).
    void Initialise(const QString &name);
    // A stored control as its window is created: the stored values are taken
    // without the setters, then the resources are rebuilt, the caption set,
    // an option button joins its group and the control is laid out once.
    void Read(const PropertyBag &bag);
    // Every stored key in its order; a value equal to its default is left out.
    void Write(PropertyBag &bag) const;
    void DelayDrawing(bool delay);
    // The host's resize notice (also run by the ButtonShape setter).
    void ResizeSequence();
    // Releases the timer, the clip, the back buffer and the option-group slot;
    // run by the destructor, harmless to run twice.
    void Teardown();

    // --- host side ------------------------------------------------------------
    // Design time: messages are raised through DesignMessage and design-only
    // actions act. Off at run time (the default).
    void SetDesignMode(bool on) { m_designMode = on; }
    bool DesignMode() const { return m_designMode; }
    // The window whose option-mode buttons form one group (the parent unless
    // the host says otherwise).
    void SetContainerWindow(QWidget *container) { m_containerWindow = container; }
    QWidget *ContainerWindow() const { return m_containerWindow; }
    // Ambient notices: the host wants the default-button look; the
    // container's back colour changed.
    void AmbientDisplayAsDefault(bool asDefault);
    void AmbientBackColor(COLORREF containerBackColor);
    QChar AccessKey() const { return m_accessKey; }
    // The window's default button acts on Enter, its cancel button on Esc.
    void SetDefaultButton(bool on);
    bool DefaultButton() const { return m_defaultButton; }
    void SetCancelButton(bool on);
    bool CancelButton() const { return m_cancelButton; }

    // --- input (XPButtonInput.cpp) ----------------------------------------------
    // While the pointer is over the button a timer of this interval checks
    // whether it is still there, so that the hot look goes as soon as the
    // pointer leaves.
    static constexpr int HoverInterval = 30; // ms
    // One tick of the hover timer: ends hovering when the pointer is no
    // longer over the button's shape.
    void CheckHoverEnd(int timerId);
    int HoverTimerId() const { return m_hoverTimer.timerId(); }

    // --- internal state, read by the looks, the gallery and the tests ---------
    std::uint8_t StateBits() const { return m_state; }
    bool Hovering() const { return m_hovering; }
    bool Held() const { return m_held; }
    bool PaintSuspended() const { return m_paintSuspended; }
    std::int16_t LastButton() const { return m_lastButton; }
    // Puts the control into an interaction state without input (previews).
    void SetInteractionState(std::uint8_t stateBits, bool hovering, bool held);
    COLORREF AmbientBackColorValue() const { return m_ambientBackColor; }
    const ColorScheme &Scheme() const { return m_scheme; }
    int BodyLeft() const { return m_bodyLeft; }
    int BodyRight() const { return m_bodyRight; }
    const RECT &CaptionRect() const { return m_captionRect; }
    const RECT &PictureRect() const { return m_pictureRect; }
    const std::optional<Region> &PaintClip() const { return m_paintClip; }
    int PictureSizePx() const { return m_pictureSizePx; }
    int PictureWidth() const { return m_pictureWidth; }
    int PictureHeight() const { return m_pictureHeight; }
    std::int32_t PictureKindValue() const { return m_pictureKind; }
    bool HasPicture() const { return m_pictureWidth + m_pictureHeight > 0; }
    // Draws the picture into the back buffer at `pr` (the picture rectangle,
    // moved with a pressed button's content), scaled to the picture size:
    // 32 pixels or less as a square, 40 stretched over the control, 48 fitted
    // into the content span (left `contentLeft`, `contentWidth` wide), which
    // updates `pr`. Nothing is drawn when no copy can be made at that size.
    void DrawPicture(RECT &pr, int contentWidth, int contentLeft);
    // The caption font currently selected into the back buffer.
    const host::gdi::LOGFONTA *CaptionLogFont() const;
    // The back buffer's image (null before the first resize sequence).
    QImage BackBufferImage() const;
    // The back buffer's context the looks paint into (null before the first
    // resize sequence).
    host::gdi::DeviceContext *BackBufferDc()
    {
        return m_initialBitmap ? m_bufferDc.get() : nullptr;
    }

    // The geometry routines and the resource rebuild.
    void BuildShapeRegion();
    ContentSpan LayoutContent(bool measure);
    void RebuildResource(const QString &name);
    bool OptionToggle(int mode);

    // Draws the caption (and the picture) onto the back buffer, last step of
    // every look: face is the colour under the caption, captionColor the
    // text colour, shifted moves the content one pixel right and down (the
    // pressed look), plainWhenDisabled draws a disabled caption without the
    // engraved shadow.
    void DrawCaptionAndPicture(COLORREF face, COLORREF captionColor, bool shifted,
                               bool plainWhenDisabled);

Q_SIGNALS:
    void MouseDown(short Button, short Shift, float X, float Y);
    void MouseUp(short Button, short Shift, float X, float Y);
    void MouseMove(short Button, short Shift, float X, float Y);
    void KeyDown(short KeyCode, short Shift);
    void KeyPress(short KeyAscii);
    void KeyUp(short KeyCode, short Shift);
    void MouseOnButton(bool OnButton);
    void Click();
    void DoubleClick(short Button);
    void OLECompleteDrag(int Effect);
    void OLEDragDrop(const QMimeData *Data, int Effect, short Button, short Shift, float X,
                     float Y);
    void OLEDragOver(const QMimeData *Data, int Effect, short Button, short Shift, float X, float Y,
                     short State);
    void OLEGiveFeedback(int Effect, bool DefaultCursors);
    void OLESetData(const QMimeData *Data, short DataFormat);
    void OLEStartDrag(const QMimeData *Data, int AllowedEffects);

    // A stored property changed: the property-bag key (the designer marks
    // the window as modified).
    void PropertyChanged(const QString &key);
    // A design-time message (information icon, one OK button); an empty
    // title means the host application's default title.
    void DesignMessage(const QString &text, const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // The looks paint through a canvas that reads the button's state.
    friend class looks::Canvas;

    void Notify(const char *key);
    void Message(const QString &text, const QString &title = QString());
    void Layout() { LayoutContent(true); }
    void PaintButton();
    void RenderLook();
    void BackBuffer(bool create);
    void ClickHandling();
    void MousePressed(short button, short shift, float x, float y);
    void StartHovering(QPointF pos, short buttons);
    // Whether a place in the button's own coordinates lies on its shape.
    bool OnButton(QPointF pos) const;
    void AccessKeyPressed(short keyAscii);
    void UpdateShortcuts();
    void ApplyPointer();
    QString DrawableCaption() const;
    // The picture's kind and size, from the picture object's handle.
    void RebuildPicture();

    // properties
    std::int32_t m_buttonStyle = Classic3D;
    std::int32_t m_mode = CommandMode;
    bool m_value = false;
    QString m_caption;
    std::int32_t m_captionAlign = AlignCenter;
    std::int32_t m_captionStyle = CaptionFlat;
    std::int32_t m_buttonShape = ShapeRectangle;
    std::optional<PictureObject> m_picture;
    std::int32_t m_pictureAlign = PictureLeftEdge;
    bool m_showFocusRect = true;
    std::int16_t m_mousePointer = PointerDefault;
    std::optional<PictureObject> m_mouseIcon;
    FontObject m_font;
    COLORREF m_foreColor = static_cast<COLORREF>(0x80000012u);
    COLORREF m_backColor = static_cast<COLORREF>(0x8000000Fu);
    COLORREF m_gradientColor = 0;
    std::int32_t m_gradientMode = GradientNone;
    std::int32_t m_hoverColorLocks = LockBoth;
    COLORREF m_hoverForeColor = static_cast<COLORREF>(0x80000012u);
    COLORREF m_hoverBackColor = static_cast<COLORREF>(0x8000000Fu);

    // internal state
    std::uint8_t m_state = 0;
    bool m_hovering = false;
    bool m_held = false;
    bool m_paintSuspended = false;
    // The back buffer holds the current look (no paint was skipped since).
    bool m_bufferCurrent = false;
    std::int16_t m_lastButton = 0;
    QChar m_accessKey;
    QPointer<QWidget> m_containerWindow;
    COLORREF m_ambientBackColor = 0;
    int m_bodyLeft = 0;
    int m_bodyRight = 0;
    RECT m_captionRect;
    RECT m_pictureRect;
    std::optional<Region> m_paintClip;
    std::int16_t m_pictureSizePx = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    std::int32_t m_pictureKind = PictureKindBitmap;
    host::gdi::PictureHandle m_pictureHandle;
    ColorScheme m_scheme;
    QBasicTimer m_hoverTimer;
    // Where the pointer was last seen, in the button's coordinates: set by
    // every move and enter Qt reports to the button (during the grab while
    // the left button is down, also outside it), and moved off the button
    // when Qt reports the pointer leaving.
    QPointF m_pointerAt{-1, -1};
    bool m_designMode = false;
    bool m_inOptionGroup = false;
    bool m_spaceDown = false;
    // The left button went down on the button by a press of its own (not
    // the second press of a double click) and is not yet released.
    bool m_leftPressClicks = false;
    bool m_defaultButton = false;
    bool m_cancelButton = false;
    int m_accessShortcut = 0;
    int m_defaultShortcuts[2] = {0, 0};
    int m_cancelShortcut = 0;

    // The back buffer: a memory context with its own bitmap and caption font;
    // the context's initial bitmap and font are kept to be selected back.
    std::unique_ptr<host::gdi::DeviceContext> m_bufferDc;
    std::optional<host::gdi::Bitmap> m_initialBitmap;
    std::optional<host::gdi::Font> m_initialFont;
    std::optional<host::gdi::Pen> m_initialPen;
    std::optional<host::gdi::Brush> m_initialBrush;
};

} // namespace xpcontrols
