/*
 * Both constructors set up the ini object that Ini() hands out, and FCopy records the mode. Empty
 * means that the file itself is in use or that the copy has already been put in place; otherwise a
 * temporary copy is on disk. Commit and the destructor both decide by it. FIni only points, either
 * to the shared global ini or to the object that FOwn owns.
 */
#include "ParameterStore.h"

#include "Exceptions.h"
#include "jqnIniFile.h"
#include "vz7_str.h"

#include <QFile>
#include <QTemporaryFile>

#include <filesystem>

namespace {

bool UsesProgramIni(const QString &DateiName)
{
    return TrimBlanks(DateiName).isEmpty();
}

QString TargetFile(const QString &DateiName)
{
    return UsesProgramIni(DateiName) ? GlobalIniFile().FileName() : DateiName;
}

EFileError WriteError(const QString &FileName)
{
    return EFileError(QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden.").arg(FileName));
}

}  // namespace

ParameterStore::ParameterStore(const QString &DateiName)
{
    if (UsesProgramIni(DateiName)) {
        FIni = &GlobalIniFile();
        return;
    }
    FOwn = std::make_unique<TjqnIniFile>(DateiName);
    FIni = FOwn.get();
}

ParameterStore::ParameterStore(const QString &DateiName, const QString &Section) : FTarget(TargetFile(DateiName))
{
    QTemporaryFile copy(FTarget + QStringLiteral(".XXXXXX"));
    // The copy must outlive this local object, which would otherwise delete it at the end of the
    // constructor.
    copy.setAutoRemove(false);
    if (!copy.open())
        throw WriteError(FTarget);
    FCopy = copy.fileName();
    QFile original(FTarget);
    if (original.exists()) {
        if (!original.open(QIODevice::ReadOnly) || copy.write(original.readAll()) != original.size()) {
            copy.close();
            QFile::remove(FCopy);
            throw WriteError(FTarget);
        }
        // The new file replaces the old one: it keeps its access rights.
        copy.setPermissions(original.permissions());
    }
    copy.close();
    FOwn = std::make_unique<TjqnIniFile>(FCopy);
    if (UsesProgramIni(DateiName))
        FOwn->Override = GlobalIniFile().Override;
    FIni = FOwn.get();
    // No destructor runs for an object whose constructor throws, so the copy is deleted here.
    try {
        FIni->EraseSection(Section);
    } catch (...) {
        QFile::remove(FCopy);
        throw;
    }
}

ParameterStore::~ParameterStore()
{
    if (!FCopy.isEmpty())
        QFile::remove(FCopy);
}

void ParameterStore::Commit()
{
    if (FCopy.isEmpty())
        return;
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(FCopy).toStdString(), QFile::encodeName(FTarget).toStdString(), error);
    if (error)
        throw WriteError(FTarget);
    // From here on the destructor finds nothing to delete and a second Commit returns at once.
    FCopy.clear();
}
