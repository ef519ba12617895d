/*
 * Runs one drive sweep through a DryRunHost wrapped around the given host, printing each log line
 * behind the not-done mark, or in JSON mode printing only the host's findings once the pass ends.
 */
#include "DryRun.h"

#include "host/DryRunHost.h"
#include "monitor/DriveSweep.h"

#include <QCoreApplication>

namespace monitor {

QString NotDoneMark()
{
    return QCoreApplication::translate("DryRun", "[未执行] ");
}

namespace {

class MarkedLog final : public MonitorLog
{
public:
    MarkedLog(std::FILE *out, bool quiet) : m_out(out), m_quiet(quiet) {}

    void ClearLog() override {}
    void AddLogLine(const QString &line) override
    {
        if (!m_quiet)
            std::fprintf(m_out, "%s\n", (NotDoneMark() + line).toUtf8().constData());
    }

private:
    std::FILE *m_out;
    bool m_quiet;
};

} // namespace

int RunDryRun(host::Host &host, bool json, std::FILE *out)
{
    host::DryRunHost dry(host, NotDoneMark(), !json);
    // The log is quiet exactly when json is set, so the JSON output holds nothing but the
    // findings' lines.
    MarkedLog log(out, json);
    SweepDrives(dry, log);
    if (json)
        std::fputs(dry.FindingsAsJsonLines().constData(), out);
    std::fflush(out);
    return dry.ExitStatus();
}

} // namespace monitor
