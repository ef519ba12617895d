// The texts of the stored layouts (layouts/Form1.json, layouts/Form2.json),
// named here so that lupdate puts them in the translations. The windows put
// them through the translators as they apply the layout, each in its own
// window's context (xpcontrols::TranslateTexts).
#include <QtGlobal>

namespace monitor {

[[maybe_unused]] const char *const LayoutTexts[] = {
    QT_TRANSLATE_NOOP("Form1", "Stickguard后台监控主程序"),
    QT_TRANSLATE_NOOP("Form1", "监控日志:"),
    QT_TRANSLATE_NOOP("Form1", "目前状态监控没有开启……"),
    QT_TRANSLATE_NOOP("Form1", "开启监控"),
    QT_TRANSLATE_NOOP("Form1", "停止监控"),
    QT_TRANSLATE_NOOP("Form1", "转入后台"),
    QT_TRANSLATE_NOOP("Form1", "转入后台进行监控"),
    QT_TRANSLATE_NOOP("Form1", "退出程序"),
    QT_TRANSLATE_NOOP("Form1", "调用查杀"),
    QT_TRANSLATE_NOOP("Form1", "调用Stickguard进行查杀"),
    QT_TRANSLATE_NOOP("Form1", "选项设置："),
    QT_TRANSLATE_NOOP("Form1", "设置开机自启动,并转入后台"),
    QT_TRANSLATE_NOOP("Form1", "防止系统时间被病毒修改,请勾选"),
    QT_TRANSLATE_NOOP("Form2", "提示窗口"),
    QT_TRANSLATE_NOOP("Form2", "监控程序已启动 正在监控你的U盘"),
    QT_TRANSLATE_NOOP("Form2", "已检测到："),
    QT_TRANSLATE_NOOP("Form2", "关闭"),
    QT_TRANSLATE_NOOP("Form2", "不再提示"),
};

} // namespace monitor
