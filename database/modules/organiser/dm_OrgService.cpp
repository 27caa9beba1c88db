/*
 * Writes the organiser's records (appointments, to-dos, diary entries, multi-date appointments and
 * notes) to their QJ_ tables and deletes them again. Each Speichern settles the record's id first,
 * then hands DatensatzSchreiben the column list, the row as read and a lambda that binds a value
 * for each listed column, so a column list and its lambda have to change together. The saves run
 * in the transaction of the caller's TSchreibAktion and leave the commit to the caller, whereas
 * the two delete methods start an action of their own.
 */
#include "dm_OrgService.h"

#include "Clocks.h"
#include "DatensatzSchreiben.h"
#include "FbDataSet.h"
#include "FbQuery.h"
#include "SchreibAktion.h"
#include "UpdateSqlMitVergleich.h"
#include "dm_Datenbank.h"
#include "vz7_sys.h"

namespace {

// The names must stand exactly one space apart: split keeps empty parts, so a doubled space would
// yield a column without a name.
QStringList OrgSpalten(const char *Namen)
{
    return QString::fromLatin1(Namen).split(u' ');
}

// Text of blanks alone becomes NULL; other text is bound untrimmed, so " a " keeps its blanks.
void OrgText(FbQuery &Query, const char *Name, const QString &Value)
{
    if (Value.trimmed().isEmpty())
        Query.param(QString::fromLatin1(Name)).setNull();
    else
        Query.param(QString::fromLatin1(Name)).setText(Value);
}

// Fits only columns in which 0 means "none", such as references to other rows. Columns with a
// meaningful 0, such as PRIVAT and WIEDERH, are bound directly instead.
void OrgInt(FbQuery &Query, const char *Name, int Value)
{
    if (Value == 0)
        Query.param(QString::fromLatin1(Name)).setNull();
    else
        Query.param(QString::fromLatin1(Name)).setInt(Value);
}

void OrgZeit(FbQuery &Query, const char *Name, TDateTime Value)
{
    if (Value.value() <= 0)
        Query.param(QString::fromLatin1(Name)).setNull();
    else
        Query.param(QString::fromLatin1(Name)).setDateTime(Value);
}

QString JaNein(bool Wert)
{
    return Wert ? QStringLiteral("J") : QStringLiteral("N");
}

// The day comes from the working date and only the time from the clock: with the working date on 3
// March, a save at 14:30 is stamped 3 March 14:30 whatever the calendar says.
TDateTime OrgJetzt()
{
    return Clocks::workingDate().datePart() + Clocks::now().timeFraction();
}

// A new id for a new row (ID 0).
bool NeueID(const QString &Tabelle, int &ID)
{
    if (ID != 0)
        return false;
    // ID is the field of the caller's record, so from here on the record no longer looks new. The
    // return value is the only sign left of it, which is why each Speichern keeps it in neu.
    ID = Datenbank().GenID(Tabelle);
    return true;
}

// A copy takes its source's formatted remark.
void RtfKopieren(TSchreibAktion &Aktion, const QString &Tabelle, int ID, int Quelle)
{
    if (Quelle == 0)
        return;
    FbQuery query(Aktion.Transaktion());
    // The remark is copied inside the database, so it never passes through the record. The target
    // row must already exist in this transaction, hence the call after DatensatzSchreiben. If the
    // source row is gone, the subselect yields NULL.
    query.setSql(QStringLiteral("UPDATE %1 SET RTF=(SELECT RTF FROM %1 WHERE ID=:QUELLE) WHERE ID=:ID").arg(Tabelle));
    query.param(QStringLiteral("QUELLE")).setInt(Quelle);
    query.param(QStringLiteral("ID")).setInt(ID);
    query.execute();
}

}  // namespace

const QStringList &TdmOrgService::TerminSpalten()
{
    // Built once and returned by reference. The order counts as well as the names, since Gelesen
    // holds its values by position.
    static const QStringList spalten = OrgSpalten(
        "BEARB_ID KURZ LANG BEM VON BIS WIEDERH ART FARBE ZEITRAUMGILT PRIVAT LOCATION ADRGRP_ID ERLEDIGT KITA_ID");
    return spalten;
}

const QStringList &TdmOrgService::ToDoSpalten()
{
    static const QStringList spalten = OrgSpalten("BEARB_ID PRIO ERLEDIGT KURZ LANG BEM ADR_ID VERZEICHNIS ERFASST_AM "
                                                  "ERLEDIGT_AM ANGELEGT_AM PRIVAT KITA_ID");
    return spalten;
}

const QStringList &TdmOrgService::TagebuchSpalten()
{
    static const QStringList spalten = OrgSpalten("DATUM ZEIT KURZ BEM ERFASSTAM ERFASSTVON");
    return spalten;
}

const QStringList &TdmOrgService::MultiTerminSpalten()
{
    // Only what a change may write. BEARB_ID and ART are added in Speichern for a new row alone,
    // so they keep their first values afterwards.
    static const QStringList spalten = OrgSpalten("KURZ LANG PRIVAT VON BIS");
    return spalten;
}

namespace {

// A new appointment's exchange identity, given once where it is made: copies of the database
// file made before its first export send it under one identity.
const QStringList &KennungSpalte()
{
    static const QStringList spalte{QStringLiteral("ICS_UID_LONG")};
    return spalte;
}

void KennungGeben(FbQuery &Query)
{
    Query.param(QStringLiteral("ICS_UID_LONG")).setText(NewGUIDString());
}

}  // namespace

int TdmOrgService::Speichern(TSchreibAktion &Aktion, TOrgTermin &T)
{
    const QString tabelle = QStringLiteral("QJ_TERMIN");
    const bool neu = NeueID(tabelle, T.ID);
    // The extra column list is filled only for a new row, so a change leaves ICS_UID_LONG as it
    // was.
    DatensatzSchreiben(Aktion.Transaktion(), tabelle, T.ID, neu, TerminSpalten(), neu ? KennungSpalte() : QStringList(), T.Gelesen,
                       [&](FbQuery &q) {
        // The parameter is bound under the same condition that puts its column into the list
        // above.
        if (neu)
            KennungGeben(q);
        OrgInt(q, "BEARB_ID", T.BearbId);
        q.param(QStringLiteral("KURZ")).setText(T.Kurz);
        OrgText(q, "LANG", T.Lang);
        OrgText(q, "BEM", T.Bem);
        OrgZeit(q, "VON", T.Von);
        OrgZeit(q, "BIS", T.Bis);
        q.param(QStringLiteral("WIEDERH")).setInt(T.Wiederh);
        q.param(QStringLiteral("ART")).setText(T.Art);
        // The optional keeps a colour value of 0 apart from no colour; OrgInt would store both as
        // NULL.
        if (T.Farbe)
            q.param(QStringLiteral("FARBE")).setInt(*T.Farbe);
        else
            q.param(QStringLiteral("FARBE")).setNull();
        q.param(QStringLiteral("ZEITRAUMGILT")).setInt(T.ZeitraumGilt);
        q.param(QStringLiteral("PRIVAT")).setInt(T.Privat);
        OrgText(q, "LOCATION", T.Location);
        OrgInt(q, "ADRGRP_ID", T.AdrGrpId);
        q.param(QStringLiteral("ERLEDIGT")).setText(JaNein(T.Erledigt));
        OrgInt(q, "KITA_ID", Datenbank().KitaID());
    });
    // Only a new row takes over a remark; on a change KopieVon has no effect.
    if (neu)
        RtfKopieren(Aktion, tabelle, T.ID, T.KopieVon);
    return T.ID;
}

int TdmOrgService::Speichern(TSchreibAktion &Aktion, TOrgToDo &T)
{
    const QString tabelle = QStringLiteral("QJ_TODO");
    const bool neu = NeueID(tabelle, T.ID);
    DatensatzSchreiben(Aktion.Transaktion(), tabelle, T.ID, neu, ToDoSpalten(), {}, T.Gelesen, [&](FbQuery &q) {
        OrgInt(q, "BEARB_ID", T.BearbId);
        if (T.Prio)
            q.param(QStringLiteral("PRIO")).setInt(*T.Prio);
        else
            q.param(QStringLiteral("PRIO")).setNull();
        q.param(QStringLiteral("ERLEDIGT")).setText(JaNein(T.Erledigt));
        OrgText(q, "KURZ", T.Kurz);
        OrgText(q, "LANG", T.Lang);
        OrgText(q, "BEM", T.Bem);
        OrgInt(q, "ADR_ID", T.AdrId);
        OrgText(q, "VERZEICHNIS", T.Verzeichnis);
        // The current time goes only into the parameter; T.ErfasstAm stays unset in the caller's
        // record.
        OrgZeit(q, "ERFASST_AM", T.ErfasstAm.value() > 0 ? T.ErfasstAm : OrgJetzt());
        OrgZeit(q, "ERLEDIGT_AM", T.ErledigtAm);
        OrgZeit(q, "ANGELEGT_AM", T.AngelegtAm);
        q.param(QStringLiteral("PRIVAT")).setInt(T.Privat);
        OrgInt(q, "KITA_ID", Datenbank().KitaID());
    });
    if (neu)
        RtfKopieren(Aktion, tabelle, T.ID, T.KopieVon);
    return T.ID;
}

int TdmOrgService::Speichern(TSchreibAktion &Aktion, TOrgTagebuch &E)
{
    const QString tabelle = QStringLiteral("QJ_TAGEBUCH");
    const bool neu = NeueID(tabelle, E.ID);
    DatensatzSchreiben(Aktion.Transaktion(), tabelle, E.ID, neu, TagebuchSpalten(), {}, E.Gelesen, [&](FbQuery &q) {
        // DATUM and ZEIT both receive the bare day, so a time of day in E.Datum is not stored.
        const TDateTime datum = E.Datum.datePart();
        q.param(QStringLiteral("DATUM")).setDate(datum);
        q.param(QStringLiteral("ZEIT")).setDateTime(datum);
        q.param(QStringLiteral("KURZ")).setText(E.Kurz);
        OrgText(q, "BEM", E.Bem);
        // Time and user are bound on a change too, so they tell of the last save rather than of
        // the first.
        q.param(QStringLiteral("ERFASSTAM")).setDateTime(OrgJetzt());
        OrgInt(q, "ERFASSTVON", Datenbank().BearbeiterID());
    });
    return E.ID;
}

int TdmOrgService::Speichern(TSchreibAktion &Aktion, TOrgMultiTermin &T)
{
    const QString tabelle = QStringLiteral("QJ_TERMIN");
    const bool neu = NeueID(tabelle, T.ID);
    // The days may come in any order: 12, 3 and 20 May give von 3 May and bis 20 May. Without days
    // both stay unset and OrgZeit writes NULL.
    TDateTime von, bis;
    for (const auto &tag : std::as_const(T.Tage)) {
        const TDateTime datum = TDateTime::fromDate(tag.second);
        if (!von.isSet() || datum < von)
            von = datum;
        if (!bis.isSet() || datum > bis)
            bis = datum;
    }
    DatensatzSchreiben(Aktion.Transaktion(), tabelle, T.ID, neu, MultiTerminSpalten(),
                       neu ? KennungSpalte() + QStringList{QStringLiteral("BEARB_ID"), QStringLiteral("ART")} : QStringList(),
                       T.Gelesen, [&](FbQuery &q) {
                           // Longer texts are cut here without a message, KURZ after 60 characters
                           // and LANG after 128.
                           OrgText(q, "KURZ", T.Kurz.left(60));
                           OrgText(q, "LANG", T.Lang.left(128));
                           q.param(QStringLiteral("PRIVAT")).setInt(T.Privat);
                           OrgZeit(q, "VON", von);
                           OrgZeit(q, "BIS", bis);
                           if (neu) {
                               KennungGeben(q);
                               q.param(QStringLiteral("BEARB_ID")).setInt(Datenbank().BearbeiterID());
                               q.param(QStringLiteral("ART")).setText(QStringLiteral("M"));
                           }
                       });
    FbQuery query(Aktion.Transaktion()), aendern(Aktion.Transaktion()), einfuegen(Aktion.Transaktion());
    // First all stored days are marked as deleted, then the loop clears the mark on those still
    // wanted, and the final DELETE removes the rest. With rows 5, 6 and 7 stored and Tage holding
    // row 5 and one new day, 5 is kept, one row is inserted, and 6 and 7 go.
    query.setSql(QStringLiteral("UPDATE QJ_TERMINX SET GELOESCHT='J' WHERE TERMIN_ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(T.ID);
    query.execute();
    // TERMIN_ID in the condition keeps a row number that belongs to another appointment from being
    // changed.
    aendern.setSql(QStringLiteral("UPDATE QJ_TERMINX SET DATUM=:DATUM, GELOESCHT='N' WHERE ID=:ID AND TERMIN_ID=:TERMIN_ID"));
    einfuegen.setSql(
        QStringLiteral("INSERT INTO QJ_TERMINX (ID, TERMIN_ID, DATUM, GELOESCHT) VALUES (:ID, :TERMIN_ID, :DATUM, 'N')"));
    for (auto &[zeile, tag] : T.Tage) {
        // The statement is chosen before zeile gets its new id; afterwards each row would look
        // like an existing one. The id is written back into T.Tage, so a later save of the same
        // record updates the row instead of inserting it again.
        FbQuery &q = zeile != 0 ? aendern : einfuegen;
        if (zeile == 0)
            zeile = Datenbank().GenID(QStringLiteral("QJ_TERMINX"));
        q.param(QStringLiteral("ID")).setInt(zeile);
        q.param(QStringLiteral("TERMIN_ID")).setInt(T.ID);
        q.param(QStringLiteral("DATUM")).setDate(TDateTime::fromDate(tag));
        q.execute();
    }
    query.setSql(QStringLiteral("DELETE FROM QJ_TERMINX WHERE TERMIN_ID=:ID AND GELOESCHT='J'"));
    query.param(QStringLiteral("ID")).setInt(T.ID);
    query.execute();
    return T.ID;
}

void TdmOrgService::NotizStatements(FbDataSet &Notiz)
{
    const QStringList spalten =
        OrgSpalten("ID ART_ID VATER_ID KURZ LANG RTF AKTUELL PRIVAT BEARB_ID ERFASST_AM ERFASST_VON");
    Notiz.setSelectSql(QStringLiteral("SELECT * FROM QJ_NOTIZ WHERE ID=:ID"));
    // The pattern supplies the first colon and the separator the others: ID and KURZ become "(ID,
    // KURZ) VALUES (:ID, :KURZ)".
    Notiz.setInsertSql(QStringLiteral("INSERT INTO QJ_NOTIZ (%1) VALUES (:%2)")
                           .arg(spalten.join(QStringLiteral(", ")), spalten.join(QStringLiteral(", :"))));
    Notiz.setUpdateSql(UpdateSqlMitVergleich(QStringLiteral("QJ_NOTIZ"), spalten));
}

void TdmOrgService::NotizSpeichern(TSchreibAktion &Aktion, FbDataSet &Notiz)
{
    // Bound before the post, so that the write belongs to the caller's action.
    Aktion.Bind(Notiz);
    Notiz.post();
}

void TdmOrgService::Loeschen(const QString &Tabelle, int ID)
{
    TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(),
                               [&](FbTransaction &Transaktion) { DatensatzLoeschen(Transaktion, Tabelle, ID); });
}

bool TdmOrgService::TermineLoeschen(const QList<int> &IDs, const std::function<bool()> &Weiter)
{
    // An empty list commits without any delete and returns true, and Weiter is not asked at all.
    TSchreibAktion aktion(Datenbank().dbMandant.Connection());
    FbQuery query(aktion.Transaktion());
    query.setSql(QStringLiteral("DELETE FROM QJ_TERMIN WHERE ID=:ID"));
    for (int id : IDs) {
        // Leaving here skips the Commit, so deletes already executed do not take effect: if Weiter
        // refuses before the third id, the first two appointments remain.
        if (!Weiter())
            return false;
        query.param(QStringLiteral("ID")).setInt(id);
        query.execute();
    }
    query.close();
    aktion.Commit();
    return true;
}
