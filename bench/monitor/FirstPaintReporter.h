// Tells when a window's first paint has gone to the display: writes
// "WIDTHxHEIGHT" on standard output, then "threads=N fonts=..." (what the
// process had open then), and ends the process at once. Shared by the start-up
// benchmark's children.
#pragma once

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace bench {

// The threads of this process.
inline qsizetype ThreadCount()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// The font files this process has opened (FreeType maps them), by name.
inline QByteArray FontFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QByteArray path = line.mid(line.indexOf('/'));
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        if (line.contains('/') && !files.contains(name) &&
            (name.endsWith(".ttf") || name.endsWith(".ttc") || name.endsWith(".otf")))
            files.append(name);
    }
    return files.join(',');
}

// Writes "WIDTHxHEIGHT" on standard output once `window` has painted and the
// paint has gone to the display, then "threads=N fonts=...", and ends the
// process.
class FirstPaintReporter : public QObject
{
public:
    explicit FirstPaintReporter(QWidget &window) : m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("%dx%d\n", m_window.width(), m_window.height());
                std::fflush(stdout);
                std::printf("threads=%lld fonts=%s\n", static_cast<long long>(ThreadCount()),
                            FontFiles().constData());
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    QWidget &m_window;
    bool m_seen = false;
};

} // namespace bench
