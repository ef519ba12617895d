// A bare QCoreApplication with a 1 s timer: the baseline of an idle headless
// program. Runs until it is signalled.
#include <QCoreApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTimer timer;
    timer.setInterval(1000);
    timer.start();
    return QCoreApplication::exec();
}
