/*
 * Builds one Firebird database from the program's definition when it is first needed and gives
 * each test a file copy of it, so tests can change data without seeing each other's rows. The
 * template path or the build error is kept in one static object, which spares later tests a second
 * build. A copy bundles the folder, connection and transaction; the fixture fills it in SetUp()
 * and releases it in TearDown(), and the SQL helpers run on its transaction.
 */
#include "DefinitionDatabase.h"

#include "FbError.h"
#include "FbQuery.h"
#include "TDateTime.h"
#include "UserInteraction.h"
#include "jqnFIBDef.h"
#include "jqnIBDefReader.h"

#include <QFile>
#include <QStringList>

namespace {

FbConnectionParams EmbeddedParams(const QString &path)
{
    FbConnectionParams params;
    params.database = path;
    params.user = QStringLiteral("SYSDBA");
    params.password = QStringLiteral("masterkey");
    params.charset = QStringLiteral("UTF8");
    return params;
}

// The built database of this test program: made on first use, kept until the program ends.
struct BuiltDatabase {
    // Set before the build starts, so a failed build isn't repeated: later calls report the stored
    // error at once.
    bool tried = false;
    // QTemporaryDir deletes its folder when destroyed, which for the static object below happens
    // at program end.
    QTemporaryDir folder;
    QString path;
    QString error;  // empty when the build succeeded
};

// A static local is created on the first call, so a run that never asks for the database creates
// no folder.
BuiltDatabase &Built()
{
    static BuiltDatabase built;
    return built;
}

// The messages the engine showed since `from` (it reports a refused statement in two boxes
// and then aborts silently).
QString MessagesSince(qsizetype from)
{
    // Only the headless interaction records its messages. With another one there is nothing to
    // collect and the result is empty.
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
    // Remembers how many messages exist already, so an error text contains only those shown during
    // this build.
    const qsizetype shown = MessageCount();
    try {
        TJqnFIBDef def;
        TJqnIBDefReader::Read(def, ProgramSchemaFolder);
        FbConnection connection(EmbeddedParams(path));
        FbTransaction transaction(connection);
        def.SetDatabase(&connection);
        def.SetTransaction(&transaction);
        const TibDBOpenResult result = def.OpenDatabase(nullptr, false, TDateTime::encodeDate(2023, 6, 30));
        // The path lies in a new temporary folder, so any result other than a newly created file
        // is treated as a failure.
        if (result != iboNewFile)
            return QStringLiteral("Unerwartetes Ergebnis beim Anlegen: %1 (%2)")
                .arg(int(result))
                .arg(IBDBOpenResultText(result));
        def.CloseDatabase();
        return QString();
    } catch (const EAbort &) {
        // The abort itself says nothing useful, so the text comes from the recorded messages, with
        // a fixed text if there are none.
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

// Gives the first column of the first row. A query without rows returns an invalid QVariant.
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

QString DefinitionDatabase::templatePath()
{
    BuiltDatabase &built = Built();
    if (!built.tried) {
        built.tried = true;
        if (!built.folder.isValid()) {
            built.error = QStringLiteral("Temporärer Ordner nicht verfügbar: ") + built.folder.errorString();
        } else {
            built.path = built.folder.filePath(QStringLiteral("definition.fdb"));
            built.error = Build(built.path);
        }
    }
    // Checked on every call, not just the one that built, so each test that needs the database
    // fails with the real cause.
    if (!built.error.isEmpty())
        throw EDefinitionDatabase(QStringLiteral("Die Datenbank der Definition konnte nicht angelegt werden:\n") +
                                  built.error);
    return built.path;
}

DefinitionCopy DefinitionDatabase::freshCopy()
{
    // Fetched first, so a failed build throws before a folder is created for the copy. Build() has
    // left its scope by then and its connection object is gone before the file is copied.
    const QString source = templatePath();
    DefinitionCopy copy;
    copy.folder = std::make_unique<QTemporaryDir>();
    if (!copy.folder->isValid())
        throw EDefinitionDatabase(QStringLiteral("Temporärer Ordner nicht verfügbar: ") + copy.folder->errorString());
    copy.path = copy.folder->filePath(QStringLiteral("test.fdb"));
    if (!QFile::copy(source, copy.path))
        throw EDefinitionDatabase(QStringLiteral("Die Datenbank konnte nicht nach %1 kopiert werden.").arg(copy.path));
    // The copy must be writable even when the template was left read-only.
    QFile::setPermissions(copy.path, QFile::ReadOwner | QFile::WriteOwner);
    copy.connection = std::make_unique<FbConnection>(EmbeddedParams(copy.path));
    copy.connection->attach();
    // Built on the attached connection and refers to it, which is why TearDown() has to release it
    // first.
    copy.transaction = std::make_unique<FbTransaction>(*copy.connection);
    return copy;
}

void DefinitionTest::SetUp()
{
    try {
        db = DefinitionDatabase::freshCopy();
    } catch (const Exception &e) {
        // SetUp() is void, so FAIL() can record the message and return; derived fixtures then have
        // to test HasFatalFailure().
        FAIL() << e.message().toStdString();
    }
}

void DefinitionTest::TearDown()
{
    // Goes from the dependent to the owner: transaction, then connection, then the folder, whose
    // file should no longer be open when it is deleted.
    db.transaction.reset();
    db.connection.reset();
    db.folder.reset();
}

// GoogleTest picks up this overload when it prints a QString in a failed comparison, so the
// message shows readable text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
