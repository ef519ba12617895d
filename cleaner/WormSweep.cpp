#include "WormSweep.h"

namespace cleaner {

namespace {

const QString DriveA = QStringLiteral("A:\\");

bool IsSweptDriveType(int type)
{
    return type == host::DRIVE_REMOVABLE || type == host::DRIVE_FIXED;
}

// Whether the entry is a folder: from the listing when it tells, otherwise
// from the attributes.
bool IsFolder(host::Host &host, const QString &root, const host::DirEntry &entry)
{
    using Kind = host::DirEntry::Kind;
    switch (entry.kind) {
    case Kind::Directory:
        return true;
    case Kind::RegularFile:
    case Kind::Symlink:
    case Kind::Other:
        return false;
    case Kind::Unknown:
        break;
    }
    const auto attributes = host.GetAttr(root + entry.name);
    return attributes && (*attributes & host::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

class RootSweep
{
public:
    RootSweep(host::Host &host, SweepControls &controls, const QString &root, int &count)
        : m_host(host), m_controls(controls), m_root(root), m_count(count)
    {
    }

    // False when the program began ending.
    bool Run()
    {
        // A listing that fails part-way ends this drive; the sweep goes on.
        m_host.ListDirectory(m_root, [this](const host::DirEntry &entry) { return Visit(entry); });
        return !m_ending;
    }

private:
    bool Visit(const host::DirEntry &entry)
    {
        if (entry.name == u"." || entry.name == u"..")
            return true;
        if (!IsFolder(m_host, m_root, entry))
            return true;
        const QString folder = m_root + entry.name;
        const QString candidate = folder + u".exe";
        if (!host::GetFileExists(m_host, candidate))
            return true;
        // Only a regular file has a length: a folder or a link named like a
        // copy is never one, nor is a file whose length cannot be read.
        const auto length = m_host.FileLen(candidate);
        if (!length || *length != WormCopyLength)
            return true;

        m_host.SetAttr(folder, 0);
        m_host.SetAttr(candidate, 0);
        const bool removed = m_host.Kill(candidate);
        if (removed)
            ++m_count;
        m_host.DoEvents();
        if (m_controls.Ending()) {
            m_ending = true;
            return false;
        }
        m_controls.SetStatus(RestoredStatus(m_root, entry.name));
        m_controls.AddListLine(removed ? RemovedLine(candidate) : RemoveFailedLine(candidate));
        return true;
    }

    host::Host &m_host;
    SweepControls &m_controls;
    const QString &m_root;
    int &m_count;
    bool m_ending = false;
};

} // namespace

QString RestoredStatus(const QString &root, const QString &folder)
{
    return u"查找到被病毒隐藏的文件夹" % root % folder % u"已恢复";
}

QString RemovedLine(const QString &copyPath)
{
    return u"查找到病毒Worm.Floder.a " % copyPath % u"已清除";
}

QString RemoveFailedLine(const QString &copyPath)
{
    return u"查找到病毒Worm.Floder.a " % copyPath % u"清除失败";
}

QString ClosingMessage(int count)
{
    return u"已完成检测！共清除Worm.Floder.a个数为" % QString::number(count) % u"个";
}

QString ClosingTitle()
{
    return QStringLiteral("提示");
}

int SweepAllDrives(host::Host &host, SweepControls &controls)
{
    controls.SetStartEnabled(false);
    int count = 0;
    const QStringList roots = host.GetLogicalDriveStringsA();
    for (const QString &root : roots) {
        if (!IsSweptDriveType(host.GetDriveTypeA(root)))
            continue;
        if (root == DriveA)
            continue;
        if (!RootSweep(host, controls, root, count).Run())
            return -1;
    }
    controls.SetProgressValue(controls.ProgressMax());
    host.MsgBox(ClosingMessage(count), host::MB_ICONINFORMATION, ClosingTitle());
    return count;
}

} // namespace cleaner
