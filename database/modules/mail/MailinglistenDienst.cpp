/*
 * Reads, saves and deletes the rows of QJ_MAIL and records each sent mail in QJ_MAILX. An edit
 * starts with Lies, whose result the caller hands back to Speichere, so that the update can
 * compare the row with what was read. A sending run is a TVersand: its constructor locks the
 * mailing, SchonGesendet and Gesendet follow per recipient, and Abschliessen ends it. Those
 * methods share the transaction in m_aktion, which Gesendet commits and replaces after each mail.
 */
#include "MailinglistenDienst.h"

#include "Clocks.h"
#include "DatensatzSchreiben.h"
#include "FbQuery.h"
#include "SchreibAktion.h"
#include "ZeileSperren.h"
#include "dm_Datenbank.h"

namespace MailinglistenDienst {

namespace {

// Lies takes the comparison values by this list and Speichere writes by it. BindeMailing sets one
// parameter for each name, so a column added here needs its line there and in Lies.
const QStringList kMailingSpalten = {
    QStringLiteral("ADRGRP_ID"),   QStringLiteral("BETRIFFT"),    QStringLiteral("INHALT"),
    QStringLiteral("ERSTELLT_AM"), QStringLiteral("ERSTELLT_VON"), QStringLiteral("ABSENDER_ID"),
    QStringLiteral("ANHANG1"),     QStringLiteral("ANHANG2"),     QStringLiteral("ANHANG3"),
    QStringLiteral("MITANREDE")};

// Text of nothing but spaces becomes NULL, while other text is stored with its outer spaces. The
// attachment names lose theirs because BindeMailing trims them first.
void MailingTextOderNull(FbQuery &Query, const QString &Name, const QString &Wert)
{
    if (Wert.trimmed().isEmpty())
        Query.param(Name).setNull();
    else
        Query.param(Name).setText(Wert);
}

// 0 is what TMailing holds when no id was given, and it is stored as NULL.
void MailingIdOderNull(FbQuery &Query, const QString &Name, int Wert)
{
    if (Wert != 0)
        Query.param(Name).setInt(Wert);
    else
        Query.param(Name).setNull();
}

void BindeMailing(FbQuery &Query, const TMailing &M)
{
    // The group and the subject do without the NULL helpers: a 0 or an empty subject is bound as
    // such.
    Query.param(QStringLiteral("ADRGRP_ID")).setInt(M.AdrGrpId);
    Query.param(QStringLiteral("BETRIFFT")).setText(M.Betrifft);
    MailingTextOderNull(Query, QStringLiteral("INHALT"), M.Inhalt);
    Query.param(QStringLiteral("ERSTELLT_AM")).setDateTime(M.ErstelltAm);
    MailingIdOderNull(Query, QStringLiteral("ERSTELLT_VON"), M.ErstelltVon);
    MailingIdOderNull(Query, QStringLiteral("ABSENDER_ID"), M.AbsenderId);
    MailingTextOderNull(Query, QStringLiteral("ANHANG1"), M.Anhang1.trimmed());
    MailingTextOderNull(Query, QStringLiteral("ANHANG2"), M.Anhang2.trimmed());
    MailingTextOderNull(Query, QStringLiteral("ANHANG3"), M.Anhang3.trimmed());
    // Stored as 0 or 1 only, so a 5 is saved as 1; Lies narrows the value in the same way.
    Query.param(QStringLiteral("MITANREDE")).setInt(M.MitAnrede == 0 ? 0 : 1);
}

TDateTime MailingJetzt()
{
    // The day comes from the working date, the time of day from the clock: working date 3 March
    // and a clock at 5 March 14:30 give 3 March 14:30.
    return Clocks::workingDate().datePart() + Clocks::now().timeFraction();
}

void ProtokolliereMail(FbTransaction &T, int MailId, int AdrId, const QString &Email, const QString &Betreff,
                       const QStringList &Body)
{
    // Works in the caller's transaction and leaves the commit to it, so that it serves both the
    // single record and the sending run.
    FbQuery query(T);
    // MATCHING allows one row per mailing and recipient: recording the same pair again overwrites
    // address, subject and body instead of adding a second row.
    query.setSql(QStringLiteral("UPDATE OR INSERT INTO QJ_MAILX (MAIL_ID, ADR_ID, EMAIL, BETRIFFT, INHALT) VALUES "
                                "(:MAIL_ID, :ADR_ID, :EMAIL, :BETRIFFT, :INHALT) MATCHING (MAIL_ID, ADR_ID)"));
    query.param(QStringLiteral("MAIL_ID")).setInt(MailId);
    query.param(QStringLiteral("ADR_ID")).setInt(AdrId);
    query.param(QStringLiteral("EMAIL")).setText(Email);
    MailingTextOderNull(query, QStringLiteral("BETRIFFT"), Betreff);
    MailingTextOderNull(query, QStringLiteral("INHALT"), Body.join(QStringLiteral("\r\n")));
    query.execute();
    Datenbank().Logbuch(query, 18, MailingJetzt(), Betreff + u' ' + Email);
}

}  // namespace

std::optional<TGelesen> Lies(FbTransaction &Lesen, int Id)
{
    FbQuery query(Lesen);
    query.setSql(QStringLiteral("SELECT * FROM QJ_MAIL WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(Id);
    query.execute();
    // An empty result must not be passed on to Speichere for an existing mailing: there it means a
    // new one, which gets a new id.
    if (query.eof())
        return std::nullopt;
    TGelesen gelesen;
    // Taken from the query itself and not from TMailing, whose fields no longer show every stored
    // value exactly, such as a MITANREDE other than 0 and 1.
    gelesen.Stand = GeleseneWerte(query, kMailingSpalten);
    auto text = [&](const char *Feld) { return query.field(QString::fromLatin1(Feld)).asText(); };
    TMailing &m = gelesen.Werte;
    m.AdrGrpId = query.field(QStringLiteral("ADRGRP_ID")).asInt();
    m.Betrifft = text("BETRIFFT");
    m.Inhalt = text("INHALT");
    m.ErstelltAm = query.field(QStringLiteral("ERSTELLT_AM")).asDateTime();
    m.ErstelltVon = query.field(QStringLiteral("ERSTELLT_VON")).asInt();
    m.AbsenderId = query.field(QStringLiteral("ABSENDER_ID")).asInt();
    m.Anhang1 = text("ANHANG1");
    m.Anhang2 = text("ANHANG2");
    m.Anhang3 = text("ANHANG3");
    m.MitAnrede = query.field(QStringLiteral("MITANREDE")).asInt() == 0 ? 0 : 1;
    return gelesen;
}

int Speichere(TSchreibAktion &Aktion, int Id, const TMailing &Mailing, const std::optional<TGelesen> &Gelesen)
{
    // Whether Gelesen holds a value decides between insert and update. For an insert the Id passed
    // in is ignored and replaced by a generated one, so callers have to go on with the returned
    // id.
    const bool neu = !Gelesen;
    if (neu)
        Id = Datenbank().GenID(QStringLiteral("QJ_MAIL"));
    // A new row has no earlier state, hence the empty list of comparison values.
    DatensatzSchreiben(Aktion.Transaktion(), QStringLiteral("QJ_MAIL"), Id, neu, kMailingSpalten,
                       {QStringLiteral("ART")}, neu ? QList<FbValue>() : Gelesen->Stand, [&](FbQuery &Query) {
                           BindeMailing(Query, Mailing);
                           if (neu)
                               Query.param(QStringLiteral("ART")).setInt(0);
                       });
    return Id;
}

void Loesche(int Id)
{
    // Opens an action of its own, unlike Speichere, which writes in the action its caller holds.
    TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(),
                               [&](FbTransaction &T) { DatensatzLoeschen(T, QStringLiteral("QJ_MAIL"), Id); });
}

void ProtokolliereGesendet(FbConnection &Connection, int MailId, int AdrId, const QString &Email,
                           const QString &Betreff, const QStringList &Body)
{
    // Neither locks the mailing's row nor asks whether the recipient already has a record.
    TSchreibAktion::Ausfuehren(Connection,
                               [&](FbTransaction &T) { ProtokolliereMail(T, MailId, AdrId, Email, Betreff, Body); });
}

TVersand::TVersand(FbConnection &Connection, int MailId) : m_connection(Connection), m_mailId(MailId)
{
    Sperren();
}

// Defined here, where TSchreibAktion is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TVersand::~TVersand() = default;

void TVersand::Sperren()
{
    // The new action is built before the assignment destroys the old one, so the old one must be
    // committed by then: it would still hold the row lock, and NoWait would refuse the new request
    // at once instead of waiting.
    m_aktion = std::make_unique<TSchreibAktion>(m_connection, FbLockWait::NoWait);
    ZeileSperren(m_aktion->Transaktion(), QStringLiteral("QJ_MAIL"), m_mailId,
                 QStringLiteral("Diese Email wird gerade an einem anderen Arbeitsplatz versendet."));
}

// Lets a repeated run skip recipients already recorded. COUNT yields one row even when nothing
// matches, so no eof check is needed.
bool TVersand::SchonGesendet(int AdrId)
{
    FbQuery query(m_aktion->Transaktion());
    query.setSql(QStringLiteral("SELECT COUNT(*) FROM QJ_MAILX WHERE MAIL_ID=:MAIL AND ADR_ID=:ADR"));
    query.param(QStringLiteral("MAIL")).setInt(m_mailId);
    query.param(QStringLiteral("ADR")).setInt(AdrId);
    query.execute();
    return query.field(0).asInt() != 0;
}

void TVersand::Gesendet(int AdrId, const QString &Email, const QString &Betreff, const QStringList &Body)
{
    // Record first, then commit, then lock again: if the row cannot be locked any more, this mail
    // still stays recorded.
    ProtokolliereMail(m_aktion->Transaktion(), m_mailId, AdrId, Email, Betreff, Body);
    m_aktion->Commit();
    Sperren();
}

void TVersand::Abschliessen(TDateTime GesendetAm)
{
    FbQuery fertig(m_aktion->Transaktion());
    fertig.setSql(QStringLiteral("UPDATE QJ_MAIL SET GESENDET_AM=:GESENDET_AM WHERE ID=:ID"));
    fertig.param(QStringLiteral("GESENDET_AM")).setDateTime(GesendetAm);
    fertig.param(QStringLiteral("ID")).setInt(m_mailId);
    fertig.execute();
    // No new lock follows, so this has to be the last call of a run.
    m_aktion->Commit();
}

}  // namespace MailinglistenDienst
