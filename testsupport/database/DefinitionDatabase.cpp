#include "DefinitionDatabase.h"

#include "FbError.h"
#include "FbQuery.h"
#include "TDateTime.h"
#include "TestDatabase.h"
#include "UserInteraction.h"
#include "jqnFIBDef.h"
#include "ProgramDefinition.h"
#include "jqnIBDefReader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStringList>

namespace {

// The page cache of the built database and its copies: the file has some 2,800 pages, a test
// touches few of them.
constexpr int TestPageBuffers = 256;

// The shared built database, as this test program found or made it.
struct BuiltDatabase {
    bool tried = false;
    QString path;
    QString error;  // empty when the build succeeded
};

BuiltDatabase &Built()
{
    static BuiltDatabase built;
    return built;
}

// The messages the engine showed since `from` (it reports a refused statement in two boxes
// and then aborts silently).
QString MessagesSince(qsizetype from)
{
    auto *headless = dynamic_cast<HeadlessInteraction *>(&UserInteraction::current());
    if (!headless)
        return QString();
    QStringList texts;
    for (qsizetype i = from; i < headless->messages.size(); ++i)
        texts.append(headless->messages[i].text);
    return texts.join(QLatin1Char('\n')).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

qsizetype MessageCount()
{
    auto *headless = dynamic_cast<HeadlessInteraction *>(&UserInteraction::current());
    return headless ? headless->messages.size() : 0;
}

// Creates the database at path from the program's definition; the error text, or empty.
QString Build(const QString &path)
{
    const qsizetype shown = MessageCount();
    try {
        TJqnFIBDef def;
        TJqnIBDefReader::Read(def, ProgramSchemaFolder);
        // Written without waiting for the disk, which every copy inherits: each commit of a
        // test would otherwise wait for it, seconds a test on a busy disk.
        FbConnectionParams params = TestDatabase::embeddedParams(path);
        params.forcedWrites = false;
        // A small page cache, which every copy inherits too: the engine fills and frees its whole
        // cache with every first attach and last detach of a file (8 MB by default), the larger
        // part of the work of the tests that attach copies again and again.
        params.pageBuffers = TestPageBuffers;
        FbConnection connection(params);
        FbTransaction transaction(connection);
        def.SetDatabase(&connection);
        def.SetTransaction(&transaction);
        const TibDBOpenResult result = def.OpenDatabase(false, TDateTime::encodeDate(2023, 6, 30));
        if (result != iboNewFile)
            return QStringLiteral("Unerwartetes Ergebnis beim Anlegen: %1 (%2)")
                .arg(int(result))
                .arg(IBDBOpenResultText(result));
        def.CloseDatabase();
        return QString();
    } catch (const EAbort &) {
        const QString shownText = MessagesSince(shown);
        return shownText.isEmpty() ? QStringLiteral("Abbruch ohne Meldung") : shownText;
    } catch (const Exception &e) {
        const QString shownText = MessagesSince(shown);
        return shownText.isEmpty() ? e.message() : shownText + QLatin1Char('\n') + e.message();
    }
}

}  // namespace

void DefinitionCopy::execute(const QString &sql)
{
    FbQuery query(*transaction);
    query.setSql(sql);
    query.execute();
    query.close();
}

QVariant DefinitionCopy::value(const QString &sql)
{
    FbQuery query(*transaction);
    query.setSql(sql);
    query.execute();
    const QVariant result = query.eof() ? QVariant() : query.field(0).asVariant();
    query.close();
    return result;
}

void DefinitionCopy::commit()
{
    if (transaction->isActive())
        transaction->commit();
}

namespace {

// All test programs of a run share one built database: the first builds it, under a lock,
// into the temporary folder, named by a hash of the definition's creation script, so that a
// changed definition is built anew and an unchanged one only once.
QString BuildShared(QString &path)
{
    QStringList script;
    try {
        TJqnFIBDef def;
        TJqnIBDefReader::Read(def, ProgramSchemaFolder);
        def.GetCreateScript(script);
    } catch (const Exception &e) {
        return e.message();
    }
    // A file built before these settings were is not taken.
    script.append(QStringLiteral("-- forced writes off, %1 page buffers").arg(TestPageBuffers));
    const QByteArray hash =
        QCryptographicHash::hash(script.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString shared = qEnvironmentVariable("ORGA_SHARED_TMPDIR", QDir::tempPath());
    const QString folder = QDir(shared).filePath(QStringLiteral("orgadesk-definition"));
    if (!QDir().mkpath(folder))
        return QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(folder);
    path = folder + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".fdb");

    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(15 * 60 * 1000);  // a build on a busy machine may take minutes
    if (!lock.lock())
        return QStringLiteral("Die Sperrdatei %1.lock kann nicht angelegt werden.").arg(path);
    if (QFile::exists(path))
        return QString();
    const QString building = path + QStringLiteral(".build");
    QFile::remove(building);
    const QString error = Build(building);
    if (error.isEmpty() && !QFile::rename(building, path))
        return QStringLiteral("Die Datenbank %1 kann nicht umbenannt werden.").arg(building);
    return error;
}

}  // namespace

namespace {

void CopyTemplate(const QString &source, const QString &copy)
{
    if (!QFile::copy(source, copy))
        throw EDefinitionDatabase(QStringLiteral("Die Datenbank konnte nicht nach %1 kopiert werden.").arg(copy));
    // The copy must be writable even when the template was left read-only.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

QString DefinitionDatabase::templatePath()
{
    BuiltDatabase &built = Built();
    if (!built.tried) {
        built.tried = true;
        built.error = BuildShared(built.path);
    }
    if (!built.error.isEmpty())
        throw EDefinitionDatabase(QStringLiteral("Die Datenbank der Definition konnte nicht angelegt werden:\n") +
                                  built.error);
    return built.path;
}

QString DefinitionDatabase::readablePath()
{
    static QTemporaryDir folder;
    static QString path;
    if (path.isEmpty()) {
        const QString source = templatePath();
        if (!folder.isValid())
            throw EDefinitionDatabase(QStringLiteral("Temporärer Ordner nicht verfügbar: ") + folder.errorString());
        const QString copy = folder.filePath(QStringLiteral("definition.fdb"));
        CopyTemplate(source, copy);
        path = copy;
    }
    return path;
}

DefinitionCopy DefinitionDatabase::freshCopy()
{
    const QString source = templatePath();
    DefinitionCopy copy;
    copy.folder = std::make_unique<QTemporaryDir>();
    if (!copy.folder->isValid())
        throw EDefinitionDatabase(QStringLiteral("Temporärer Ordner nicht verfügbar: ") + copy.folder->errorString());
    copy.path = copy.folder->filePath(QStringLiteral("test.fdb"));
    CopyTemplate(source, copy.path);
    copy.connection = std::make_unique<FbConnection>(TestDatabase::embeddedParams(copy.path));
    copy.connection->attach();
    copy.transaction = std::make_unique<FbTransaction>(*copy.connection);
    return copy;
}

void DefinitionTest::SetUp()
{
    try {
        db = DefinitionDatabase::freshCopy();
    } catch (const Exception &e) {
        FAIL() << e.message().toStdString();
    }
}

void DefinitionTest::TearDown()
{
    db.transaction.reset();
    db.connection.reset();
    db.folder.reset();
}
