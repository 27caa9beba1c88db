// Memory of a data set's buffered rows, measured against the floor: Firebird's own message
// buffers of the same rows (message length x rows).
//
//   rowstore_bench [store|raw] [--rows N] [--db FILE] [--charset SET]
//
// store (the default) fetches every row of a table of 92 columns of mixed types into an
// FbDataSet; raw fetches the same rows through Firebird's API and keeps each message buffer
// as it came. Both print the bytes held, the process's resident memory before and after the
// fetch and the ratio to the raw message bytes. The database is made in a temporary folder,
// or, with --db, in FILE when FILE does not exist yet (so that repeated runs measure only the
// fetch). The connection's character set is UTF8 as in the program; --charset ISO8859_1 reads
// the texts in the database's own set, which makes the raw messages of the texts a quarter
// as long.

#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbError.h"
#include "FbField.h"
#include "FbTransaction.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kDefaultRows = 100000;
const char *const kSelect = "SELECT * FROM BENCH ORDER BY ID";

// Resident memory of this process in bytes (VmRSS).
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

double mib(qint64 bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The table: an id, 25 integers, 12 NUMERIC(15,2), 8 NUMERIC(8,3), 30 texts of 10 to 250
// characters (every third column NULL in every third row; full, half or short), 8 dates,
// 7 timestamps and a text blob in every fourth row. Each column gets its PSQL value from the
// row number I.
struct Column {
    QString definition;
    QString value;
};

QList<Column> benchColumns()
{
    QList<Column> columns;
    columns.append({QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY"), QStringLiteral(":I")});
    for (int k = 1; k <= 25; ++k) {
        const QString value = QStringLiteral("MOD(:I * %1, 100000)").arg(k);
        columns.append({QStringLiteral("I%1 INTEGER").arg(k),
                        k % 5 == 0 ? QStringLiteral("IIF(MOD(:I, 7) = 0, NULL, %1)").arg(value) : value});
    }
    for (int k = 1; k <= 12; ++k)
        columns.append({QStringLiteral("N%1 NUMERIC(15,2)").arg(k),
                        QStringLiteral("MOD(:I * 37 + %1, 10000000) / 100.0").arg(k)});
    for (int k = 1; k <= 8; ++k)
        columns.append({QStringLiteral("M%1 NUMERIC(8,3)").arg(k), QStringLiteral("MOD(:I + %1, 99999) / 1000.0").arg(k)});
    const int lengths[] = {10, 20, 30, 40, 60, 80, 100, 120, 200, 250};
    for (int k = 1; k <= 30; ++k) {
        const int length = lengths[(k - 1) % 10];
        const int filled = k % 3 == 0 ? length : (k % 3 == 1 ? length / 2 : qMin(length, 12));
        const QString text = QStringLiteral("RPAD('Kind ' || :I || ' ', %1, 'Kita Sonnenschein, Müllerstraße ')").arg(filled);
        columns.append({QStringLiteral("T%1 VARCHAR(%2)").arg(k).arg(length),
                        k % 3 == 0 ? QStringLiteral("IIF(MOD(:I, 3) = 0, NULL, %1)").arg(text) : text});
    }
    for (int k = 1; k <= 8; ++k)
        columns.append({QStringLiteral("D%1 DATE").arg(k),
                        QStringLiteral("DATEADD(MOD(:I + %1, 3650) DAY TO DATE '2015-01-01')").arg(k)});
    for (int k = 1; k <= 7; ++k)
        columns.append({QStringLiteral("S%1 TIMESTAMP").arg(k),
                        QStringLiteral("DATEADD(MOD(:I * 13 + %1, 5000000) SECOND TO TIMESTAMP '2020-01-01 00:00:00')")
                            .arg(k)});
    columns.append({QStringLiteral("NOTIZ BLOB SUB_TYPE TEXT"),
                    QStringLiteral("IIF(MOD(:I, 4) = 0, RPAD('Notiz ' || :I || ' ', 300, 'Bemerkung zum Kind. '), NULL)")});
    return columns;
}

QString g_charset = QStringLiteral("UTF8");

FbConnectionParams params(const QString &path)
{
    FbConnectionParams p;
    p.database = path;
    p.password = QStringLiteral("masterkey");
    p.charset = g_charset;
    return p;
}

void createDatabase(const QString &path, int rows)
{
    std::printf("creating %d rows in %s ...\n", rows, qPrintable(path));
    std::fflush(stdout);
    FbConnection connection(params(path));
    // The program's databases keep ISO8859_1 as their default set; the connection is UTF8.
    connection.create(8192, QStringLiteral("ISO8859_1"));
    const QList<Column> columns = benchColumns();
    QStringList definitions;
    QStringList names;
    QStringList values;
    for (const Column &c : columns) {
        definitions.append(c.definition);
        names.append(c.definition.section(u' ', 0, 0));
        values.append(c.value);
    }
    connection.executeImmediate(QStringLiteral("CREATE TABLE BENCH (%1)").arg(definitions.join(QStringLiteral(", "))));
    connection.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                                               "WHILE (I < %1) DO BEGIN I = I + 1; "
                                               "INSERT INTO BENCH (%2) VALUES (%3); END END")
                                    .arg(rows)
                                    .arg(names.join(u','), values.join(u',')));
    connection.detach();
}

struct Figures {
    qint64 rows = 0;
    qint64 held = 0;
    qint64 residentBefore = 0;
    qint64 residentAfter = 0;
    unsigned messageLength = 0;
    qint64 milliseconds = 0;
};

// Firebird's own API, with nothing of ours in between.
class RawSession {
public:
    explicit RawSession(const QString &path)
        : m_master(Firebird::fb_get_master_interface()), m_status(m_master->getStatus())
    {
        Firebird::IXpbBuilder *dpb =
            m_master->getUtilInterface()->getXpbBuilder(&m_status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&m_status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&m_status, isc_dpb_password, "masterkey");
        dpb->insertString(&m_status, isc_dpb_lc_ctype, g_charset.toLatin1().constData());
        const QByteArray file = path.toUtf8();
        m_provider = m_master->getDispatcher();
        m_attachment = m_provider->attachDatabase(&m_status, file.constData(), dpb->getBufferLength(&m_status),
                                                  dpb->getBuffer(&m_status));
        dpb->dispose();
        m_transaction = m_attachment->startTransaction(&m_status, 0, nullptr);
        m_statement = m_attachment->prepare(&m_status, m_transaction, 0, kSelect, 3,
                                            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        m_meta = m_statement->getOutputMetadata(&m_status);
    }

    ~RawSession()
    {
        m_meta->release();
        m_statement->free(&m_status);
        m_transaction->commit(&m_status);
        m_attachment->detach(&m_status);
        m_provider->release();
        m_status.dispose();
    }

    unsigned messageLength() { return m_meta->getMessageLength(&m_status); }

    // Fetches every row, keeping each message buffer in blocks of 1024 rows.
    qint64 fetchAll(std::vector<std::unique_ptr<unsigned char[]>> &blocks)
    {
        const unsigned length = messageLength();
        constexpr qint64 kBlockRows = 1024;
        std::vector<unsigned char> message(length);
        Firebird::IResultSet *cursor = m_statement->openCursor(&m_status, m_transaction, nullptr, nullptr, m_meta, 0);
        qint64 rows = 0;
        while (cursor->fetchNext(&m_status, message.data()) == Firebird::IStatus::RESULT_OK) {
            if (rows % kBlockRows == 0)
                blocks.push_back(std::make_unique<unsigned char[]>(kBlockRows * length));
            std::memcpy(blocks.back().get() + (rows % kBlockRows) * length, message.data(), length);
            ++rows;
        }
        cursor->close(&m_status);
        return rows;
    }

private:
    Firebird::IMaster *m_master;
    Firebird::ThrowStatusWrapper m_status;
    Firebird::IProvider *m_provider = nullptr;
    Firebird::IAttachment *m_attachment = nullptr;
    Firebird::ITransaction *m_transaction = nullptr;
    Firebird::IStatement *m_statement = nullptr;
    Firebird::IMessageMetadata *m_meta = nullptr;
};

Figures measureRaw(const QString &path)
{
    Figures f;
    RawSession session(path);
    f.messageLength = session.messageLength();
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    f.residentBefore = residentBytes();
    QElapsedTimer timer;
    timer.start();
    f.rows = session.fetchAll(blocks);
    f.milliseconds = timer.elapsed();
    f.residentAfter = residentBytes();
    f.held = f.rows * f.messageLength;
    return f;
}

Figures measureStore(const QString &path)
{
    Figures f;
    {
        RawSession session(path);
        f.messageLength = session.messageLength();
    }
    FbConnection connection(params(path));
    connection.attach();
    FbTransaction transaction(connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
    FbDataSet data(transaction);
    data.setSelectSql(QString::fromLatin1(kSelect));
    f.residentBefore = residentBytes();
    QElapsedTimer timer;
    timer.start();
    data.open();
    data.fetchAll();
    f.milliseconds = timer.elapsed();
    f.residentAfter = residentBytes();
    f.rows = data.recordCount();
    f.held = data.rowMemory();
    // A check that the rows are what the table holds (the last row's id and a text).
    data.last();
    if (data.field(QStringLiteral("ID")).asInt64() != f.rows || data.field(QStringLiteral("T1")).asText().isEmpty()) {
        std::fprintf(stderr, "unexpected content in the last row\n");
        std::exit(1);
    }
    return f;
}

}  // namespace

int main(int argc, char **argv)
{
    QString mode = QStringLiteral("store");
    int rows = kDefaultRows;
    QString path;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--rows" && i + 1 < argc)
            rows = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (arg == u"--db" && i + 1 < argc)
            path = QString::fromLocal8Bit(argv[++i]);
        else if (arg == u"--charset" && i + 1 < argc)
            g_charset = QString::fromLocal8Bit(argv[++i]);
        else if (arg == u"store" || arg == u"raw")
            mode = arg;
        else {
            std::fprintf(stderr, "usage: rowstore_bench [store|raw] [--rows N] [--db FILE] [--charset SET]\n");
            return 2;
        }
    }
    QTemporaryDir folder;
    if (path.isEmpty())
        path = folder.filePath(QStringLiteral("rowstore.fdb"));
    try {
        if (!QFile::exists(path))
            createDatabase(path, rows);
        const Figures f = mode == u"raw" ? measureRaw(path) : measureStore(path);
        const qint64 raw = f.rows * f.messageLength;
        std::printf("mode %s, connection %s: %lld rows of 92 columns, fetched in %lld ms\n", qPrintable(mode),
                    qPrintable(g_charset), static_cast<long long>(f.rows), static_cast<long long>(f.milliseconds));
        std::printf("raw message buffers: %u bytes x %lld rows = %.1f MiB\n", f.messageLength,
                    static_cast<long long>(f.rows), mib(raw));
        std::printf("held by the %s: %.1f MiB (ratio to raw %.2f)\n", mode == u"raw" ? "message copies" : "row store",
                    mib(f.held), raw > 0 ? static_cast<double>(f.held) / static_cast<double>(raw) : 0.0);
        std::printf("resident: %.1f MiB before, %.1f MiB after the fetch, growth %.1f MiB (ratio to raw %.2f)\n",
                    mib(f.residentBefore), mib(f.residentAfter), mib(f.residentAfter - f.residentBefore),
                    raw > 0 ? static_cast<double>(f.residentAfter - f.residentBefore) / static_cast<double>(raw) : 0.0);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const Firebird::FbException &e) {
        char text[1024];
        Firebird::fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
        std::fprintf(stderr, "%s\n", text);
        return 1;
    }
    return 0;
}
