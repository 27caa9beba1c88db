// The annual debit run over all children: one write action per child, the error list, the
// claim that keeps other runs out meanwhile, and the mark of a run that did not end.

#include "dm_Beitrag.h"

#include "Exceptions.h"
#include "FbError.h"
#include "GermanFormat.h"
#include "Laufsperre.h"
#include "SchreibAktion.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QElapsedTimer>
#include <QTime>

namespace {

const QString JahressollText = QStringLiteral("Jahressoll erstellen ...");

int JahressollAnzahl(FbQuery &Query, const QString &SQL, int KitaID)
{
    SetSQL(Query, SQL);
    if (KitaID != 0)
        Query.param(QStringLiteral("KITA_ID")).setInt(KitaID);
    ExecQuery(Query);
    const int anzahl = Query.field(0).asInt();
    Query.close();
    return anzahl;
}

// A run that has begun and not ended leaves the date it ran to, so that the next run says so
// and reaches that date too.
const QString JahressollOffen = JahressollOffenParameter();

// The first fee date's row exists before the run claims it, holding the date the run starts
// from.
void JahressollBeginnAnlegen(FbConnection &Connection, TDateTime Von)
{
    TSchreibAktion anlage(Connection, FbLockWait::NoWait);
    FbQuery query(anlage.Transaktion());
    SetSQL(query, QStringLiteral("SELECT COUNT(*) FROM QJ_PAR WHERE NAME=:NAME"));
    query.param(QStringLiteral("NAME")).setText(QStringLiteral("BV_BEGINNTAM"));
    ExecQuery(query);
    const bool vorhanden = query.field(0).asInt() > 0;
    query.close();
    if (vorhanden)
        return;
    dmOT().SetPar(query, QStringLiteral("BV_BEGINNTAM"), GermanFormat::formatDate(Von));
    anlage.Commit();
}

// Marks the run as begun up to Bis, in an action of its own that commits at once.
void JahressollBegonnen(FbConnection &Connection, TDateTime Bis)
{
    TSchreibAktion marke(Connection, FbLockWait::NoWait);
    FbQuery query(marke.Transaktion());
    dmOT().SetPar(query, JahressollOffen, GermanFormat::formatDate(Bis));
    marke.Commit();
}

// The reason of a failure on one line of the protocol, in German (the database error report
// puts the engine's own lines into the log).
QString JahressollGrund(const std::exception &E)
{
    QString text = FehlerText(E);
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return QStringLiteral("  ") + text.simplified();
}

}  // namespace

bool TdmBeitrag::ErstelleJahressoll(bool ShowFinish, TDateTime Bis)
{
    TdmFast &fast = dmFast();
    TdmOT &ot = dmOT();
    const TDateTime von = fast.ParDate(QStringLiteral("BV_BEGINNTAM"));
    try {
        ot.PruefeKommunalanteilBeginn();
    } catch (const EAbort &) {
        return false;
    }
    sl_Fehler.clear();

    const int sperren = JahressollAnzahl(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_LOCK WHERE QUELLE_ID=3"), 0);
    CommitIfActive(trans);
    if (sperren != 0) {
        ShowInfoBox(QStringLiteral("Es sind ") + QString::number(sperren) +
                    QStringLiteral(" Elternhäuser durch andere Bearbeiter gesperrt."));
        return false;
    }

    // The run's own action holds the claim until the run ends: no other run over the debit
    // items starts meanwhile, and the first fee date cannot change under the run.
    FbConnection &connection = Datenbank().dbMandant.Connection();
    JahressollBeginnAnlegen(connection, von);
    TSchreibAktion lauf(connection, FbLockWait::NoWait);
    FbQuery laufQuery(lauf.Transaktion());
    const QString abgelehnt = LaufAbgelehnt(lauf.Transaktion(), TLaufArt::Jahressoll);
    if (!abgelehnt.isEmpty()) {
        ShowInfoBox(abgelehnt);
        return false;
    }
    const TDateTime offen = ot.GetParDate(laufQuery, JahressollOffen);
    laufQuery.close();
    if (offen.isSet()) {
        ShowInfoBox(JahressollNichtBeendet(offen) + QStringLiteral(" Dieser Lauf vervollständigt sie."));
        if (offen > Bis)
            Bis = offen;
    }
    JahressollBegonnen(connection, Bis);

    const int kitaID = Datenbank().KitaID();
    const QString filter = kitaID != 0 ? QStringLiteral(" WHERE KITA_ID=:KITA_ID") : QString();
    const int anzahl = JahressollAnzahl(qu, QStringLiteral("SELECT COUNT(*) FROM QJ_KIND") + filter, kitaID);

    QElapsedTimer dauer;
    dauer.start();
    bool abgebrochen = false;
    // Each child is an action of its own on one transaction object, so that the statements of
    // the annual debit are prepared once for the whole run.
    FbTransaction kindTransaktion(connection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadWrite);
    FbDataSet dataSet(kindTransaktion);
    FbQuery query(kindTransaktion);
    {
        ProgressScope tacho(QString(), JahressollText, anzahl);
        // Read as a cursor, so that the run holds one child at a time however many there are.
        FbQuery &kinder = qu;
        SetSQL(kinder, QStringLiteral("SELECT ID,KURZ,KITA_ID FROM QJ_KIND") + filter +
                           QStringLiteral(" ORDER BY KITA_ID,KURZ"));
        if (kitaID != 0)
            kinder.param(QStringLiteral("KITA_ID")).setInt(kitaID);
        ExecQuery(kinder);
        for (; !kinder.eof(); kinder.next()) {
            const int kindID = kinder.field(0).asInt();
            const QString kurz = kinder.field(1).asText();
            const int kita = kinder.field(2).asInt();
            tacho.step(QStringLiteral("Jahressoll Kita ") + QStringLiteral("%1").arg(kita, 4, 10, QLatin1Char('0')) +
                       u' ' + kurz);
            if (tacho.cancelled()) {
                abgebrochen = true;
                break;
            }
            try {
                TSchreibAktion aktion(kindTransaktion);
                ot.ErstelleJahressollKind(dataSet, query, kindID, von, Bis, false, true);
                dataSet.close();
                query.close();
                aktion.Commit();
            } catch (const std::exception &e) {
                // The child's action has rolled back whatever it wrote.
                QString kitaKurz;
                fast.GetKitaKurz(kita, kitaKurz);
                sl_Fehler.append(QStringLiteral("Fehler bei ") + kitaKurz + QStringLiteral(" Kind ") + kurz);
                sl_Fehler.append(JahressollGrund(e));
                if (dynamic_cast<const FbError *>(&e)) {
                    ShowFIBError(e, QString());
                    abgebrochen = true;
                    break;
                }
            }
        }
        kinder.close();
        CommitIfActive(trans);

        if (!abgebrochen) {
            ot.SetPar(laufQuery, QStringLiteral("BV_JAHRESSOLL_") + QString::number(JahrVon(Bis)),
                      GermanFormat::formatDateTime(AktDatumZeit()));
            ot.SetPar(laufQuery, JahressollOffen, QString());
            laufQuery.close();
            lauf.Commit();
        }
        if (!sl_Fehler.isEmpty())
            TdmOT::ZeigeListe(sl_Fehler, QStringLiteral("Fehler bei der Jahressollstellung"));
    }
    if (ShowFinish)
        ShowInfoBox(JahressollText + QStringLiteral(" nach ") +
                    QTime::fromMSecsSinceStartOfDay(static_cast<int>(dauer.elapsed())).toString(QStringLiteral("hh:mm:ss")) +
                    (abgebrochen ? QStringLiteral(" abgebrochen.") : QStringLiteral(" beendet.")));
    return !abgebrochen;
}
