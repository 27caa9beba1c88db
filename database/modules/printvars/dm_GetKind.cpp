/*
 * Answers template variables for one current child out of Firebird rows held open between calls.
 * Public methods that take an id go through Lade, unless the id is 0, and then read fields off the
 * open rows; rows that depend on a date are opened on first use by OeffneDatiert. GetKindVariable
 * asks one source after another, from the special rules down to the contract, and stops at the
 * first that knows the name. All statements run on the one transaction tr. A row reference handed
 * out for one child may show another child's data after the next Lade.
 */
#include "dm_GetKind.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_Get_DT.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_gender.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;
using namespace DruckVariablen;

namespace {

// A period VON..BIS with open ends that contains :DATUM.
const QString ZeitraumEnthaelt = QStringLiteral("(%1VON IS NULL OR %1VON<=:DATUM) AND (%1BIS IS NULL OR %1BIS>=:DATUM)");

}  // namespace

// The data sets and queries take tr in their constructors, so tr must stay the first member of the
// class: members are built in declaration order and destroyed in reverse.
TdmGetKind::TdmGetKind()
    : tr(Datenbank().dbMandant.Connection(), FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qu(tr), dt_Kind(tr), dt_EB1(tr), dt_EB2(tr), dt_AdrVon(tr), dt_KindHis(tr), dt_KindGruppe(tr),
      dt_KindBehinZumStichtag(tr), dt_QJ_Get_Kind(tr), FVertragsdaten(tr)
{
    dt_Kind.setSelectSql(QStringLiteral("SELECT * FROM QJ_KIND WHERE ID=:ID"));
    // The guardians by the household's id, so that the household needs no statement of its own.
    dt_EB1.setSelectSql(QStringLiteral("SELECT A.* FROM QJ_ELTERN E JOIN QJ_ADR A ON A.ID=E.EB1ID WHERE E.ID=:ID"));
    // A household without a second guardian joins to no address, so the data set is then open but
    // has no row.
    dt_EB2.setSelectSql(QStringLiteral("SELECT A.* FROM QJ_ELTERN E JOIN QJ_ADR A ON A.ID=E.EB2ID WHERE E.ID=:ID"));
    dt_AdrVon.setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=:ID"));
    // The latest contract begun by the date, whatever its BIS: with contracts from 01.08.2022 and
    // 01.08.2023, the date 15.03.2023 picks the first.
    dt_KindHis.setSelectSql(
        QStringLiteral("SELECT FIRST 1 * FROM QJ_KINDHIS WHERE KIND_ID=:ID AND DATUM<=:DATUM ORDER BY DATUM DESC"));
    // arg replaces each %1 of the condition, here with the alias that K.VON and K.BIS need in the
    // join. The left join keeps a membership whose group row is missing.
    dt_KindGruppe.setSelectSql(
        QStringLiteral("SELECT * FROM QJ_KINDGRUPPE K LEFT JOIN QJ_GRUPPE G ON G.ID=K.GRUPPE_ID WHERE K.KIND_ID=:ID AND ")
        + ZeitraumEnthaelt.arg(QStringLiteral("K.")));
    dt_KindBehinZumStichtag.setSelectSql(QStringLiteral("SELECT * FROM QJ_KINDBEHIN WHERE KIND_ID=:ID AND ")
                                         + ZeitraumEnthaelt.arg(QString()));
    dt_QJ_Get_Kind.setSelectSql(QStringLiteral("SELECT * FROM QJ_GET_KIND(:ID, :DATUM)"));
    // The earliest contract, the latest one with a fee type, and the month's meal money.
    FVertragsdaten.setSql(QStringLiteral(
        "SELECT (SELECT FIRST 1 A.DATUM FROM QJ_KINDHIS A WHERE A.KIND_ID=:ID ORDER BY A.DATUM), L.BIS, L.NACHART, "
        "(SELECT SUM(M.BETRAG) FROM QJ_EGEINGABE M WHERE M.QUELLE=1 AND M.KIND_ID=:ID AND M.DATUM=:MONAT) "
        "FROM RDB$DATABASE LEFT JOIN (SELECT FIRST 1 H.BIS, H.NACHART FROM QJ_KINDHIS H WHERE H.KIND_ID=:ID "
        "AND NOT H.NACHART IS NULL ORDER BY H.DATUM DESC) L ON 1=1"));
}

void TdmGetKind::Oeffne(FbDataSet &DataSet, int Id)
{
    DataSet.close();
    DataSet.param(QStringLiteral("ID")).setInt(Id);
    DataSet.open();
}

// Gelesen is set only after a successful open. A data set closed by Lade is read again even for
// the same date, which is why Lade need not reset the remembered dates.
void TdmGetKind::OeffneDatiert(FbDataSet &DataSet, int Id, TDateTime Datum, TDateTime &Gelesen)
{
    if (DataSet.isOpen() && Gelesen == Datum)
        return;
    DataSet.close();
    DataSet.param(QStringLiteral("ID")).setInt(Id);
    DataSet.param(QStringLiteral("DATUM")).setDate(Datum);
    DataSet.open();
    Gelesen = Datum;
}

void TdmGetKind::Lade(int Id)
{
    if (Id == FKindId)
        return;
    FKindId = -1;  // a failed read reads again at the next request
    FBehindAusHis = dmFast().ParBool(QStringLiteral("BEHINDAUSHIS"));
    // These rows belong to the previous child. Left open, they would pass the date test of
    // OeffneDatiert and be served for the new one.
    for (FbDataSet *dated : {&dt_KindHis, &dt_KindGruppe, &dt_KindBehinZumStichtag, &dt_QJ_Get_Kind})
        dated->close();
    FVertragsdatenGelesen = false;
    FEssengeldMonat = TDateTime();
    // The previous child's linked addresses stay at hand for one more child, and
    // VerknuepfteAdresse takes back those that both share. Older ones become free for reuse.
    FAdressenVorher = std::exchange(FAdressen, {});
    Oeffne(dt_Kind, Id);
    FGeb = FeldDatum(dt_Kind, QStringLiteral("GEB"));
    const int eltId = FeldInt(dt_Kind, QStringLiteral("ELT_ID"));
    // Siblings of one household keep the guardian rows already open. The id is -1 while reading,
    // so that a failure halfway does not leave the old id standing beside new rows; FAdrVonId
    // below works the same way.
    if (eltId != FEltId) {
        FEltId = -1;
        Oeffne(dt_EB1, eltId);
        Oeffne(dt_EB2, eltId);
        FEB1Id = FeldInt(dt_EB1, QStringLiteral("ID"));
        FEB2Id = FeldInt(dt_EB2, QStringLiteral("ID"));
        FEltId = eltId;
    }
    const int adrVonId = FeldInt(dt_Kind, QStringLiteral("ADRESSEVON"));
    if (adrVonId != FAdrVonId) {
        FAdrVonId = -1;
        Oeffne(dt_AdrVon, adrVonId);
        FAdrVonId = adrVonId;
    }
    FKindId = Id;
}

FbDataSet &TdmGetKind::Vertrag(TDateTime Datum)
{
    OeffneDatiert(dt_KindHis, FKindId, Datum, FVertragDatum);
    return dt_KindHis;
}

FbDataSet &TdmGetKind::Gruppe(TDateTime Datum)
{
    OeffneDatiert(dt_KindGruppe, FKindId, Datum, FGruppeDatum);
    return dt_KindGruppe;
}

FbDataSet &TdmGetKind::Behinderung(TDateTime Datum)
{
    OeffneDatiert(dt_KindBehinZumStichtag, FKindId, Datum, FBehinderungDatum);
    return dt_KindBehinZumStichtag;
}

FbDataSet &TdmGetKind::GetKind(TDateTime Datum)
{
    OeffneDatiert(dt_QJ_Get_Kind, FKindId, Datum, FGetKindDatum);
    return dt_QJ_Get_Kind;
}

// The columns are the same for every child, so they are collected once, by preparing the statement
// without executing it.
bool TdmGetKind::GetKindSpalte(const QString &Name)
{
    if (FGetKindSpalten.isEmpty()) {
        FbQuery spalten(tr);
        spalten.setSql(dt_QJ_Get_Kind.selectSql());
        spalten.prepare();
        for (int i = 0; i < spalten.fieldCount(); ++i)
            FGetKindSpalten.insert(UpperChars(spalten.field(i).name()));
    }
    // Most names are upper case already and need no copy.
    const bool gross = std::all_of(Name.begin(), Name.end(), [](QChar c) { return c.toUpper() == c; });
    return FGetKindSpalten.contains(gross ? Name : UpperChars(Name));
}

FbDataSet &TdmGetKind::VerknuepfteAdresse(int AdrId)
{
    // The rows that Lade keeps open come first, so an address that is also a guardian or the
    // address of origin needs no second read.
    if (AdrId == FAdrVonId)
        return dt_AdrVon;
    if (AdrId == FEB1Id)
        return dt_EB1;
    if (AdrId == FEB2Id)
        return dt_EB2;
    if (AdrId == 0) {
        // No address has id 0: one empty row serves every child.
        if (!FAdresseLeer) {
            FAdresseLeer = std::make_unique<FbDataSet>(tr);
            FAdresseLeer->setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=:ID"));
            Oeffne(*FAdresseLeer, 0);
        }
        return *FAdresseLeer;
    }
    if (FbDataSet *adresse = FAdressen.value(AdrId))
        return *adresse;
    // take removes the entry from the previous child's map, so a data set is listed in one map at
    // a time.
    if (FbDataSet *vorher = FAdressenVorher.take(AdrId))
        return *FAdressen.insert(AdrId, vorher).value();
    // A data set that neither child uses, else a new one.
    FbDataSet *frei = nullptr;
    for (const auto &dataSet : FAdressPool) {
        // key gives the default 0 when a data set is in neither map. That is unambiguous because
        // id 0 has returned above and is never a key.
        if (!FAdressen.key(dataSet.get(), 0) && !FAdressenVorher.key(dataSet.get(), 0)) {
            frei = dataSet.get();
            break;
        }
    }
    if (!frei) {
        FAdressPool.push_back(std::make_unique<FbDataSet>(tr));
        frei = FAdressPool.back().get();
        frei->setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=:ID"));
    }
    Oeffne(*frei, AdrId);
    // Entered only after the read succeeded. Until then the data set counts as free and can be
    // taken again.
    FAdressen.insert(AdrId, frei);
    return *frei;
}

int TdmGetKind::BehinderungId(TDateTime Datum)
{
    if (FBehindAusHis)
        return FeldInt(Behinderung(Datum), QStringLiteral("BEHINDERUNG_ID"));
    return FeldInt(dt_Kind, QStringLiteral("BEHINDERUNG"));
}

// Parameters switch each of the nine checks on, with names built from person and field:
// KMIGRATION_SPRACHE for the child, 1MIGRATION_SPRACHE for the first guardian. A value counts when
// it is neither 0 nor the id held by the comparison parameter, and the first hit decides.
bool TdmGetKind::Migration()
{
    const struct {
        const char16_t *Field, *Parameter;
    } merkmale[] = {{u"SPRACHE", u"DEUTSCHESPRACHE"}, {u"STAATSANG", u"MB_STAATSANG_D"}, {u"HERKUNFT", u"MB_HERKUNFT_D"}};
    const std::pair<FbDataSet *, QString> personen[] = {
        {&dt_Kind, QStringLiteral("K")}, {&dt_EB1, QStringLiteral("1")}, {&dt_EB2, QStringLiteral("2")}};
    for (const auto &[row, praefix] : personen) {
        for (const auto &merkmal : merkmale) {
            const QString field = QString::fromUtf16(merkmal.Field);
            if (!dmFast().ParBool(praefix + QStringLiteral("MIGRATION_") + field))
                continue;
            const int wert = FeldInt(*row, field);
            if (wert != 0 && wert != dmFast().ParInt(QString::fromUtf16(merkmal.Parameter)))
                return true;
        }
    }
    return false;
}

// Only the meal money depends on Monat. A later call with another month returns at once and keeps
// the first month's sum, so Essengeld compares FEssengeldMonat itself.
void TdmGetKind::LiesVertragsdaten(TDateTime Monat)
{
    if (FVertragsdatenGelesen)
        return;
    FVertragsdaten.param(QStringLiteral("ID")).setInt(FKindId);
    FVertragsdaten.param(QStringLiteral("MONAT")).setDate(Monat);
    FVertragsdaten.execute();
    FAufnahme = FVertragsdaten.field(0).asDateTime();
    const TDateTime bis = FVertragsdaten.field(1).asDateTime();
    const int nachart = FVertragsdaten.field(2).isNull() ? 0 : FVertragsdaten.field(2).asInt();
    const Currency essengeld = FVertragsdaten.field(3).isNull() ? Currency() : FVertragsdaten.field(3).asCurrency();
    FVertragsdaten.close();
    FEssengeld = essengeld != Currency() ? BetragText(essengeld) : QString();
    FEssengeldMonat = Monat;
    FAbgang = FAbmeldung = TDateTime();
    // BIS is the last day of the contract and both dates are the day after: BIS 31.07.2024 gives
    // 01.08.2024. With an open end only the leaving date is worked out, from fee type and birth
    // date, and the deregistration date stays unset.
    if (bis.isSet()) {
        FAbgang = FAbmeldung = bis.addDays(1);
    } else if (nachart != 0 && FGeb.isSet()) {
        const TDateTime ende = dmFast().GetBetreuungsendeBeitrag(nachart, FGeb);
        FAbgang = ende.isSet() ? ende.addDays(1) : TDateTime();
    }
    FVertragsdatenGelesen = true;
}

TDateTime TdmGetKind::Aufnahmedatum(TDateTime Monat)
{
    LiesVertragsdaten(Monat);
    return FAufnahme;
}

void TdmGetKind::Abgang(TDateTime Monat, TDateTime &Abgangsdatum, TDateTime &Abmeldedatum)
{
    LiesVertragsdaten(Monat);
    Abgangsdatum = FAbgang;
    Abmeldedatum = FAbmeldung;
}

// The order of the sources decides which value wins when several know a name: special rules, the
// child's own fields, the columns of QJ_GET_KIND, the address of origin, STANDARDZAHLER, the
// contract. A special rule that matches ends the search even with an empty text.
void TdmGetKind::GetKindVariable(int Id, const QString &Name, QString &Text, const QString &Default,
                                 bool UseDefault, TDateTime Stichtag)
{
    Text.clear();
    if (Id == 0)
        return;
    Lade(Id);
    if (!Stichtag.isSet())
        Stichtag = Clocks::workingDate();
    if (SonderVariable(Name, Text, Default, UseDefault, Stichtag))
        return;
    bool found = false;
    dmGet_DT().GetKindVariable(dt_Kind, Name, Text, found, Default, UseDefault);
    // The procedure runs only for a name among its columns, which its prepared statement tells.
    if (!found && GetKindSpalte(Name))
        GetFieldText(&GetKind(Stichtag), Name, found, Text);
    if (!found && FAdrVonId != 0) {
        // GetAdrVariable reports no hit, so a text that differs from Default stands for one. An
        // address field that happens to equal Default, such as an empty one with an empty Default,
        // leaves the search to the contract.
        dmGet_DT().GetAdrVariable(dt_AdrVon, Name, Text, Stichtag, Default, UseDefault);
        found = Text != Default;
    }
    if (!found && UpperTrim(Name) == u"STANDARDZAHLER"_s) {
        // The payer's row is one of the child's linked addresses, mostly the first guardian's.
        FbDataSet &vertrag = Vertrag(Stichtag);
        const int zahler = FeldInt(vertrag, QStringLiteral("STANDARDZAHLER"));
        Text = Feld(VerknuepfteAdresse(zahler != 0 ? zahler : FEB1Id), QStringLiteral("KURZ"));
        found = true;
    }
    if (!found)
        dmGet_DT().GetVertragVariable(Vertrag(Stichtag), Name, Text, found);
    if (!found)
        Text = UseDefault ? Default : QString();
    else if (Name == u"ANREDE"_s)
        Text = ExpandAnredeCode(Text);
}

TDateTime TdmGetKind::GetKindDatum(int Id, const QString &FieldName)
{
    if (Id == 0)
        return TDateTime();
    Lade(Id);
    return FeldDatum(dt_Kind, FieldName);
}

void TdmGetKind::GetAdresseVonVariable(int Id, const QString &Name, QString &Text, const QString &Default,
                                       bool UseDefault)
{
    Text = UseDefault ? Default : QString();
    if (Id == 0)
        return;
    Lade(Id);
    if (FAdrVonId != 0)
        dmGet_DT().GetAdrVariable(dt_AdrVon, Name, Text, TDateTime(), Default, UseDefault);
}

// Takes no id and loads nothing: it uses the child of the last Lade, so a call with an id must
// come first. Before that the data set is closed and the text is empty.
void TdmGetKind::GetAdresseVonAnschrift(QString &Text)
{
    QStringList teile;
    if (dt_AdrVon.isOpen())
        for (const char16_t *field : {u"PLZ", u"ORT", u"STR"})
            teile << Feld(dt_AdrVon, QString::fromUtf16(field));
    teile.removeAll(QString());
    Text = teile.join(u' ');
}

int TdmGetKind::GetEB1ID(int Id)
{
    if (Id == 0)
        return 0;
    Lade(Id);
    return FEB1Id;
}

int TdmGetKind::GetEltID(int Id)
{
    if (Id == 0)
        return 0;
    Lade(Id);
    return FEltId;
}

int TdmGetKind::GetKitaID(int Id)
{
    if (Id == 0)
        return 0;
    Lade(Id);
    return FeldInt(dt_Kind, QStringLiteral("KITA_ID"));
}

void TdmGetKind::GetEB1Variable(int Id, const QString &Name, QString &Text, const QString &Default, bool UseDefault)
{
    Text = UseDefault ? Default : QString();
    if (Id == 0)
        return;
    Lade(Id);
    dmGet_DT().GetAdrVariable(dt_EB1, Name, Text, TDateTime(), Default, UseDefault);
}

int TdmGetKind::GetStandardZahler(int Id, TDateTime Datum)
{
    if (Id == 0)
        return 0;
    Lade(Id);
    if (!Datum.isSet())
        Datum = Clocks::workingDate();
    const int eb1 = FEB1Id;
    int zahler = 0;
    try {
        zahler = FeldInt(Vertrag(Datum), QStringLiteral("STANDARDZAHLER"));
        if (zahler == 0)
            zahler = eb1;
    } catch (const std::exception &) {
        zahler = 0;  // a failed read counts as no payer
    }
    if (zahler != 0)
        return zahler;
    // Reached when contract and first guardian both gave 0, or when the contract could not be
    // read. The test is an overlap with the whole month: for 15.03. a contract starting on 20.03.
    // is found here, though Vertrag finds only those begun by the 15th.
    qu.setSql(QStringLiteral("SELECT FIRST 1 STANDARDZAHLER FROM QJ_KINDHIS H WHERE H.KIND_ID=:ID AND H.STATUS<>'Z' "
                             "AND H.DATUM<=:BIS AND (H.BIS IS NULL OR H.BIS>=:VON) ORDER BY H.DATUM"));
    qu.param(QStringLiteral("ID")).setInt(Id);
    qu.param(QStringLiteral("VON")).setDate(MonatAnfang(Datum));
    qu.param(QStringLiteral("BIS")).setDate(MonatEnde(Datum));
    qu.execute();
    zahler = qu.eof() || qu.field(0).isNull() ? 0 : qu.field(0).asInt();
    qu.close();
    return zahler != 0 ? zahler : eb1;
}

// Defaults are switched off in all three steps, because an empty text is the signal to try the
// next source.
void TdmGetKind::GetBVAktenzeichen(int Id, QString &Text, TDateTime Datum)
{
    GetKindVariable(Id, QStringLiteral("BVAKTENZ"), Text, QString(), false, Datum);
    if (Text.isEmpty())
        GetAdresseVonVariable(Id, QStringLiteral("BVAKTENZ"), Text, QString(), false);
    if (Text.isEmpty())
        GetEB1Variable(Id, QStringLiteral("BVAKTENZ"), Text, QString(), false);
}

void TdmGetKind::GetNachname(int Id, QString &Text)
{
    Text.clear();
    if (Id == 0)
        return;
    Lade(Id);
    Text = Feld(dt_Kind, QStringLiteral("NAM"));
}

void TdmGetKind::GetVorname(int Id, QString &Text)
{
    Text.clear();
    if (Id == 0)
        return;
    Lade(Id);
    Text = Feld(dt_Kind, QStringLiteral("VOR"));
}

TdmGetKind &dmGetKind()
{
    return SingleInstance<TdmGetKind>::get();
}

void FreeDmGetKind()
{
    SingleInstance<TdmGetKind>::release();
}
