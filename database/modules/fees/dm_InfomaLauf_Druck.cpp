// The Infoma run print: the standard records or the 9200 record set of a run as a table.

#include "dm_InfomaLauf.h"

#include "ExportFormat.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "vz7_fib.h"

namespace {

// The cells' inner margin: the narrowest columns are 5 millimetres wide.
constexpr double ImRand = 1;

// The run as the print heads it; false when there is no such run.
bool ImLaufTitel(FbQuery &Query, int DtaID, QString &Titel)
{
    // The columns are read by position below, 0 BEZ, 1 SUMME and 2 BIS, so a change to the select
    // list has to be carried over to the field numbers.
    SetSQL(Query, QStringLiteral("SELECT BEZ, SUMME, BIS FROM QJ_DTA WHERE ID=:ID"));
    Query.param(QStringLiteral("ID")).setInt(DtaID);
    ExecQuery(Query);
    const bool gefunden = !Query.eof();
    if (gefunden)
        Titel = QStringLiteral("\tINFOMA-Lauf bis ") +
                ExportFormat::Datum(Query.field(2).asDateTime(), QStringLiteral("dd.mm.yyyy")) + u'\t' +
                Query.field(0).asText() + u'\t' + ExportFormat::BetragTausender(Query.field(1).asCurrency()) +
                QStringLiteral(" EUR");
    // Closed here because Query is the module's shared lookup query, which serves other statements
    // afterwards.
    Query.close();
    return gefunden;
}

// Runs Body on the item statement of run DtaID opened on Dt and ends the reading whatever
// happens; false without Body when there is no such run. Body gets the print's title bar.
template <class F>
bool ImDrucken(FbQuery &Qu, FbQuery &Dt, FbTransaction &Tr, int DtaID, F Body)
{
    QString titel;
    bool gedruckt = false;
    // The records are built while the item statement is open, and a record that breaks its rules
    // raises out of Body. The handler closes the statement, ends the transaction and passes the
    // exception on, so a failed print leaves no open cursor behind.
    try {
        if (ImLaufTitel(Qu, DtaID, titel)) {
            QString sql;
            TdmInfomaLauf::GetItemSQL(DtaID, sql);
            SetSQL(Dt, sql);
            Dt.param(QStringLiteral("DTA_ID")).setInt(DtaID);
            ExecQuery(Dt);
            gedruckt = Body(titel);
        }
    } catch (...) {
        Dt.close();
        CommitIfActive(Tr);
        throw;
    }
    // The statement is closed before its transaction ends. A run that was not found takes this
    // path too, with Dt not opened and gedruckt still false.
    Dt.close();
    CommitIfActive(Tr);
    return gedruckt;
}

// One line of the table: each text in the next tab.
void ImZeile(ReportWriter &Report, const QStringList &Zellen)
{
    for (const QString &zelle : Zellen)
        Report.PrintTab(zelle);
    Report.NewLine();
}

struct ImDruckSpalte {
    TabJustify Justify;
    double Breite;  // 0: the rest of the printable width
};

void ImTabs(ReportWriter &Report, std::initializer_list<ImDruckSpalte> Spalten)
{
    // The fixed widths are added up first so that a column of width 0 can take what is left. In
    // the 9200 table they come to 142 millimetres, and the last column gets the printable width
    // less 142. Two such columns would both get the full remainder, so a list may hold only one.
    double summe = 0;
    for (const ImDruckSpalte &s : Spalten)
        summe += s.Breite;
    Report.ClearTabs();
    for (const ImDruckSpalte &s : Spalten)
        Report.SetTab(ReportWriter::NA, s.Justify, s.Breite > 0 ? s.Breite : LaufDruck::Druckbreite(Report) - summe,
                      ImRand);
}

// The head lines: a label column of Breite millimetres, the value beside it.
void ImKopf(ReportWriter &Report, double Breite, const QList<QStringList> &Zeilen)
{
    // This replaces the tabs of the table, so the caller has to set its own again before it prints
    // the next row.
    ImTabs(Report, {{TabJustify::Left, Breite}, {TabJustify::Left, 0}});
    for (const QStringList &zeile : Zeilen)
        ImZeile(Report, zeile);
    Report.NewLine();
}

// The eleven columns of the standard print, 285 millimetres in all with none taking the rest. The
// line of field numbers and the item lines have to supply their eleven cells in this order.
void ImStandardTabs(ReportWriter &Report)
{
    ImTabs(Report, {{TabJustify::Right, 10}, {TabJustify::Right, 10}, {TabJustify::Right, 10}, {TabJustify::Left, 20},
                    {TabJustify::Left, 50}, {TabJustify::Right, 10}, {TabJustify::Left, 50}, {TabJustify::Right, 15},
                    {TabJustify::Right, 10}, {TabJustify::Left, 50}, {TabJustify::Left, 50}});
}

// An amount of field 77 without the zeros in front of its first digit: "0000000000,50" gives
// "0,50".
QString ImOhneNullen(const QString &Betrag)
{
    // The check on the following character keeps the last zero before the comma, while
    // "0000001234,56" stops at the 1 and gives "1234,56".
    qsizetype i = 0;
    while (i + 1 < Betrag.size() && Betrag.at(i) == u'0' && Betrag.at(i + 1).isDigit())
        ++i;
    return Betrag.mid(i);
}

}  // namespace

bool TdmInfomaLauf::PrintStandard(int DtaID, ReportWriter &Report, bool MitFeldnummern)
{
    // Facility variables are cached across calls, so each print starts empty and sees the values
    // as they are now.
    FKitaVar.clear();
    return ImDrucken(qu, dt, tr, DtaID, [&](const QString &Titel) {
        int zaehler = 0;
        ImStandardTabs(Report);
        QString satz;
        for (; !dt.eof(); dt.next()) {
            if (Report.LinesLeft() < 2)
                Report.NewPage();
            BuildBuchungssatz(Posten(dt), zaehler, satz);
            // As the record ends with a separator, the split yields 150 parts, the last one empty.
            // Field n is therefore part n - 1.
            const QStringList f = satz.split(u'|');
            const auto feld = [&f](int Nr) { return f.at(Nr - 1); };
            // The head takes its values from the first record, so it can only be printed once that
            // record is built. A run without items prints neither title bar nor head.
            if (zaehler == 1) {
                LaufDruck::Titelbalken(Report, Titel);
                ImKopf(Report, 20,
                       {{QStringLiteral("Extern-ID"), feld(1)},
                        {QStringLiteral("Lfd. Nr:"), feld(2)},
                        {QStringLiteral("Erstellt:"), feld(4) + u' ' + feld(5)},
                        {QStringLiteral("Fällig am:"), feld(73)}});
                ImStandardTabs(Report);
                if (MitFeldnummern) {
                    Report.SetBold(true);
                    ImZeile(Report, {QStringLiteral("003"), QStringLiteral("009"), QStringLiteral("069"),
                                     QStringLiteral("012"), QStringLiteral("016"), QStringLiteral("068"),
                                     QStringLiteral("071"), QStringLiteral("077"), QStringLiteral("072"),
                                     QStringLiteral("080"), QStringLiteral("081")});
                    Report.SetBold(false);
                    Report.NewLine();
                }
            }
            // Fields 80 and 81 are fitted to 48 millimetres, the column width of 50 less the
            // margin on both sides. Changing those widths in ImStandardTabs means changing them
            // here.
            ImZeile(Report, {feld(3), feld(9), feld(69), feld(12), feld(16), feld(68), feld(71),
                             ImOhneNullen(feld(77)), feld(72), Report.FitText(feld(80), 50 - 2 * ImRand),
                             Report.FitText(feld(81), 50 - 2 * ImRand)});
        }
        return zaehler > 0;
    });
}

bool TdmInfomaLauf::Print9200(int DtaID, ReportWriter &Report, bool)
{
    FKitaVar.clear();
    return ImDrucken(qu, dt, tr, DtaID, [&](const QString &Titel) {
        LaufDruck::Titelbalken(Report, Titel);
        QString satz;
        // The head record is built from the first item without moving on, so the loop below starts
        // with that same item.
        if (!dt.eof()) {
            BuildKopfsatz(Posten(dt), satz);
            const QStringList k = satz.split(u'|');
            ImKopf(Report, 50,
                   {{QStringLiteral("Extern-ID"), k.at(1)},
                    {QStringLiteral("Lfd. Nr:"), k.at(2)},
                    {QStringLiteral("Erstellt:"), k.at(3) + u' ' + k.at(4)},
                    {QStringLiteral("Adressfortschreibung:"), k.at(5)}});
        }
        ImTabs(Report, {{TabJustify::Right, 5}, {TabJustify::Right, 10}, {TabJustify::Center, 5},
                        {TabJustify::Right, 15}, {TabJustify::Center, 22}, {TabJustify::Center, 5},
                        {TabJustify::Right, 45}, {TabJustify::Center, 15}, {TabJustify::Right, 20},
                        {TabJustify::Left, 0}});
        // Field 2 holds the record number times 10000.
        const auto nr = [](const QString &Feld2) { return QString::number(Feld2.toLongLong() / 10000); };
        int nummer = 0;
        for (; !dt.eof(); dt.next()) {
            // An item needs three lines, its two records and the blank line after them. Asking for
            // all three keeps posting and counter-posting on one page.
            if (Report.LinesLeft() < 3)
                Report.NewPage();
            const TInfomaPosten posten = Posten(dt);
            // The number runs on over both record kinds: the first item gets 1 and 2, the second 3
            // and 4.
            BuildSatz9200_1(posten, ++nummer, satz);
            const QStringList a = satz.split(u'|');
            const auto feldA = [&a](int Nr) { return a.at(Nr - 1); };
            ImZeile(Report, {feldA(1), nr(feldA(2)), feldA(3), feldA(4), feldA(7), feldA(9), feldA(10), feldA(33),
                             feldA(15), feldA(16)});
            BuildSatz9200_2(posten, ++nummer, satz);
            const QStringList b = satz.split(u'|');
            const auto feldB = [&b](int Nr) { return b.at(Nr - 1); };
            // The counter-posting shares the columns of the line above. It has no date to show, so
            // that cell stays empty, and the last cell carries the payer and child text from field
            // 51 of the first record.
            ImZeile(Report, {feldB(1), nr(feldB(2)), feldB(3), feldB(4), QString(), feldB(6), feldB(7), feldB(20),
                             feldB(11), feldA(51)});
            Report.NewLine();
        }
        // Still 0 when the run has no items. The title bar has been printed by then, but the
        // result is false.
        return nummer > 0;
    });
}
