#pragma once
// What the viewer tests share: waiting on the event loop, and scripts run in a viewer's page.

#include "ui/web/HTMLViewer.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Runs the event loop until done answers true; false when it still does not after a generous while
// (the engine starts a helper process on first use).
inline bool WaitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);
    }
    return true;
}

inline QWebEngineView& ViewOf(const HTMLViewer& viewer) { return *qobject_cast<QWebEngineView*>(viewer.Widget()); }

// The page's answer to script, as text.
inline std::string Evaluate(const HTMLViewer& viewer, const char* script)
{
    auto result = std::make_shared<std::optional<std::string>>();
    ViewOf(viewer).page()->runJavaScript(script, [result](const QVariant& value) {
        *result = value.toString().toStdString();
    });
    WaitUntil([&] { return result->has_value(); });
    return result->value_or("<no answer>");
}
