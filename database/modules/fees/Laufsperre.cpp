// The rows of QJ_PAR the runs lock: one per kind, and one all kinds share.

#include "Laufsperre.h"

#include "Exceptions.h"
#include "FbConnection.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "GermanFormat.h"
#include "TDateTime.h"
#include "ZeileSperren.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <initializer_list>

namespace {

// Each kind's row and its message. The annual debit holds the first fee date, so that it
// cannot change under the run; the dunning run its mode.
struct LsArt {
    TLaufArt Art;
    const char *Zeile;
    const char16_t *Meldung;
};
constexpr LsArt LsArten[] = {
    {TLaufArt::Jahressoll, "BV_BEGINNTAM", u"Die Jahressollstellung läuft gerade an einem anderen Arbeitsplatz."},
    {TLaufArt::Zahlungslauf, "ZAHLUNGSLAUF",
     u"Ein Zahlungslauf läuft gerade an einem anderen Arbeitsplatz. Bitte versuchen Sie es später noch einmal."},
    {TLaufArt::Mahnlauf, "MAHN_MODUS", u"Der Mahnlauf läuft gerade an einem anderen Arbeitsplatz."},
};

const LsArt &LsDerArt(TLaufArt Art)
{
    for (const LsArt &art : LsArten)
        if (art.Art == Art)
            return art;
    return LsArten[1];
}

QString LsZeile(TLaufArt Art)
{
    return QLatin1String(LsDerArt(Art).Zeile);
}

const QString LsAlleLaeufe = QStringLiteral("LAEUFE");

// Makes the row in an action of its own, so that a claim finds it.
void LsAnlegen(FbConnection &Connection, const QString &Name)
{
    FbTransaction anlage(Connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
    FbQuery query(anlage);
    try {
        SetSQL(query, QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE NAME=:NAME"));
        query.param(QStringLiteral("NAME")).setText(Name);
        ExecQuery(query);
        const bool vorhanden = query.field(0).asInt() > 0;
        query.close();
        if (!vorhanden) {
            SetSQL(query, QStringLiteral("INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (GEN_ID(QJ_PAR, 1), :NAME, '')"));
            query.param(QStringLiteral("NAME")).setText(Name);
            ExecQuery(query);
        }
        anlage.commit();
    } catch (const FbError &) {
        // Made meanwhile by another workstation: the claim finds it.
        RollbackIfActive(anlage);
    }
}

// Locks the row for the rest of the transaction; false when another transaction holds it.
bool LsSperren(FbTransaction &Transaktion, const QString &Name)
{
    FbQuery query(Transaktion);
    SetSQL(query, QStringLiteral("SELECT ID FROM QJ_PAR WHERE NAME=:NAME"));
    query.param(QStringLiteral("NAME")).setText(Name);
    ExecQuery(query);
    const int id = query.field(0).asInt();
    query.close();
    return ZeileHalten(Transaktion, QStringLiteral("QJ_PAR"), id);
}

// True when a run of kind Art holds its row; tried in a transaction of its own that is rolled
// back at once.
bool LsLaeuft(FbConnection &Connection, const LsArt &Art)
{
    FbTransaction probe(Connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadWrite);
    const bool frei = LsSperren(probe, QLatin1String(Art.Zeile));
    RollbackIfActive(probe);
    return !frei;
}

// The kind of the run that holds the runs' row: its own row is held too.
QString LsLaufendeMeldung(FbConnection &Connection, TLaufArt Ausser)
{
    for (const LsArt &art : LsArten) {
        if (art.Art != Ausser && LsLaeuft(Connection, art))
            return QString::fromUtf16(art.Meldung);
    }
    // The other run has just ended or not yet claimed its kind.
    return QStringLiteral("Ein anderer Lauf läuft gerade an einem anderen Arbeitsplatz. Bitte versuchen Sie es später "
                          "noch einmal.");
}

QString LsFehlendeBeitraege(TDateTime Bis)
{
    return JahressollNichtBeendet(Bis) +
           QStringLiteral(" Die Beiträge, die sie noch nicht gestellt hat, fehlen in diesem Lauf.");
}

}  // namespace

QString LaufLaeuftMeldung(TLaufArt Art)
{
    return QString::fromUtf16(LsDerArt(Art).Meldung);
}

QString LaufBelegtMeldung()
{
    return LaufLaeuftMeldung(TLaufArt::Zahlungslauf);
}

QString LaufAbgelehnt(FbTransaction &Transaktion, TLaufArt Art)
{
    FbConnection &connection = Transaktion.connection();
    const QString zeile = LsZeile(Art);
    for (const QString &name : {zeile, LsAlleLaeufe})
        LsAnlegen(connection, name);
    if (!LsSperren(Transaktion, zeile))
        return LaufLaeuftMeldung(Art);
    if (!LsSperren(Transaktion, LsAlleLaeufe))
        return LsLaufendeMeldung(connection, Art);
    return QString();
}

void LaufBeanspruchen(FbTransaction &Transaktion, TLaufArt Art)
{
    const QString abgelehnt = LaufAbgelehnt(Transaktion, Art);
    if (!abgelehnt.isEmpty())
        throw Exception(abgelehnt);
}

QString JahressollOffenParameter()
{
    return QStringLiteral("BV_JAHRESSOLL_OFFEN");
}

QString JahressollNichtBeendet(TDateTime Bis)
{
    return QStringLiteral("Die letzte Jahressollstellung bis ") + GermanFormat::formatDate(Bis) +
           QStringLiteral(" wurde nicht beendet.");
}

TJahressollOffen LaufJahressollFragen(FbConnection &Connection, bool Testlauf)
{
    TJahressollOffen r;
    {
        FbTransaction lesen(Connection, FbIsolation::ReadCommitted, FbLockWait::NoWait, FbAccess::ReadOnly);
        FbQuery query(lesen);
        r.Bis = dmOT().GetParDate(query, JahressollOffenParameter());
        query.close();
        CommitIfActive(lesen);
    }
    // An annual debit that is on is no unfinished one: the claim refuses the run with its name.
    if (!r.Bis.isSet() || LsLaeuft(Connection, LsDerArt(TLaufArt::Jahressoll)))
        return TJahressollOffen();
    r.Zeile = LsFehlendeBeitraege(r.Bis);
    r.Buchen = Testlauf || ConfirmBox(r.Zeile + QStringLiteral("\rSoll der Lauf trotzdem gebucht werden?"));
    return r;
}

void LaufJahressollNachpruefen(FbTransaction &Transaktion, bool Testlauf, TJahressollOffen &Antwort)
{
    if (!Antwort.Buchen)
        return;
    FbQuery query(Transaktion);
    const TDateTime offen = dmOT().GetParDate(query, JahressollOffenParameter());
    query.close();
    if (!offen.isSet()) {
        Antwort = TJahressollOffen();
        return;
    }
    if (Antwort.Bis.isSet() && offen == Antwort.Bis)
        return;
    Antwort.Bis = offen;
    Antwort.Zeile = LsFehlendeBeitraege(offen);
    Antwort.Buchen = Testlauf;
}

TJahressollOffen LaufBuchendBeanspruchen(FbTransaction &Transaktion, bool Testlauf)
{
    TJahressollOffen antwort = LaufJahressollFragen(Transaktion.connection(), Testlauf);
    LaufBeanspruchen(Transaktion);
    LaufJahressollNachpruefen(Transaktion, Testlauf, antwort);
    return antwort;
}
