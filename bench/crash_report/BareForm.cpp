// The yardstick for the crash-report benchmark: a bare Qt program showing a window with the report
// form's widgets (three tabs, 12 labels, 6 text fields, 3 text areas, a popup menu, 2 buttons, at
// 600 x 500). Once the window is on screen (its first expose handled) it prints the moment and its
// peak memory, as the crasher's report process does, and ends.
#include "BareTabWindow.h"
#include "ui/FirstExposure.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <cstdio>
#include <sys/resource.h>
#include <time.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareTabWindow window("BugReporter", {600, 500}, {20, 14, 560, 434},
                         {"Description", "Your details", "Application details"});
    for (int i = 0; i < 12; ++i) new QLabel(QString("Label %1:").arg(i), window.Page(i < 4 ? 0 : 1));
    for (int i = 0; i < 6; ++i) new QLineEdit(window.Page(1));
    new QComboBox(window.Page(1));
    for (int i = 0; i < 3; ++i) new QTextEdit(window.Page(i < 2 ? 0 : 2));
    new QPushButton("Send", &window);
    new QPushButton("Cancel", &window);
    window.show();
    FirstExposure::Watch(window.windowHandle(), [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("Shown at %lld\nPeak memory: %ld kB\n", now.tv_sec * 1000000000LL + now.tv_nsec, usage.ru_maxrss);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
