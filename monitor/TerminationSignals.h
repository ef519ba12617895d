// Turns SIGINT and SIGTERM into a Qt signal delivered on the event loop, so
// that Ctrl-C ends the headless monitor the way its exit command does.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace monitor {

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void Received();

private:
    void Drain();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace monitor
