/*
 * Reads the attendance planner's status types and stored day entries and checks typed codes
 * against the types. The public load functions differ only in the kind and in who owns the query;
 * all of them end in Lade, whose rows carry both id and code of their status.
 * TAnwesenheitStatusListe owns the status objects and finds them by id or by code, and PruefeCodes
 * relies on the code lookup. Loading or emptying the list invalidates the pointers it handed out
 * before.
 */
#include "dm_Planer.h"

#include "Exceptions.h"
#include "FbTransaction.h"
#include "vz7_str.h"
#include "vz7_str_colors.h"
#include "vz7_str_fields.h"

#include <QStringList>

namespace {

const QString StatusSQL = QStringLiteral("SELECT ID, STATUS, KURZ, ART, FARBE, ENABLED FROM QJ_KALSTA "
                                         "WHERE (ART='X' OR ART=:ART) ORDER BY STATUS, KURZ");
// The left join keeps a day whose status type no longer exists. The text ends inside the WHERE
// clause, so Lade can append further conditions with AND.
const QString EintragSpalten =
    QStringLiteral("SELECT P.ID, P.PERSON_ID, P.DATUM, P.STATUS_ID, S.STATUS FROM QJ_PLANER P "
                   "LEFT JOIN QJ_KALSTA S ON S.ID = P.STATUS_ID WHERE P.ART=:ART");

// Builds the statement from the filters in use: PersonId 0 leaves out the person, and the date
// range applies only when both Von and Bis are set, with both days included.
std::vector<TPlanerEintrag> Lade(FbQuery &query, const QString &Art, int PersonId, TDateTime Von, TDateTime Bis)
{
    QString sql = EintragSpalten;
    if (PersonId)
        sql += QStringLiteral(" AND P.PERSON_ID=:PERSON_ID");
    if (Von.isSet() && Bis.isSet())
        sql += QStringLiteral(" AND P.DATUM BETWEEN :VON AND :BIS");
    sql += QStringLiteral(" ORDER BY P.DATUM, P.ID");
    // Setting the text again would prepare the statement again. A kept query that is called with
    // the same combination of filters only gets new parameter values.
    if (query.sql() != sql)
        query.setSql(sql);
    query.param(QStringLiteral("ART")).setText(Art);
    if (PersonId)
        query.param(QStringLiteral("PERSON_ID")).setInt(PersonId);
    // Must test the same condition as the SQL text above, because VON and BIS exist as parameters
    // only when the range was appended.
    if (Von.isSet() && Bis.isSet()) {
        query.param(QStringLiteral("VON")).setDate(Von);
        query.param(QStringLiteral("BIS")).setDate(Bis);
    }
    std::vector<TPlanerEintrag> rows;
    for (query.execute(); !query.eof(); query.next()) {
        TPlanerEintrag row;
        row.Id = query.field(0).asInt();
        row.PersonId = query.field(1).asInt();
        row.Datum = query.field(2).asDateTime().datePart();
        row.StatusId = query.field(3).asInt();
        row.Status = query.field(4).asText().trimmed();
        rows.push_back(std::move(row));
    }
    query.close();
    return rows;
}

}  // namespace

void TAnwesenheitStatusListe::Laden(FbTransaction &Transaction, const QString &Art)
{
    FbQuery query(Transaction);
    Laden(query, Art);
}

void TAnwesenheitStatusListe::Laden(FbQuery &query, const QString &Art)
{
    Leeren();
    if (query.sql() != StatusSQL)
        query.setSql(StatusSQL);
    query.param(QStringLiteral("ART")).setText(Art);
    for (query.execute(); !query.eof(); query.next()) {
        auto obj = std::make_unique<TAnwesenheit_Status_Object>();
        obj->Id = query.field(0).asInt();
        obj->Status = query.field(1).asText().trimmed();
        obj->Kurz = query.field(2).asText();
        obj->Art = query.field(3).asText().trimmed();
        obj->Hintergrund = query.field(4).asInt();
        obj->Vordergrund = GetContrastFontColor(obj->Hintergrund, 159);
        // An empty ENABLED counts as active; only a stored value other than 1 makes a type
        // outdated.
        obj->Aktiv = query.field(5).isNull() || query.field(5).asInt() == 1;
        if (obj->Art.compare(QStringLiteral("X"), Qt::CaseInsensitive) == 0) {
            // Only the first match is kept, in the order of STATUS and KURZ, which agrees with the
            // code lookup built below.
            if (SameTextTrim(obj->Status, QStringLiteral("FT")) && !FeiertagId)
                FeiertagId = obj->Id;
            else if (SameTextTrim(obj->Status, QStringLiteral("SA")) && !SamstagId)
                SamstagId = obj->Id;
            else if (SameTextTrim(obj->Status, QStringLiteral("SO")) && !SonntagId)
                SonntagId = obj->Id;
        }
        // The objects are held by pointer, so they stay in place when the vector grows and the raw
        // pointers in FNachCode remain valid.
        Objekte.push_back(std::move(obj));
    }
    query.close();
    // Walked backwards, so that of equal codes the first in the list wins.
    for (auto it = Objekte.rbegin(); it != Objekte.rend(); ++it)
        FNachCode.insert(UpperTrim((*it)->Status), it->get());
}

void TAnwesenheitStatusListe::Leeren()
{
    // The lookup holds plain pointers into Objekte, so the two have to be emptied together.
    Objekte.clear();
    FNachCode.clear();
    FeiertagId = SamstagId = SonntagId = 0;
}

TAnwesenheit_Status_Object *TAnwesenheitStatusListe::StatusZuId(int Id) const
{
    // 0 means "no type". Feiertag, Samstag and Sonntag depend on this to return nullptr when their
    // type was not found during loading.
    if (!Id)
        return nullptr;
    for (const auto &obj : Objekte)
        if (obj->Id == Id)
            return obj.get();
    return nullptr;
}

TAnwesenheit_Status_Object *TAnwesenheitStatusListe::StatusZuCode(const QString &Code) const
{
    // Uses the same normalisation as the keys in Laden, so " ft " finds the type stored as "FT".
    const QString code = UpperTrim(Code);
    return code.isEmpty() ? nullptr : FNachCode.value(code, nullptr);
}

void TAnwesenheitStatusListe::NullZaehlen()
{
    for (const auto &obj : Objekte)
        obj->Anzahl = 0;
}

bool TAnwesenheitStatusListe::IstTagesart(const QString &Code)
{
    return IsInCharList(Code, QStringLiteral("FT;SA;SO;"), u';');
}

std::vector<TPlanerEintrag> LadeGlobaleEintraege(FbTransaction &Transaction, int KitaId, TDateTime Von, TDateTime Bis)
{
    FbQuery query(Transaction);
    // For kind "X" the PERSON_ID column holds the facility, which is why KitaId goes in as the
    // person.
    return Lade(query, QStringLiteral("X"), KitaId, Von, Bis);
}

std::vector<TPlanerEintrag> LadePersonenEintraege(FbTransaction &Transaction, const QString &Art, int PersonId,
                                                  TDateTime Von, TDateTime Bis)
{
    FbQuery query(Transaction);
    return Lade(query, Art, PersonId, Von, Bis);
}

std::vector<TPlanerEintrag> LadeGlobaleEintraege(FbQuery &Query, int KitaId, TDateTime Von, TDateTime Bis)
{
    return Lade(Query, QStringLiteral("X"), KitaId, Von, Bis);
}

std::vector<TPlanerEintrag> LadePersonenEintraege(FbQuery &Query, const QString &Art, int PersonId, TDateTime Von,
                                                  TDateTime Bis)
{
    return Lade(Query, Art, PersonId, Von, Bis);
}

// Collects the unknown codes before throwing, so that one message names them together. The entries
// "ZZ", " ZZ " and "" give the single name "ZZ"; blank entries are passed over.
void PruefeCodes(const TAnwesenheitStatusListe &Liste, const QStringList &Codes)
{
    QStringList unbekannt;
    for (const QString &code : Codes)
        if (!code.trimmed().isEmpty() && !Liste.StatusZuCode(code) && !unbekannt.contains(code.trimmed()))
            unbekannt.append(code.trimmed());
    if (!unbekannt.isEmpty())
        throw Exception(QStringLiteral("Es gibt keine Anwesenheitsart ") + unbekannt.join(QStringLiteral(", "))
                        + QStringLiteral(".\rBitte korrigieren Sie die Eingabe; es wurde nichts gespeichert."));
}

bool IstUrlaubsCode(const QString &Formel, const QString &Code)
{
    return !Code.trimmed().isEmpty() && IndexInCharList(Code, Formel, u';') >= 0;
}
