#include "VirtualKeys.h"

#include <QKeyEvent>

#include <array>

namespace host {

namespace {

// The punctuation keys of a US keyboard.
constexpr int kOem1 = 186;      // ; :
constexpr int kOemPlus = 187;   // = +
constexpr int kOemComma = 188;  // , <
constexpr int kOemMinus = 189;  // - _
constexpr int kOemPeriod = 190; // . >
constexpr int kOem2 = 191;      // / ?
constexpr int kOem3 = 192;      // ` ~
constexpr int kOem4 = 219;      // [ {
constexpr int kOem5 = 220;      // \ |
constexpr int kOem6 = 221;      // ] }
constexpr int kOem7 = 222;      // ' "
constexpr int kOem102 = 226;    // the extra key beside the left Shift of many keyboards

int keypadCode(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + key - Qt::Key_0;
    switch (key) {
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma: // the decimal key of layouts that type a comma
        return 110;
    case Qt::Key_Slash:
        return 111;
    default:
        return 0; // Enter and the keys NumLock turns into Home, End, ... as elsewhere
    }
}

// Qt's keys and their codes (a shifted character as its key's).
struct KeyCode
{
    int qtKey;
    int code;
};
// clang-format off
constexpr KeyCode kKeyCodes[] = {
    // The shifted digits and the punctuation of a US keyboard.
    {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'}, {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_Semicolon, kOem1}, {Qt::Key_Colon, kOem1},
    {Qt::Key_Equal, kOemPlus}, {Qt::Key_Plus, kOemPlus},
    {Qt::Key_Comma, kOemComma}, {Qt::Key_Less, kOemComma},
    {Qt::Key_Minus, kOemMinus}, {Qt::Key_Underscore, kOemMinus},
    {Qt::Key_Period, kOemPeriod}, {Qt::Key_Greater, kOemPeriod},
    {Qt::Key_Slash, kOem2}, {Qt::Key_Question, kOem2},
    {Qt::Key_QuoteLeft, kOem3}, {Qt::Key_AsciiTilde, kOem3},
    {Qt::Key_BracketLeft, kOem4}, {Qt::Key_BraceLeft, kOem4},
    {Qt::Key_Backslash, kOem5}, {Qt::Key_Bar, kOem5},
    {Qt::Key_BracketRight, kOem6}, {Qt::Key_BraceRight, kOem6},
    {Qt::Key_Apostrophe, kOem7}, {Qt::Key_QuoteDbl, kOem7},
    {Qt::Key_Space, 32},
    // Editing, locks and modifiers.
    {Qt::Key_Cancel, 3}, {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12}, {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18}, {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},
    {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145},
    {Qt::Key_Meta, 91}, {Qt::Key_Super_L, 91}, {Qt::Key_Super_R, 92}, {Qt::Key_Menu, 93},
    // Input-method keys of Japanese and Korean keyboards.
    {Qt::Key_Kana_Lock, 21}, {Qt::Key_Kana_Shift, 21}, {Qt::Key_Katakana, 21},
    {Qt::Key_Hiragana, 21}, {Qt::Key_Hiragana_Katakana, 21}, {Qt::Key_Hangul, 21},
    {Qt::Key_Hangul_Jeonja, 23}, {Qt::Key_Hangul_End, 24},
    {Qt::Key_Kanji, 25}, {Qt::Key_Hangul_Hanja, 25},
    {Qt::Key_Henkan, 28}, {Qt::Key_Muhenkan, 29}, {Qt::Key_Mode_switch, 31},
    // Moving and the keys above them.
    {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35}, {Qt::Key_Home, 36},
    {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
    {Qt::Key_Select, 41}, {Qt::Key_Printer, 42}, {Qt::Key_Execute, 43},
    {Qt::Key_Print, 44}, {Qt::Key_SysReq, 44}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47}, {Qt::Key_Sleep, 95},
    // Browser, media and launch keys.
    {Qt::Key_Back, 166}, {Qt::Key_Forward, 167}, {Qt::Key_Refresh, 168}, {Qt::Key_Stop, 169},
    {Qt::Key_Search, 170}, {Qt::Key_Favorites, 171}, {Qt::Key_HomePage, 172},
    {Qt::Key_VolumeMute, 173}, {Qt::Key_VolumeDown, 174}, {Qt::Key_VolumeUp, 175},
    {Qt::Key_MediaNext, 176}, {Qt::Key_MediaPrevious, 177}, {Qt::Key_MediaStop, 178},
    {Qt::Key_MediaPlay, 179}, {Qt::Key_MediaPause, 179}, {Qt::Key_MediaTogglePlayPause, 179},
    {Qt::Key_LaunchMail, 180}, {Qt::Key_LaunchMedia, 181}, {Qt::Key_Launch0, 182},
    {Qt::Key_Launch1, 183}, {Qt::Key_Calculator, 183}, {Qt::Key_Play, 250}, {Qt::Key_Zoom, 251},
};
// clang-format on

int keyCode(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + key - Qt::Key_F1;
    for (const KeyCode &k : kKeyCodes)
        if (k.qtKey == key)
            return k.code;
    return 0;
}

// The character keys by where they lie, as the kernel numbers the keys of a
// PC keyboard: each is named as the key in its place on a US keyboard.
// clang-format off
constexpr std::array<unsigned char, 54> kKeyInPlace = {
    0, 0, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', kOemMinus, kOemPlus,     // 0..13
    0, 0, 'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', kOem4, kOem6,            // 14..27
    0, 0, 'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', kOem1, kOem7, kOem3,          // 28..41
    0, kOem5, 'Z', 'X', 'C', 'V', 'B', 'N', 'M', kOemComma, kOemPeriod, kOem2};      // 42..53
// clang-format on
constexpr int kKernelKey102nd = 86;

// X11 and Wayland number a key as the kernel does, plus 8.
int keyInPlace(quint32 nativeScanCode)
{
    if (nativeScanCode < 8)
        return 0;
    const quint32 kernelKey = nativeScanCode - 8;
    if (kernelKey == kKernelKey102nd)
        return kOem102;
    return kernelKey < kKeyInPlace.size() ? kKeyInPlace[kernelKey] : 0;
}

} // namespace

int VirtualKeyCode(int qtKey, bool keypad, quint32 nativeScanCode)
{
    if (keypad) {
        if (const int code = keypadCode(qtKey))
            return code;
    }
    if (const int code = keyCode(qtKey))
        return code;
    return keyInPlace(nativeScanCode);
}

int VirtualKeyCode(const QKeyEvent &event)
{
    return VirtualKeyCode(event.key(), event.modifiers().testFlag(Qt::KeypadModifier),
                          event.nativeScanCode());
}

} // namespace host
