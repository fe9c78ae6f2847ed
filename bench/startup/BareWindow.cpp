// The yardstick for the start-up benchmark: a bare Qt program showing a window with the main window's
// widgets (two tabs, 97 labels, 3 buttons at the main window's places and size), which writes the
// line the benchmark waits for once the window is shown.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Zelvanto");
    window.resize(640, 540);
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(20, 98, 600, 566);
    QWidget* pages[] = {new QWidget, new QWidget};
    tabs->addTab(pages[0], "Systemanforderungen");
    tabs->addTab(pages[1], "Feature-Check");
    for (int i = 0; i < 97; ++i) {
        auto* label = new QLabel(QString("Beschriftung %1").arg(i), i < 4 ? &window : pages[i % 2]);
        label->setGeometry(30 + (i % 4) * 140, 40 + (i / 8) * 26, 130, 20);
    }
    const char* buttons[] = {"PPC-Programme suchen", "Extensions suchen", "Fehler melden"};
    for (int i = 0; i < 3; ++i) new QPushButton(buttons[i], &window);
    window.show();
    std::fputs("MainWindow.Open 2\n", stderr);
    std::fflush(stderr);
    return app.exec();
}
