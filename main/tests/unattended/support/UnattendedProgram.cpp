/*
 * Gives a test the program's folder with the client library and template tree linked in, and lists
 * the templates from disk and from the registry in the same sorted form, so that the two lists can
 * be compared directly.
 */
#include "UnattendedProgram.h"

#include <QDir>
#include <QFileInfo>

UnattendedProgram::UnattendedProgram() : ProgramFolder(QStringLiteral(ORGADESK_PROGRAM))
{
    linkBeside(QStringLiteral(FBCLIENT_LIBRARY), QStringLiteral("libfbclient.so.2"));
    linkBeside(QStringLiteral(DRUCKVORLAGEN), QStringLiteral("Druckvorlagen"));
}

bool UnattendedProgram::exists(const QString &Name) const
{
    return QFileInfo::exists(path(Name));
}

QStringList UnattendedProgram::shippedTemplates()
{
    QStringList result;
    const QDir tree(QStringLiteral(DRUCKVORLAGEN));
    for (const QString &folder : tree.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &file : QDir(tree.filePath(folder)).entryList(QDir::Files))
            result << (folder + u'/' + file).toUpper();
    // Sorted only after upper-casing, which can change the order the directories gave.
    result.sort();
    return result;
}

QStringList UnattendedProgram::releasedTemplates() const
{
    QStringList result = texts(Datenbank, QStringLiteral("SELECT TRIM(PFAD) || '/' || TRIM(DATEINAME) FROM QJ_DRUCKV "
                                                         "WHERE FREIGEGEBEN='J'"));
    result.sort();
    return result;
}
