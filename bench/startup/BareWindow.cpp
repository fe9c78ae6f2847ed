// The yardstick for the start-up benchmark: a bare Qt program showing a window with the main window's
// widgets (its menu bar, two tabs, 97 labels, 3 buttons, at the main window's size), which writes the
// lines the benchmark waits for as the app does: once the window is shown, and once it is on screen.
#include "BareTabWindow.h"
#include "ui/FirstExposure.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include <cstdio>
#include <utility>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareTabWindow window("Zelvanto", {640, 540}, {20, 98, 600, 566}, {"Systemanforderungen", "Feature-Check"});
    auto* menus = new QMenuBar(&window);
    QMenu* file = menus->addMenu("Ablage");
    for (const char* item : {"Über...", "Nach Aktualisierung suchen..."}) file->addAction(item);
    file->addAction("Schließen", QKeySequence("Ctrl+W"));
    file->addAction("E&xit", QKeySequence("Ctrl+Q"));
    QMenu* edit = menus->addMenu("Bearbeiten");
    const std::pair<const char*, const char*> editItems[] = {{"Rückgängig", "Ctrl+Z"}, {"Ausschneiden", "Ctrl+X"},
                                                             {"Kopieren", "Ctrl+C"},   {"Einfügen", "Ctrl+V"},
                                                             {"Löschen", ""},          {"Alles auswählen", "Ctrl+A"}};
    for (const auto& [text, keys] : editItems) edit->addAction(text, QKeySequence(keys));
    menus->setGeometry(0, 0, 640, menus->sizeHint().height());
    for (int i = 0; i < 97; ++i) {
        auto* label = new QLabel(QString("Beschriftung %1").arg(i), i < 4 ? &window : window.Page(i % 2));
        label->setGeometry(30 + (i % 4) * 140, 40 + (i / 8) * 26, 130, 20);
    }
    const char* buttons[] = {"PPC-Programme suchen", "Extensions suchen", "Fehler melden"};
    for (int i = 0; i < 3; ++i) new QPushButton(buttons[i], &window);
    window.show();
    FirstExposure::Watch(window.windowHandle(), [] {
        std::fputs("Window shown: Zelvanto\n", stderr);
        std::fflush(stderr);
    });
    std::fputs("MainWindow.Open 2\n", stderr);
    std::fflush(stderr);
    return app.exec();
}
