#include "Host.h"

namespace host {

bool GetFileExists(Host &host, const QString &path)
{
    if (path.isEmpty())
        return false;
    return host.PathFileExistsA(path);
}

QString ReadFileLine(Host &host, int n, const QString &path)
{
    const auto lines = host.ReadLines(path, n);
    if (!lines || lines->isEmpty())
        return QString();
    return lines->last();
}

} // namespace host
