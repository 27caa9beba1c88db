/*
 * Turns a facility id and a variable name into text, keeping the rows of one facility in memory
 * between calls. GetKitaVariable first has Lade fetch the facility, then tries the rule table, the
 * municipality and district prefixes, the facility's own row and last its address; the first match
 * ends the search. The two extra integers are fetched separately and on demand. Callers share one
 * instance, so alternating between two facilities reloads the rows at each change.
 */
#include "dm_GetKita.h"

#include "SingleInstances.h"
#include "dm_Adr.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_GetAdr.h"
#include "dm_Get_DT.h"
#include "dm_OT.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_gender.h"

#include <QHash>

using namespace DruckVariablen;

namespace {

// Kinds of lookup, not single variables: several names can share a kind and differ only in the
// column they read. A new kind also needs a case in GetKitaVariable, because a name with a rule
// goes no further than that switch.
enum class KitaVar { BvBank, Kurz, Tel, Traeger, Jugendamt, UniversKurz, UniversBez, AnredeL, Bank, Mitarbeiter,
                     AdrVariable, PlzOrt, Erlaubnis, Plaetze, Oeffnung };

struct KitaRule {
    KitaVar Var;
    // The column for the kinds that read an id from the facility row; null for the others, which
    // know their column or use the variable's name.
    const char16_t *Field = nullptr;
};

// The table is built on the first call and stays unchanged afterwards, so the iterators
// GetKitaVariable takes from it remain valid.
const QHash<QString, KitaRule> &KitaRules()
{
    static const QHash<QString, KitaRule> rules = [] {
        QHash<QString, KitaRule> r;
        auto add = [&r](const char16_t *name, KitaVar var, const char16_t *field = nullptr) {
            r.insert(QString::fromUtf16(name), KitaRule{var, field});
        };
        add(u"BVBANK", KitaVar::BvBank);
        add(u"KITAKURZ", KitaVar::Kurz);
        add(u"TEL", KitaVar::Tel);
        add(u"TRAEGER", KitaVar::Traeger);
        add(u"JUGENDAMT", KitaVar::Jugendamt);
        add(u"ZENTRAEGER", KitaVar::UniversKurz, u"ZENTRAEGER_ID");
        add(u"KITAART", KitaVar::UniversKurz, u"KITAART_ID");
        add(u"KOSTENSTELLE", KitaVar::UniversKurz, u"KOSTENST_ID");
        // The names ending in L read the same column as their short forms but fetch the long text:
        // KITAART_ID 99003 gives "VH" for KITAART and "verheiratet" for KITAARTL.
        add(u"ZENTRAEGERL", KitaVar::UniversBez, u"ZENTRAEGER_ID");
        add(u"KITAARTL", KitaVar::UniversBez, u"KITAART_ID");
        add(u"KOSTENSTELLEL", KitaVar::UniversBez, u"KOSTENST_ID");
        add(u"ANREDEL", KitaVar::AnredeL);
        add(u"BANK", KitaVar::Bank);
        add(u"LEITERINK", KitaVar::Mitarbeiter, u"MIT_LEITERIN");
        add(u"MIT_STELLVK", KitaVar::Mitarbeiter, u"MIT_STELLV");
        add(u"MIT_STELLV2K", KitaVar::Mitarbeiter, u"MIT_STELLV2");
        add(u"MIT_ERSTHELFERK", KitaVar::Mitarbeiter, u"MIT_ERSTHELFER");
        add(u"MIT_KINDERSCHUTZK", KitaVar::Mitarbeiter, u"MIT_KINDERSCHUTZ");
        add(u"MIT_HYGIENEK", KitaVar::Mitarbeiter, u"MIT_HYGIENE");
        add(u"MIT_SICHERHEITK", KitaVar::Mitarbeiter, u"MIT_SICHERHEIT");
        // A rule for these address variables means they are taken from the address without asking
        // the facility row first.
        add(u"BEZIRK", KitaVar::AdrVariable);
        add(u"BEZIRKL", KitaVar::AdrVariable);
        add(u"PLZORT", KitaVar::PlzOrt);
        add(u"BERLAUBNIS", KitaVar::Erlaubnis);
        add(u"PLAETZE", KitaVar::Plaetze);
        // For the opening times the variable's name is also the column's name, so no separate
        // field is given.
        for (const char16_t *name : {u"OEFFVV", u"OEFFVB", u"OEFFNV", u"OEFFNB", u"OEFFBV", u"OEFFBB", u"OEFFDV",
                                     u"OEFFDB", u"OEFFSV", u"OEFFSB"})
            add(name, KitaVar::Oeffnung);
        return r;
    }();
    return rules;
}

}  // namespace

// tr is declared before the query and the datasets, so it exists when they are constructed on it
// and is destroyed after them.
TdmGetKita::TdmGetKita()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr), dt_Kita(tr), dt_Adr(tr)
{
    dt_Kita.setSelectSql(QStringLiteral("SELECT * FROM QJ_KITA WHERE ID=:ID"));
    dt_Adr.setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=:ID"));
}

// Makes KitaId the loaded facility. Everything kept in the members belongs to this one id, so
// whatever is added to them must be refreshed here as well.
void TdmGetKita::Lade(int KitaId)
{
    // Changes to the loaded facility's rows are not seen until another facility has been asked for
    // in between.
    if (KitaId == FKitaId)
        return;
    // The id is invalid while loading and set only at the end. If a statement throws halfway, the
    // next call loads again instead of using a mixture of two facilities.
    FKitaId = -1;
    for (FbDataSet *dataSet : {&dt_Kita, &dt_Adr})
        dataSet->close();
    dt_Kita.param(QStringLiteral("ID")).setInt(KitaId);
    dt_Kita.open();
    // The address id comes from the facility row, so dt_Kita has to be open by now.
    dt_Adr.param(QStringLiteral("ID")).setInt(FeldInt(dt_Kita, QStringLiteral("ADR_ID")));
    dt_Adr.open();
    dmAdr().GetAdrVariablen(FeldInt(dt_Kita, QStringLiteral("TRAEGER_ID")), slTraeger, true);
    dmAdr().GetAdrVariablen(FeldInt(dt_Kita, QStringLiteral("JUGENDAMT_ID")), slJugendamt, true);
    FKommuneId = FeldInt(dt_Kita, QStringLiteral("BV_KOMMUNE"));
    // The district is not stored with the facility but with its municipality's address: 301 has
    // BV_KOMMUNE 9104, and 9104 has LANDKREIS_ID 9105.
    FLandkreisId = FKommuneId == 0 ? 0 : dmGetAdr().GetAdrVariableInt(FKommuneId, QStringLiteral("LANDKREIS_ID"));
    // The extra values belong to the previous facility; 0 makes ExtraInt fetch them anew.
    FExtra1 = 0;
    FExtra2 = 0;
    FKitaId = KitaId;
}

void TdmGetKita::GetKitaVariable(int KitaId, const QString &Name, QString &Text, const QString &Default,
                                 bool UseDefault)
{
    // Text is emptied before Default is read, so a caller must not pass the same string for both.
    Text.clear();
    if (KitaId == 0)
        return;
    Lade(KitaId);
    const auto rule = KitaRules().constFind(Name);
    if (rule != KitaRules().constEnd()) {
        const QString field = rule->Field ? QString::fromUtf16(rule->Field) : QString();
        switch (rule->Var) {
        case KitaVar::BvBank: dmFast().GetBankName(Feld(dt_Kita, QStringLiteral("BVBLZ")), Text); break;
        case KitaVar::Kurz: Text = Feld(dt_Kita, QStringLiteral("KURZ")); break;
        case KitaVar::Tel: Text = Feld(dt_Adr, QStringLiteral("TEL1")); break;
        // Of the names with a rule, only TRAEGER and JUGENDAMT take the default into account; for
        // the others a missing value leaves the text empty.
        case KitaVar::Traeger: GetListVariable(&slTraeger, QStringLiteral("KURZ"), UseDefault, Text, Default); break;
        case KitaVar::Jugendamt:
            GetListVariable(&slJugendamt, QStringLiteral("KURZ"), UseDefault, Text, Default);
            break;
        case KitaVar::UniversKurz: UniversKurz(FeldInt(dt_Kita, field), Text); break;
        case KitaVar::UniversBez: UniversBez(FeldInt(dt_Kita, field), Text); break;
        case KitaVar::AnredeL: Text = ExpandAnredeCode(Feld(dt_Adr, QStringLiteral("ANREDE"))); break;
        // BANK uses the bank code of the address, BVBANK the one in the facility row, so the two
        // can name different banks.
        case KitaVar::Bank: dmFast().GetBankName(Feld(dt_Adr, QStringLiteral("BLZ")), Text); break;
        case KitaVar::Mitarbeiter: dmFast().GetMitarbeiterKurz(FeldInt(dt_Kita, field), Text); break;
        case KitaVar::AdrVariable:
        case KitaVar::PlzOrt: dmGet_DT().GetAdrVariable(dt_Adr, Name, Text, TDateTime(), QString(), false); break;
        case KitaVar::Erlaubnis: Text = DateToStrOrEmpty(FeldDatum(dt_Kita, QStringLiteral("BERLAUBNIS"))); break;
        case KitaVar::Plaetze: Text = QString::number(FeldInt(dt_Kita, QStringLiteral("MAXKINDER"))); break;
        case KitaVar::Oeffnung: {
            const FbField zeit = dt_Kita.field(Name);
            // A missing time has to stay empty, or it would print as if it were a real time of
            // day.
            Text = zeit.isNull() ? QString() : TimeToHHMM(zeit.asDateTime());
            break;
        }
        }
        return;
    }
    // The prefix is looked for in Default, not in Name, and whatever UseDefault says.
    // "KITA.KOMMUNE.PLZORT" loses its first 13 characters and asks the municipality's address for
    // PLZORT.
    for (const auto &[prefix, id] : {std::pair{QStringLiteral("KITA.KOMMUNE."), FKommuneId},
                                     std::pair{QStringLiteral("KITA.LANDKREIS."), FLandkreisId}}) {
        if (Default.startsWith(prefix)) {
            dmGetAdr().GetAdrVariable(id, Default.mid(prefix.size()), Text, TDateTime(), Default, true);
            return;
        }
    }
    // The facility row has precedence over the address: a name found here is not looked up there,
    // even if both have such a column.
    bool found = false;
    dmGet_DT().GetKitaVariable(dt_Kita, Name, Text, found, Default, UseDefault);
    if (found)
        return;
    // Every address variable works for a facility: a field of its address first.
    if (dt_Adr.fieldIndex(Name) >= 0)
        FeldText(dt_Adr, Name, Text, found, Default, UseDefault);
    else
        dmGet_DT().GetAdrVariable(dt_Adr, Name, Text, TDateTime(), Default, UseDefault);
}

// Wert refers to FExtra1 or FExtra2. Lade must come first, since it resets both on a change of
// facility; otherwise the previous facility's value would be returned.
int TdmGetKita::ExtraInt(int KitaId, int &Wert, int ArtId)
{
    Lade(KitaId);
    // 0 stands both for "not read yet" and for "no value", so a facility without one costs a query
    // at each call.
    if (Wert == 0)
        Wert = dmOT().GetKitaVInt(qu, KitaId, 0, ArtId);
    return Wert;
}

int TdmGetKita::GetKitaExtraInt1(int KitaId)
{
    return ExtraInt(KitaId, FExtra1, 15140);
}

int TdmGetKita::GetKitaExtraInt2(int KitaId)
{
    return ExtraInt(KitaId, FExtra2, 15141);
}

TdmGetKita &dmGetKita()
{
    return SingleInstance<TdmGetKita>::get();
}

void FreeDmGetKita()
{
    SingleInstance<TdmGetKita>::release();
}
