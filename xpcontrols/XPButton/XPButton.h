// XPButton: the owner-drawn push, check or option button of both programs.
// This class is the model and the wiring: properties with their validation and
// side effects, the state byte, the change notification to the hosting window
// and the resize sequence. The geometry lives in ShapeGeometry, the colours
// and font in ColorScheme; painting goes through the drawing layer into a back
// buffer that is copied to the window.
#pragma once

#include "ColorScheme.h"
#include "ShapeGeometry.h"
#include "XPButtonTypes.h"
#include "host/gdi/DeviceContext.h"
#include "xpcontrols/PropertyBag.h"

#include <QBasicTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QMimeData;

namespace xpcontrols {

class XPButton : public QWidget
{
    Q_OBJECT

public:
    explicit XPButton(QWidget *parent = nullptr);
    ~XPButton() override;

    // --- properties (getters return the stored value) ----------------------
    std::int32_t ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(std::int32_t value);
    std::int32_t Mode() const { return mode_; }
    void SetMode(std::int32_t value);
    bool Value() const { return value_; }
    void SetValue(bool value);
    QString Caption() const { return caption_; }
    void SetCaption(const QString &value);
    std::int32_t CaptionAlign() const { return captionAlign_; }
    void SetCaptionAlign(std::int32_t value);
    std::int32_t CaptionStyle() const { return captionStyle_; }
    void SetCaptionStyle(std::int32_t value);
    std::int32_t ButtonShape() const { return buttonShape_; }
    void SetButtonShape(std::int32_t value);
    const std::optional<PictureObject> &Picture() const { return picture_; }
    void SetPicture(const std::optional<PictureObject> &value);
    std::int32_t PictureAlign() const { return pictureAlign_; }
    void SetPictureAlign(std::int32_t value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value);
    bool ShowFocusRect() const { return showFocusRect_; }
    void SetShowFocusRect(bool value);
    std::int32_t PictureSize();
    void SetPictureSize(std::int32_t value);
    std::int16_t MousePointer() const { return mousePointer_; }
    void SetMousePointer(std::int16_t value);
    const std::optional<PictureObject> &MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const std::optional<PictureObject> &value);
    const FontObject &Font() const { return font_; }
    void SetFont(const FontObject &value);
    std::int32_t FontStyle() const;
    void SetFontStyle(std::int32_t value);
    COLORREF ForeColor() const { return foreColor_; }
    void SetForeColor(COLORREF value);
    COLORREF BackColor() const { return backColor_; }
    void SetBackColor(COLORREF value);
    COLORREF GradientColor() const { return gradientColor_; }
    void SetGradientColor(COLORREF value);
    std::int32_t GradientMode() const { return gradientMode_; }
    void SetGradientMode(std::int32_t value);
    bool ResetDefaultColors() const { return false; }
    void SetResetDefaultColors(bool value);
    std::int32_t HoverColorLocks() const { return hoverColorLocks_; }
    void SetHoverColorLocks(std::int32_t value);
    COLORREF HoverForeColor() const { return hoverForeColor_; }
    void SetHoverForeColor(COLORREF value);
    COLORREF HoverBackColor() const { return hoverBackColor_; }
    void SetHoverBackColor(COLORREF value);

    // --- methods -------------------------------------------------------------
    void Refresh();

    // Applies the stored settings the programs' windows keep for their
    // buttons ("Caption", "CapAlign", "BackStyle", "Font", "cGradient",
    // "Mode", "Value", "cBack", "Enabled"), each through its setter; an absent
    // key takes the stored-settings default.
    void ReadProperties(const PropertyBag &bag);
    void DelayDrawing(bool delay);
    // The host's resize notice (also run by the ButtonShape setter).
    void ResizeSequence();
    // Releases the timer, the clip, the back buffer and the option-group slot;
    // run by the destructor, harmless to run twice.
    void Teardown();

    // --- host side ------------------------------------------------------------
    // Design time: messages are raised through DesignMessage and design-only
    // actions act. Off at run time (the default).
    void SetDesignMode(bool on) { designMode_ = on; }
    bool DesignMode() const { return designMode_; }
    // The window whose option-mode buttons form one group (the parent unless
    // the host says otherwise).
    void SetContainerWindow(QWidget *container) { containerWindow_ = container; }
    QWidget *ContainerWindow() const { return containerWindow_; }
    // Ambient notices: the host wants the default-button look; the
    // container's back colour changed.
    void AmbientDisplayAsDefault(bool asDefault);
    void AmbientBackColor(COLORREF containerBackColor);
    QChar AccessKey() const { return accessKey_; }

    // --- internal state, read by the looks, the gallery and the tests ---------
    std::uint8_t StateBits() const { return state_; }
    bool Hovering() const { return hovering_; }
    bool Held() const { return held_; }
    bool PaintSuspended() const { return paintSuspended_; }
    std::int16_t LastButton() const { return lastButton_; }
    // Puts the control into an interaction state without input (previews).
    void SetInteractionState(std::uint8_t stateBits, bool hovering, bool held);
    COLORREF AmbientBackColorValue() const { return ambientBackColor_; }
    const ColorScheme &Scheme() const { return scheme_; }
    int BodyLeft() const { return bodyLeft_; }
    int BodyRight() const { return bodyRight_; }
    const RECT &CaptionRect() const { return captionRect_; }
    const RECT &PictureRect() const { return pictureRect_; }
    const std::optional<Region> &PaintClip() const { return paintClip_; }
    int PictureSizePx() const { return pictureSizePx_; }
    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    std::int32_t PictureKindValue() const { return pictureKind_; }
    bool HasPicture() const { return pictureWidth_ + pictureHeight_ > 0; }
    // The caption font currently selected into the back buffer.
    const host::gdi::LOGFONTA *CaptionLogFont() const;
    // The back buffer's image (null before the first resize sequence).
    QImage BackBufferImage() const;
    // The back buffer's context the looks paint into (null before the first
    // resize sequence).
    host::gdi::DeviceContext *BackBufferDc() { return initialBitmap_ ? bufferDc_.get() : nullptr; }

    // The geometry routines and the resource rebuild.
    void BuildShapeRegion();
    ContentSpan LayoutContent(bool measure);
    void RebuildResource(const QString &name);
    bool OptionToggle(int mode);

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
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Notify(const char *key);
    void Message(const QString &text, const QString &title = QString());
    void Layout() { LayoutContent(true); }
    void PaintButton();
    void RenderFace();
    void BackBuffer(bool create);
    void ClickHandling();
    void ApplyPointer();
    QString DrawableCaption() const;

    // properties
    std::int32_t buttonStyle_ = Classic3D;
    std::int32_t mode_ = CommandMode;
    bool value_ = false;
    QString caption_;
    std::int32_t captionAlign_ = AlignCenter;
    std::int32_t captionStyle_ = CaptionFlat;
    std::int32_t buttonShape_ = ShapeRectangle;
    std::optional<PictureObject> picture_;
    std::int32_t pictureAlign_ = PictureLeftEdge;
    bool showFocusRect_ = true;
    std::int16_t mousePointer_ = PointerDefault;
    std::optional<PictureObject> mouseIcon_;
    FontObject font_;
    COLORREF foreColor_ = static_cast<COLORREF>(0x80000012u);
    COLORREF backColor_ = static_cast<COLORREF>(0x8000000Fu);
    COLORREF gradientColor_ = 0;
    std::int32_t gradientMode_ = GradientNone;
    std::int32_t hoverColorLocks_ = LockBoth;
    COLORREF hoverForeColor_ = static_cast<COLORREF>(0x80000012u);
    COLORREF hoverBackColor_ = static_cast<COLORREF>(0x8000000Fu);

    // internal state
    std::uint8_t state_ = 0;
    bool hovering_ = false;
    bool held_ = false;
    bool paintSuspended_ = false;
    std::int16_t lastButton_ = 0;
    QChar accessKey_;
    QPointer<QWidget> containerWindow_;
    COLORREF ambientBackColor_ = 0;
    int bodyLeft_ = 0;
    int bodyRight_ = 0;
    RECT captionRect_;
    RECT pictureRect_;
    std::optional<Region> paintClip_;
    std::int16_t pictureSizePx_ = 0;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    std::int32_t pictureKind_ = PictureKindBitmap;
    ColorScheme scheme_;
    QBasicTimer hoverTimer_;
    bool designMode_ = false;
    bool inOptionGroup_ = false;

    // The back buffer: a memory context with its own bitmap and caption font;
    // the context's initial bitmap and font are kept to be selected back.
    std::unique_ptr<host::gdi::DeviceContext> bufferDc_;
    std::optional<host::gdi::Bitmap> initialBitmap_;
    std::optional<host::gdi::Font> initialFont_;
    std::optional<host::gdi::Pen> initialPen_;
    std::optional<host::gdi::Brush> initialBrush_;
};

} // namespace xpcontrols
