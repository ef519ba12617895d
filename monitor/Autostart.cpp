#include "monitor/Autostart.h"

#include "host/ShownText.h"

#include <QCoreApplication>

namespace monitor {

QString OwnProgramPath(host::Host &host)
{
    return host.ApplicationDir() + QStringLiteral("/plugwatch");
}

bool Autostart::NamesThisProgram()
{
    const std::optional<QString> value = m_host.RegRead(ValueName());
    return value && *value == OwnProgramPath(m_host);
}

namespace {

// The warning when the entry does not follow the box; a program path the
// entry cannot hold is named, escaped as lines show names.
QString FailureText(host::RegWriteResult result, const QString &path)
{
    switch (result) {
    case host::RegWriteResult::PathHasUnwritableCharacter:
        return QCoreApplication::translate(
                   "Autostart", "设置开机自启动失败,程序路径含有自启动项无法写入的字符：%1")
            .arg(host::ShownName(path));
    case host::RegWriteResult::PathNotUtf8:
        return QCoreApplication::translate("Autostart",
                                           "设置开机自启动失败,程序路径不是UTF-8编码的文本：%1")
            .arg(host::ShownName(path));
    case host::RegWriteResult::Written:
    case host::RegWriteResult::Failed:
        break;
    }
    return QCoreApplication::translate("Autostart", "设置开机自启动失败");
}

} // namespace

bool Autostart::Check1Click(bool ticked)
{
    const QString path = OwnProgramPath(m_host);
    auto result = host::RegWriteResult::Failed;
    if (ticked)
        result = m_host.RegWrite(ValueName(), path);
    else
        m_host.RegDelete(ValueName()); // fails harmlessly when there is no value
    const bool real = NamesThisProgram();
    if (real != ticked) {
        m_host.MsgBox(FailureText(result, path), host::MB_ICONSTOP,
                      QCoreApplication::translate("Autostart", "警告"));
    }
    return real;
}

} // namespace monitor
