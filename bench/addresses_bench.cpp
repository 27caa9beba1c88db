// The address window over 100,000 addresses against Firebird's own isql with the same
// statements, in one run:
//
//   addresses_bench prepare <folder> [N]          the program's database with N addresses
//                                                 (100,000)
//   addresses_bench <folder> [--runs N]           N rounds (5), medians and ratios
//   addresses_bench open <folder>                 one whole process: the program's start-up
//                                                 and the address window opened until its
//                                                 first screen is painted; writes
//                                                 <folder>/erster.sql, the window's first-screen
//                                                 statements for isql-fb
//
// open is timed from outside against "isql-fb -q -i <folder>/erster.sql -o /dev/null
// <folder>/Orgadesk.fdb" at 10,000, 100,000 and 1,000,000 addresses. Targets: at most twice
// isql at 1,000,000; its CPU at 1,000,000 at most 1.2 times that at 10,000.
//
// Each round runs isql-fb (SET STATS ON: isql's own elapsed time of executing and fetching
// every row) on the window's list statement, its search statement, the card's statements of
// one address and the input's update of one address, then times the program:
//   open:   from creating the address window to its first screen painted,
//   search: from the search timer firing after "mül" was typed to the first screen of the
//           answer,
//   card:   drawing the address card of another address,
//   save:   the address input on that address, one field changed, "Speichern" (check, post,
//           commit).
// Memory: the bytes of the list's buffered rows against the text of the rows on screen (UTF-8
// bytes of every value of the fetched rows).
// Targets: each at most twice isql; the window's rows at most 3 times their text.

#include "DefinitionDatabase.h"
#include "Exceptions.h"
#include "FbConnection.h"
#include "FbGridView.h"
#include "FbTransaction.h"
#include "SingleInstances.h"
#include "am_Adr.h"
#include "am_AdressenEingabe_2012.h"
#include "am_rvAdressKarte.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "fr_AdressenEigenschaften.h"
#include "vz7_fib.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kAdresse = 4711;

// Lets the view fetch and paint until its screen is full (or every row is there).
void ErsterBildschirm(FbGridView *Grid)
{
    while (Grid->rowAt(Grid->viewport()->height() - 1) < 0 && Grid->model()->canFetchMore(QModelIndex()))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    Grid->grab();
}

// The program's database with Rows addresses of guardians, staff and suppliers: German names,
// streets, towns and phone numbers, every third one in an address group.
void Prepare(const QString &Folder, int Rows)
{
    QDir().mkpath(Folder + QStringLiteral("/home"));
    const QString datei = Folder + QStringLiteral("/Orgadesk.fdb");
    QFile::remove(datei);
    if (!QFile::copy(DefinitionDatabase::templatePath(), datei))
        throw Exception(QStringLiteral("Die Datenbank kann nicht kopiert werden."));
    QFile(datei).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    FbConnectionParams params;
    params.database = datei;
    FbConnection connection(params);
    connection.attach();
    connection.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N VARCHAR(20); DECLARE V VARCHAR(20); BEGIN "
        "INSERT INTO QJ_UNIVERS (ID, TITEL_ID, KURZ, BEZ) VALUES (900000, 26, 'ELTERN', 'Elternbeirat'); "
        "WHILE (I < %1) DO BEGIN I = I + 1; "
        "N = DECODE(MOD(I * 7, 12), 0, 'Müller', 1, 'Schmidt', 2, 'Schneider', 3, 'Fischer', 4, 'Weber', 5, 'Meyer', "
        "6, 'Wagner', 7, 'Becker', 8, 'Schulz', 9, 'Hoffmann', 10, 'Schäfer', 'Öztürk'); "
        "V = DECODE(MOD(I * 11, 8), 0, 'Anna', 1, 'Lena', 2, 'Jonas', 3, 'Leon', 4, 'Sophie', 5, 'Jürgen', 6, 'Mia', 'Paul'); "
        "INSERT INTO QJ_ADR (ID, ART, KURZ, NAM, VOR, AN1, STR, PLZ, ORT, TEL1, HANDY, EMAIL, GESCHL, ZAHLART) VALUES "
        "(:I + 100, DECODE(MOD(:I, 5), 0, 'M', 1, 'L', '1'), :N || ', ' || :V || ' ' || :I, :N, :V, :V || ' ' || :N, "
        "'Hauptstraße ' || MOD(:I, 180), LPAD(MOD(:I * 97, 89999) + 10000, 5, '0'), 'Köln', "
        "'0221 ' || MOD(:I * 7919, 9000000), '0171 ' || MOD(:I * 7907, 90000000), "
        "LOWER(:V) || '.' || :I || '@beispiel.de', 'W', 'B'); "
        "IF (MOD(I, 3) = 0) THEN INSERT INTO QJ_ADR_G (ADR_ID, ADRGRP_ID) VALUES (:I + 100, 900000); END END")
                                    .arg(Rows));
    // New ids of the program after the bench's.
    connection.executeImmediate(QStringLiteral("ALTER SEQUENCE QJ_ADR RESTART WITH %1").arg(Rows + 1000));
    connection.executeImmediate(QStringLiteral("ALTER SEQUENCE QJ_UNIVERS RESTART WITH 900100"));
    connection.detach();
}

double RunIsql(const QString &Folder, const QString &Script)
{
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), Folder + u'/' + Script,
                                           QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                           Folder + QStringLiteral("/Orgadesk.fdb")});
    isql.waitForFinished(-1);
    if (isql.exitCode() != 0)
        throw Exception(QStringLiteral("isql-fb: ") + QString::fromLocal8Bit(isql.readAllStandardError()));
    double elapsed = 0;
    const QRegularExpression muster(QStringLiteral("Elapsed time= *([0-9.]+) sec"));
    for (const auto &match : muster.globalMatch(QString::fromUtf8(isql.readAllStandardOutput())))
        elapsed += match.captured(1).toDouble();
    return elapsed;
}

void WriteScript(const QString &Folder, const QString &Name, const QStringList &Statements)
{
    QFile script(Folder + u'/' + Name);
    script.open(QIODevice::WriteOnly);
    script.write("SET NAMES UTF8;\nSET STATS ON;\n");
    for (const QString &statement : Statements)
        script.write(statement.toUtf8() + ";\n");
}

struct Messung {
    double open = 0, search = 0, card = 0, save = 0;
    qint64 rowBytes = 0, textBytes = 0;
};

// The address window created, shown and loaded until its first screen is painted.
Tam_Adr &FensterOeffnen()
{
    Tam_Adr &list = am_Adr();
    list.resize(1280, 800);
    list.show();
    while (list.InitRunning)
        QCoreApplication::processEvents();
    ErsterBildschirm(list.gv);
    return list;
}

// The program's start-up on the database of Folder, then the window until its first screen
// is painted; the statements of that screen go to Folder/erster.sql: the group bar, the list
// fetching only the rows the window fetched, the count in the status bar and the Top 10.
int OpenOnce(const QString &Folder)
{
    FbConnectionParams params;
    params.database = Folder + QStringLiteral("/Orgadesk.fdb");
    Datenbank().dbMandant.Connection().setParams(params);
    Datenbank().dbMandant.Connection().attach();
    dmFast().LoadAll();
    Tam_Adr &list = FensterOeffnen();
    const int zeilen = list.gv->model()->rowCount();
    TSqlWerte werte;
    QFile script(Folder + QStringLiteral("/erster.sql"));
    if (!script.open(QIODevice::WriteOnly))
        return 1;
    script.write("SET NAMES UTF8;\n");
    script.write("SELECT * FROM QJ_UNIVERS WHERE TITEL_ID=26 ORDER BY KURZ;\n");
    script.write(QStringLiteral("SET ROWCOUNT %1;\n").arg(zeilen).toUtf8());
    const QString liste = Tam_Adr::AdrSelect(QString(), 0, Tam_Adr::OhneGruppeKey, werte);
    script.write(liste.toUtf8() + ";\n");
    script.write("SET ROWCOUNT 0;\n");
    // The status bar's count: the list statement counted without its final order.
    script.write(("SELECT COUNT(*) FROM (" + liste.left(liste.lastIndexOf(QStringLiteral(" ORDER BY "))) + "\n);\n").toUtf8());
    script.write(list.dt_Top10.selectSql().toUtf8() + ";\n");
    std::printf("rows fetched: %d, status bar: %s\n", zeilen, qPrintable(list.sb->PanelText(1)));
    FreeAm_Adr();
    return 0;
}

Messung RunWindow()
{
    Messung result;
    QElapsedTimer clock;
    clock.start();
    Tam_Adr &list = FensterOeffnen();
    result.open = clock.nsecsElapsed() / 1e9;
    result.rowBytes = list.dt.rowMemory();
    for (int row = 0; row < list.dt.recordCount(); ++row)
        for (int i = 0; i < list.dt.fieldCount(); ++i)
            result.textBytes += list.dt.rowField(row, i).asText().toUtf8().size();

    list.gv->setFocus();
    for (const QString &key : {QStringLiteral("m"), QStringLiteral("ü"), QStringLiteral("l")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(list.gv, &press);
    }
    clock.restart();
    QTimerEvent fire(list.SuchStringTimer->timerId());
    QCoreApplication::sendEvent(list.SuchStringTimer, &fire);
    ErsterBildschirm(list.gv);
    result.search = clock.nsecsElapsed() / 1e9;

    clock.restart();
    list.Karte->ShowAdresse(kAdresse);
    list.Karte->grab();
    result.card = clock.nsecsElapsed() / 1e9;

    Tam_AdressenEingabe_2012 &eingabe = am_AdressenEingabe_2012();
    QTimer::singleShot(0, [&] {
        clock.restart();
        FbDataSet &dt = eingabe.Eigenschaften->dt;
        dt.edit();
        dt.field(QStringLiteral("BERUF")).setText(QStringLiteral("Erzieherin ") + QString::number(clock.msecsSinceReference()));
        eingabe.ax_OK->trigger();
        result.save = clock.nsecsElapsed() / 1e9;
        if (eingabe.isVisible())
            eingabe.ax_Cancel->trigger();
    });
    eingabe.EditAdresse(kAdresse, QStringLiteral("1"));
    // The windows go; the program's connection stays for the next round.
    FreeAm_Adr();
    SingleInstance<Tam_AdressenEingabe_2012>::release();
    return result;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const size_t n = Values.size();
    return n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: addresses_bench prepare <folder> [N] | addresses_bench <folder> [--runs N] | "
                             "addresses_bench open <folder>\n");
        return 2;
    }
    if ((argc == 3 || argc == 4) && QByteArray(argv[1]) == "prepare") {
        try {
            Prepare(QDir(QString::fromLocal8Bit(argv[2])).absolutePath(),
                    argc == 4 ? QString::fromLocal8Bit(argv[3]).toInt() : 100000);
        } catch (const Exception &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
        return 0;
    }
    const bool open = argc == 3 && QByteArray(argv[1]) == "open";
    const QString folder = QDir(QString::fromLocal8Bit(argv[open ? 2 : 1])).absolutePath();
    int runs = 5;
    if (argc == 4 && QByteArray(argv[2]) == "--runs")
        runs = QString::fromLocal8Bit(argv[3]).toInt();
    qputenv("HOME", QFile::encodeName(folder + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/home/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder + QStringLiteral("/home/.local/share")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (open) {
        try {
            const int result = OpenOnce(folder);
            SingleInstances::releaseAll();
            return result;
        } catch (const Exception &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
    }
    const QString id = QString::number(kAdresse);
    TSqlWerte werte;
    WriteScript(folder, QStringLiteral("adressen.sql"), {Tam_Adr::AdrSelect(QString(), 0, 0, werte)});
    // isql takes no parameters: the search statement's value goes in as a literal.
    WriteScript(folder, QStringLiteral("suche.sql"),
                {Tam_Adr::AdrSelect(QStringLiteral("MÜL"), 0, 0, werte)
                     .replace(QStringLiteral(":SUCHTEXT"), QStringLiteral("'") + werte.Wert(QStringLiteral("SUCHTEXT")) + u'\'')});
    WriteScript(folder, QStringLiteral("karte.sql"),
                {QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=") + id,
                 QStringLiteral("SELECT * FROM QJ_RVMODULE WHERE QUELLE=1"),
                 QStringLiteral("SELECT * FROM QJ_LOGBUCH WHERE KATEGORIE=10 AND ART_ID=") + id});
    WriteScript(folder, QStringLiteral("speichern.sql"),
                {QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=") + id,
                 QStringLiteral("SELECT ID FROM QJ_ADR WHERE ID<>%1 AND ART='1' AND UPPER(KURZ)='X'").arg(id),
                 QStringLiteral("UPDATE QJ_ADR SET BERUF='Erzieherin' WHERE ID=") + id, QStringLiteral("COMMIT")});
    try {
        FbConnectionParams params;
        params.database = folder + QStringLiteral("/Orgadesk.fdb");
        FbConnection &connection = Datenbank().dbMandant.Connection();
        connection.setParams(params);

        std::vector<double> iList, iSearch, iCard, iSave, open, search, card, save;
        Messung last;
        for (int run = 0; run < runs; ++run) {
            if (connection.isConnected())
                connection.detach();
            iList.push_back(RunIsql(folder, QStringLiteral("adressen.sql")));
            iSearch.push_back(RunIsql(folder, QStringLiteral("suche.sql")));
            iCard.push_back(RunIsql(folder, QStringLiteral("karte.sql")));
            iSave.push_back(RunIsql(folder, QStringLiteral("speichern.sql")));
            connection.attach();
            dmFast().LoadAll();
            last = RunWindow();
            open.push_back(last.open);
            search.push_back(last.search);
            card.push_back(last.card);
            save.push_back(last.save);
            std::printf("run %d: isql list %.3f search %.3f card %.3f save %.3f; window open %.3f search %.3f "
                        "card %.3f save %.3f s\n",
                        run + 1, iList.back(), iSearch.back(), iCard.back(), iSave.back(), last.open, last.search,
                        last.card, last.save);
        }
        auto zeile = [](const char *Name, double Window, double Isql) {
            std::printf("  %-8s window %.3f s  isql %.3f s  ratio %.2f (target <= 2)\n", Name, Window, Isql,
                        Isql > 0 ? Window / Isql : 0.0);
        };
        std::printf("\nmedians of %d runs:\n", runs);
        zeile("open", Median(open), Median(iList));
        zeile("search", Median(search), Median(iSearch));
        zeile("card", Median(card), Median(iCard));
        zeile("save", Median(save), Median(iSave));
        std::printf("  memory   %lld bytes of buffered rows for %lld bytes of their text: ratio %.2f (target <= 3)\n",
                    static_cast<long long>(last.rowBytes), static_cast<long long>(last.textBytes),
                    last.textBytes > 0 ? double(last.rowBytes) / double(last.textBytes) : 0.0);
    } catch (const Exception &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    SingleInstances::releaseAll();
    return 0;
}
