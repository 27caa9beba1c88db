// The special variables of a child (TdmGetKind::SonderVariable).

#include "dm_GetKind.h"

#include "GermanFormat.h"
#include "dm_Fast.h"
#include "dm_Get_DT.h"
#include "vz7_date.h"
#include "vz7_str.h"
#include "vz7_str_numbers.h"

using namespace Qt::StringLiterals;
using namespace DruckVariablen;

namespace {

// An unset date prints as nothing.
QString Datum(TDateTime Value) { return Value.isSet() ? DateToStrOrEmpty(Value) : QString(); }

// The length of Name without leading and trailing blanks, which upper-casing keeps.
qsizetype LaengeOhneBlanks(const QString &Name)
{
    qsizetype von = 0, bis = Name.size();
    while (von < bis && Name.at(von) == u' ')
        ++von;
    while (bis > von && Name.at(bis - 1) == u' ')
        --bis;
    return bis - von;
}

}  // namespace

// Relies on Text being empty on entry, which GetKindVariable sees to: several branches write
// nothing when there is no value. Returning true ends the caller's search, so these names print
// empty rather than Default; only the rules of VerknuepfteVariable are handed the default.
// CodeListVariable and AnmeldBeitragVariable fill Text themselves, hence the empty branch.
bool TdmGetKind::SonderVariable(const QString &Name, QString &Text, const QString &Default, bool UseDefault,
                                TDateTime Stichtag)
{
    // Only names of 8 and 20 characters are compared ignoring case and blanks.
    const qsizetype laenge = LaengeOhneBlanks(Name);
    // For other lengths upper stays empty and matches none of the names below, which spares an
    // upper-cased copy per variable. A new name compared through upper needs its length added
    // here: MIGRATION_ANGEKREUZT has 20 characters, ABGANG_U and its kin have 8.
    const QString upper = laenge == 8 || laenge == 20 ? UpperTrim(Name) : QString();
    const auto universKurz = [&](const QString &Field) { UniversKurz(FeldInt(dt_Kind, Field), Text); };
    const auto universBez = [&](const QString &Field) { UniversBez(FeldInt(dt_Kind, Field), Text); };
    TDateTime abgang, abmeldung;

    if (Name == u"STICHTAG"_s) {
        Text = Datum(Stichtag);
    } else if (CodeListVariable(dt_Kind, Name, Text) || AnmeldBeitragVariable(dt_Kind, Name, Text)) {
    } else if (Name == u"KRITERIUM"_s || Name == u"KRITERIUM2"_s) {
        universKurz(Name);
    } else if (Name == u"KRITERIUML"_s || Name == u"KRITERIUM2L"_s) {
        // Without the final L the name is the field: KRITERIUM2L reads KRITERIUM2.
        universBez(Name.chopped(1));
    } else if (Name == u"VORNAME_NACHNAME"_s) {
        Text = JoinTrimmed(Feld(dt_Kind, QStringLiteral("VOR")), Feld(dt_Kind, QStringLiteral("NAM")), QStringLiteral(" "));
    } else if (Name == u"BV_KOMMUNE"_s) {
        dmFast().GetKommuneKurz(FeldInt(dt_Kind, QStringLiteral("BV_KOMMUNE")), Text);
    } else if (Name == u"LANDKREIS"_s) {
        dmFast().GetKommuneLandkreisKurz(FeldInt(dt_Kind, QStringLiteral("BV_KOMMUNE")), Text);
    } else if (Name == u"ANMELDKITAL"_s) {
        dmFast().GetKitaKurzAlle(FeldInt(dt_Kind, QStringLiteral("ANMELDKITA")), Text);
    } else if (Name == u"BRENNPUNKTL"_s) {
        Text = JaNeinFromText(Feld(dt_Kind, QStringLiteral("BRENNPUNKT")));
    } else if (Name == u"KITAKURZ"_s || Name == u"KITAL"_s) {
        dmFast().GetKitaKurzAlle(FeldInt(dt_Kind, QStringLiteral("KITA_ID")), Text);
    } else if (Name == u"BEHINDERUNG_JA"_s) {
        const int id = BehinderungId(Stichtag);
        // The parameter BEHINDERUNGN holds an id that does not count as a disability, so both it
        // and 0 leave the text empty.
        if (id != 0 && id != dmFast().ParInt(QStringLiteral("BEHINDERUNGN")))
            Text = QStringLiteral("Ja");
    } else if (Name == u"BEHINDERUNGL"_s) {
        UniversBez(BehinderungId(Stichtag), Text);
    } else if (Name == u"BEHINDERUNGK"_s) {
        UniversKurz(BehinderungId(Stichtag), Text);
    } else if (Name == u"BEHINDERTSEIT"_s) {
        // The start date comes from the disability history alone. When the parameter selects the
        // child's own field instead, the text stays empty.
        if (FBehindAusHis)
            Text = Datum(FeldDatum(Behinderung(Stichtag), QStringLiteral("VON")));
    } else if (Name == u"BEHINDERT_VON_BIS"_s) {
        if (FBehindAusHis) {
            FbDataSet &behinderung = Behinderung(Stichtag);
            Text = JoinDates(QStringLiteral(" - "), FeldDatum(behinderung, QStringLiteral("VON")),
                             FeldDatum(behinderung, QStringLiteral("BIS")));
        }
    } else if (Name == u"BEMBEHINDEXISTS"_s) {
        Text = JN(FBehindAusHis ? !Behinderung(Stichtag).field(QStringLiteral("BEM")).isNull()
                                : !dt_Kind.field(QStringLiteral("BEMBEHIND")).isNull());
    } else if (Name == u"BEZIRK"_s || Name == u"BEZIRKL"_s) {
        // The district is that of the address of origin, not a field of the child.
        dmGet_DT().GetAdrVariable(dt_AdrVon, Name, Text, Stichtag, QString(), false);
    } else if (Name == u"ALTER"_s || Name == u"ALTERINJAHREN"_s) {
        AlterJahreText(Text, FGeb, Stichtag);
    } else if (Name == u"ALTERINMONATEN"_s) {
        AlterMonateText(Text, FGeb, Stichtag);
    } else if (Name == u"DATANMELD"_s || Name == u"ANMELDEDATUM"_s || Name == u"DATANMELDUNG"_s) {
        Text = Datum(FeldDatum(dt_Kind, QStringLiteral("DATANMELDUNG")));
    } else if (Name == u"DATGEWAUF"_s || Name == u"DATUM_GEWUENSCHTE_AUFNAHME"_s || Name == u"DATGEWAUFNAHME"_s) {
        Text = Datum(FeldDatum(dt_Kind, QStringLiteral("DATGEWAUFNAHME")));
    } else if (Name == u"AUFNAHMEDATUM"_s || Name == u"DATAUFNAHM"_s) {
        // The admission date does not depend on the month. It is passed because the first read for
        // a child also fetches that month's meal money, which Essengeld can then use without a
        // query.
        Text = Datum(Aufnahmedatum(MonatAnfang(Stichtag)));
    } else if (Name == u"ABGANGSDATUM"_s || Name == u"DATABGANG"_s || Name == u"ABGANGSDATUM-1"_s) {
        Abgang(MonatAnfang(Stichtag), abgang, abmeldung);
        // The leaving date is the first day after the contract, and the -1 name steps back to the
        // last day in it: BIS 31.07.2024 is held as 01.08.2024 and prints as 31.07.2024 again.
        Text = Datum(Name == u"ABGANGSDATUM-1"_s && abgang.isSet() ? abgang.addDays(-1) : abgang);
    } else if (Name == u"ABMELDUNGSDATUM"_s || Name == u"ABMELDUNGSDATUM-1"_s || Name == u"DATABMELDZ"_s) {
        Abgang(MonatAnfang(Stichtag), abgang, abmeldung);
        // Testing for the one undiminished name covers both others, so DATABMELDZ also prints the
        // day before, unlike DATABGANG above.
        Text = Datum(Name != u"ABMELDUNGSDATUM"_s && abmeldung.isSet() ? abmeldung.addDays(-1) : abmeldung);
    } else if (Name == u"NOTIZEXISTS"_s || Name == u"BEMEXISTS"_s) {
        Text = JN(!dt_Kind.field(QStringLiteral("BEM")).isNull());
    } else if (Name == u"EB1STELL"_s || Name == u"EB2STELL"_s) {
        universKurz(Name);
    } else if (Name == u"EB1STELLL"_s || Name == u"EB2STELLL"_s) {
        // Only one L is cut off: EB1STELLL reads EB1STELL.
        universBez(Name.chopped(1));
    } else if (Name == u"ESSENGELD_AUS_EINGABE"_s) {
        Text = Essengeld(MonatAnfang(Stichtag));
    } else if (Name == u"GRUPPEL"_s) {
        dmGet_DT().GetGruppeVariable(Gruppe(Stichtag), QStringLiteral("KURZ"), Text, QString(), false);
    } else if (Name == u"BERLINERALTERSGRUPPE"_s || Name == u"BERLINERALTERSGRUPPEL"_s) {
        QString betreuung;
        dmFast().GetBeitragBetreuung(FeldInt(Vertrag(Stichtag), QStringLiteral("NACHART")), betreuung);
        // The age group follows from the contract's type of care, the birth date and the reference
        // date. Without a birth date it is 0, which the short name prints as nothing, while the
        // long name still asks for the text of group 0.
        const int gruppe = FGeb.isSet() ? dmFast().GetAltersgruppe(betreuung, FGeb, Stichtag) : 0;
        if (Name == u"BERLINERALTERSGRUPPEL"_s)
            dmFast().GetAltersgruppeText(gruppe, Text);
        else if (gruppe != 0)
            Text = QString::number(gruppe);
    } else if (Name == u"MIGRATION"_s) {
        Text = Migration() ? QStringLiteral("Ja") : QString();
    } else if (upper == u"MIGRATION_ANGEKREUZT"_s) {
        // A blank instead of an empty text when there is no mark.
        Text = Migration() ? QStringLiteral("X") : QStringLiteral(" ");
    } else if (upper == u"ABGANG_U"_s || upper == u"ANFANG_K"_s || upper == u"ABGANG_K"_s || upper == u"ANFANG_H"_s
               || upper == u"ABGANG_H"_s) {
        // Without a birth date there is no date of these rules.
        if (FGeb.isSet()) {
            // The dates meet without a gap: a transition date of 01.08.2024 gives ABGANG_U
            // 31.07.2024 and ANFANG_K 01.08.2024, and ANFANG_H is likewise the day after ABGANG_K.
            if (upper == u"ABGANG_U"_s)
                Text = Datum(dmFast().GetUebergangsdatum(FGeb).addDays(-1));
            else if (upper == u"ANFANG_K"_s)
                Text = Datum(dmFast().GetUebergangsdatum(FGeb));
            else if (upper == u"ABGANG_K"_s)
                Text = Datum(dmFast().GetEinschulungsdatumBL(FGeb));
            else if (upper == u"ANFANG_H"_s)
                Text = Datum(dmFast().GetEinschulungsdatumBL(FGeb).addDays(1));
            else
                Text = Datum(dmFast().GetHortAbgangsdatum(FGeb));
        }
    } else {
        // Prefix rules come last, so that full names such as EB1STELL are settled before the
        // prefix EB1 is tried.
        return VerknuepfteVariable(Name, Text, Default, UseDefault, Stichtag);
    }
    return true;
}

// Splits a name into a link and the variable of the linked address. An empty rest stands for KURZ
// in GetAdrVariable.
bool TdmGetKind::VerknuepfteVariable(const QString &Name, QString &Text, const QString &Default, bool UseDefault,
                                     TDateTime Stichtag)
{
    QString rest;
    if (PrefixRest(Name, u"ADRESSEVON", rest)) {
        dmGet_DT().GetAdrVariable(dt_AdrVon, rest, Text, Stichtag, Default, UseDefault);
        return true;
    }
    if (PrefixRest(Name, u"ARZT", rest)) {
        // A child without a doctor has id 0 here, for which VerknuepfteAdresse supplies an open
        // data set without a row.
        dmGet_DT().GetAdrVariable(VerknuepfteAdresse(FeldInt(dt_Kind, QStringLiteral("ARZT_ID"))), rest, Text,
                                  Stichtag, Default, UseDefault);
        return true;
    }
    // These are fields of the child in spite of their beginning, so they must be tested before the
    // EB1 and EB2 prefixes.
    if (Name.startsWith(u"EB1BERECHTIGT") || Name.startsWith(u"EB2BERECHTIGT")) {
        dmGet_DT().GetKindVariable(dt_Kind, Name, Text, Default, UseDefault);
        return true;
    }
    for (const auto &[praefix, adresse] : {std::pair{u"EB1", &dt_EB1}, std::pair{u"EB2", &dt_EB2}}) {
        if (PrefixRest(Name, praefix, rest)) {
            dmGet_DT().GetAdrVariable(*adresse, rest, Text, Stichtag, Default, UseDefault);
            return true;
        }
    }
    const struct {
        const char16_t *Prefix, *Field;
    } links[] = {{u"BEARBEITER", u"BEARBEITER_ID"}, {u"ERZIEHERIN", u"ERZIEHERIN"}, {u"ERZIEHER_2", u"ERZIEHER_2"},
                 {u"KRANKENKASSE", u"KRK_ID"}};
    for (const auto &link : links) {
        if (PrefixRest(Name, link.Prefix, rest)) {
            dmGet_DT().GetAdrVariable(VerknuepfteAdresse(FeldInt(dt_Kind, QString::fromUtf16(link.Field))), rest, Text,
                                      Stichtag, Default, UseDefault);
            return true;
        }
    }
    // False lets GetKindVariable go on with the ordinary fields.
    return false;
}

QString TdmGetKind::Essengeld(TDateTime Monat)
{
    LiesVertragsdaten(Monat);
    // True only when the child's data were first read for another month; then the sum alone is
    // fetched again. Lade resets the month, so a sum never carries over to the next child.
    if (FEssengeldMonat != Monat) {
        qu.setSql(QStringLiteral("SELECT SUM(BETRAG) FROM QJ_EGEINGABE WHERE QUELLE=1 AND KIND_ID=:ID AND DATUM=:DATUM"));
        qu.param(QStringLiteral("ID")).setInt(FKindId);
        qu.param(QStringLiteral("DATUM")).setDate(Monat);
        qu.execute();
        // SUM over no rows still returns one row, holding null, so no test for the end of the data
        // is needed. Null and a sum of zero both end as an empty text.
        const Currency summe = qu.field(0).isNull() ? Currency() : qu.field(0).asCurrency();
        qu.close();
        FEssengeld = summe != Currency() ? BetragText(summe) : QString();
        FEssengeldMonat = Monat;
    }
    return FEssengeld;
}
