// A grid over the address table, each step as a whole process, against Firebird's own isql
// fetching the same rows:
//
//   grid_bench prepare <folder> [--rows N]  the program's database with N addresses (100,000)
//                                           and fetch.sql, the select for isql
//   grid_bench open <folder>                opens the data set and shows the grid's first screen
//   grid_bench scroll <folder>              the same, then scrolls the grid to the last row
//   grid_bench textsize <folder>            the rows' size as text (UTF-8 bytes of every value)
//
// Time "open" and "scroll" against "isql-fb -q -i <folder>/fetch.sql -o /dev/null
// <folder>/Orgadesk.fdb" with a process timer (/usr/bin/time -v, hyperfine): the ratios are
// what the grid costs over a plain fetch of the same rows; the peak memory of "scroll" against
// "textsize" is the grid's memory per byte of data. The grid runs offscreen.

#include "BenchStart.h"
#include "FbConnection.h"
#include "FbDataSet.h"
#include "FbDataSource.h"
#include "FbFieldText.h"
#include "FbGridView.h"
#include "FbQuery.h"
#include "FbTransaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>

#include <cstdio>

namespace {

const char *const kSelect = "SELECT * FROM QJ_ADR ORDER BY ID";

int Usage()
{
    std::fprintf(stderr, "usage: grid_bench prepare|open|scroll|textsize <folder> [--rows N]\n");
    return 2;
}

FbConnectionParams Params(const QString &Folder)
{
    FbConnectionParams params;
    params.database = Folder + QStringLiteral("/Orgadesk.fdb");
    return params;
}

// A PSQL choice among texts by a number: DECODE(MOD(Expr, n), 0, 'a', 1, 'b', ...).
QString Pick(const QString &Expr, const QStringList &Texts)
{
    QString cases;
    for (int i = 0; i < Texts.size(); ++i)
        cases += QStringLiteral(", %1, '%2'").arg(i).arg(Texts.at(i));
    return QStringLiteral("DECODE(MOD(%1, %2)%3)").arg(Expr).arg(Texts.size()).arg(cases);
}

// Addresses as a day-care organisation keeps them: parents, staff, doctors and health
// insurers with German names, streets, towns, phone numbers, mail addresses, bank data,
// birthdays, and a remark in every tenth row.
void FillAddresses(const QString &Folder, int Rows)
{
    const QStringList names{"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker",
                            "Schulz", "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf",
                            "Schröder", "Neumann", "Schwarz", "Zimmermann", "Yılmaz", "Kaya", "Nowak", "Öztürk"};
    const QStringList firstNames{"Anna", "Lena", "Sophie", "Marie", "Emma", "Mia", "Hannah", "Lea", "Jonas",
                                 "Leon", "Lukas", "Paul", "Felix", "Maximilian", "Elias", "Ben", "Jürgen", "Sören"};
    const QStringList streets{"Hauptstraße", "Schulstraße", "Gartenstraße", "Bahnhofstraße", "Dorfstraße",
                              "Bergstraße", "Birkenweg", "Lindenstraße", "Kirchstraße", "Waldstraße",
                              "Am Mühlenbach", "Goethestraße"};
    const QStringList towns{"Köln", "München", "Düsseldorf", "Münster", "Bielefeld", "Nürnberg", "Würzburg",
                            "Lübeck", "Göttingen", "Osnabrück", "Gütersloh", "Bad Oeynhausen"};
    const QString name = Pick(QStringLiteral(":I * 7"), names);
    const QString first = Pick(QStringLiteral(":I * 11"), firstNames);
    QStringList columns{QStringLiteral("ID"), QStringLiteral("ART"), QStringLiteral("KURZ"), QStringLiteral("NAM"),
                        QStringLiteral("VOR"), QStringLiteral("GEB"), QStringLiteral("AN1"), QStringLiteral("STR"),
                        QStringLiteral("PLZ"), QStringLiteral("ORT"), QStringLiteral("TEL1"), QStringLiteral("TEL2"),
                        QStringLiteral("HANDY"), QStringLiteral("EMAIL"), QStringLiteral("GESCHL"),
                        QStringLiteral("ANREDE"), QStringLiteral("BLZ"), QStringLiteral("KONTO"),
                        QStringLiteral("KONTOINHABER"), QStringLiteral("BERUF"), QStringLiteral("ARBEIT"),
                        QStringLiteral("ZAHLART"), QStringLiteral("ADR_GEAENDERT"), QStringLiteral("BEM")};
    QStringList values{
        QStringLiteral(":M + :I"),
        Pick(QStringLiteral(":I"), {"E", "E", "E", "E", "M", "A", "K", "S"}),
        QStringLiteral("LEFT(UPPER(%1), 6) || :I").arg(name),
        name,
        first,
        QStringLiteral("DATEADD(MOD(:I * 37, 18000) DAY TO DATE '1960-01-01')"),
        QStringLiteral("%1 || ' ' || %2").arg(first, name),
        QStringLiteral("%1 || ' ' || (MOD(:I, 180) + 1)").arg(Pick(QStringLiteral(":I * 3"), streets)),
        QStringLiteral("LPAD(MOD(:I * 97, 89999) + 10000, 5, '0')"),
        Pick(QStringLiteral(":I * 5"), towns),
        QStringLiteral("'0' || (MOD(:I, 900) + 100) || ' ' || MOD(:I * 7919, 9000000)"),
        QStringLiteral("IIF(MOD(:I, 3) = 0, NULL, '0' || (MOD(:I, 800) + 200) || ' ' || MOD(:I * 31, 900000))"),
        QStringLiteral("'01' || (MOD(:I, 80) + 510) || ' ' || MOD(:I * 7907, 90000000)"),
        QStringLiteral("LOWER(%1) || '.' || :I || '@beispiel-kita.de'").arg(first),
        Pick(QStringLiteral(":I"), {"W", "M"}),
        Pick(QStringLiteral(":I"), {"Sehr geehrte Frau", "Sehr geehrter Herr"}),
        QStringLiteral("'370' || LPAD(MOD(:I * 13, 99999), 5, '0')"),
        QStringLiteral("'DE' || LPAD(MOD(:I * 7, 97) + 2, 2, '0') || ' 3705 0198 ' || LPAD(MOD(:I * 104729, 100000000), 8, '0') || ' 00'"),
        QStringLiteral("%1 || ' ' || %2").arg(first, name),
        Pick(QStringLiteral(":I * 13"), {"Erzieherin", "Kaufmann", "Ingenieurin", "Pflegefachkraft", "Lehrer", "Ärztin"}),
        Pick(QStringLiteral(":I * 17"), {"Stadtwerke", "Universitätsklinikum", "Kreisverwaltung", "Autohaus Schäfer GmbH"}),
        Pick(QStringLiteral(":I"), {"L", "U", "B"}),
        QStringLiteral("DATEADD(MOD(:I * 13, 5000000) SECOND TO TIMESTAMP '2023-01-01 00:00:00')"),
        QStringLiteral("IIF(MOD(:I, 10) = 0, 'Abholung nur durch die Großeltern; Allergie gegen Nüsse.', NULL)"),
    };
    FbConnection connection(Params(Folder));
    connection.attach();
    // After the addresses a new database already holds.
    connection.executeImmediate(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE M INTEGER; BEGIN "
                                               "SELECT COALESCE(MAX(ID), 0) FROM QJ_ADR INTO M; "
                                               "WHILE (I < %1) DO BEGIN I = I + 1; "
                                               "INSERT INTO QJ_ADR (%2) VALUES (%3); END END")
                                    .arg(Rows)
                                    .arg(columns.join(u','), values.join(u',')));
    connection.detach();
    QFile script(Folder + QStringLiteral("/fetch.sql"));
    script.open(QIODevice::WriteOnly);
    script.write(QByteArray("SET NAMES UTF8;\nSELECT * FROM QJ_ADR ORDER BY ID;\n"));
}

int Prepare(const QString &Folder, int Rows)
{
    QDir().mkpath(Folder + QStringLiteral("/home"));
    const QString program = Folder + QStringLiteral("/Orgadesk");
    QFile(program).open(QIODevice::WriteOnly);
    QFile(Folder + QStringLiteral("/libfbclient.so.2")).open(QIODevice::WriteOnly);
    if (!BenchProgrammStart(program))
        return 1;
    FillAddresses(Folder, Rows);
    return 0;
}

// The grid as a list window shows it: the data set opened, the first screen painted; with
// Scroll the view then goes to the last row as Ctrl+End does, fetching as it goes.
int Show(const QString &Folder, bool Scroll)
{
    FbConnection connection(Params(Folder));
    connection.attach();
    FbTransaction transaction(connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
    FbDataSet data(transaction);
    data.setSelectSql(QString::fromLatin1(kSelect));
    data.open();
    FbDataSource source(&data);
    FbGridView grid;
    grid.resize(1280, 800);
    grid.SetDataSource(&source);
    grid.show();
    // The view fetches what its screen needs from the event loop.
    while (grid.rowAt(grid.viewport()->height() - 1) < 0 && grid.model()->canFetchMore(QModelIndex()))
        QCoreApplication::processEvents();
    grid.grab();
    if (Scroll) {
        while (grid.model()->canFetchMore(QModelIndex())) {
            grid.scrollToBottom();
            QCoreApplication::processEvents();
        }
        grid.scrollToBottom();
        grid.grab();
    }
    std::printf("%d rows in the grid, row %d at the top; the rows take %.1f MiB\n", grid.model()->rowCount(),
                grid.rowAt(0) + 1, static_cast<double>(data.rowMemory()) / (1024.0 * 1024.0));
    return grid.model()->rowCount() > 0 ? 0 : 1;
}

int TextSize(const QString &Folder)
{
    FbConnection connection(Params(Folder));
    connection.attach();
    FbTransaction transaction(connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
    FbQuery query(transaction);
    query.setSql(QString::fromLatin1(kSelect));
    query.execute();
    qint64 bytes = 0;
    qint64 rows = 0;
    while (!query.eof()) {
        for (int i = 0; i < query.fieldCount(); ++i)
            bytes += FbFieldText::display(query.field(i)).toUtf8().size();
        ++rows;
        query.next();
    }
    std::printf("%lld rows, %lld bytes as text (%.1f MiB)\n", static_cast<long long>(rows),
                static_cast<long long>(bytes), static_cast<double>(bytes) / (1024.0 * 1024.0));
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return Usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    int rows = 100000;
    if (argc == 5 && QByteArray(argv[3]) == "--rows")
        rows = QString::fromLocal8Bit(argv[4]).toInt();
    qputenv("HOME", QFile::encodeName(folder + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/home/.config")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        if (mode == u"prepare")
            return Prepare(folder, rows);
        if (mode == u"open" || mode == u"scroll")
            return Show(folder, mode == u"scroll");
        if (mode == u"textsize")
            return TextSize(folder);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return Usage();
}
