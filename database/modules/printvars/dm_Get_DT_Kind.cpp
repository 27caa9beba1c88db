// The row resolvers of children (QJ_KIND) and contracts (QJ_KINDHIS).

#include "dm_Get_DT.h"

#include "FbDataSet.h"
#include "GermanFormat.h"
#include "dm_Fast.h"
#include "dm_GetAdr.h"
#include "vz7_date.h"
#include "vz7_str.h"
#include "vz7_str_numbers.h"

using namespace Qt::StringLiterals;
using namespace DruckVariablen;

namespace DruckVariablen {

// Compares the case exactly and asks for no separator after the prefix, so a longer name that
// merely begins with it is taken as well. Rest keeps its old content when the result is false.
bool PrefixRest(const QString &Name, QStringView Prefix, QString &Rest)
{
    if (!Name.startsWith(Prefix))
        return false;
    Rest = Name.mid(Prefix.size());
    if (Rest.startsWith(u'_'))
        Rest.remove(0, 1);
    // Tested after the underscore is removed, so "ARZT_" ends up as "KURZ" just like "ARZT".
    if (Rest.isEmpty())
        Rest = QStringLiteral("KURZ");
    return true;
}

bool CodeListVariable(FbDataSet &Row, const QString &Name, QString &Text)
{
    // Maps each variable name to the row field that holds the code id and to a flag, true for the
    // long text. STAATS is a long-text name although it lacks the final L. The table is built
    // once, on the first call, and names match it exactly.
    static const QHash<QString, std::pair<const char16_t *, bool>> codes = {
        {QStringLiteral("STAATSANG"), {u"STAATSANG", false}},   {QStringLiteral("HERKUNFT"), {u"HERKUNFT", false}},
        {QStringLiteral("SPRACHE"), {u"SPRACHE", false}},       {QStringLiteral("KONFESSION"), {u"KONFESSION", false}},
        {QStringLiteral("STAATS"), {u"STAATSANG", true}},       {QStringLiteral("STAATSANGL"), {u"STAATSANG", true}},
        {QStringLiteral("HERKUNFTL"), {u"HERKUNFT", true}},     {QStringLiteral("SPRACHEL"), {u"SPRACHE", true}},
        {QStringLiteral("KONFL"), {u"KONFESSION", true}},       {QStringLiteral("KONFESSIONL"), {u"KONFESSION", true}},
    };
    const auto code = codes.constFind(Name);
    if (code == codes.constEnd())
        return false;
    const int id = FeldInt(Row, QString::fromUtf16(code->first));
    if (code->second)
        UniversBez(id, Text);
    else
        UniversKurz(id, Text);
    return true;
}

// Resolves the fee-kind names of a child row through ids held in the row. On false Text is
// untouched, so the caller can go on to its other names.
bool AnmeldBeitragVariable(FbDataSet &Kind, const QString &Name, QString &Text)
{
    // Has to come before the prefix test below, which would turn this name away.
    if (Name == u"BEITRARTBAL"_s) {
        UniversBez(FeldInt(Kind, QStringLiteral("BEITRARTBA")), Text);  // the district office's fee kinds
        return true;
    }
    // Spares unrelated names the field access, which would raise an error on a row without
    // ANMELDBEITRAGSART.
    if (!Name.startsWith(u"ANMELDBEITRAGSART"))
        return false;
    const int id = FeldInt(Kind, QStringLiteral("ANMELDBEITRAGSART"));
    if (Name == u"ANMELDBEITRAGSART"_s)
        dmFast().GetBeitragArt(id, Text);
    else if (Name == u"ANMELDBEITRAGSARTL"_s)
        dmFast().GetBeitragBez(id, Text);
    else if (Name == u"ANMELDBEITRAGSARTKL"_s)
        dmFast().GetBeitragArtBez(id, Text);
    else
        return false;
    return true;
}

QString JN(bool Value) { return Value ? QStringLiteral("J") : QStringLiteral("N"); }

}  // namespace DruckVariablen

// Tries the groups of names in turn: linked addresses, code lists and fee kinds, single special
// names, free-field labels, the EB1/EB2 entitlement forms, and last the plain field of the row.
// The first match decides. Found stays true on all these paths except the last, where FeldText
// sets it.
void TdmGet_DT::GetKindVariable(FbDataSet &Kind, const QString &Name, QString &Text, bool &Found,
                                const QString &Default, bool UseDefault)
{
    Found = true;
    Text.clear();
    // An empty name asks for the field KURZ, in line with what PrefixRest does for an empty
    // remainder.
    const QString name = Name.isEmpty() ? QStringLiteral("KURZ") : Name;
    QString rest;
    const struct {
        const char16_t *Prefix, *Field;
    } links[] = {{u"ADRESSEVON", u"ADRESSEVON"}, {u"ARZT", u"ARZT_ID"},        {u"BEARBEITER", u"BEARBEITER_ID"},
                 {u"ERZIEHER_2", u"ERZIEHER_2"}, {u"ERZIEHERIN", u"ERZIEHERIN"}, {u"KRANKENKASSE", u"KRK_ID"}};
    // A linked name is split into the id field of this row and the variable to ask of that
    // address. "ARZT_NAM" reads ARZT_ID and asks for "NAM". Because this runs first, a bare
    // "ADRESSEVON" gives the KURZ variable of the address and not the id stored in the row, and
    // "ARZT_ID" asks the address for "ID".
    for (const auto &link : links) {
        if (PrefixRest(name, link.Prefix, rest)) {
            dmGetAdr().GetAdrVariable(FeldInt(Kind, QString::fromUtf16(link.Field)), rest, Text, TDateTime(), Default,
                                      UseDefault);
            return;
        }
    }
    if (CodeListVariable(Kind, name, Text) || AnmeldBeitragVariable(Kind, name, Text))
        return;
    // The district is taken from the address in ADRESSEVON under the same variable name. The
    // caller's default is not passed on here.
    if (name == u"BEZIRK"_s || name == u"BEZIRKL"_s) {
        dmGetAdr().GetAdrVariable(FeldInt(Kind, QStringLiteral("ADRESSEVON")), name, Text, TDateTime(), QString(),
                                  false);
    } else if (name == u"BRENNPUNKTL"_s) {
        Text = JaNeinFromText(Feld(Kind, QStringLiteral("BRENNPUNKT")));
    } else if (name == u"GRUPPE"_s) {
        dmFast().GetGruppeBez(FeldInt(Kind, QStringLiteral("GRP_ID")), Text);
    } else if (name == u"GRUPPEKURZ"_s) {
        dmFast().GetGruppeAnzeige(FeldInt(Kind, QStringLiteral("GRP_ID")), Text);
    } else if (name == u"KITAKURZ"_s || name == u"KITAL"_s) {
        dmFast().GetKitaKurzAlle(FeldInt(Kind, QStringLiteral("KITA_ID")), Text);
    } else if (name == u"NOTIZEXISTS"_s) {
        // Only NULL counts as no note; a stored but empty text still gives "J".
        Text = JN(!Kind.field(QStringLiteral("BEM")).isNull());
    } else if (!FreifeldBezeichnung(QStringLiteral("KIND_BEZ_FF_"), name, Text)) {
        // Only the entitlement forms below ignore case and outer blanks; the final field lookup
        // gets the name as it came.
        const QString upper = UpperTrim(name);
        for (const QString &eb : {QStringLiteral("EB1BERECHTIGT"), QStringLiteral("EB2BERECHTIGT")}) {
            if (!upper.startsWith(eb + u'_'))
                continue;
            // Skips the field name and its underscore: for "EB1BERECHTIGT_JA" that is 13 + 1
            // characters, leaving "JA". A bare "EB1BERECHTIGT" never gets here and yields the
            // field's own text.
            const QString form = upper.mid(eb.size() + 1);
            // Only the value 1 means yes; any other number counts as no.
            const bool ja = FeldInt(Kind, eb) == 1;
            // For "no" the forms differ: ANGEKREUZT gives one blank, JA an empty text, JANEIN
            // "Nein" and JN "N". An unknown form falls through to the field lookup.
            if (form == u"ANGEKREUZT"_s)
                Text = ja ? QStringLiteral("X") : QStringLiteral(" ");
            else if (form == u"JA"_s)
                Text = ja ? QStringLiteral("Ja") : QString();
            else if (form == u"JANEIN"_s)
                Text = ja ? QStringLiteral("Ja") : QStringLiteral("Nein");
            else if (form == u"JN"_s)
                Text = JN(ja);
            else
                continue;
            return;
        }
        FeldText(Kind, name, Text, Found, Default, UseDefault);
    }
}

// For callers that do not need to tell an empty value from an unknown name; the found flag is
// dropped.
void TdmGet_DT::GetKindVariable(FbDataSet &Kind, const QString &Name, QString &Text, const QString &Default,
                                bool UseDefault)
{
    bool found = false;
    GetKindVariable(Kind, Name, Text, found, Default, UseDefault);
}

namespace {

const QString TenUnderscores = QStringLiteral("__________");

// The payer of the contract: STANDARDZAHLER, or the household's first guardian when 0.
int Zahler(FbDataSet &Vertrag)
{
    const int zahler = FeldInt(Vertrag, QStringLiteral("STANDARDZAHLER"));
    if (zahler != 0)
        return zahler;
    TElternRecord eltern;
    dmFast().GetEltern(FeldInt(Vertrag, QStringLiteral("ELT_ID")), eltern);
    return eltern.EB1ID;
}

// The daily span ZEITBIS - ZEITVON; false when either time is not above 0.
bool Tagesspanne(FbDataSet &Vertrag, TDateTime &Spanne)
{
    const auto zeit = [&](const char16_t *Field) {
        const QString text = Feld(Vertrag, QString::fromUtf16(Field));
        return text.isEmpty() ? TDateTime() : HHMMToDauer(HHMMNormieren(text));
    };
    const TDateTime von = zeit(u"ZEITVON");
    const TDateTime bis = zeit(u"ZEITBIS");
    // Spanne is written even when the result is false, so callers must check the result before
    // using it.
    Spanne = TDateTime(bis.value() - von.value());
    return von.isSet() && bis.isSet();
}

// Six digits without separators: 1 March 2024 becomes "010324". An unset date gives an empty text.
QString KurzesDatum(TDateTime Datum) { return Datum.isSet() ? Datum.toDate().toString(QStringLiteral("ddMMyy")) : QString(); }

// "No" is a single blank and not an empty text.
QString Kreuz(bool Value) { return Value ? QStringLiteral("X") : QStringLiteral(" "); }

}  // namespace

// Most names are compared exactly as given; only BEMEXISTS, ZAHLER_KURZ and ZAHLER_KURZ_ART also
// match in other case or with outer blanks. Text is cleared first, so branches that find nothing
// to write leave it empty.
void TdmGet_DT::GetVertragVariable(FbDataSet &Vertrag, const QString &Name, QString &Text, bool &Found)
{
    Text.clear();
    Found = Vertrag.isOpen();
    if (!Found)
        return;
    const QString name = UpperTrim(Name);
    // Read before the name is looked at, so every open row passed in needs the field NACHART,
    // whichever variable is asked for.
    const int beitrag = FeldInt(Vertrag, QStringLiteral("NACHART"));
    // The care code depends on the fee kind and is looked up only by the branches that call this.
    const auto betreuung = [&] {
        QString code;
        dmFast().GetBeitragBetreuung(beitrag, code);
        return code;
    };
    // A negative amount prints as a line of underscores in place of a number; zero is printed as
    // an amount.
    const auto betrag = [&](const char16_t *Field) {
        const Currency value = Vertrag.field(QString::fromUtf16(Field)).asCurrency();
        return value < Currency() ? TenUnderscores : BetragText(value);
    };
    TDateTime spanne;
    if (Name == u"NACHART"_s || Name == u"BEITRAG_ART"_s || Name == u"BEITRAGSART"_s) {
        dmFast().GetBeitragArt(beitrag, Text);
    } else if (Name == u"BEITRAGSARTL"_s) {
        dmFast().GetBeitragBez(beitrag, Text);
    } else if (Name == u"BETREUUNG"_s) {
        Text = betreuung();
    } else if (Name == u"BETREUUNGSART"_s || Name == u"BETREUUNGL"_s) {
        const QString code = betreuung();
        // The code becomes part of the parameter name, for example "BEZEICHNUNG_BETREUUNG_K". Any
        // other code leaves the text empty.
        if (code == u"U"_s || code == u"K"_s || code == u"H"_s)
            Text = dmFast().ParText(QStringLiteral("BEZEICHNUNG_BETREUUNG_") + code);
    } else if (Name == u"KITAKURZ"_s || Name == u"KITAL"_s) {
        dmFast().GetKitaKurzAlle(FeldInt(Vertrag, QStringLiteral("NACHKITA")), Text);
    } else if (Name == u"STATUSL"_s) {
        const QString status = Feld(Vertrag, QStringLiteral("STATUS"));
        // The length test is needed because contains() would also accept an empty status or a run
        // such as "AB".
        if (status.size() == 1 && QStringLiteral("ABUZ").contains(status))
            dmFast().GetStatusBez(15, status, Text);
    } else if (Name == u"HPZ_PKREIS"_s) {
        UniversKurz(FeldInt(Vertrag, QStringLiteral("HPZ_PKREIS")), Text);
    } else if (Name == u"HPZ_ZUBRINGERL"_s) {
        Text = JaNeinFromText(Feld(Vertrag, QStringLiteral("HPZ_ZUBRINGER")));
    } else if (Name == u"STANDARDZAHLER"_s) {
        dmGetAdr().GetAdrKurz(Zahler(Vertrag), Text);
    } else if (Name == u"VON"_s) {
        Text = DateToStrOrEmpty(FeldDatum(Vertrag, QStringLiteral("DATUM")));
    } else if (Name == u"VON_TTMMJJ"_s || Name == u"BIS_TTMMJJ"_s) {
        Text = KurzesDatum(FeldDatum(Vertrag, Name == u"VON_TTMMJJ"_s ? QStringLiteral("DATUM") : QStringLiteral("BIS")));
    } else if (Name == u"ERFASST"_s) {
        // ERFASSTAM is cut to its date part before it is formatted.
        Text = DateToStrOrEmpty(FeldDatum(Vertrag, QStringLiteral("ERFASSTAM")).datePart());
    } else if (Name == u"BEITRAGL"_s || Name == u"HORTFEINML"_s) {
        Text = betrag(Name == u"BEITRAGL"_s ? u"BEITRAG" : u"HORTFEINM");
    } else if (Name == u"HORTFVONL"_s || Name == u"HORTFBISL"_s || Name == u"ZEITVONL"_s || Name == u"ZEITBISL"_s) {
        // Dropping the final L gives the field name: "ZEITVONL" reads ZEITVON.
        Text = TimeEntryText(Feld(Vertrag, Name.chopped(1)));
    } else if (Name == u"STDTAEGLICH"_s || Name == u"STDTAEGLICH_2"_s || Name == u"STDWOECHENTLICH"_s
               || Name == u"STDWOECHENTLICH_2"_s) {
        // Without both times all four variables print underscores, and the span is not used.
        if (!Tagesspanne(Vertrag, spanne))
            Text = TenUnderscores;
        else if (Name == u"STDTAEGLICH"_s)
            Text = DauerText(spanne);
        else if (Name == u"STDTAEGLICH_2"_s)
            Text = GermanFormat::formatFloatGeneral(spanne.value());
        else
            Text = StundenDezimalText(Name == u"STDWOECHENTLICH"_s ? spanne : TDateTime(spanne.value() * 5));
    } else if (Name == u"DAUER"_s || Name == u"KANTIS_DAUER"_s) {
        const TDateTime bis = FeldDatum(Vertrag, QStringLiteral("BIS"));
        // Only KANTIS_DAUER replaces a missing end date with a fixed text; DAUER hands the unset
        // date on to AlterMonateText.
        if (Name == u"KANTIS_DAUER"_s && !bis.isSet())
            Text = QStringLiteral("1 Jahr");
        else
            AlterMonateText(Text, FeldDatum(Vertrag, QStringLiteral("DATUM")), bis);
    } else if (Name == u"DATUMMINUS1"_s) {
        const TDateTime datum = FeldDatum(Vertrag, QStringLiteral("DATUM"));
        // The day before the start, across month ends too: 1 March 2024 gives 29 February 2024.
        // The check keeps an unset date from being shifted into a false one.
        Text = datum.isSet() ? DateToStrOrEmpty(datum.addDays(-1)) : QString();
    } else if (name == u"BEMEXISTS"_s) {
        Text = JN(!Vertrag.field(QStringLiteral("BEM")).isNull());
    } else if (name == u"ZAHLER_KURZ"_s || name == u"ZAHLER_KURZ_ART"_s) {
        // The variable name goes to the address provider in its trimmed upper-case form.
        dmGetAdr().GetAdrVariable(Zahler(Vertrag), name, Text, TDateTime(), QString(), false);
    } else if (Name == u"BEITRAGSFREI_JANEIN"_s) {
        Text = FeldInt(Vertrag, QStringLiteral("BEITRAGSFREI")) != 0 ? QStringLiteral("Ja") : QStringLiteral("Nein");
    } else if (Name == u"BEITRAGSFREI_ANGEKREUZT"_s) {
        Text = Kreuz(FeldInt(Vertrag, QStringLiteral("BEITRAGSFREI")) != 0);
    } else if (Name == u"U_X"_s || Name == u"K_X"_s || Name == u"H_X"_s) {
        // The first letter of the variable is the care code to compare with, so "K_X" is ticked
        // for code "K".
        Text = Kreuz(betreuung() == Name.left(1));
    } else if (Name == u"MB_GT_X"_s || Name == u"MB_TZ_X"_s || Name == u"MB_HT_X"_s) {
        // Turns the name into the place-kind number to compare with that of the contract's fee
        // kind; MB_HT_X is the remaining case, 11003.
        const int platzart = Name == u"MB_GT_X"_s ? 11001 : Name == u"MB_TZ_X"_s ? 11002 : 11003;
        Text = Kreuz(dmFast().GetBeitragPlatzart(beitrag) == platzart);
    } else {
        // No default is offered for contracts: a name the row lacks gives an empty text with Found
        // false.
        FeldText(Vertrag, Name, Text, Found, QString(), false);
    }
}
