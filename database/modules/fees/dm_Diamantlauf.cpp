// The Diamant export: the line model, the debtor and booking lines, the two files and the print.

#include "dm_Diamantlauf.h"

#include "ExportFormat.h"
#include "LaufDruck.h"
#include "ReportWriter.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "Win1252.h"
#include "Zahlungslauf.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>

namespace {

// Two decimals with a point, "-" for a negative amount: "-12.50".
QString DiamantBetrag(Currency Betrag)
{
    return ExportFormat::Betrag(Betrag).replace(u',', u'.');
}

QString DiamantText(const FbField &Feld)
{
    return Feld.isNull() ? QString() : Feld.asText();
}

}  // namespace

// EXISTS yields a payer once, however many items the run has for it. The amount test drops payers
// whose items are all 0 or null; A.ID settles the order of equal KURZ values.
const QString DiamantDebitorenSql = QStringLiteral(
    "SELECT * FROM QJ_ADR A WHERE EXISTS(SELECT * FROM QJ_DTAX X WHERE X.DTA_ID=:DTA_ID "
    "AND (X.BETRAG<>0) AND (NOT X.BETRAG IS NULL) AND X.ZAHLER_ID=A.ID) ORDER BY A.KURZ,A.ID");

// Nr counts from 1. Missing fields up to Nr are filled with empty ones: after field 4, setting
// field 6 adds 5 and 6 and writes 6. Setting a field again replaces it. A line in number mode
// holds the field's own number in place of the value, and a ";" in a value becomes a blank because
// it would end the field early.
void TDiamantZeile::Setze(int Nr, const QString &Wert)
{
    while (slAusgabeZeile.size() < Nr)
        slAusgabeZeile.append(QString());
    slAusgabeZeile[Nr - 1] = FNummern ? QString::number(Nr) : QString(Wert).replace(u';', u' ');
}

// Puts the value in single quotes. A single quote inside becomes a double quote, so it cannot
// close the text; the cut counts the value without its quotes, so 35 allows up to 37 characters in
// the line. In number mode Setze() drops all this for the number.
void TDiamantZeile::SetzeText(int Nr, const QString &Wert, int MaxLaenge)
{
    Setze(Nr, u'\'' + QString(Wert).replace(u'\'', u'"').left(MaxLaenge) + u'\'');
}

QString TDiamantZeile::Feld(int Nr) const
{
    return Nr >= 1 && Nr <= slAusgabeZeile.size() ? slAusgabeZeile.at(Nr - 1) : QString();
}

// A ";" follows the last field too: three fields give "S;0;D;".
QString TDiamantZeile::Text() const
{
    QString text;
    for (const QString &feld : slAusgabeZeile)
        text += feld + u';';
    return text;
}

// The highest number set is 72, so the line has 72 fields even when BIC and IBAN are empty; the
// numbers not named here stay empty between their separators.
TDiamantZeile DiamantDebitor(const TDiamantDebitor &D, bool Nummern)
{
    TDiamantZeile z(Nummern);
    z.Setze(1, QStringLiteral("S"));
    z.Setze(2, QStringLiteral("0"));
    z.Setze(3, QStringLiteral("D"));
    z.Setze(4, D.BVAktenz);
    z.SetzeText(6, D.Kurz, 35);
    z.Setze(14, QStringLiteral("Standard"));
    z.Setze(15, QStringLiteral("D"));
    // Payers with ZAHLART "L", in either case and with or without blanks around it, get "E", the
    // others an empty field.
    z.Setze(17, D.Zahlart.trimmed().compare(u"L", Qt::CaseInsensitive) == 0 ? QStringLiteral("E") : QString());
    z.SetzeText(26, D.Vor, 20);
    z.SetzeText(27, D.Nam, 40);
    z.SetzeText(30, D.Str, 40);
    z.SetzeText(31, D.Plz, 20);
    z.SetzeText(32, D.Ort, 40);
    z.Setze(71, D.BIC);
    z.Setze(72, D.IBAN);
    return z;
}

// The "F" line of an item, 19 fields long. Print() reads fields 11, 12, 15 and 16 back from this
// line, so moving one of them changes the printed table too.
TDiamantZeile DiamantBuchung(const TDiamantBuchung &B, bool Nummern)
{
    TDiamantZeile z(Nummern);
    z.Setze(1, QStringLiteral("F"));
    z.Setze(2, QStringLiteral("0"));
    z.Setze(3, QString::number(B.Kita));
    z.Setze(6, QStringLiteral("DA"));
    z.Setze(7, ExportFormat::Datum(B.Datum, QStringLiteral("ddmmyyyy")));
    z.Setze(11, B.BVAktenz);
    z.Setze(12, B.KitaPK);
    z.Setze(15, DiamantBetrag(B.Betrag));
    z.SetzeText(16, B.KindKurz, 30);
    z.Setze(19, QStringLiteral("EUR"));
    return z;
}

// The "K" line that follows its "F" line in the file. It repeats the amount with the same sign,
// here in field 9, and KitaPK stands in field 11 instead of 12.
TDiamantZeile DiamantGegenbuchung(const TDiamantBuchung &B, bool Nummern)
{
    TDiamantZeile z(Nummern);
    z.Setze(1, QStringLiteral("K"));
    z.Setze(2, QStringLiteral("0"));
    z.Setze(3, QString::number(B.KitaGegenbuchung));
    z.Setze(9, DiamantBetrag(B.Betrag));
    z.Setze(11, B.KitaPK);
    return z;
}

TdmDiamantlauf &dmDiamantlauf()
{
    return SingleInstance<TdmDiamantlauf>::get();
}

void FreeDmDiamantlauf()
{
    SingleInstance<TdmDiamantlauf>::release();
}

QString TdmDiamantlauf::GetSystemName() const
{
    return QStringLiteral("Diamant");
}

// A run with ID 12, dated 02.04.2024, with Bis in March 2024 and Basis "Lumo_Diamant_D" gives
// "2024_04_02/Lumo_Diamant_D_2024_03_0012.csv" below its Verzeichnis; a run for one facility has
// that facility's number after Basis. An ID above 9999 is written in full.
void TdmDiamantlauf::GetDateiname(const TFinanzLaufRecord &Lauf, const QString &Basis, QString &Dateiname) const
{
    QString ordner = Lauf.Verzeichnis;
    if (!ordner.endsWith(u'/'))
        ordner += u'/';
    QString name = Basis;
    if (Lauf.NurFuerKita != 0) {
        QString kita;
        dmFast().FormatKitaNr(Lauf.NurFuerKita, kita);
        name += u'_' + kita;
    }
    name += u'_' + ExportFormat::Datum(Lauf.Bis, QStringLiteral("yyyy_mm")) + u'_' +
            QStringLiteral("%1").arg(Lauf.DtaID, 4, 10, QLatin1Char('0')) + QStringLiteral(".csv");
    Dateiname = ordner + ExportFormat::Datum(Lauf.Datum, QStringLiteral("yyyy_mm_dd")) + u'/' + name;
}

namespace {

// The items of the run as their lines show them, handed to Nimm one by one; the facility
// numbers are read once per facility.
void DiamantBuchungen(FbQuery &Items, FbQuery &Werte, const std::function<void(const TDiamantBuchung &, FbQuery &)> &Nimm)
{
    // Maps a facility to its two numbers, the one for Kita first. Werte has to be a query other
    // than Items, which is still open while the numbers are read.
    QHash<int, std::pair<int, int>> nummern;
    TDiamantBuchung b;
    for (; !Items.eof(); Items.next()) {
        b.Betrag = Items.field(QStringLiteral("BETRAG")).asCurrency();
        if (b.Betrag.isZero())
            continue;
        const int kita = Items.field(QStringLiteral("KITA_ID")).asInt();
        auto it = nummern.find(kita);
        if (it == nummern.end())
            it = nummern.insert(kita, {dmOT().GetKitaVInt(Werte, kita, 0, FinanzKitaVar::DiamantKita),
                                       dmOT().GetKitaVInt(Werte, kita, 0, FinanzKitaVar::DiamantKitaGegenbuchung)});
        b.Kita = it->first;
        b.KitaGegenbuchung = it->second;
        b.Datum = Items.field(QStringLiteral("FINANZLAUF_DATUM")).asDateTime();
        b.BVAktenz = DiamantText(Items.field(QStringLiteral("BVAKTENZ")));
        b.KitaPK = DiamantText(Items.field(QStringLiteral("KITA_PK")));
        b.KindKurz = DiamantText(Items.field(QStringLiteral("KIND_KURZ")));
        // b is one object refilled for each item, so Nimm has to use it during the call and not
        // keep a reference.
        Nimm(b, Items);
    }
    Items.close();
}

}  // namespace

bool TdmDiamantlauf::Export(int DtaID, bool ZeigeErgebnis)
{
    TFinanzLaufRecord lauf;
    if (!LoadLauf(DtaID, lauf))
        return false;
    QString debitorDatei, buchungDatei;
    GetDateiname(lauf, QStringLiteral("Lumo_Diamant_D"), debitorDatei);
    GetDateiname(lauf, QStringLiteral("Lumo_Diamant_B"), buchungDatei);
    // The folder of the run date may not exist yet, and the steps below work in it.
    QDir().mkpath(QFileInfo(debitorDatei).absolutePath());

    // Under the claim of the runs, as a run: the files of an export that ended between its
    // steps are finished first, and no run writes into the folder meanwhile.
    TSchreibAktion anspruch(Datenbank().dbMandant.Connection(), FbLockWait::NoWait);
    LaufBeanspruchen(anspruch.Transaktion());
    TLaufDatei::Ordnen(anspruch.Transaktion(), QFileInfo(debitorDatei).absolutePath());
    // The temporary names carry the run and the witness of the claim's transaction, for the next
    // export to find them and know whether this one got as far as its commit.
    TLaufDatei debitoren, buchungen;
    try {
        debitoren.Ausgeben(anspruch.Transaktion(), DtaID, debitorDatei, [this, DtaID](QIODevice &Ziel) {
            dt.setSql(DiamantDebitorenSql);
            dt.param(QStringLiteral("DTA_ID")).setInt(DtaID);
            for (dt.execute(); !dt.eof(); dt.next()) {
                const auto f = [this](const char *Name) { return DiamantText(dt.field(QLatin1String(Name))); };
                // The braces fill TDiamantDebitor by position, so this order has to follow the
                // order of its fields.
                const TDiamantDebitor d{f("BVAKTENZ"), f("KURZ"), f("ZAHLART"), f("VOR"), f("NAM"),
                                        f("STR"),      f("PLZ"),  f("ORT"),     f("BIC"), f("IBAN")};
                Ziel.write(Win1252::encode(DiamantDebitor(d).Text(), "\r\n"));
            }
            dt.close();
        });
        buchungen.Ausgeben(anspruch.Transaktion(), DtaID, buchungDatei, [this, &lauf, DtaID](QIODevice &Ziel) {
            QString sql;
            GetBuchungenSQL(lauf, sql);
            dt.setSql(sql);
            dt.param(QStringLiteral("DTA_ID")).setInt(DtaID);
            dt.execute();
            // dt walks through the items while qu fetches the facility numbers; each item writes
            // its "F" line and right after it its "K" line.
            DiamantBuchungen(dt, qu, [&Ziel](const TDiamantBuchung &b, FbQuery &) {
                Ziel.write(Win1252::encode(DiamantBuchung(b).Text(), "\r\n"));
                Ziel.write(Win1252::encode(DiamantGegenbuchung(b).Text(), "\r\n"));
            });
        });
    } catch (...) {
        RollbackIfActive(tr);
        throw;
    }
    CommitIfActive(tr);
    // Both names are taken before either file is moved.
    buchungen.Vormerken();
    debitoren.Vormerken();
    // The commit stands between Vormerken() and Uebernehmen(), so that the files are moved only
    // for an export that has committed.
    anspruch.Commit();
    buchungen.Uebernehmen();
    debitoren.Uebernehmen();
    // A file of either name that was there stays: the export's file has a name of its own.
    LaufDateiHinweisZeigen(debitoren);
    LaufDateiHinweisZeigen(buchungen);
    if (ZeigeErgebnis)
        ShowFileCreated(buchungen.Ziel());
    return true;
}

bool TdmDiamantlauf::Print(int DtaID, ReportWriter &Report)
{
    TFinanzLaufRecord lauf;
    if (!LoadLauf(DtaID, lauf))
        return false;
    Currency summe;
    QString kita;
    qu.setSql(QStringLiteral("SELECT D.SUMME, K.KURZ FROM QJ_DTA D LEFT JOIN QJ_KITA K ON K.ID=D.NURFUERKITA "
                             "WHERE D.ID=:ID"));
    qu.param(QStringLiteral("ID")).setInt(DtaID);
    qu.execute();
    if (!qu.eof()) {
        summe = qu.field(0).asCurrency();
        kita = DiamantText(qu.field(1));
    }
    qu.close();

    // The six columns, set up anew on each page; 115 is the sum of the five fixed widths
    // (10+25+30+30+20), and the last column takes the remainder.
    const auto kopf = [&Report] {
        Report.ClearTabs();
        Report.SetTab(ReportWriter::NA, TabJustify::Center, 10, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 25, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 30, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Left, 30, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Right, 20, 5);
        Report.SetTab(ReportWriter::NA, TabJustify::Left, LaufDruck::Druckbreite(Report) - 115, 5);
        for (const char *text : {"Nr.", "Monat", "Konto", "Gegenkonto", "Betrag", "Buchungstext"})
            Report.PrintTab(QString::fromUtf8(text));
        Report.NewLine();
    };
    int nummer = 0;
    try {
        QString sql;
        GetBuchungenSQL(lauf, sql);
        dt.setSql(sql);
        dt.param(QStringLiteral("DTA_ID")).setInt(DtaID);
        dt.execute();
        DiamantBuchungen(dt, qu, [&](const TDiamantBuchung &b, FbQuery &Items) {
            // Title and headings wait for the first item, so a run without items prints nothing.
            if (nummer == 0) {
                LaufDruck::Titelbalken(Report, u'\t' + GetSystemName() + QStringLiteral(" für ") + kita + u' ' +
                                                   ExportFormat::Datum(lauf.Bis, QStringLiteral("mm/yyyy")) +
                                                   QStringLiteral("\t\t") + ExportFormat::BetragTausender(summe) +
                                                   QStringLiteral(" EUR"));
                kopf();
            } else if (Report.LinesLeft() < 2) {
                Report.NewPage();
                kopf();
            }
            // The row is read from the booking line as the file carries it, so replaced characters
            // and the cut to 30 show in print as well.
            const TDiamantZeile z = DiamantBuchung(b);
            QString text = z.Feld(16);
            // Takes off the quotes set by SetzeText(): 'Anna' has 6 characters, and 4 from
            // position 1 leave Anna.
            text = text.mid(1, text.size() - 2);
            // The booking line leaves field 8 empty: the column shows the item's month.
            const QString monat = ExportFormat::Datum(Items.field(QStringLiteral("DATUM")).asDateTime(),
                                                      QStringLiteral("mm/yyyy"));
            for (const QString &spalte : {QString::number(++nummer), monat, z.Feld(11), z.Feld(12), z.Feld(15), text})
                Report.PrintTab(spalte);
            Report.NewLine();
        });
    } catch (...) {
        RollbackIfActive(tr);
        throw;
    }
    CommitIfActive(tr);
    // The row counter doubles as the result: it is still 0 when no item came.
    return nummer > 0;
}
