// A bare QWidget window of the size given as WIDTHxHEIGHT: the baseline of a
// program's start to first paint. It reports its first paint as the start-up
// benchmark's other children do (FirstPaintReporter.h) and ends.
#include "bench/monitor/FirstPaintReporter.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    int width = 0;
    int height = 0;
    if (argc < 2 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: bare_window WIDTHxHEIGHT\n");
        return 2;
    }
    QApplication app(argc, argv);
    QWidget window;
    window.resize(width, height);
    bench::FirstPaintReporter reporter(window);
    window.show();
    return QApplication::exec();
}
