// XPButton's stored form: the keys its window's layout keeps, and the three
// sequences run for a new control, a stored one and a window being saved.
#include "XPButton.h"

namespace xpcontrols {

namespace {

// Default face and caption colours. Initialise assigns them, and each Read and Write of the colour
// keys passes them as the default.
constexpr COLORREF kButtonFace = static_cast<COLORREF>(0x8000000Fu);
constexpr COLORREF kButtonText = static_cast<COLORREF>(0x80000012u);
// Default for "ImgSize". Write also puts it out in place of a held size of 0.
constexpr std::int16_t kDefaultPictureSizePx = 16;

// Gives the container's palette window colour as a COLORREF. Without a container it gives
// GetSysColor(15). Initialise and Read store the result as the ambient back colour.
COLORREF containerBackColor(const QWidget *container)
{
    return container ? host::gdi::FromQColor(container->palette().color(QPalette::Window))
                     : host::gdi::GetSysColor(15);
}

} // namespace

// Runs for a new control. It sets the fields, rebuilds the font and back colour resources from
// them, and then calls Notify once for each stored key it assigned.
void XPButton::Initialise(const QString &name)
{
    // This comes first: containerBackColor reads this container, and OptionToggle later builds its
    // group from it.
    m_containerWindow = parentWidget();
    m_caption = name; // as it stands: a name has no access key
    m_captionAlign = AlignCenter;
    m_showFocusRect = true;
    m_hoverForeColor = kButtonText;
    m_hoverBackColor = kButtonFace;
    // The ambient colour is taken from the container, but the back colour starts as kButtonFace.
    // In Read, a missing "cBack" falls back to the ambient colour instead.
    m_ambientBackColor = containerBackColor(m_containerWindow);
    m_backColor = kButtonFace;
    // Rebuilt only after the values above are in place.
    RebuildResource(QStringLiteral("Font"));
    RebuildResource(QStringLiteral("BackColor"));
    // The caption, its alignment, the focus flag and the two hover colours; these are the stored
    // keys assigned above besides the back colour.
    for (const char *key : {"Caption", "CapAlign", "Focus", "cFHover", "cBHover"})
        Notify(key);
}

// Runs for a stored control. It reads each key with its default, rebuilds the resources from the
// read fields, sets the caption again, joins the option group if it is one, and ends by clearing
// m_paintSuspended and running ResizeSequence.
void XPButton::Read(const PropertyBag &bag)
{
    m_containerWindow = parentWidget();
    m_ambientBackColor = containerBackColor(m_containerWindow);
    // Called before any field changes; m_paintSuspended is cleared only at the end.
    DelayDrawing(true);

    // Kept in a local so that SetCaption can take it again once the font resource is rebuilt.
    const QString caption = bag.ReadText(QStringLiteral("Caption"), QString());
    m_caption = caption;
    m_captionAlign = bag.ReadLong(QStringLiteral("CapAlign"), AlignCenter);
    m_buttonStyle = bag.ReadLong(QStringLiteral("BackStyle"), Classic3D);
    m_buttonShape = bag.ReadLong(QStringLiteral("Shape"), ShapeRectangle);
    m_gradientMode = bag.ReadLong(QStringLiteral("Gradient"), GradientNone);
    m_gradientColor = bag.ReadColor(QStringLiteral("cGradient"), kButtonFace);
    m_foreColor = bag.ReadColor(QStringLiteral("cFore"), kButtonText);
    // The current font is the default, so a bag without "Font" keeps it. The widget's QFont
    // follows at once.
    m_font = bag.ReadFont(QStringLiteral("Font"), m_font);
    QWidget::setFont(m_font.toQFont());
    m_showFocusRect = bag.ReadBoolean(QStringLiteral("Focus"), true);
    m_mode = bag.ReadLong(QStringLiteral("Mode"), CommandMode);
    // A stored true value for an option button later clears the other members of its group in
    // OptionToggle(1).
    m_value = bag.ReadBoolean(QStringLiteral("Value"), false);
    m_picture = bag.ReadPicture(QStringLiteral("Image"));
    m_pictureSizePx = bag.ReadInteger(QStringLiteral("ImgSize"), kDefaultPictureSizePx);
    m_pictureAlign = bag.ReadLong(QStringLiteral("ImgAlign"), PictureLeftEdge);
    m_hoverForeColor = bag.ReadColor(QStringLiteral("cFHover"), kButtonText);
    setEnabled(bag.ReadBoolean(QStringLiteral("Enabled"), true));
    // Falls back to the container's colour, not kButtonFace as in Initialise.
    m_backColor = bag.ReadColor(QStringLiteral("cBack"), m_ambientBackColor);
    // Must follow "cBack": with no "cBHover", the hover back colour equals the back colour just
    // read.
    m_hoverBackColor = bag.ReadColor(QStringLiteral("cBHover"), m_backColor);
    m_hoverColorLocks = bag.ReadLong(QStringLiteral("LockHover"), LockBoth);
    m_captionStyle = bag.ReadLong(QStringLiteral("CapStyle"), CaptionFlat);

    // A stored pointer code wins over the custom pointer a stored icon sets.
    SetMouseIcon(bag.ReadPicture(QStringLiteral("mIcon")));
    SetMousePointer(bag.ReadInteger(QStringLiteral("mPointer"), PointerDefault));

    // Resources are rebuilt only after every field they use has been read.
    RebuildResource(QStringLiteral("Picture"));
    RebuildResource(QStringLiteral("Font"));
    RebuildResource(QStringLiteral("BackColor"));
    SetCaption(caption);
    // Mode and value are both read by now. With m_value true, every other member of the
    // container's group is set false before this button joins. m_inOptionGroup becomes true only
    // when a container exists.
    if (m_mode == OptionMode)
        OptionToggle(1);
    m_paintSuspended = false;
    // Comes last, after drawing is no longer suspended.
    ResizeSequence();
}

// Each key is written with the same default that Read uses, except "Mode", "Value" and "cBack",
// which pass std::nullopt. Font, picture and icon are written with no default argument at all.
void XPButton::Write(PropertyBag &bag) const
{
    bag.WriteText(QStringLiteral("Caption"), m_caption, QString());
    bag.WriteLong(QStringLiteral("CapAlign"), m_captionAlign, AlignCenter);
    bag.WriteLong(QStringLiteral("BackStyle"), m_buttonStyle, Classic3D);
    bag.WriteLong(QStringLiteral("Shape"), m_buttonShape, ShapeRectangle);
    bag.WriteFont(QStringLiteral("Font"), m_font);
    bag.WriteColor(QStringLiteral("cFore"), m_foreColor, kButtonText);
    bag.WriteColor(QStringLiteral("cFHover"), m_hoverForeColor, kButtonText);
    bag.WriteColor(QStringLiteral("cBhover"), m_hoverBackColor, m_backColor);
    bag.WriteBoolean(QStringLiteral("Focus"), m_showFocusRect, true);
    bag.WriteLong(QStringLiteral("LockHover"), m_hoverColorLocks, LockBoth);
    bag.WriteColor(QStringLiteral("cGradient"), m_gradientColor, kButtonFace);
    bag.WriteLong(QStringLiteral("Gradient"), m_gradientMode, GradientNone);
    bag.WriteLong(QStringLiteral("CapStyle"), m_captionStyle, CaptionFlat);
    bag.WriteLong(QStringLiteral("Mode"), m_mode, std::nullopt);
    bag.WriteBoolean(QStringLiteral("Value"), m_value, std::nullopt);
    bag.WriteLong(QStringLiteral("ImgAlign"), m_pictureAlign, PictureLeftEdge);
    bag.WritePicture(QStringLiteral("Image"), m_picture);
    // The size is held as 0 until first needed, which means the default.
    bag.WriteInteger(QStringLiteral("ImgSize"),
                     m_pictureSizePx == 0 ? kDefaultPictureSizePx : m_pictureSizePx,
                     kDefaultPictureSizePx);
    bag.WriteBoolean(QStringLiteral("Enabled"), Enabled(), true);
    bag.WriteColor(QStringLiteral("cBack"), m_backColor, std::nullopt);
    // "mIcon" comes after, as in Read, where the pointer code is applied after the icon.
    bag.WriteInteger(QStringLiteral("mPointer"), m_mousePointer, PointerDefault);
    bag.WritePicture(QStringLiteral("mIcon"), m_mouseIcon);
}

} // namespace xpcontrols
