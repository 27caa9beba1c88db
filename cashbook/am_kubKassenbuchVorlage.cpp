/*
 * Prints a list of cash-book entries, chosen either by account and period or by a ready-made
 * statement. A Vorbereiten method stores the choice in the F members and Werte, StartPrintRun
 * turns it into the open data set dt and the totals in Werte, and ZeileLaden then moves dt to one
 * row at a time. Whether FSQL is empty decides between the two ways. Rows and sums share Bedingung
 * and Binden, but the sums leave out category and cost centre.
 */
#include "am_kubKassenbuchVorlage.h"

#include "SingleInstances.h"
#include "dm_KUB.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_str.h"

#include <QGroupBox>
#include <QLayout>
#include <QVBoxLayout>

namespace {

// Key 0 and unknown keys take the default. ID closes each order, so entries that agree in all
// other columns still print in a fixed sequence.
QString OrderBy(int Key)
{
    switch (Key) {
    case 1:
        return QStringLiteral(" ORDER BY BELEG,DATUM,KURZ,ID");
    case 2:
        return QStringLiteral(" ORDER BY DATUM,BELEG,KURZ,ID");
    default:
        return QStringLiteral(" ORDER BY DATUM,KURZ,BELEG,ID");
    }
}

}  // namespace

Tam_kubKassenbuchVorlage::Tam_kubKassenbuchVorlage(QWidget *parent) : TkubUmsatzDruck(parent)
{
    setObjectName(QStringLiteral("am_kubKassenbuchVorlage"));
    setWindowTitle(KubModulName + QStringLiteral(" Umsätze drucken"));
    auto *box = new QGroupBox(QStringLiteral("sortiert nach"), pc_Auswahl);
    box->setObjectName(QStringLiteral("gb_OrderBy"));
    cb_OrderBy = new TvzkKeyComboBox(box);
    cb_OrderBy->setObjectName(QStringLiteral("cb_OrderBy"));
    cb_OrderBy->setProperty("tag", 99);
    (new QVBoxLayout(box))->addWidget(cb_OrderBy);
    cb_OrderBy->AddKeyInt(0, QStringLiteral("nach Datum,Namen"));
    cb_OrderBy->AddKeyInt(1, QStringLiteral("nach Belegnummer"));
    cb_OrderBy->AddKeyInt(2, QStringLiteral("nach Datum,Belegnummer"));
    cb_OrderBy->SetKeyAsInteger(0);
    if (auto *layout = qobject_cast<QBoxLayout *>(pc_Auswahl->layout()))
        layout->insertWidget(1, box);
}

// Gives an empty text when nothing restricts the rows, so callers add WHERE only to a non-empty
// result. Both dates are inclusive.
QString Tam_kubKassenbuchVorlage::Bedingung(TDateTime Von, TDateTime Bis, bool MitZuordnung) const
{
    QString w;
    if (Werte.KubID)
        w = QStringLiteral("KUB_ID=:KUB_ID");
    if (Von.isSet())
        w = SqlAnd(w, QStringLiteral("DATUM >= :VON"));
    if (Bis.isSet())
        w = SqlAnd(w, QStringLiteral("DATUM <= :BIS"));
    if (MitZuordnung && FKatID)
        w = SqlAnd(w, QStringLiteral("KAT_ID=:KAT_ID"));
    if (MitZuordnung && FKstID)
        w = SqlAnd(w, QStringLiteral("KST_ID=:KST_ID"));
    return w;
}

// The tests must stay the same as in Bedingung, and the call must get the same arguments, or a
// parameter is left unbound or bound without being in the statement. It is a template because it
// serves both dt and qu.
template <class Q> void Tam_kubKassenbuchVorlage::Binden(Q &Query, TDateTime Von, TDateTime Bis, bool MitZuordnung) const
{
    if (Werte.KubID)
        Query.param(QStringLiteral("KUB_ID")).setInt(Werte.KubID);
    if (Von.isSet())
        Query.param(QStringLiteral("VON")).setDate(Von);
    if (Bis.isSet())
        Query.param(QStringLiteral("BIS")).setDate(Bis);
    if (MitZuordnung && FKatID)
        Query.param(QStringLiteral("KAT_ID")).setInt(FKatID);
    if (MitZuordnung && FKstID)
        Query.param(QStringLiteral("KST_ID")).setInt(FKstID);
}

void Tam_kubKassenbuchVorlage::VorbereitenSQL(const QString &SQL, const QString &Ueberschrift)
{
    Werte = TkubUmsatzWerte();
    Werte.Ueberschrift = Ueberschrift;
    FSQL = SQL;
    FKstID = FKatID = 0;
    FVon = FBis = TDateTime();
}

bool Tam_kubKassenbuchVorlage::DruckeSQL(const QString &SQL, const QString &Ueberschrift)
{
    VorbereitenSQL(SQL, Ueberschrift);
    return Execute(QStringLiteral("KuB_Umsätze"), QString());
}

void Tam_kubKassenbuchVorlage::VorbereitenZeitraum(int KubID, const QString &Ueberschrift, int KstID, int KatID,
                                                   TDateTime Von, TDateTime Bis)
{
    Werte = TkubUmsatzWerte();
    Werte.KubID = KubID;
    Werte.Ueberschrift = Ueberschrift;
    // StartPrintRun takes a non-empty FSQL first, so a statement left from an earlier run would
    // otherwise win over the period.
    FSQL.clear();
    FKstID = KstID;
    FKatID = KatID;
    FVon = Von.datePart();
    FBis = Bis.datePart();
}

bool Tam_kubKassenbuchVorlage::DruckeZeitraum(int KubID, const QString &Ueberschrift, int KstID, int KatID,
                                              TDateTime Von, TDateTime Bis)
{
    VorbereitenZeitraum(KubID, Ueberschrift, KstID, KatID, Von, Bis);
    return Execute(QStringLiteral("KuB_Umsätze"), QString());
}

// SUM without grouping returns one row even when nothing matches, so field 0 can be read without
// an eof test.
Currency Tam_kubKassenbuchVorlage::Summe(const QString &Zusatz, TDateTime Von, TDateTime Bis)
{
    const QString w = SqlAnd(Bedingung(Von, Bis, false), Zusatz);
    qu.setSql(QStringLiteral("SELECT SUM(BETRAG) FROM QJ_KUBEA") + (w.isEmpty() ? QString() : QStringLiteral(" WHERE ") + w));
    Binden(qu, Von, Bis, false);
    if (Zusatz.contains(QStringLiteral(":GRENZE")))
        qu.param(QStringLiteral("GRENZE")).setDate(FVon);
    qu.execute();
    const Currency summe = qu.field(0).asCurrency();
    qu.close();
    return summe;
}

void Tam_kubKassenbuchVorlage::StartPrintRun()
{
    TkubUmsatzDruck::StartPrintRun();
    dt.close();
    if (FSQL.isEmpty()) {
        const QString w = Bedingung(FVon, FBis, true);
        SetSelectSQL(dt, QStringLiteral("SELECT * FROM QJ_KUBEA") + (w.isEmpty() ? QString() : QStringLiteral(" WHERE  ") + w) +
                             OrderBy(cb_OrderBy->KeyAsInteger()));
        Binden(dt, FVon, FBis, true);
        dt.open();
        // The sums keep to the account and the period; ignored entries count.
        Werte.VonBisSaldo = Summe(QString(), FVon, FBis);
        // Expenses stay negative. With 100 before the period, 50 in and 20 out, Einnahmen is 50,
        // Ausgaben -20, VonBisSaldo 30 and Endsaldo 130.
        Werte.Einnahmen = Summe(QStringLiteral("BETRAG>0"), FVon, FBis);
        Werte.Ausgaben = Summe(QStringLiteral("BETRAG<0"), FVon, FBis);
        // Both dates are left unset so that GRENZE alone limits the sum; it excludes the start
        // day, which already counts in the period. Without a start date nothing lies before the
        // period and the opening balance is zero.
        Werte.Anfangssaldo = FVon.isSet() ? Summe(QStringLiteral("DATUM<:GRENZE"), TDateTime(), TDateTime()) : Currency();
        Werte.Endsaldo = Summe(QString(), TDateTime(), FBis);
        Werte.Von = FVon;
        Werte.Bis = FBis;
    } else {
        // A given statement keeps its own order; cb_OrderBy has no effect here.
        SetSelectSQL(dt, FSQL);
        dt.open();
        // The statement may lack either column; its totals or dates then stay zero or unset.
        const bool betrag = dt.fieldIndex(QStringLiteral("BETRAG")) >= 0;
        const bool datum = dt.fieldIndex(QStringLiteral("DATUM")) >= 0;
        Werte.Einnahmen = Werte.Ausgaben = Werte.Anfangssaldo = Currency();
        Werte.Von = Werte.Bis = TDateTime();
        for (dt.first(); !dt.eof(); dt.next()) {
            if (betrag) {
                const Currency b = dt.field(QStringLiteral("BETRAG")).asCurrency();
                (b > Currency() ? Werte.Einnahmen : Werte.Ausgaben) += b;
            }
            if (datum && !dt.field(QStringLiteral("DATUM")).isNull()) {
                const TDateTime d = dt.field(QStringLiteral("DATUM")).asDateTime().datePart();
                // The printed period runs from the earliest to the latest date found, whatever the
                // row order; rows without a date are skipped.
                if (!Werte.Von.isSet() || d < Werte.Von)
                    Werte.Von = d;
                if (!Werte.Bis.isSet() || d > Werte.Bis)
                    Werte.Bis = d;
            }
        }
        Werte.Endsaldo = Werte.Einnahmen + Werte.Ausgaben;
        Werte.VonBisSaldo = Werte.Endsaldo;
    }
    // Goes to the end before counting, so that the count covers rows not fetched yet, then back to
    // the start for printing.
    dt.last();
    Werte.Anzahl = dt.recordCount();
    dt.first();
    Werte.Stand = Werte.Anfangssaldo;
}

// False tells that the row could not be reached, because dt is closed or stopped at another
// record.
bool Tam_kubKassenbuchVorlage::ZeileLaden(int Nummer)
{
    if (!dt.isOpen())
        return false;
    dt.setRecNo(Nummer);
    return dt.recNo() == Nummer;
}

Tam_kubKassenbuchVorlage &am_kubKassenbuchVorlage()
{
    return SingleInstance<Tam_kubKassenbuchVorlage>::get();
}

void FreeAm_kubKassenbuchVorlage()
{
    SingleInstance<Tam_kubKassenbuchVorlage>::release();
}
