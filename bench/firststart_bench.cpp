// The first start on an empty program folder against isql-fb making the same database, each as
// a whole process:
//
//   firststart_bench run <folder>     the program's first start (headless, default federal
//                                     state): the database is made beside the program,
//                                     initialised and opened; <folder> must not exist yet
//   firststart_bench floor <database> <script> <target>
//                                     writes <script>: CREATE DATABASE <target>, the
//                                     definition's own creation script and every row of
//                                     <database> (a first start's result) as INSERTs,
//                                     committed once at the end
//   the floor, one engine start for the whole work:
//     isql-fb -q -i <script>
//
// The program fills its new database with forced writes off and switches them on at the end.
// isql cannot switch forced writes (Firebird 3 has no statement for it; only gfix or a
// connection parameter can), and every gfix call is a further process and engine start. So the
// floor runs in one isql-fb process with the forced writes a new database gets: on disk the
// floor writes synchronously where the program does not, which is in the program's favour; on
// a memory file system (/dev/shm) a synchronous write costs nothing extra, and that run is the
// like-for-like comparison.
//
// Run both in a folder on disk and on /dev/shm; remove the program folder and the target
// before each run (farm-bench with sh -c 'rm -rf ...; exec ...').

#include "BenchStart.h"
#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "ProgramDefinition.h"
#include "TestDatabase.h"
#include "jqnFIBDef.h"
#include "jqnIBDefReader.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTime>

#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: firststart_bench run <folder> | floor <database> <script> <target>\n");
    return 2;
}

int Run(const QString &Folder)
{
    if (!QDir().mkpath(Folder + QStringLiteral("/home")))
        return 1;
    const QString program = Folder + QStringLiteral("/Orgadesk");
    QFile(program).open(QIODevice::WriteOnly);
    // A client library beside the program: the default connection file names no server.
    QFile(Folder + QStringLiteral("/libfbclient.so.2")).open(QIODevice::WriteOnly);
    return BenchProgrammStart(program) ? 0 : 1;
}

QString Quoted(const QString &Text)
{
    QString quoted = Text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A statement may hold 64 KB of text: a longer text goes in as pieces of this many characters.
constexpr int Stueck = 8000;

// A field's value as an SQL literal of its column's type (a long text: its first piece).
QString Literal(const FbField &Field)
{
    if (Field.isNull())
        return QStringLiteral("NULL");
    switch (Field.type()) {
    case FbFieldType::SmallInt:
    case FbFieldType::Integer:
    case FbFieldType::BigInt:
        return Field.scale() < 0 ? QString::number(Field.asVariant().toDouble(), 'f', -Field.scale())
                                 : QString::number(Field.asInt64());
    case FbFieldType::Float:
    case FbFieldType::Double:
        return QString::number(Field.asDouble(), 'g', 17);
    case FbFieldType::Date:
        return Quoted(Field.asVariant().toDate().toString(Qt::ISODate));
    case FbFieldType::Time:
        return Quoted(Field.asVariant().toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    case FbFieldType::Timestamp:
        return Quoted(Field.asVariant().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    case FbFieldType::Boolean:
        return Field.asBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FbFieldType::Blob:
    case FbFieldType::Octets:
        return QStringLiteral("x'") + QString::fromLatin1(Field.asBytes().toHex()) + QLatin1Char('\'');
    default:
        return Quoted(Field.asText().left(Stueck));
    }
}

int Floor(const QString &Database, const QString &Script, const QString &Target)
{
    TJqnFIBDef def;
    TJqnIBDefReader::Read(def, ProgramSchemaFolder);
    // The database, then the schema engine's bookkeeping table, which it makes in front of the
    // definition's script.
    QStringList lines{QStringLiteral("SET NAMES UTF8;"),
                      QStringLiteral("CREATE DATABASE %1 PAGE_SIZE 4096 DEFAULT CHARACTER SET %2;")
                          .arg(Quoted(Target), def.Charset().isEmpty() ? QStringLiteral("NONE") : def.Charset()),
                      QStringLiteral("CREATE TABLE JQN$UPDATE (ID INTEGER NOT NULL PRIMARY KEY, DATUM DATE, "
                                     "SQL BLOB SUB_TYPE TEXT, SQL_HASH VARCHAR(64) CHARACTER SET ASCII);")};
    QStringList creation;
    def.GetCreateScript(creation);
    lines += creation;
    // The rows go in one transaction, committed at the end, as the program's first start does.
    lines << QStringLiteral("SET AUTODDL OFF;");

    FbConnection connection(TestDatabase::embeddedParams(Database));
    connection.attach();
    FbTransaction transaction(connection);
    FbQuery tables(transaction);
    tables.setSql(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    QStringList names;
    for (tables.execute(); !tables.eof(); tables.next())
        names << tables.field(0).asText();
    tables.close();
    int rows = 0;
    for (const QString &name : names) {
        FbQuery data(transaction);
        data.setSql(QStringLiteral("SELECT * FROM %1").arg(name));
        for (data.execute(); !data.eof(); data.next()) {
            QStringList columns, values, pieces;
            for (int i = 0; i < data.fieldCount(); ++i) {
                const FbField field = data.field(i);
                columns << field.name();
                values << Literal(field);
                const bool text = field.type() == FbFieldType::BlobText || field.type() == FbFieldType::VarChar;
                if (!text || field.isNull())
                    continue;
                const QString value = field.asText();
                for (qsizetype at = Stueck; at < value.size(); at += Stueck)
                    pieces << QStringLiteral("UPDATE %1 SET %2 = %2 || %3 WHERE ID = %4;")
                                  .arg(name, field.name(), Quoted(value.mid(at, Stueck)), data.field(QStringLiteral("ID")).asText());
            }
            lines << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);").arg(name, columns.join(u','), values.join(u','));
            lines += pieces;
            ++rows;
        }
    }
    transaction.commit();
    connection.detach();
    lines << QStringLiteral("COMMIT;");

    QFile file(Script);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    std::printf("%lld tables, %d rows\n", static_cast<long long>(names.size()), rows);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"run")
        return Run(args[2]);
    if (args.size() == 5 && args[1] == u"floor")
        return Floor(args[2], args[3], args[4]);
    return Usage();
}
