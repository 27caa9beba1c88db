#include "dm_Termin.h"

#include "SingleInstances.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "dm_IndyHttps.h"
#include "vz7_sys_files.h"

#include <QFile>

namespace {

TICSProtokollAnzeige &Anzeige()
{
    static TICSProtokollAnzeige anzeige;
    return anzeige;
}

bool StandardAnzeige(const QString &Caption, const QList<TICSProtokollZeile> &Zeilen, bool Frage)
{
    QStringList texte;
    for (const TICSProtokollZeile &z : Zeilen)
        texte.append(z.art == TICSProtokollZeile::Art::Absatz || z.art == TICSProtokollZeile::Art::Tabellenzeile
                         ? z.Text
                         : QString(z.art == TICSProtokollZeile::Art::Linie ? 20 : 40, u'-'));
    UserInteraction::Message message;
    message.kind = Frage ? UserInteraction::Kind::Confirmation : UserInteraction::Kind::Information;
    message.caption = Caption;
    message.text = texte.join(QLatin1Char('\r'));
    message.buttons = Frage ? QList<UserInteraction::Button>{UserInteraction::Button::Ok, UserInteraction::Button::Cancel}
                            : QList<UserInteraction::Button>{UserInteraction::Button::Ok};
    message.defaultButton = UserInteraction::Button::Ok;
    return UserInteraction::current().ask(message) == UserInteraction::Button::Ok;
}

}  // namespace

const QString TdmTermin::ProdId = IcsEigeneProdId();
const QString TdmTermin::SupportEmail = QStringLiteral("support@quarzlicht.de");

void SetICSProtokollAnzeige(TICSProtokollAnzeige Anzeige_)
{
    Anzeige() = std::move(Anzeige_);
}

TdmTermin::TdmTermin()
    : tr(Datenbank().dbMandant.Connection()), qu(tr), qu_2(tr), qu_Suche(tr), qu_Neu(tr), qu_Aendern(tr), qu_Terminzeile(tr),
      qu_Inhalt(tr), qu_Stand(tr), qu_Abgleich(tr), qu_Multidatum(tr), qu_Datum(tr), qu_Spanne(tr), qu_Gleich(tr), qu_GleichDatum(tr),
      qu_Daten(tr)
{
    qu_Suche.setSql(QStringLiteral("SELECT ID, ART FROM QJ_TERMIN WHERE ICS_UID_LONG=:UID"));
    // A new id, or the id a row deleted since comes back with.
    qu_Neu.setSql(QStringLiteral(
        "INSERT INTO QJ_TERMIN (ID, BEARB_ID, KURZ, LANG, VON, BIS, ART, LOCATION, ICS_UID_LONG, FARBE, ICS_STAND) "
        "VALUES (COALESCE(CAST(:ID AS INTEGER), GEN_ID(QJ_TERMIN, 1)), :BEARB_ID, :KURZ, :LANG, :VON, :BIS, :ART, "
        ":LOCATION, :ICS_UID_LONG, :FARBE, :ICS_STAND) RETURNING ID"));
    // Only what the file carries changes: remarks, repetition and owner stay, the long text
    // and the location only when the event names them, the colour unless the program's own
    // file brings the appointment back.
    qu_Aendern.setSql(QStringLiteral(
        "UPDATE QJ_TERMIN SET KURZ=:KURZ, FARBE=IIF(:MIT_FARBE=1, :FARBE, FARBE), VON=:VON, BIS=:BIS, ART=:ART, ICS_UID_LONG=:ICS_UID_LONG, "
        "ICS_STAND=:ICS_STAND, "
        "LANG=IIF(:MIT_LANG=1, :LANG, LANG), LOCATION=IIF(:MIT_LOCATION=1, :LOCATION, LOCATION) WHERE ID=:ID"));
    // One row each: whether the named row is there as a row of its kind (NULL: not there), its
    // title and date, and the last id the table's generator gave out; of QJ_TERMIN its kind and
    // text, of QJ_TERMINX its appointment.
    qu_Terminzeile.setSql(QStringLiteral(
        "SELECT IIF(T.ID IS NULL, NULL, IIF(T.ART='J', 'J', 'N')), COALESCE(T.KURZ, ''), T.VON, GEN_ID(QJ_TERMIN, 0), "
        "T.ART, T.LANG FROM RDB$DATABASE LEFT JOIN QJ_TERMIN T ON T.ID=:ID"));
    qu_Inhalt.setSql(QStringLiteral(
        "SELECT T.ID, T.ART, T.KURZ, T.LANG, T.VON, T.BIS, T.LOCATION, T.ICS_UID_LONG, T.ICS_STAND, GEN_ID(QJ_TERMIN, 0), "
        "T.ICS_ABGLEICH FROM RDB$DATABASE LEFT JOIN QJ_TERMIN T ON T.ID=:ID"));
    qu_Stand.setSql(QStringLiteral(
        "UPDATE QJ_TERMIN SET ICS_STAND=:ICS_STAND, ICS_UID_LONG=:ICS_UID_LONG WHERE ID=:ID"));
    qu_Abgleich.setSql(QStringLiteral("UPDATE QJ_TERMIN SET ICS_STAND=:ICS_STAND, ICS_ABGLEICH=:ICS_ABGLEICH WHERE ID=:ID"));
    qu_Multidatum.setSql(QStringLiteral(
        "SELECT IIF(X.ID IS NULL, NULL, IIF(T.ART='M' AND COALESCE(X.GELOESCHT, 'N')<>'J', 'J', 'N')), "
        "COALESCE(T.KURZ, ''), X.DATUM, GEN_ID(QJ_TERMINX, 0), X.TERMIN_ID "
        "FROM RDB$DATABASE LEFT JOIN QJ_TERMINX X ON X.ID=:ID LEFT JOIN QJ_TERMIN T ON T.ID=X.TERMIN_ID"));
    qu_Datum.setSql(QStringLiteral(
        "INSERT INTO QJ_TERMINX (ID, TERMIN_ID, DATUM, GELOESCHT) "
        "SELECT COALESCE(CAST(:ID AS INTEGER), GEN_ID(QJ_TERMINX, 1)), CAST(:TERMIN_ID AS INTEGER), CAST(:DATUM AS DATE), 'N' "
        "FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM QJ_TERMINX WHERE TERMIN_ID=:TERMIN_ID AND DATUM=:DATUM)"));
    // Its first and last day (VON, BIS) take in every date.
    qu_Spanne.setSql(QStringLiteral(
        "UPDATE QJ_TERMIN SET VON=MINVALUE(VON, CAST(:DATUM AS TIMESTAMP)), "
        "BIS=MAXVALUE(COALESCE(BIS, VON), CAST(:DATUM AS TIMESTAMP)) WHERE ID=:ID"));
    // The appointments that may be the one a file brings, whatever its UID, found by the index of
    // what they are compared by: appointments of a title starting in a span (a single appointment's
    // second, a yearly date's day), each with its content, by the index of title and start (named:
    // a new database has no statistics yet, by which the start's index would be taken); multi-date
    // appointments of a title with a date.
    qu_Gleich.setSql(QStringLiteral(
        "SELECT T.ID, T.ART, T.KURZ, T.LANG, T.VON, T.BIS, T.LOCATION, T.ICS_UID_LONG FROM QJ_TERMIN T "
        "WHERE T.KURZ IS NOT DISTINCT FROM CAST(:KURZ AS VARCHAR(60)) AND T.VON>=CAST(:AB AS TIMESTAMP) "
        "AND T.VON<CAST(:BIS AS TIMESTAMP) PLAN (T INDEX (IDX_QJ_TERMIN_KURZ_VON))"));
    qu_GleichDatum.setSql(QStringLiteral(
        "SELECT T.ID, T.KURZ, T.LANG FROM QJ_TERMINX X JOIN QJ_TERMIN T ON T.ID=X.TERMIN_ID "
        "WHERE X.DATUM=CAST(:DATUM AS DATE) AND COALESCE(X.GELOESCHT, 'N')<>'J' AND T.ART||''='M' "
        "AND COALESCE(T.KURZ, '')=CAST(:KURZ AS VARCHAR(60))"));
    qu_Daten.setSql(QStringLiteral("SELECT DATUM FROM QJ_TERMINX WHERE TERMIN_ID=:ID AND COALESCE(GELOESCHT, 'N')<>'J'"));
}

void TdmTermin::Zeile(const QString &Text, TICSProtokollZeile::Art Art)
{
    FProtokoll.append({Art, Text});
}

QStringList TdmTermin::ProtokollTexte() const
{
    QStringList texte;
    for (const TICSProtokollZeile &z : FProtokoll)
        texte.append(z.Text);
    return texte;
}

bool TdmTermin::ZeigeProtokoll(const QString &Caption, bool Frage)
{
    return Anzeige() ? Anzeige()(Caption, FProtokoll, Frage) : StandardAnzeige(Caption, FProtokoll, Frage);
}

QString TdmTermin::Sichtbar(const QString &Alias) const
{
    return QStringLiteral(" AND (%1PRIVAT=0 OR %1BEARB_ID=%2)").arg(Alias).arg(Datenbank().BearbeiterID());
}

QString TdmTermin::ProgrammDatei() const
{
    const QString name = Datenbank().ProgrammName();
    return name.isEmpty() ? QStringLiteral("Orgadesk") : name;
}

int TdmTermin::DownloadICS(const QString &URL, const QString &User, const QString &Password, int Farbe, bool Show)
{
    const QString file = GetTempFileWithExt(QStringLiteral(".ics"));
    struct Remove {
        QString name;
        ~Remove() { QFile::remove(name); }
    } remove{file};
    dmIndyHttps().GetFile(URL, User, true, file, Password);
    if (!QFile::exists(file))
        return 0;
    return ImportICS(file, Show, Farbe);
}

TdmTermin &dmTermin()
{
    return SingleInstance<TdmTermin>::get();
}

void dmTerminFree()
{
    SingleInstance<TdmTermin>::release();
}
