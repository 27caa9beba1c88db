// Two measurements of the cash book, each program run timed as a whole process.
//
// Importing a bank statement of N lines (10,000 by default) into a bank account, as a camt.052
// archive and as an online-banking CSV file, against the floor: the same file parsed with
// libxml2 or a plain CSV reader alone and the same rows inserted in one transaction.
//
//   cashbook_bench prepare <folder> [N]     <folder>/prepared.fdb (an installed database with
//                                           the bank account 7), <folder>/umsaetze_7.zip and
//                                           <folder>/umsaetze_7.csv, N lines each
//   cashbook_bench run <database> <file>    TdmKUB::ImportUmsaetzeCamt (.zip) or
//                                           ImportUmsaetzeCSV (.csv), committed
//   cashbook_bench floor <database> <file>  libxml2 or the plain reader and one prepared INSERT
//                                           per line, committed
//
// run and floor each work on a fresh copy of the database in a temporary folder and print the
// number of entries they leave. Targets: each at most twice its floor at 10,000 and 100,000
// lines, the time per line at 100,000 at most 1.2 times that at 10,000.
//
// Opening the cash-book window over 100,000 entries of this month against Firebird's isql
// fetching every row of the window's statement:
//
//   cashbook_bench prepare-window <folder>  <folder>/window.fdb (the cash account 7 with
//                                           100,000 entries) and <folder>/window.sql (the
//                                           window's statement with its values, for isql-fb)
//   cashbook_bench window <database>        the window opened offscreen at 1280 x 800 until
//                                           its first screen is painted; prints its rows
//   floor: isql-fb -q -i <folder>/window.sql -o /dev/null <folder>/window.fdb

#include "DefinitionDatabase.h"
#include "FbGridView.h"
#include "FbQuery.h"
#include "TestDatabase.h"
#include "ZipArchive.h"
#include "ZipWriter.h"
#include "am_kubKassenbuch_2012.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Init.h"
#include "dm_KUB.h"
#include "vz7_fib.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>

namespace {

constexpr int StandardEintraege = 10000;
constexpr int FensterEintraege = 100000;

int Usage()
{
    std::fprintf(stderr, "usage: cashbook_bench prepare <folder> [lines] | run <database> <zip|csv> | "
                         "floor <database> <zip|csv>\n"
                         "       cashbook_bench prepare-window <folder> | window <database>\n");
    return 2;
}

void Open(const QString &Database)
{
    FbConnection &connection = Datenbank().dbMandant.Connection();
    connection.setParams(TestDatabase::embeddedParams(Database));
    connection.attach();
}

// The database copied into Dir and opened there; false when the copy failed.
bool OpenCopy(const QString &Database, const QTemporaryDir &Dir)
{
    const QString copy = Dir.filePath(QStringLiteral("bench.fdb"));
    if (!QFile::copy(Database, copy))
        return false;
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    Open(copy);
    return true;
}

void PrintCount()
{
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_KUBEA"));
    query.execute();
    std::printf("QJ_KUBEA %d\n", query.field(0).asInt());
}

QByteArray Report(int Eintraege)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:"
                   "camt.052.001.02\"><BkToCstmrAcctRpt><GrpHdr><MsgId>M</MsgId><CreDtTm>2024-03-15T10:00:00</CreDtTm>"
                   "</GrpHdr><Rpt><Id>R</Id><Acct><Id><IBAN>DE02120300000000202051</IBAN></Id></Acct>";
    for (int i = 0; i < Eintraege; ++i) {
        const bool credit = i % 3 != 0;
        x += QStringLiteral("<Ntry><Amt Ccy=\"EUR\">%1.%2</Amt><CdtDbtInd>%3</CdtDbtInd><Sts>BOOK</Sts>"
                            "<BookgDt><Dt>2024-%4-%5</Dt></BookgDt><BkTxCd/><NtryDtls><TxDtls><Refs><TxId>TX%6</TxId>"
                            "</Refs><RltdPties><%7><Nm>Zahler &amp; Partner %8</Nm></%7><%7Acct><Id><IBAN>"
                            "DE89370400440532013000</IBAN></Id></%7Acct></RltdPties><RmtInf><Ustrd>Beitrag %6"
                            "</Ustrd></RmtInf></TxDtls></NtryDtls></Ntry>")
                 .arg(10 + i % 500)
                 .arg(i % 100, 2, 10, QLatin1Char('0'))
                 .arg(credit ? "CRDT" : "DBIT")
                 .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .arg(i)
                 .arg(credit ? "Dbtr" : "Cdtr")
                 .arg(i % 700)
                 .toUtf8();
    }
    return x + "</Rpt></BkToCstmrAcctRpt></Document>\n";
}

// The online-banking CSV file of as many lines as the report, with the same payments: every
// seventh without a purpose, a name repeated every 700 lines, account and bank code of its own.
QByteArray Csv(int Eintraege)
{
    QByteArray x = "\"Buchungstag\";\"Valuta\";\"Wertstellung\";\"Zahlungsgegner\";\"Konto-Nr.\";\"BLZ\";"
                   "\"Verwendungszweck\";\"Betrag\"\r\n";
    for (int i = 0; i < Eintraege; ++i) {
        const bool credit = i % 3 != 0;
        x += QStringLiteral("%1.%2.2024;;;\"Zahler & Partner %3\";%4;37040044;\"%5\";%6%7,%8\r\n")
                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                 .arg(i % 700)
                 .arg(532013000 + i % 700)
                 .arg(i % 7 ? QStringLiteral("Beitrag %1").arg(i) : QString())
                 .arg(credit ? "" : "-")
                 .arg(10 + i % 500)
                 .arg(i % 100, 2, 10, QLatin1Char('0'))
                 .toUtf8();
    }
    return x;
}

// <Folder>/<Name> made afresh from the empty program database, opened and installed, not yet
// committed; false when the copy failed.
bool Installieren(const QString &Folder, const QString &Name)
{
    QDir().mkpath(Folder);
    const QString database = Folder + u'/' + Name;
    QFile::remove(database);
    if (!QFile::copy(DefinitionDatabase::templatePath(), database))
        return false;
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    QDir::setCurrent(Folder);
    Open(database);
    dmInit().InstallForBundesland(Datenbank().trMandant, TLand::NW.Nr());
    return true;
}

int Prepare(const QString &Folder, int Eintraege)
{
    if (!Installieren(Folder, QStringLiteral("prepared.fdb")))
        return 1;
    FbQuery query(Datenbank().trMandant);
    query.setSql(QStringLiteral("INSERT INTO QJ_KUB (ID, KURZ, ART, IMPORTENABLED) VALUES (7, 'Giro', 'B', 1)"));
    query.execute();
    CommitIfActive(Datenbank().trMandant);
    const QString xml = Folder + QStringLiteral("/report.xml");
    QFile file(xml);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(Report(Eintraege));
    file.close();
    QFile csv(Folder + QStringLiteral("/umsaetze_7.csv"));
    if (!csv.open(QIODevice::WriteOnly))
        return 1;
    csv.write(Csv(Eintraege));
    csv.close();
    ZipWriter zip(Folder + QStringLiteral("/umsaetze_7.zip"));
    zip.addFile(xml, QStringLiteral("report.xml"), 6);
    zip.commit();
    return 0;
}

int Run(const QString &Database, const QString &File)
{
    QTemporaryDir dir;
    if (!OpenCopy(Database, dir))
        return 1;
    dmFast();
    const TDateTime ab = TDateTime::encodeDate(2024, 1, 1);
    const bool ok = File.endsWith(QLatin1String(".csv"))
                        ? dmKUB().ImportUmsaetzeCSV(7, QStringLiteral("Auszug"), false, ab, File)
                        : dmKUB().ImportUmsaetzeCamt(7, QStringLiteral("Auszug"), false, ab, File);
    if (!ok)
        return 1;
    PrintCount();
    return 0;
}

const xmlNode *Kind(const xmlNode *Node, const char *Name)
{
    for (const xmlNode *c = Node ? Node->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, BAD_CAST Name) == 0)
            return c;
    return nullptr;
}

QString Text(const xmlNode *Node, std::initializer_list<const char *> Pfad)
{
    for (const char *name : Pfad)
        Node = Kind(Node, name);
    if (!Node)
        return QString();
    xmlChar *t = xmlNodeGetContent(Node);
    const QString s = QString::fromUtf8(reinterpret_cast<const char *>(t));
    xmlFree(t);
    return s;
}

// The CSV file split at semicolons and line ends, quotes taken off, and one prepared INSERT per
// line with its date, amount, name, account, bank code and purpose.
int FloorCsv(const QString &Database, const QString &File)
{
    QTemporaryDir dir;
    if (!OpenCopy(Database, dir))
        return 1;
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QString text = QString::fromLatin1(file.readAll());
    FbTransaction &tr = Datenbank().trMandant;
    FbQuery query(tr);
    query.setSql(QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, BELEG, BETRAG, KURZ, BEZ, BEM, GEGENKENNUNG, DATUM, "
                                "GEGENKONTO, GEGENBLZ, GEGENINHABER) VALUES (GEN_ID(QJ_KUBEA, 1), 7, 'Auszug', "
                                ":BETRAG, :KURZ, :BEZ, :KENNUNG, :KENNUNG2, :DATUM, :KONTO, :BLZ, :INHABER)"));
    const QStringList zeilen = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (qsizetype z = 1; z < zeilen.size(); ++z) {
        QStringList f = zeilen.at(z).split(u';');
        if (f.size() < 8)
            continue;
        for (QString &wert : f)
            if (wert.startsWith(u'"') && wert.endsWith(u'"'))
                wert = wert.mid(1, wert.size() - 2);
        query.param(QStringLiteral("BETRAG")).setCurrency(Currency::fromDouble(
            QString(f.at(7)).remove(u'.').replace(u',', u'.').toDouble()));
        query.param(QStringLiteral("KURZ")).setText(f.at(3));
        query.param(QStringLiteral("BEZ")).setText(f.at(6));
        query.param(QStringLiteral("KENNUNG")).setText(f.at(6));
        query.param(QStringLiteral("KENNUNG2")).setText(f.at(6));
        const QDate datum = QDate::fromString(f.at(0), QStringLiteral("dd.MM.yyyy"));
        query.param(QStringLiteral("DATUM")).setDate(TDateTime::fromDate(datum));
        query.param(QStringLiteral("KONTO")).setText(f.at(4));
        query.param(QStringLiteral("BLZ")).setText(f.at(5));
        query.param(QStringLiteral("INHABER")).setText(f.at(3));
        query.execute();
    }
    CommitIfActive(tr);
    PrintCount();
    return 0;
}

int Floor(const QString &Database, const QString &Zip)
{
    if (Zip.endsWith(QLatin1String(".csv")))
        return FloorCsv(Database, Zip);
    QTemporaryDir dir;
    ZipArchive(Zip).extractAll(dir.path());
    if (!OpenCopy(Database, dir))
        return 1;
    xmlDocPtr doc = xmlReadFile(QFile::encodeName(dir.filePath(QStringLiteral("report.xml"))).constData(), nullptr, 0);
    if (!doc)
        return 1;
    const xmlNode *rpt = Kind(Kind(xmlDocGetRootElement(doc), "BkToCstmrAcctRpt"), "Rpt");
    FbTransaction &tr = Datenbank().trMandant;
    FbQuery query(tr);
    query.setSql(QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, BELEG, BETRAG, KURZ, BEZ, BEM, GEGENKENNUNG, DATUM, "
                                "GEGENIBAN, GEGENINHABER) VALUES (GEN_ID(QJ_KUBEA, 1), 7, 'Auszug', :BETRAG, :KURZ, "
                                ":BEZ, :KENNUNG, :KENNUNG2, :DATUM, :IBAN, :INHABER)"));
    for (const xmlNode *n = rpt ? rpt->children : nullptr; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, BAD_CAST "Ntry") != 0)
            continue;
        const bool credit = Text(n, {"CdtDbtInd"}) == QLatin1String("CRDT");
        const xmlNode *tx = Kind(Kind(n, "NtryDtls"), "TxDtls");
        const char *rolle = credit ? "Dbtr" : "Cdtr";
        const char *konto = credit ? "DbtrAcct" : "CdtrAcct";
        const QString name = Text(tx, {"RltdPties", rolle, "Nm"});
        const Currency betrag = Currency::fromDouble(Text(n, {"Amt"}).toDouble());
        query.param(QStringLiteral("BETRAG")).setCurrency(credit ? betrag : -betrag);
        query.param(QStringLiteral("KURZ")).setText(name);
        query.param(QStringLiteral("BEZ")).setText(Text(tx, {"RmtInf", "Ustrd"}));
        query.param(QStringLiteral("KENNUNG")).setText(Text(tx, {"Refs", "TxId"}));
        query.param(QStringLiteral("KENNUNG2")).setText(Text(tx, {"Refs", "TxId"}));
        const QDate d = QDate::fromString(Text(n, {"BookgDt", "Dt"}), Qt::ISODate);
        query.param(QStringLiteral("DATUM")).setDate(TDateTime::fromDate(d));
        query.param(QStringLiteral("IBAN")).setText(Text(tx, {"RltdPties", konto, "Id", "IBAN"}));
        query.param(QStringLiteral("INHABER")).setText(name);
        query.execute();
    }
    xmlFreeDoc(doc);
    CommitIfActive(tr);
    PrintCount();
    return 0;
}

// The window on the cash account 7, shown and loaded as the main window opens it.
std::unique_ptr<Tam_kubKassenbuch_2012> Fenster()
{
    auto w = std::make_unique<Tam_kubKassenbuch_2012>();
    w->resize(1280, 800);
    w->show();
    w->SetKassenbuch(7);
    while (w->InitRunning)
        QCoreApplication::processEvents();
    return w;
}

int PrepareWindow(const QString &Folder)
{
    if (!Installieren(Folder, QStringLiteral("window.fdb")))
        return 1;
    // Dates spread over the first 28 days of this month, the period the window opens on.
    const QDate erster = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    FbQuery query(Datenbank().trMandant);
    query.setParamCheck(false);
    query.setSql(QStringLiteral("INSERT INTO QJ_KUB (ID, KURZ, ART) VALUES (7, 'Kasse', 'K')"));
    query.execute();
    query.setSql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                "INSERT INTO QJ_KUBEA (ID, KUB_ID, KURZ, BEZ, BELEG, BETRAG, DATUM) VALUES "
                                "(GEN_ID(QJ_KUBEA, 1), 7, 'Eintrag ' || MOD(:I, 997), 'Zweck ' || :I, "
                                "'2024 03 ' || LPAD(MOD(:I, 10000), 4, '0'), IIF(MOD(:I, 3) = 0, -1, 1) * "
                                "(10 + MOD(:I, 500) / 100.0), DATEADD(MOD(:I, 28) DAY TO DATE '%2')); I = I + 1; "
                                "END END")
                     .arg(FensterEintraege)
                     .arg(erster.toString(Qt::ISODate)));
    query.execute();
    CommitIfActive(Datenbank().trMandant);
    dmFast();
    const auto w = Fenster();
    QString sql = ConvertQuotes(KassenbuchSQL(w->Filter()));
    sql.replace(QStringLiteral(":KUB_ID"), QStringLiteral("7"));
    QFile script(Folder + QStringLiteral("/window.sql"));
    if (!script.open(QIODevice::WriteOnly))
        return 1;
    script.write("SET NAMES UTF8;\n" + sql.toUtf8() + ";\n");
    std::printf("%s\n", qPrintable(sql));
    return 0;
}

int Window(const QString &Database)
{
    Open(Database);
    dmFast();
    const auto w = Fenster();
    FbGridView *grid = w->gv;
    while (grid->rowAt(grid->viewport()->height() - 1) < 0 && grid->model()->canFetchMore(QModelIndex()))
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    grid->grab();
    std::printf("rows fetched: %d\n", grid->model()->rowCount());
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 3 || args.size() == 4) && args.at(1) == QLatin1String("prepare"))
        return Prepare(args.at(2), args.size() == 4 ? args.at(3).toInt() : StandardEintraege);
    if (args.size() == 3 && args.at(1) == QLatin1String("prepare-window"))
        return PrepareWindow(QDir(args.at(2)).absolutePath());
    if (args.size() == 3 && args.at(1) == QLatin1String("window"))
        return Window(QDir(args.at(2)).absolutePath());
    if (args.size() == 4 && args.at(1) == QLatin1String("run"))
        return Run(args.at(2), args.at(3));
    if (args.size() == 4 && args.at(1) == QLatin1String("floor"))
        return Floor(args.at(2), args.at(3));
    return Usage();
}
