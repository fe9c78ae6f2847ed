#pragma once
// Scripts run in a viewer's page, through the engine's own view.

#include "WebTestSupport.h"

#include "ui/web/HTMLViewer.h"

#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>
#include <string>

inline QWebEngineView& ViewOf(const HTMLViewer& viewer)
{
    return *qobject_cast<QWebEngineView*>(viewer.EngineWidget());
}

// The page's answer to script, as text.
inline std::string Evaluate(const HTMLViewer& viewer, const char* script)
{
    auto result = std::make_shared<std::optional<std::string>>();
    ViewOf(viewer).page()->runJavaScript(script,
                                         [result](const QVariant& value) { *result = value.toString().toStdString(); });
    WaitFor([&] { return result->has_value(); });
    return result->value_or("<no answer>");
}
