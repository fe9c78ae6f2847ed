#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// The toolkit's own texts (its dialogs' buttons, the web view's menu) in German, as the app's own
// are: the catalogue of Debian's qt6-translations-l10n, where it is installed; English without it.
// Each catalogue is installed once per process, before the first text of its library is made.
inline bool InstallToolkitTranslation(const char* catalogue)
{
    auto* translator = new QTranslator(QCoreApplication::instance()); // lives as long as the application
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QString::fromLatin1(catalogue),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}
