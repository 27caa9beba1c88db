/*
 * Implements part of the cash book's service: reading closing dates, entering a year's monthly
 * amounts, replacing short names, drawing receipt numbers and clearing the whole book. Closing
 * dates are read in a short read-only transaction of their own. The writes started here run in one
 * write action that takes effect as a whole, while receipt numbers are drawn in the caller's
 * transaction. The two operations that change the book at large go ahead only after a question and
 * a backup check.
 */
#include "dm_KUB.h"

#include "FbQuery.h"
#include "FbTransaction.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Delete.h"
#include "dm_Fast.h"
#include "dm_KUB_Sql.h"
#include "dm_OT.h"
#include "dm_PAR.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

const QString KubModulName = QStringLiteral("Kassenbuch und Budget");

namespace {

FbConnection &Verbindung()
{
    return Datenbank().dbMandant.Connection();
}

// The closing date the statement reads (one date column, NULL when never closed).
TDateTime AbschlussLesen(const QString &Sql, int ID)
{
    // A separate read-committed transaction sees only committed data, not the pending changes of a
    // write action still running.
    FbTransaction lesen(Verbindung(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
    FbQuery q(lesen);
    SetSQL(q, Sql);
    q.param(QStringLiteral("ID")).setInt(ID);
    ExecQuery(q);
    // A missing row and a NULL date both give an unset date. The time of day is cut off so that
    // callers compare whole days.
    const TDateTime abschluss = q.eof() || q.field(0).isNull() ? TDateTime() : q.field(0).asDateTime().datePart();
    q.close();
    lesen.commit();
    return abschluss;
}

}  // namespace

// Account 7 with "KUB_B" gives "KUB_B0007"; an id of more than four digits is kept whole.
QString KubParameterName(const QString &Stamm, int KubID)
{
    return Stamm + QString::number(KubID).rightJustified(4, u'0');
}

TdmKUB::TdmKUB() = default;

TdmKUB::~TdmKUB() = default;

TDateTime TdmKUB::GetKassenabschluss(int KubID)
{
    return AbschlussLesen(QStringLiteral("SELECT  B.KABSCHLUSS  FROM QJ_KUB B  WHERE B.ID = :ID"), KubID);
}

// Through the LEFT JOIN an entry without a matching account still returns a row, with a NULL date,
// and so counts as never closed.
TDateTime TdmKUB::KassenabschlussDesEintrags(int EintragID)
{
    return AbschlussLesen(
        QStringLiteral("SELECT  B.KABSCHLUSS  FROM QJ_KUBEA E  LEFT JOIN QJ_KUB B ON B.ID=E.KUB_ID WHERE E.ID = :ID"),
        EintragID);
}

bool TdmKUB::BetragMonatlichEintragen(const QString &Beleg, const QString &Kurz, int KstID, int KatID, int KubID,
                                      Currency Betrag, TDateTime Jahr)
{
    const TDateTime abschluss = GetKassenabschluss(KubID);
    TSchreibAktion aktion(Verbindung());
    FbQuery q(aktion.Transaktion());
    TDateTime monat = JahrAnfang(Jahr);
    // The month advances in the loop header, so a month skipped by continue still moves on to the
    // next.
    for (int i = 0; i < 12; ++i, monat = MonateAddieren(1, monat)) {
        // Only a first of the month strictly after the closing date is booked. A closing on 31
        // March leaves April to December, nine entries; a closing on 1 April also shuts out April.
        if (abschluss.isSet() && !(monat > abschluss))
            continue;
        SetSQL(q, QStringLiteral("INSERT INTO QJ_KUBEA (ID, KUB_ID, KAT_ID, KST_ID, BELEG, BETRAG, KURZ, DATUM, "
                                 "ERFASSTVON, ERFASSTAM) VALUES (GEN_ID(QJ_KUBEA, 1), :KUB_ID, :KAT_ID, :KST_ID, "
                                 ":BELEG, :BETRAG, :KURZ, :DATUM, :ERFASSTVON, :ERFASSTAM)"));
        q.param(QStringLiteral("KUB_ID")).setInt(KubID);
        KubSql::IntOderNull(q, QStringLiteral("KAT_ID"), KatID);
        KubSql::IntOderNull(q, QStringLiteral("KST_ID"), KstID);
        q.param(QStringLiteral("BELEG")).setText(Beleg.left(60));
        q.param(QStringLiteral("BETRAG")).setCurrency(Betrag);
        // The month is appended before the cut to 60 characters. It takes eight with its blank, so
        // it stays complete for a Kurz of up to 52 characters.
        const QString kurz = Kurz + u' ' + monat.toDate().toString(QStringLiteral("MM/yyyy"));
        q.param(QStringLiteral("KURZ")).setText(kurz.left(60));
        q.param(QStringLiteral("DATUM")).setDate(monat);
        KubSql::IntOderNull(q, QStringLiteral("ERFASSTVON"), Datenbank().BearbeiterID());
        q.param(QStringLiteral("ERFASSTAM")).setDateTime(AktDatum());
        ExecQuery(q);
    }
    // Reached only when every insert succeeded; an exception before it leaves none of the months
    // booked.
    aktion.Commit();
    return true;
}

bool TdmKUB::KurznamenAusKategorie()
{
    if (!JaNeinFrage(QStringLiteral("Wollen Sie den Kurznamen aller Umsätze\rdurch den Kurznamen der zugehörigen "
                                    "Kategorie ersetzen?")))
        return false;
    if (dmPAR().DatensicherungFehlt())
        return false;
    TSchreibAktion::Ausfuehren(Verbindung(), [](FbTransaction &T) {
        FbQuery q(T);
        // The condition spares entries without a category: the subquery would find no row for them
        // and set KURZ to NULL.
        ExecSQL(q, QStringLiteral("UPDATE QJ_KUBEA E SET E.KURZ = (SELECT K.KURZ FROM QJ_KUBKAT K WHERE K.ID=E.KAT_ID) "
                                  "WHERE E.KAT_ID>0"));
    });
    return true;
}

void TdmKUB::NeueBelegnummer(TSchreibAktion &Aktion, int Modus, int Format, QString &Beleg, int KubID, TDateTime Datum)
{
    NeueBelegnummer(Aktion.Transaktion(), Modus, Format, Beleg, KubID, Datum);
}

// The query runs on T, so the number is drawn within the caller's transaction, and this method
// does not commit it.
void TdmKUB::NeueBelegnummer(FbTransaction &T, int Modus, int Format, QString &Beleg, int KubID, TDateTime Datum)
{
    FbQuery q(T);
    dmOT().NeueKubBelegnummer(q, Modus, Beleg, KubID, Datum, Format);
}

bool TdmKUB::AllesLoeschen()
{
    if (dmPAR().DatensicherungFehlt())
        return false;
    if (!ConfirmBox(QStringLiteral("Wollen Sie wirklich alle Eingaben für ") + KubModulName +
                    QStringLiteral(" löschen?")))
        return false;
    TSchreibAktion aktion(Verbindung());
    // Returning here skips Commit, so a deletion that reports failure does not take effect.
    if (!dmDelete()->DeleteKassenbuch(aktion.Transaktion()))
        return false;
    aktion.Commit();
    // Reloads only after the commit, once the deletion stands.
    dmFast().LoadAll();
    return true;
}

TdmKUB &dmKUB()
{
    return SingleInstance<TdmKUB>::get();
}

// References obtained earlier from dmKUB() must not be used after this call.
void FreeDmKUB()
{
    SingleInstance<TdmKUB>::release();
}
