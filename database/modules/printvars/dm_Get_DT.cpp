/*
 * Turns variable names into text for address, appointment and print template rows, and supplies
 * the field helpers that the other variable modules share. GetAdrVariable looks a name up in the
 * table of AdrRules and lets AdrText compute the result; a name without a rule is read as a plain
 * field of the row. The methods take the row from the caller and neither open nor move it. Code
 * ids, bank names and parameters are resolved through dmFast.
 */
#include "dm_Get_DT.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "FbDataSet.h"
#include "GermanFormat.h"
#include "SingleInstances.h"
#include "dm_Fast.h"
#include "vz7_date.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_gender.h"
#include "vz7_str_numbers.h"

#include <QHash>

using namespace Qt::StringLiterals;

// Names with their labels. The lookup of GetAdrVariable does not use this table, so a name added
// here also needs a rule in AdrRules; BEMEXISTS is the exception, tested in GetAdrVariable itself.
// The bound has to grow with the list, since more entries than 43 do not compile.
const TDruckvariablen_Record TDruckvariablen[43] = {
    {u"ANREDE", u"Anrede"}, {u"ANREDEL", u"Anrede lang"}, {u"BERUFSTAETIGL", u" "},
    {u"BERUF_SEIT_INJAHREN", u" "}, {u"BEZIRK", u" "}, {u"BEZIRKL", u" "}, {u"BEMEXISTS", u" "},
    {u"BVBANK", u" "}, {u"FAMST", u" "}, {u"FAMSTL", u" "}, {u"FAMILIENSTANDL", u" "}, {u"GEBJAHR", u" "},
    {u"GESCHLECHT", u" "}, {u"HERKUNFT", u" "}, {u"HERKUNFTL", u" "}, {u"HERRNFRAUNAME", u" "},
    {u"JUBILAEUM_INJAHREN", u" "}, {u"KITAKURZ", u" "}, {u"MITKENNZEICHEN", u" "}, {u"MITKENNZEICHENL", u" "},
    {u"KONFESSION", u" "}, {u"KONFESSIONL", u" "}, {u"KONFL", u" "}, {u"MITKRAFTART", u" "},
    {u"MITKRAFTARTL", u" "}, {u"MITQUALIFIKATION", u" "}, {u"MITQUALIFIKATIONL", u" "},
    {u"NACHNAME_VORNAME", u" "}, {u"PLZORT", u" "}, {u"PLZORTSTR", u" "}, {u"SPRACHE", u" "}, {u"SPRACHEL", u" "},
    {u"STAATS", u" "}, {u"STAATSANG", u" "}, {u"STAATSANGL", u" "}, {u"STRASSE", u" "}, {u"TEL", u" "},
    {u"TELEFON", u" "}, {u"VORNAME_NACHNAME", u" "}, {u"NAM_VOR_ART", u" "}, {u"ZAHLER_KURZ_ART", u" "},
    {u"ZAHLER_KURZ", u" "}, {u"IBAN_L", u" "},
};

namespace DruckVariablen {

// Default replaces the text only when the row has no such field. A field that exists but is empty
// stays empty.
void FeldText(FbDataSet &Row, const QString &Name, QString &Text, bool &Found, const QString &Default,
              bool UseDefault)
{
    GetFieldText(&Row, Name, Found, Text);
    if (!Found && UseDefault)
        Text = Default;
}

// True means that the name has the form of a free-field label, even if its number is unusable;
// Text is then empty. The caller chooses the parameter group through Prefix.
bool FreifeldBezeichnung(const QString &Prefix, const QString &Name, QString &Text)
{
    // Only "b" and "B" upper-case to "B": other names need not be upper-cased whole.
    qsizetype erstes = 0;
    while (erstes < Name.size() && Name.at(erstes) == u' ')
        ++erstes;
    QString rest;
    if (erstes == Name.size() || (Name.at(erstes) != u'b' && Name.at(erstes) != u'B')
        || !StartsWithTextRest(QStringLiteral("Bezeichnung_FF_"), Name, rest))
        return false;
    const QString number = TrimBlanks(rest);
    int n = 0;
    // The number must be two characters from 01 to 10, because it is appended as written: with
    // ADR_BEZ_FF_ the name Bezeichnung_FF_05 reads the parameter ADR_BEZ_FF_05, while 5 and 11
    // give an empty text.
    Text = GermanFormat::tryParseInt(number, n) && n >= 1 && n <= 10 && number.size() == 2
               ? dmFast().ParText(Prefix + number)
               : QString();
    return true;
}

QString Feld(FbDataSet &Row, const QString &Name) { return TrimBlanks(Row.field(Name).asText()); }
TDateTime FeldDatum(FbDataSet &Row, const QString &Name) { return Row.field(Name).asDateTime(); }
// Null becomes 0, which the callers treat as no link or no code.
int FeldInt(FbDataSet &Row, const QString &Name)
{
    const FbField field = Row.field(Name);
    return field.isNull() ? 0 : field.asInt();
}
void UniversKurz(int Id, QString &Text)
{
    // Cleared first, so that id 0 yields an empty text and not what the caller had in the
    // variable.
    Text.clear();
    if (Id != 0)
        dmFast().GetUniversKurz(Id, Text);
}

void UniversBez(int Id, QString &Text)
{
    Text.clear();
    if (Id != 0)
        dmFast().GetUniversBez(Id, Text);
}

QString BetragText(Currency Value) { return GermanFormat::formatCurrency(Value, 2, true); }

}  // namespace DruckVariablen

using namespace DruckVariablen;

namespace {

// One value per way of computing a text. Plz1 to Plz5 must stay adjacent and in order, because
// AdrText derives the position of the digit from their distance.
enum class AdrVar {
    AlterJahre, BerufJahre, JubilaeumJahre, Anrede, Bank, Konto, Blz, Berufstaetig, BemExists, GebJahr,
    Geschlecht, Nachname, Kurz, NachnameVorname, VornameNachname, NamVorArt, ZahlerKurz, ZahlerKurzArt,
    Briefanschrift, PlzOrt, PlzOrtStr, KurzPlzOrt, KurzPlzOrtStr, Plz1, Plz2, Plz3, Plz4, Plz5, Strasse,
    Telefon, XMaennlich, XWeiblich, GebTag, GebMonat, GebJahrVoll, GebTT1, GebTT2, GebMM1, GebMM2, GebJ1,
    GebJ2, GebJ3, GebJ4, Mandatsdatum, IbanL, GlaeubigerL, UniversKurz, UniversBez,
};

// What a name leads to. Field is set for the two code-list rules only and is null for the others,
// so AdrText may read it nowhere else.
struct AdrRule {
    AdrVar Var;
    const char16_t *Field = nullptr;  // the code-list field of UniversKurz and UniversBez
};

// Built at the first call and shared from then on. The keys are compared exactly, so a name in
// lower case finds no rule and falls through to the field lookup of GetAdrVariable.
const QHash<QString, AdrRule> &AdrRules()
{
    static const QHash<QString, AdrRule> rules = [] {
        QHash<QString, AdrRule> r;
        // Several names can share a rule. A name added twice keeps the later rule, since insert
        // replaces the value.
        auto add = [&r](std::initializer_list<const char16_t *> names, AdrVar var, const char16_t *field = nullptr) {
            for (const char16_t *name : names)
                r.insert(QString::fromUtf16(name), AdrRule{var, field});
        };
        add({u"ALTER_INJAHREN"}, AdrVar::AlterJahre);
        add({u"BERUF_SEIT_INJAHREN"}, AdrVar::BerufJahre);
        add({u"JUBILAEUM_INJAHREN"}, AdrVar::JubilaeumJahre);
        add({u"ANREDE", u"ANREDEL"}, AdrVar::Anrede);
        add({u"BANK", u"BANKNAME", u"BVBANK"}, AdrVar::Bank);
        add({u"BANKKON", u"BANKKONTO"}, AdrVar::Konto);
        add({u"BANKLEITZ", u"BANKLZ"}, AdrVar::Blz);
        add({u"BERUFSTAETIGL"}, AdrVar::Berufstaetig);
        add({u"GEBJAHR"}, AdrVar::GebJahr);
        add({u"GESCHLECHT"}, AdrVar::Geschlecht);
        add({u"HERRNFRAUNAME"}, AdrVar::Nachname);
        add({u"KITAKURZ"}, AdrVar::Kurz);
        add({u"NACHNAME_VORNAME"}, AdrVar::NachnameVorname);
        add({u"VORNAME_NACHNAME"}, AdrVar::VornameNachname);
        add({u"NAM_VOR_ART"}, AdrVar::NamVorArt);
        add({u"ZAHLER_KURZ"}, AdrVar::ZahlerKurz);
        add({u"ZAHLER_KURZ_ART"}, AdrVar::ZahlerKurzArt);
        add({u"BRIEFANSCHRIFT"}, AdrVar::Briefanschrift);
        add({u"PLZORT"}, AdrVar::PlzOrt);
        add({u"PLZORTSTR"}, AdrVar::PlzOrtStr);
        add({u"KURZPLZORT"}, AdrVar::KurzPlzOrt);
        add({u"KURZPLZORTSTR"}, AdrVar::KurzPlzOrtStr);
        add({u"PLZ_1"}, AdrVar::Plz1);
        add({u"PLZ_2"}, AdrVar::Plz2);
        add({u"PLZ_3"}, AdrVar::Plz3);
        add({u"PLZ_4"}, AdrVar::Plz4);
        add({u"PLZ_5"}, AdrVar::Plz5);
        add({u"STRASSE"}, AdrVar::Strasse);
        add({u"TEL", u"TELEFON"}, AdrVar::Telefon);
        add({u"XWENNMAENNLICH"}, AdrVar::XMaennlich);
        add({u"XWENNWEIBLICH"}, AdrVar::XWeiblich);
        add({u"GEBURTSTAG_TAG"}, AdrVar::GebTag);
        add({u"GEBURTSTAG_MONAT"}, AdrVar::GebMonat);
        add({u"GEBURTSTAG_JAHR"}, AdrVar::GebJahrVoll);
        add({u"GEB_TT_1"}, AdrVar::GebTT1);
        add({u"GEB_TT_2"}, AdrVar::GebTT2);
        add({u"GEB_MM_1"}, AdrVar::GebMM1);
        add({u"GEB_MM_2"}, AdrVar::GebMM2);
        add({u"GEB_JJJJ_1"}, AdrVar::GebJ1);
        add({u"GEB_JJJJ_2"}, AdrVar::GebJ2);
        add({u"GEB_JJJJ_3"}, AdrVar::GebJ3);
        add({u"GEB_JJJJ_4"}, AdrVar::GebJ4);
        add({u"MANDATSDATUM"}, AdrVar::Mandatsdatum);
        add({u"IBAN_L"}, AdrVar::IbanL);
        add({u"GLAEUBIGERID_L"}, AdrVar::GlaeubigerL);
        // Each row gives the names for the short text, the names for the long text and the field
        // with the code: FAMST prints the short text, FAMSTL and FAMILIENSTANDL the long one, all
        // from the field FAMST. Where name and field are equal, the rule keeps the bare code
        // number from being printed.
        const struct {
            std::initializer_list<const char16_t *> Kurz, Lang;
            const char16_t *Field;
        } codes[] = {
            {{u"BEZIRK"}, {u"BEZIRKL"}, u"BEZIRK_ID"},
            {{u"FAMST"}, {u"FAMSTL", u"FAMILIENSTANDL"}, u"FAMST"},
            {{u"HERKUNFT"}, {u"HERKUNFTL"}, u"HERKUNFT"},
            {{u"KONFESSION"}, {u"KONFESSIONL", u"KONFL"}, u"KONFESSION"},
            {{u"MITKENNZEICHEN"}, {u"MITKENNZEICHENL"}, u"MITKENNZEICHEN"},
            {{u"MITKRAFTART"}, {u"MITKRAFTARTL"}, u"MITKRAFTART"},
            {{u"MITQUALIFIKATION"}, {u"MITQUALIFIKATIONL"}, u"MITQUALIFIKATION"},
            {{u"SPRACHE"}, {u"SPRACHEL"}, u"SPRACHE"},
            {{u"STAATSANG"}, {u"STAATS", u"STAATSANGL"}, u"STAATSANG"},
            {{u"KASSENLAUF"}, {u"KASSENLAUFL"}, u"KASSENLAUF"},
        };
        for (const auto &code : codes) {
            add(code.Kurz, AdrVar::UniversKurz, code.Field);
            add(code.Lang, AdrVar::UniversBez, code.Field);
        }
        return r;
    }();
    return rules;
}

// Marks the first and second guardian; any other kind of address gets no suffix.
QString EbSuffix(const QString &Art)
{
    if (Art == u"1"_s)
        return QStringLiteral(" (1.EB)");
    if (Art == u"2"_s)
        return QStringLiteral(" (2.EB)");
    return QString();
}

// NAM and VOR joined by ", ", or KURZ when both are blank.
QString NamVorOderKurz(FbDataSet &Adr)
{
    const QString text = JoinTrimmed(Feld(Adr, QStringLiteral("NAM")), Feld(Adr, QStringLiteral("VOR")),
                                     QStringLiteral(", "));
    // Addresses without a person's name, which have only KURZ, still print something.
    return text.isEmpty() ? Feld(Adr, QStringLiteral("KURZ")) : text;
}

QString PlzOrtText(FbDataSet &Adr)
{
    return JoinTrimmed(Feld(Adr, QStringLiteral("PLZ")), Feld(Adr, QStringLiteral("ORT")), QStringLiteral(" "));
}

// mid past the end gives an empty string, so an unset birth date, whose parts are empty, yields
// empty digits.
QString Ziffer(const QString &Digits, int Index) { return Digits.mid(Index, 1); }

// Computes one rule on the row. Art matters only to the three rules that name a payer or append
// the kind, Stichtag only to the three that count years.
QString AdrText(FbDataSet &Adr, const AdrRule &Rule, const QString &Art, TDateTime Stichtag)
{
    const auto geb = [&Adr] { return FeldDatum(Adr, QStringLiteral("GEB")); };
    // The parts have leading zeros, so the single-digit rules can cut at fixed places: 05.11.2019
    // gives 0 and 5 for the day, 1 and 1 for the month, and 2, 0, 1, 9 for the year.
    const auto gebTeil = [&](const QString &Format) {
        const TDateTime date = geb();
        return date.isSet() ? date.toDate().toString(Format) : QString();
    };
    // Full years from the date in Field up to the reference date, used for age, time in the
    // profession and jubilee alike.
    const auto jahre = [&](const char16_t *Field) {
        QString text;
        AlterJahreText(text, FeldDatum(Adr, QString::fromUtf16(Field)), Stichtag);
        return text;
    };
    QString text;
    switch (Rule.Var) {
    case AdrVar::AlterJahre: return jahre(u"GEB");
    case AdrVar::BerufJahre: return jahre(u"BERUF_SEIT");
    case AdrVar::JubilaeumJahre: return jahre(u"JUBILAEUM");
    case AdrVar::Anrede: return ExpandAnredeCode(Feld(Adr, QStringLiteral("ANREDE")));
    case AdrVar::Bank: dmFast().GetBankName(Feld(Adr, QStringLiteral("BLZ")), text); return text;
    case AdrVar::Konto: return Feld(Adr, QStringLiteral("KONTO"));
    case AdrVar::Blz: return Feld(Adr, QStringLiteral("BLZ"));
    // Upper-cased first, so that the stored letter may have either case.
    case AdrVar::Berufstaetig: return JaNeinFromText(UpperChars(Feld(Adr, QStringLiteral("BERUFSTAETIG"))));
    case AdrVar::BemExists:
        // Yields the words WAHR and FALSCH, not the text that JN gives for the child's variable of
        // the same name.
        return Adr.field(QStringLiteral("BEM")).isNull() ? QStringLiteral("FALSCH") : QStringLiteral("WAHR");
    case AdrVar::GebJahr:
    case AdrVar::GebJahrVoll: return gebTeil(QStringLiteral("yyyy"));
    case AdrVar::Geschlecht: return GeschlechtTextMW(Feld(Adr, QStringLiteral("GESCHL")));
    case AdrVar::Nachname: return Feld(Adr, QStringLiteral("NAM"));
    case AdrVar::Kurz: return Feld(Adr, QStringLiteral("KURZ"));
    case AdrVar::NachnameVorname:
        return JoinTrimmed(Feld(Adr, QStringLiteral("NAM")), Feld(Adr, QStringLiteral("VOR")), QStringLiteral(", "));
    case AdrVar::VornameNachname:
        text = JoinTrimmed(Feld(Adr, QStringLiteral("VOR")), Feld(Adr, QStringLiteral("NAM")), QStringLiteral(" "));
        // Falls back to KURZ when both names are blank; NACHNAME_VORNAME above has no such
        // fallback and stays empty.
        return text.isEmpty() ? Feld(Adr, QStringLiteral("KURZ")) : text;
    case AdrVar::NamVorArt: return NamVorOderKurz(Adr) + EbSuffix(Art);
    case AdrVar::ZahlerKurz:
        // Guardians are shown by their names, other payers by KURZ.
        return Art == u"1"_s || Art == u"2"_s ? NamVorOderKurz(Adr) : Feld(Adr, QStringLiteral("KURZ"));
    case AdrVar::ZahlerKurzArt:
        if (Art == u"1"_s || Art == u"2"_s)
            return NamVorOderKurz(Adr) + EbSuffix(Art);
        // Other kinds show the raw letter: KURZ Jugendamt with Art B gives Jugendamt (B).
        return Feld(Adr, QStringLiteral("KURZ")) + QStringLiteral(" (") + Art + u')';
    case AdrVar::Briefanschrift: {
        QStringList lines;
        for (const char16_t *field : {u"AN1", u"AN2", u"AN3", u"STR"})
            lines << Feld(Adr, QString::fromUtf16(field));
        lines << PlzOrtText(Adr);
        // Blank fields leave no empty line in the letter address.
        lines.removeAll(QString());
        return lines.join(QStringLiteral("\r\n"));
    }
    case AdrVar::PlzOrt: return PlzOrtText(Adr);
    case AdrVar::PlzOrtStr: return JoinTrimmed(PlzOrtText(Adr), Feld(Adr, QStringLiteral("STR")), QStringLiteral(", "));
    case AdrVar::KurzPlzOrt: return JoinTrimmed(Feld(Adr, QStringLiteral("KURZ")), PlzOrtText(Adr), QStringLiteral(", "));
    case AdrVar::KurzPlzOrtStr:
        return JoinTrimmed(JoinTrimmed(Feld(Adr, QStringLiteral("KURZ")), PlzOrtText(Adr), QStringLiteral(", ")),
                           Feld(Adr, QStringLiteral("STR")), QStringLiteral(", "));
    case AdrVar::Plz1:
    case AdrVar::Plz2:
    case AdrVar::Plz3:
    case AdrVar::Plz4:
    case AdrVar::Plz5:
        // Positions count from 1: Plz3 minus Plz1 is 2, plus 1 asks for the third character. The
        // field is passed untrimmed because TrimmedCharAt deals with blanks.
        return TrimmedCharAt(Adr.field(QStringLiteral("PLZ")).asText(),
                             static_cast<int>(Rule.Var) - static_cast<int>(AdrVar::Plz1) + 1);
    case AdrVar::Strasse: return Feld(Adr, QStringLiteral("STR"));
    case AdrVar::Telefon: return Feld(Adr, QStringLiteral("TEL1"));
    // Not male gives a blank rather than an empty text, as in the rule for female below.
    case AdrVar::XMaennlich: return IsMaennlich(Feld(Adr, QStringLiteral("GESCHL"))) ? QStringLiteral("X") : QStringLiteral(" ");
    case AdrVar::XWeiblich: return IsWeiblich(Feld(Adr, QStringLiteral("GESCHL"))) ? QStringLiteral("X") : QStringLiteral(" ");
    case AdrVar::GebTag: return gebTeil(QStringLiteral("dd"));
    case AdrVar::GebMonat: return gebTeil(QStringLiteral("MM"));
    case AdrVar::GebTT1: return Ziffer(gebTeil(QStringLiteral("dd")), 0);
    case AdrVar::GebTT2: return Ziffer(gebTeil(QStringLiteral("dd")), 1);
    case AdrVar::GebMM1: return Ziffer(gebTeil(QStringLiteral("MM")), 0);
    case AdrVar::GebMM2: return Ziffer(gebTeil(QStringLiteral("MM")), 1);
    case AdrVar::GebJ1: return Ziffer(gebTeil(QStringLiteral("yyyy")), 0);
    case AdrVar::GebJ2: return Ziffer(gebTeil(QStringLiteral("yyyy")), 1);
    case AdrVar::GebJ3: return Ziffer(gebTeil(QStringLiteral("yyyy")), 2);
    case AdrVar::GebJ4: return Ziffer(gebTeil(QStringLiteral("yyyy")), 3);
    case AdrVar::Mandatsdatum: return DateToStrOrEmpty(FeldDatum(Adr, QStringLiteral("MANDATDATUM")));
    case AdrVar::IbanL: return TrimBlanks(FormatIBAN(Feld(Adr, QStringLiteral("IBAN"))));
    case AdrVar::GlaeubigerL: return FormatGlaeubigerID(Feld(Adr, QStringLiteral("GLAEUBIGERID")));
    case AdrVar::UniversKurz: UniversKurz(FeldInt(Adr, QString::fromUtf16(Rule.Field)), text); return text;
    case AdrVar::UniversBez: UniversBez(FeldInt(Adr, QString::fromUtf16(Rule.Field)), text); return text;
    }
    return text;
}

}  // namespace

// Tries the computed rules, then BEMEXISTS, then the free-field labels, then a field of that name.
// Default applies to the last step only: a rule that finds nothing returns its empty text, and the
// caller cannot tell this from an unknown name.
void TdmGet_DT::GetAdrVariable(FbDataSet &Adr, const QString &Name, QString &Text, TDateTime Stichtag,
                               const QString &Default, bool UseDefault)
{
    if (!Stichtag.isSet())
        Stichtag = Clocks::workingDate();
    const QString art = Feld(Adr, QStringLiteral("ART"));
    // An empty name is what remains when a template names only the link, and it means KURZ.
    const QString name = Name.isEmpty() ? QStringLiteral("KURZ") : Name;
    const auto rule = AdrRules().constFind(name);
    if (rule != AdrRules().constEnd()) {
        Text = AdrText(Adr, *rule, art, Stichtag);
        return;
    }
    // Kept out of the table because this name is matched without regard to case and surrounding
    // blanks, while the table compares exactly.
    if (UpperTrim(name) == u"BEMEXISTS"_s) {
        Text = AdrText(Adr, AdrRule{AdrVar::BemExists}, art, Stichtag);
        return;
    }
    // As in FreifeldBezeichnung: only a name beginning with "b" or "B" needs upper-casing.
    if ((name.startsWith(u'b') || name.startsWith(u'B')) && StartsWithText(name, QStringLiteral("Bezeichnung_FF_"))) {
        GetFreifeldBezeichnung(art, name, Text);
        return;
    }
    bool found = false;
    // Whether the field exists is not passed on, as this method has no parameter for it.
    FeldText(Adr, name, Text, found, Default, UseDefault);
}

void TdmGet_DT::GetFreifeldBezeichnung(const QString &Art, const QString &Name, QString &Text)
{
    QString prefix = QStringLiteral("ADR_BEZ_FF_");
    // A substring test that accepts the kinds 1, 2 and W. An empty Art has to be excluded first,
    // since every string contains the empty one.
    if (!Art.isEmpty() && QStringLiteral("12W").contains(Art))
        prefix = QStringLiteral("EB12W_BEZ_FF_");
    else if (Art == u"B"_s)
        prefix = QStringLiteral("BEARBEITER_BEZ_FF_");
    else if (Art == u"M"_s)
        prefix = QStringLiteral("MITARBEITER_BEZ_FF_");
    // Cleared because FreifeldBezeichnung leaves Text alone when the name is not a free-field
    // label.
    Text.clear();
    FreifeldBezeichnung(prefix, Name, Text);
}

// A signature stored with the address wins, whatever Art is. Otherwise a closing is built from the
// first name that is not blank, and an Art other than 0, 1 or 2 gives an empty text.
void TdmGet_DT::GetSignatur(FbDataSet &Adr, int Art, QString &Text)
{
    const QString signatur = Feld(Adr, QStringLiteral("SIGNATUR"));
    if (!signatur.isEmpty()) {
        Text = QStringLiteral("\r\n") + signatur;
        return;
    }
    QString name;
    // The short greeting uses the first name alone. The other forms prefer the two signature
    // lines, one below the other, over first and last name.
    if (Art == 1) {
        name = Feld(Adr, QStringLiteral("VOR"));
    } else {
        name = JoinTrimmed(Feld(Adr, QStringLiteral("UNTERSCHR")), Feld(Adr, QStringLiteral("UNTERSCHR2")),
                           QStringLiteral("\r\n"));
        if (name.isEmpty())
            name = JoinTrimmed(Feld(Adr, QStringLiteral("VOR")), Feld(Adr, QStringLiteral("NAM")), QStringLiteral(" "));
    }
    if (name.isEmpty())
        name = Feld(Adr, QStringLiteral("KURZ"));
    switch (Art) {
    // Two dashes and a blank on a line of their own are the usual mark by which mail programs
    // recognise a signature, so the trailing blank must stay.
    case 0: Text = QStringLiteral("\r\n-- \r\nMit freundlichen Grüßen\r\n") + name; break;
    case 1: Text = QStringLiteral("\r\n-- \r\nGruß ") + name; break;
    case 2: Text = QStringLiteral("\r\n-- \r\n") + name; break;
    default: Text.clear();
    }
}

// VON and BIS share their suffixes: VONHHMM is the start time and BISHHMM the end time. A suffix
// not listed falls through to the field lookup, where a column of that name may still answer.
void TdmGet_DT::GetTerminVariable(FbDataSet &Termin, const QString &Name, QString &Text, const QString &Default,
                                  bool UseDefault)
{
    const QString name = UpperTrim(Name);
    const bool von = name.startsWith(u"VON");
    const bool bis = name.startsWith(u"BIS");
    if (von || bis) {
        const TDateTime value = FeldDatum(Termin, von ? QStringLiteral("VON") : QStringLiteral("BIS"));
        const QString rest = name.mid(3);
        if (rest.isEmpty()) {
            // The bare names print the date without its time.
            Text = DateToStrOrEmpty(value.datePart());
            return;
        }
        if (rest == u"HHMM"_s) {
            // No end (or start) is no time: only a real date's midnight reads "00:00".
            Text = value.isSet() ? TimeToHHMM(value.timePart()) : QString();
            return;
        }
        if (rest == u"HHMMNZ"_s) {
            Text = TimePartToHMSep(QStringLiteral(":"), value);
            return;
        }
        if (rest == u"UHR"_s) {
            Text = UhrzeitText(value);
            return;
        }
    }
    if (name == u"ORT"_s) {
        Text = Feld(Termin, QStringLiteral("LOCATION"));
        return;
    }
    // The short text stands for the id too: ADRGRP_ID prints no number, and only ADRESSGRUPPE_L
    // gives the long text. An appointment without a group prints nothing.
    if (name == u"ADRGRP_ID"_s || name == u"ADRESSGRUPPE"_s || name == u"ADRESSGRUPPE_L"_s) {
        const int id = FeldInt(Termin, QStringLiteral("ADRGRP_ID"));
        if (name == u"ADRESSGRUPPE_L"_s)
            UniversBez(id, Text);
        else
            UniversKurz(id, Text);
        return;
    }
    bool found = false;
    // Looked up under the name as given, not the trimmed upper-case copy used for the comparisons
    // above.
    FeldText(Termin, Name, Text, found, Default, UseDefault);
}

void TdmGet_DT::GetDruckvorlageVariable(FbDataSet &Vorlage, const QString &Name, QString &Text,
                                        const QString &Default, bool UseDefault)
{
    const QString name = UpperTrim(Name);
    // The contents of a template are not offered as a variable. These two names stay empty even
    // when a default is wanted, and the other columns are read as they are.
    if (name == u"BITMAP"_s || name == u"INHALT"_s) {
        Text.clear();
        return;
    }
    bool found = false;
    FeldText(Vorlage, Name, Text, found, Default, UseDefault);
}

TdmGet_DT &dmGet_DT()
{
    return SingleInstance<TdmGet_DT>::get();
}

void FreeDmGet_DT()
{
    SingleInstance<TdmGet_DT>::release();
}
