// The texts of the stored layout (layouts/Form1.json), named here so that
// lupdate puts them in the translations. The window puts them through the
// translators as it applies the layout (xpcontrols::TranslateTexts).
#include <QtGlobal>

namespace cleaner {

[[maybe_unused]] const char *const LayoutTexts[] = {
    QT_TRANSLATE_NOOP("Form1", "Worm.Folder.a全盘清除程式"),
    QT_TRANSLATE_NOOP("Form1", "开始清除"),
    QT_TRANSLATE_NOOP("Form1", "退 出"),
};

} // namespace cleaner
