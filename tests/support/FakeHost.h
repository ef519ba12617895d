// A host for tests. Drives are temporary directories behind roots the test
// chooses ("E:\" works as well as "/media/stick/"), opened as the Linux host
// opens its roots (for a pass, or for one operation), attributes are kept per
// path in memory, the clock and tick count move only when the test says so,
// and program starts, message boxes, clock sets and autostart values are
// recorded instead of reaching the system.
#pragma once

#include "host/Host.h"
#include "host/linux/RootedDir.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace testing_support {

class FakeHost : public host::linuxfs::RootedFileHost
{
public:
    FakeHost();
    ~FakeHost() override;

    // --- drives ---------------------------------------------------------
    // Adds a drive (at the end of the list) and returns the directory behind it.
    QString AddDrive(const QString &root, int type);
    void RemoveDrive(const QString &root);
    // The directory on disk for a path below a drive root ("E:\a\b.exe").
    QString LocalPath(const host::DrivePath &path) const;
    // Creates a file (and its folders) with the given bytes.
    void WriteFile(const host::DrivePath &path, const QByteArray &bytes);
    void WriteFile(const host::DrivePath &path, qint64 size); // filled with 'x'
    void MakeDir(const host::DrivePath &path);
    bool Exists(const host::DrivePath &path) const;
    // Attribute bits kept for a path (without the directory bit).
    void SetAttributes(const host::DrivePath &path, std::uint32_t bits);
    std::uint32_t Attributes(const host::DrivePath &path);

    // --- clock --------------------------------------------------------------
    // Moves the tick count and the clock together.
    void Advance(std::int64_t ms);
    // Moves the clock alone, as another program setting it would.
    void ShiftClock(std::int64_t ms);
    void SetClock(const QDateTime &localTime);
    QDateTime Clock() const { return m_clock; }
    void SetTick(std::uint64_t tick) { m_tick = tick; }
    void SetRefuseSetLocalTime(bool refuse) { m_refuseSetLocalTime = refuse; }
    const std::vector<host::SYSTEMTIME> &SetLocalTimeCalls() const { return m_setLocalTimeCalls; }

    // --- autostart, programs, messages ---------------------------------------
    std::map<QString, QString> autostart;
    bool failAutostartWrites = false;
    // A program path the autostart value cannot hold: writes are refused so.
    host::RegWriteResult autostartRefusal = host::RegWriteResult::Written;
    void SetApplicationDir(const QString &dir) { m_applicationDir = dir; }
    struct ProgramStart
    {
        QString program;
        QStringList arguments;
        int windowStyle;
    };
    std::vector<ProgramStart> programStarts;
    std::vector<QString> openedUrls;
    struct Message
    {
        QString text;
        int style;
        QString title;
    };
    std::vector<Message> messages;

    // --- the journal ------------------------------------------------------------
    // Every record sent, in order.
    std::vector<host::JournalRecord> journal;

    // --- yields -----------------------------------------------------------------
    // Runs at every DoEvents; the number of the yield (from 1) is passed.
    std::function<void(int)> onYield;
    int yields = 0;

    // --- Host -------------------------------------------------------------------
    QStringList GetLogicalDriveStringsA() override;
    int GetDriveTypeA(const QString &root) override;
    std::uint64_t GetTickCount() override { return m_tick; }
    host::SYSTEMTIME GetLocalTime() override;
    bool SetLocalTime(const host::SYSTEMTIME &time) override;
    std::optional<QString> RegRead(const QString &name) override;
    host::RegWriteResult RegWrite(const QString &name, const QString &programPath) override;
    bool RegDelete(const QString &name) override;
    QString ApplicationDir() override { return m_applicationDir; }
    int StartProgram(const QString &program, const QStringList &arguments,
                     int windowStyle) override;
    bool OpenUrl(const QString &url) override;
    void DoEvents() override;
    void MsgBox(const QString &text, int style, const QString &title) override;
    void Journal(const host::JournalRecord &record) override { journal.push_back(record); }

protected:
    std::vector<host::linuxfs::RootInfo> Roots() override;
    host::linuxfs::AttributeBackend &AttributesFor(const host::linuxfs::RootInfo &root) override;

private:
    struct Drive
    {
        host::linuxfs::RootInfo info;
        int type;
    };
    QString keyOf(const host::DrivePath &path);
    std::vector<host::linuxfs::RootInfo> roots() const;

    QTemporaryDir m_base;
    int m_nextDir = 0;
    std::vector<Drive> m_drives;
    std::unique_ptr<host::linuxfs::AttributeBackend> m_attributes;
    std::map<QString, std::uint32_t> m_attributeBits;
    std::uint64_t m_tick = 1000;
    QDateTime m_clock;
    bool m_refuseSetLocalTime = false;
    std::vector<host::SYSTEMTIME> m_setLocalTimeCalls;
    QString m_applicationDir;
};

} // namespace testing_support
