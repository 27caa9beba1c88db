/*
 * Loads Qt's own German texts from Qt's translations folder and installs them; the application
 * object must exist first, because it becomes the translator's parent.
 */
#include "GermanTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallGermanTranslation()
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_de"), folder)) {
        // Otherwise the empty translator would stay with the application until its end.
        delete translator;
        qWarning("Die deutschen Texte der Standarddialoge (qtbase_de in %s) fehlen; sie erscheinen englisch. "
                 "Abhilfe: das Paket qt6-translations-l10n installieren.",
                 qUtf8Printable(folder));
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
