#pragma once

#include <QCoreApplication>

// The one Qt application the event-loop tests of this binary share.
inline QCoreApplication& CoreApp()
{
    static int argc = 1;
    static char name[] = "services_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}
