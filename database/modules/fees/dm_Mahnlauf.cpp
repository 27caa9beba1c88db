// The module, the default settings, the run over the payers and the protocol lines.

#include "dm_Mahnlauf.h"
#include "dm_Mahnlauf_Anweisungen.h"

#include "Exceptions.h"
#include "GermanFormat.h"
#include "Laufsperre.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "vz7_fib.h"
#include "vz7_sys.h"
#include "vz7_str.h"
#include "vz7_str_numbers.h"

#include <optional>

// Carries out a dunning run from its settings to the closing protocol line. Mahnlauf() copies its
// arguments into members, claims the run against others, collects the payers with open lines and
// passes them one by one to MahneZahler() inside a single write action. OffenSQL() and
// BindeOffen() belong together: the first builds the condition for open lines, the second fills
// the parameters that condition ended up with. The members are the shared state of the running
// run, so they must be set before any of these helpers is called, and the pointers among them hold
// only until Mahnlauf() returns.
TdmMahnlauf &dmMahnlauf()
{
    return SingleInstance<TdmMahnlauf>::get();
}

void FreeDmMahnlauf()
{
    SingleInstance<TdmMahnlauf>::release();
}

TdmMahnlauf::TdmMahnlauf() = default;
TdmMahnlauf::~TdmMahnlauf() = default;

void TdmMahnlauf::SetzeStandardParameter(int Modus)
{
    TdmPAR &par = dmPAR();
    par.SetzeGemeinsam([&] {
        par.SetInteger(QStringLiteral("MAHN_MODUS"), Modus);
        // The level number is also its fee: level 2 writes MAHN_GEBUEHR_2 as 2,00. The bound 3
        // matches MAHN_MAXMAHNSTUFE below, so no level within the default maximum lacks a fee.
        for (int stufe = 1; stufe <= 3; ++stufe)
            par.SetCurrency(QStringLiteral("MAHN_GEBUEHR_%1").arg(stufe), Currency(stufe));
        par.SetCurrency(QStringLiteral("MAHN_MINDESTBETRAG"), Currency(10));
        par.SetInteger(QStringLiteral("MAHN_ABSTAND"), 14);
        par.SetInteger(QStringLiteral("MAHN_MAXMAHNSTUFE"), 3);
    });
}

QString TdmMahnlauf::ProtokollZeile(const QString &Label, const QString &Wert)
{
    // 40 + 1 + 40 gives 81 characters; a longer label is cut so that the values stay in one
    // column.
    return FixLeft(Label, 40, u' ') + u' ' + FixLeft(Wert, 40, u' ');
}

QString TdmMahnlauf::MahnungsZeile(const QString &Text, Currency Betrag)
{
    return FixLeft(Text, 60, u' ') + u' ' + PadLeft(GermanFormat::formatCurrency(Betrag), 10);
}

void TdmMahnlauf::Zeile(const QString &Text)
{
    // Without a protocol the line is dropped, so callers need no test of their own.
    if (FProtokoll)
        FProtokoll->append(Text);
}

Currency TdmMahnlauf::Gebuehr(int Stufe) const
{
    // Level 1 sits at index 0. With three fees loaded, level 3 reads index 2, while levels 0 and 4
    // give a zero fee instead of reading outside the list.
    return Stufe >= 1 && Stufe <= FGebuehren.size() ? FGebuehren.at(Stufe - 1) : Currency();
}

int TdmMahnlauf::Mahnlauf(int KitaID, int ZahlerID, QStringList *Protokoll, bool MahngebuehrenMahnen, int Modus,
                          bool ZahlungenIgnorieren, bool MitMahnstop, int MaxMahnstufe, int Abstand,
                          TDateTime FaelligBis, Currency Mindestbetrag, const QString &Kurz, TDateTime Mahndatum,
                          Currency &Summe, int &MahnID, FbTransaction *Laufend)
{
    FKitaID = KitaID;
    FMahngebuehrenMahnen = MahngebuehrenMahnen;
    FModus = Modus;
    FZahlungenIgnorieren = ZahlungenIgnorieren;
    FMitMahnstop = MitMahnstop;
    FMaxMahnstufe = MaxMahnstufe;
    FAbstand = Abstand;
    // The time of day is cut off because the limit is compared with the lines' DATUM as a plain
    // date.
    FFaelligBis = FaelligBis.datePart();
    FMindestbetrag = Mindestbetrag;
    FMahndatum = Mahndatum.datePart();
    // Needs FMahndatum from the line above; a name of blanks counts as none.
    FKurz = Kurz.trimmed().isEmpty() ? QStringLiteral("Mahnlauf vom ") + GermanFormat::formatDate(FMahndatum) : Kurz;
    FMahnID = 0;
    FProtokoll = Protokoll;
    // Cleared before the first possible exit, so a refused, cancelled or failed run hands back
    // zero for both.
    Summe = Currency();
    MahnID = 0;
    // Clears the pointers on each way out, exceptions included. The module outlives the call,
    // whereas the protocol belongs to the caller and the statements are local to the try block
    // below.
    struct Ende {
        TdmMahnlauf *m;
        ~Ende() { m->FProtokoll = nullptr; m->FSql = nullptr; }
    } ende{this};

    // The row to claim exists before the run.
    dmPAR().GetInteger(QStringLiteral("MAHN_MODUS"), 0);
    FbConnection &connection = Datenbank().dbMandant.Connection();
    // Held until the run ends: a second dunning run would miss the letters of this one (they are
    // not committed yet) and remind the same payers again; another run would book the items.
    // Inside a running transaction the claim is that transaction's, as its other runs' are.
    std::optional<TSchreibAktion> anspruch;
    // Declared outside the try block, so it outlives the booking action: the claim is still held
    // while that one commits or rolls back. NoWait keeps the user from waiting behind another run.
    if (!Laufend)
        anspruch.emplace(connection, FbLockWait::NoWait);
    const QString abgelehnt = LaufAbgelehnt(Laufend ? *Laufend : anspruch->Transaktion(), TLaufArt::Mahnlauf);
    if (!abgelehnt.isEmpty()) {
        Zeile(abgelehnt);
        ShowInfoBox(abgelehnt);
        return 0;
    }

    // The module is reused, so the fees of an earlier run must go first. The loop then puts level
    // n at index n - 1, as Gebuehr() expects.
    FGebuehren.clear();
    for (int stufe = 1; stufe <= FMaxMahnstufe; ++stufe)
        FGebuehren.append(dmPAR().GetCurrency(QStringLiteral("MAHN_GEBUEHR_%1").arg(stufe), Currency()));

    // Totals are kept in locals and reach the caller's Summe only after the commit.
    int anzahl = 0;
    Currency summe;
    try {
        TSchreibAktion aktion(connection, Laufend, FbLockWait::Default);
        // Declared after the action and therefore destroyed before it, so the statements are gone
        // when a cancelled or failed action rolls back.
        TMahnlaufAnweisungen sql(aktion.Transaktion());
        FSql = &sql;

        struct Zahler {
            int ID;
            QString Kurz, Mahnstop, Mahnsperre;
        };
        QList<Zahler> zahler;
        // OffenSQL() begins at FROM, so the column list goes in front. The grouping turns a
        // payer's many open lines into one row.
        FbQuery &q = sql.Anweisung(QStringLiteral("SELECT A.ID,A.KURZ,A.MAHNSTOP,A.MAHNSPERRE ") +
                                   OffenSQL(ZahlerID != 0, false) +
                                   QStringLiteral(" GROUP BY A.ID,A.KURZ,A.MAHNSTOP,A.MAHNSPERRE ORDER BY A.KURZ"));
        // The child 0 has no effect here: the select was built without the child condition, so
        // there is no KIND_ID to bind.
        BindeOffen(q, ZahlerID, 0);
        // The payers are read into a list and the cursor is closed before the first of them is
        // dunned, since dunning changes the lines this select reads. The list also gives the
        // progress display its length.
        for (ExecQuery(q); !q.eof(); q.next())
            zahler.append({q.field(0).asInt(), q.field(1).asText(), q.field(2).asText(), q.field(3).asText()});
        q.close();

        Zeile(ProtokollZeile(QStringLiteral("Mahnlauf"), FKurz));
        Zeile(ProtokollZeile(QStringLiteral("Mahndatum"), GermanFormat::formatDate(FMahndatum)));
        Zeile(ProtokollZeile(QStringLiteral("Fälligkeit bis"), GermanFormat::formatDate(FFaelligBis)));
        if (KitaID != 0) {
            QString kita;
            dmFast().GetKitaKurzAlle(KitaID, kita);
            Zeile(ProtokollZeile(QStringLiteral("Mahnungen für Einrichtung"), kita));
        }
        if (ZahlerID != 0) {
            FbQuery &a = sql.Anweisung(QStringLiteral("SELECT KURZ FROM QJ_ADR WHERE ID=:ID"));
            a.param(QStringLiteral("ID")).setInt(ZahlerID);
            ExecQuery(a);
            Zeile(ProtokollZeile(QStringLiteral("Mahnungen für Zahler"), a.eof() ? QString() : a.field(0).asText()));
            a.close();
        }
        Zeile(ProtokollZeile(QStringLiteral("Mindestmahnbetrag"), GermanFormat::formatCurrency(FMindestbetrag)));
        Zeile(ProtokollZeile(QStringLiteral("Mindestabstand zwischen 2 Mahnungen"),
                             QString::number(FAbstand) + QStringLiteral(" Tage")));
        Zeile(ProtokollZeile(QStringLiteral("Maximale Mahnstufe "), QString::number(FMaxMahnstufe)));
        for (int stufe = 1; stufe <= FGebuehren.size(); ++stufe)
            Zeile(ProtokollZeile(QStringLiteral("Mahngebühr für Mahnstufe ") + QString::number(stufe),
                                 GermanFormat::formatCurrency(Gebuehr(stufe))));
        Zeile(FModus == 1 ? QStringLiteral("Es wird eine Mahnung pro Zahler und Kind erstellt.")
                          : QStringLiteral("Es wird eine Mahnung pro Zahler erstellt."));
        if (zahler.size() > 1)
            Zeile(QString::number(zahler.size()) + QStringLiteral(" Zahler mit offenen Posten werden überprüft."));

        bool abgebrochen = false;
        {
            ProgressScope tacho(QStringLiteral("Bitte warten..."), QStringLiteral("Mahnlauf"), static_cast<int>(zahler.size()));
            for (const Zahler &z : zahler) {
                tacho.step(z.Kurz);
                // Asked between payers, before the next one is touched. The block around the loop
                // ends the progress display before the outcome is handled.
                if (tacho.cancelled()) {
                    abgebrochen = true;
                    break;
                }
                MahneZahler(z.ID, z.Kurz, z.Mahnstop, z.Mahnsperre, anzahl, summe);
            }
        }
        if (abgebrochen) {
            // The action rolls back everything the run wrote when it ends uncommitted.
            Zeile(QStringLiteral("Der Mahnlauf wurde vom Bediener abgebrochen."));
            return -1;
        }
        // The statements run on the action's transaction, so they are closed before it is
        // committed.
        sql.Schliessen();
        aktion.Commit();
    } catch (const std::exception &e) {
        // By the time this handler runs, leaving the try block has already destroyed the
        // uncommitted action, so the line about nothing being booked holds when it is written.
        Zeile(QStringLiteral("Der Mahnlauf wurde wegen eines Fehlers abgebrochen, es wurde nichts gebucht."));
        Zeile(FehlerText(e));
        ShowFIBError(e, QString());
        throw;
    }
    // Reached only after the commit, so the protocol does not report letters that were not kept.
    Zeile(QStringLiteral("Es wurden ") + CountWithNoun(anzahl, QStringLiteral("Mahnung"), QStringLiteral("Mahnungen")) +
          QStringLiteral(" mit einer Gesamtsumme von ") + GermanFormat::formatCurrency(summe) + QStringLiteral(" erzeugt."));
    Summe = summe;
    MahnID = FMahnID;
    return anzahl;
}

QString TdmMahnlauf::OffenSQL(bool MitZahler, bool MitKind) const
{
    // In SQL a comparison with NULL is not true, so SOLL<>IST alone would miss a line with SOLL 50
    // and IST NULL; the two further terms catch such lines. SOLL 0 with IST NULL counts as
    // settled, and SOLL 20 with IST 50 counts as open too.
    QString sql = QStringLiteral("FROM QJ_BEILISX X LEFT JOIN QJ_BEILIS B ON B.ID=X.BEILIS_ID "
                                 "LEFT JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
                                 "WHERE ((X.SOLL<>X.IST) OR (X.SOLL<>0 AND X.IST IS NULL) OR (X.IST<>0 AND X.SOLL IS NULL)) "
                                 "AND X.DATUM <= :BIS");
    // The facility comes from the left-joined QJ_BEILIS, so with a facility set, lines without
    // such a row drop out.
    if (FKitaID != 0)
        sql += QStringLiteral(" AND B.KITA_ID=:KITA_ID");
    if (MitZahler)
        sql += QStringLiteral(" AND X.ZAHLER_ID=:ZAHLER_ID");
    // IS NOT DISTINCT FROM also matches NULL with NULL, which "=" would not, so lines without a
    // child can be selected as a group.
    if (MitKind)
        sql += QStringLiteral(" AND X.KIND_ID IS NOT DISTINCT FROM :KIND_ID");
    return sql;
}

void TdmMahnlauf::BindeOffen(FbQuery &Query, int ZahlerID, int KindID) const
{
    // Each parameter is looked up first because the optional conditions may be absent from the
    // text; a condition added to OffenSQL() needs its binding here.
    if (Query.paramIndex(QStringLiteral("BIS")) >= 0)
        SetParamDate(Query, QStringLiteral("BIS"), FFaelligBis);
    if (Query.paramIndex(QStringLiteral("KITA_ID")) >= 0)
        Query.param(QStringLiteral("KITA_ID")).setInt(FKitaID);
    if (Query.paramIndex(QStringLiteral("ZAHLER_ID")) >= 0)
        Query.param(QStringLiteral("ZAHLER_ID")).setInt(ZahlerID);
    if (Query.paramIndex(QStringLiteral("KIND_ID")) >= 0)
        SetParamIntegerOrNull(Query, QStringLiteral("KIND_ID"), KindID);
}
