/*
 * Stores settings values in the database: global and per-user parameters, the own e-mail address
 * and dated history values. Both kinds of parameter go through SchreibePar, which compares the new
 * value with the row as read, looks for a row added meanwhile when there was none, and then
 * inserts or updates. The parameter and e-mail writes join the caller's action, while the two
 * history functions each run one of their own.
 */
#include "ParameterDienst.h"

#include "CaseMap.h"
#include "DatensatzSchreiben.h"
#include "FbError.h"
#include "FbQuery.h"
#include "SchreibAktion.h"
#include "dm_Datenbank.h"
#include "dm_OT.h"

#include <optional>

namespace {

const QString kParGeaendert =
    QStringLiteral("Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht.");

// A missing row (Id 0) never counts as unchanged, so even an empty value creates its row. An empty
// Wert matches only NULL: a row holding an empty text is written again, as NULL.
bool ParUnveraendert(const QString &Wert, const ParameterDienst::TGelesen &Gelesen)
{
    if (Gelesen.Id == 0)
        return false;
    if (Wert.isEmpty())
        return Gelesen.Wert.isNull();
    return !Gelesen.Wert.isNull() && Gelesen.Wert.data.toString() == Wert;
}

// AdrId 0 becomes NULL; the lookup and the insert both bind it here, so they mean the same row.
void BindeParAdr(FbQuery &Query, int AdrId)
{
    if (AdrId != 0)
        Query.param(QStringLiteral("ADR_ID")).setInt(AdrId);
    else
        Query.param(QStringLiteral("ADR_ID")).setNull();
}

// The one write of a parameter value: QJ_PAR without AdrId, else QJ_ADR_PAR of *AdrId.
ParameterDienst::TGelesen SchreibePar(TSchreibAktion &Aktion, std::optional<int> AdrId, const QString &Name,
                                      const QString &Wert, const ParameterDienst::TGelesen &Gelesen, TDateTime Von)
{
    if (ParUnveraendert(Wert, Gelesen))
        return Gelesen;
    const QString tabelle = AdrId ? QStringLiteral("QJ_ADR_PAR") : QStringLiteral("QJ_PAR");
    const QString name = UpperChars(Name);
    const bool neu = Gelesen.Id == 0;
    if (neu) {
        FbQuery query(Aktion.Transaktion());
        // IS NOT DISTINCT FROM matches NULL with NULL; with a plain = the row for all users would
        // never be found and a second one would be inserted.
        query.setSql(QStringLiteral("SELECT ID FROM %1 WHERE UPPER(NAME)=:NAME").arg(tabelle)
                     + (AdrId ? QStringLiteral(" AND ADR_ID IS NOT DISTINCT FROM :ADR_ID") : QString()));
        query.param(QStringLiteral("NAME")).setText(name);
        if (AdrId)
            BindeParAdr(query, *AdrId);
        query.execute();
        if (!query.eof())
            throw FbError(kParGeaendert, tabelle);
    }
    QStringList nurNeu{QStringLiteral("NAME")};
    if (AdrId)
        nurNeu << QStringLiteral("ADR_ID") << QStringLiteral("VON") << QStringLiteral("BIS");
    const int id = neu ? Datenbank().GenID(tabelle) : Gelesen.Id;
    DatensatzSchreiben(Aktion.Transaktion(), tabelle, id, neu, {QStringLiteral("WERT")}, neu ? nurNeu : QStringList(),
                       {Gelesen.Wert}, [&](FbQuery &Query) {
                           if (Wert.isEmpty())
                               Query.param(QStringLiteral("WERT")).setNull();
                           else
                               Query.param(QStringLiteral("WERT")).setText(Wert);
                           // An update is given WERT as its only column, so the binder has to stop
                           // here: the parameters below belong to the insert.
                           if (!neu)
                               return;
                           Query.param(QStringLiteral("NAME")).setText(name);
                           if (AdrId) {
                               BindeParAdr(Query, *AdrId);
                               Query.param(QStringLiteral("VON")).setDate(Von);
                               Query.param(QStringLiteral("BIS")).setNull();
                           }
                       });
    // With this id and value the caller can save again; passing Id 0 a second time would be
    // refused, as the name now has a row.
    return {id, Wert.isEmpty() ? FbValue() : FbValue::of(FbValue::Kind::Text, Wert)};
}

}  // namespace

namespace ParameterDienst {

TGelesen SpeichereGlobal(TSchreibAktion &Aktion, const QString &Name, const QString &Wert, const TGelesen &Gelesen)
{
    // nullopt picks QJ_PAR; a 0 here would mean QJ_ADR_PAR with ADR_ID NULL.
    return SchreibePar(Aktion, std::nullopt, Name, Wert, Gelesen, TDateTime());
}

void SpeichereGlobal(TSchreibAktion &Aktion, const QString &Name, const QString &Wert)
{
    FbQuery query(Aktion.Transaktion());
    // Where several names differ only in case, the row with the lowest id is taken. Without a row,
    // jetzt keeps Id 0 and the call below inserts one.
    query.setSql(QStringLiteral("SELECT ID, WERT FROM QJ_PAR WHERE UPPER(NAME)=:NAME ORDER BY ID"));
    query.param(QStringLiteral("NAME")).setText(UpperChars(Name));
    query.execute();
    TGelesen jetzt;
    if (!query.eof())
        jetzt = {query.field(QStringLiteral("ID")).asInt(), query.field(QStringLiteral("WERT")).value()};
    SpeichereGlobal(Aktion, Name, Wert, jetzt);
}

TGelesen SpeichereFuerBearbeiter(TSchreibAktion &Aktion, int AdrId, const QString &Name, const QString &Wert,
                                 const TGelesen &Gelesen, TDateTime Von)
{
    return SchreibePar(Aktion, AdrId, Name, Wert, Gelesen, Von);
}

void SpeichereEigeneEmail(TSchreibAktion &Aktion, const QString &Email)
{
    FbQuery query(Aktion.Transaktion());
    query.setSql(QStringLiteral("UPDATE QJ_ADR SET EMAIL=:EMAIL WHERE ART='0'"));
    query.param(QStringLiteral("EMAIL")).setText(Email);
    query.execute();
}

int SpeichereHistorie(int Art, TDateTime Von, int Wert)
{
    return TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(), [&](FbTransaction &T) {
        FbQuery query(T);
        return dmOT().SetParHisInt(query, Art, Von, Wert);
    });
}

void LoescheHistorie(int Id)
{
    TSchreibAktion::Ausfuehren(Datenbank().dbMandant.Connection(),
                               [Id](FbTransaction &T) { DatensatzLoeschen(T, QStringLiteral("QJ_PARHIS"), Id); });
}

}  // namespace ParameterDienst
