// The DTAUS file of a run: its name per account mode, its place in the run folder, the C
// records of the payer lines and the move into place after the commit.

#include "dm_DTALauf_Intern.h"

#include "Exceptions.h"
#include "FbQuery.h"
#include "FileErrors.h"
#include "Zahlungslauf.h"
#include "dm_OT.h"
#include "vz7_fib.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"

#include <QFileInfo>

QString DTAKontoText(const QString &Text)
{
    QString r = Text;
    r.remove(u' ');
    return r;
}

QString TdmDTALauf::DateinameFuer(const TDTARecord &Rec)
{
    QString pfad = Rec.Dateiname.trimmed();
    pfad.replace(u'\\', u'/');
    const int trenner = pfad.lastIndexOf(u'/');
    const QString ordner = pfad.left(trenner + 1);
    QString name = pfad.mid(trenner + 1);
    // A name of its own in the folder, never the folder itself or the one above.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        throw EFileError(QStringLiteral("Der Name der DTA-Datei ") + Rec.Dateiname + QStringLiteral(" ist ungültig."));
    if (Rec.DtaFuer == 2) {
        const int punkt = name.lastIndexOf(u'.');
        const QString einschub = u'_' + QString::number(Rec.NurFuerKita);
        name = punkt > 0 ? name.left(punkt) + einschub + name.mid(punkt) : name + einschub;
    }
    return ordner + name;
}

QString TdmDTALauf::ZahlerName(const QString &Kontoinhaber, const QString &Kurz, const QString &Art,
                               const QString &Nam, const QString &Vor, int Id)
{
    if (!Kontoinhaber.trimmed().isEmpty())
        return Kontoinhaber.trimmed();
    if (!Kurz.trimmed().isEmpty())
        return Kurz.trimmed();
    if (Art == QStringLiteral("1") || Art == QStringLiteral("2"))
        return Nam.trimmed() + QStringLiteral(", ") + Vor.trimmed();
    return QString::number(Id);
}

TDTAZiel::TDTAZiel(const TDTARecord &Rec) : Pfad(TdmDTALauf::DateinameFuer(Rec))
{
    const int trenner = Pfad.lastIndexOf(u'/');
    Ordner = Pfad.left(trenner + 1);
    Name = Pfad.mid(trenner + 1);
}

QString DTAUnbekannteBLZSql(int KitaID)
{
    return QStringLiteral("SELECT DISTINCT A.ID, A.KURZ, A.ART, A.BLZ FROM QJ_BEILISX X "
                          "JOIN QJ_BEILIS B ON B.ID=X.BEILIS_ID JOIN QJ_ADR A ON A.ID=X.ZAHLER_ID "
                          "WHERE A.ZAHLART='L' AND TRIM(A.BLZ)<>''") +
           (KitaID != 0 ? QStringLiteral(" AND B.KITA_ID=:KITA_ID") : QString()) + QStringLiteral(" ORDER BY A.ID");
}

QString DTADateiZeilenSql(bool Lastschrift)
{
    return QStringLiteral("SELECT Y.ZAHLER_ID, Y.BETRAG, Y.VZWECK1, Y.VZWECK2, A.KONTOINHABER, A.KURZ, "
                          "A.ART, A.NAM, A.VOR, A.BLZ, A.KONTO FROM QJ_DTAY Y "
                          "JOIN QJ_ADR A ON A.ID=Y.ZAHLER_ID WHERE Y.DTA_ID=:ID AND ") +
           (Lastschrift ? QStringLiteral("Y.BETRAG>0") : QStringLiteral("Y.BETRAG<0")) +
           QStringLiteral(" ORDER BY Y.ZAHLER_ID, Y.ID");
}

QString TDTAZiel::Pruefen() const
{
    // A file of that name belongs to an earlier run: it is never overwritten. An empty one is
    // none: the run's file gets a name of its own beside it, and the run names it.
    if (const QString frueher = LaufDateiWartet(Pfad); !frueher.isEmpty())
        return QStringLiteral("Die Datei ") + frueher + QStringLiteral(" ist schon vorhanden.");
    if (Ordner.isEmpty() || !DirExists(Ordner) || !CanWriteToDir(Ordner, false))
        return QStringLiteral("Kein Schreibrecht zum Erzeugen von  ") + Pfad + QStringLiteral(". ");
    return QString();
}

bool TDTAZiel::Schreiben(TjqnDTA &Dta, FbQuery &Query, int DtaID, TLaufDatei *Datei)
{
    Dta.Reset();
    SetSQL(Query, QStringLiteral("SELECT D.DATUM, D.DTAART, A.KURZ, A.BLZ, A.KONTO FROM QJ_DTA D "
                                 "LEFT JOIN QJ_ADR A ON A.ID=D.EINREICHER_ID WHERE D.ID=:ID"));
    SetParamInteger(Query, QStringLiteral("ID"), DtaID);
    ExecQuery(Query);
    const TDateTime datum = Query.field(0).asDateTime();
    const bool lastschrift = Query.field(1).asText() == QStringLiteral("L");
    const QString absender = Query.field(2).asText();
    const QString blz = DTAKontoText(Query.field(3).asText());
    const QString konto = DTAKontoText(Query.field(4).asText());
    Query.close();
    Dta.SetName(ToBankText(absender));
    Dta.SetBLZ(blz);
    Dta.SetKonto(konto);
    Dta.SetDatum(datum);
    Dta.SetWaehrung(1);
    Dta.SetLastschrift(lastschrift);

    QString schluessel;
    dmOT().GetPar(Query, lastschrift ? QStringLiteral("DTAZAHLUNGSART_L") : QStringLiteral("DTAZAHLUNGSART_U"),
                  schluessel, lastschrift ? QStringLiteral("05000") : QStringLiteral("51000"));
    Query.close();

    // A debit file collects, a refund file pays: a line of the other direction (a credit
    // inside a debit run) never goes into the file with its amount turned round.
    SetSQL(Query, DTADateiZeilenSql(lastschrift));
    SetParamInteger(Query, QStringLiteral("ID"), DtaID);
    ExecQuery(Query);
    for (; !Query.eof(); Query.next()) {
        const QString name = TdmDTALauf::ZahlerName(Query.field(4).asText(), Query.field(5).asText(),
                                                    Query.field(6).asText(), Query.field(7).asText(),
                                                    Query.field(8).asText(), Query.field(0).asInt());
        const QString zweck1 = Query.field(2).asText();
        const QString zweck2 = Query.field(3).asText();
        const Currency betrag = Query.field(1).asCurrency();
        try {
            Dta.AddC(name, DTAKontoText(Query.field(9).asText()), DTAKontoText(Query.field(10).asText()),
                     betrag < Currency() ? -betrag : betrag, zweck1, zweck2, schluessel);
        } catch (const DTAFehler &) {
            ShowInfoBox(QStringLiteral("Die Werte von Zahler ") + name + u'\r' + zweck1 + u'\r' + zweck2 + u'\r' +
                        QStringLiteral("sind fehlerhaft."));
            throw;
        }
    }
    Query.close();
    if (Dta.Anzahl == 0)
        return false;
    if (Datei) {
        try {
            Datei->Schreiben(Query.transaction(), DtaID, Pfad, Dta.Text().toLatin1());
        } catch (const EFileError &e) {
            ShowInfoBox(FileErrors::withCause(e, QStringLiteral("Fehler beim Schreiben der DTA-Datei ") + Pfad));
            throw;
        }
    }
    return true;
}
