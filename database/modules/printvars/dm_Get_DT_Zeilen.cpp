// The row resolvers of facilities, groups and cash-book entries.

#include "dm_Get_DT.h"

#include "FbDataSet.h"
#include "dm_Fast.h"
#include "dm_GetAdr.h"
#include "dm_GetKUB.h"
#include "vz7_date.h"
#include "vz7_str.h"

using namespace Qt::StringLiterals;
using namespace DruckVariablen;

// Name may be empty, which reads the field KURZ. Found is set to true up front because
// FreifeldBezeichnung does not receive it: when that lookup supplies Text the method returns at
// once and Found must already be right. Otherwise FeldText gets Found by reference along with the
// default handling.
void TdmGet_DT::GetKitaVariable(FbDataSet &Kita, const QString &Name, QString &Text, bool &Found,
                                const QString &Default, bool UseDefault)
{
    Found = true;
    if (FreifeldBezeichnung(QStringLiteral("KITA_BEZ_FF_"), Name, Text))
        return;
    FeldText(Kita, Name.isEmpty() ? QStringLiteral("KURZ") : Name, Text, Found, Default, UseDefault);
}

void TdmGet_DT::GetGruppeVariable(FbDataSet &Gruppe, const QString &Name, QString &Text, const QString &Default,
                                  bool UseDefault)
{
    // Clearing first gives the branches that may set nothing a defined result, such as GFKIBIZK
    // for a form outside 1 to 3.
    Text.clear();
    // Maps a staff column of the group row to the short name that dmFast writes into Text. Several
    // variable names share one column: MIT1_ID, ERZIEHERIN_1 and LEITERINL all read MIT1_ID.
    const auto mitarbeiter = [&](const char16_t *Field) {
        dmFast().GetMitarbeiterKurz(FeldInt(Gruppe, QString::fromUtf16(Field)), Text);
    };
    if (Name == u"ART500_ID"_s || Name == u"FF_KATEGORIE"_s) {
        UniversKurz(FeldInt(Gruppe, Name), Text);
    } else if (Name == u"FF_KATEGORIEL"_s) {
        UniversBez(FeldInt(Gruppe, QStringLiteral("FF_KATEGORIE")), Text);
    } else if (Name == u"ERFASSTVON"_s) {
        dmFast().GetBearbeiterKurz(FeldInt(Gruppe, QStringLiteral("ERFASSTVON")), Text);
    } else if (Name == u"MIT1_ID"_s || Name == u"ERZIEHERIN_1"_s || Name == u"LEITERINL"_s) {
        mitarbeiter(u"MIT1_ID");
    } else if (Name == u"MIT2_ID"_s || Name == u"ERZIEHERIN_2"_s) {
        mitarbeiter(u"MIT2_ID");
    } else if (Name == u"MIT3_ID"_s || Name == u"ERZIEHERIN_3"_s) {
        mitarbeiter(u"MIT3_ID");
    } else if (Name == u"MIT4_ID"_s || Name == u"ERZIEHERIN_4"_s) {
        // Only this name is compared trimmed and in upper case; the other branches need the exact
        // spelling. The test is for NULL alone, so a stored but empty BEM still gives WAHR.
        mitarbeiter(u"MIT4_ID");
    } else if (UpperTrim(Name) == u"BEMEXISTS"_s) {
        Text = Gruppe.field(QStringLiteral("BEM")).isNull() ? QStringLiteral("FALSCH") : QStringLiteral("WAHR");
    } else if (Name == u"GFKIBIZK"_s || Name == u"GFKIBIZL"_s) {
        static const QString kurz[] = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III")};
        static const QString lang[] = {
            QStringLiteral("Gruppe mit Kindern von 2 Jahren bis zur Einschulung"),
            QStringLiteral("Gruppe mit Kindern unter 3 Jahren"),
            QStringLiteral("Gruppe mit Kindern von 3 Jahren und älter"),
        };
        const int form = FeldInt(Gruppe, QStringLiteral("GFKIBIZ"));
        // The range check guards the array index. Form 2 reads index 1, giving "II" for GFKIBIZK
        // and the text for children under 3 for GFKIBIZL.
        if (form >= 1 && form <= 3)
            Text = Name == u"GFKIBIZK"_s ? kurz[form - 1] : lang[form - 1];
    } else if (!FreifeldBezeichnung(QStringLiteral("GRUPPE_BEZ_FF_"), Name, Text)) {
        bool found = false;
        FeldText(Gruppe, Name, Text, found, Default, UseDefault);
    }
}

void TdmGet_DT::GetBelegVariable(FbDataSet &Beleg, const QString &Name, QString &Text, const QString &Default,
                                 bool UseDefault)
{
    // The branches compare the normalised name, while the final FeldText call still receives Name
    // as the caller wrote it.
    const QString name = UpperTrim(Name);
    const auto betrag = [&] { return Beleg.field(QStringLiteral("BETRAG")).asCurrency(); };
    Text.clear();
    if (name == u"BELEGNUMMER"_s) {
        Text = Feld(Beleg, QStringLiteral("BELEG"));
    } else if (name == u"DAT"_s) {
        Text = DateToStrOrEmpty(FeldDatum(Beleg, QStringLiteral("DATUM")));
    } else if (name == u"EINNAHME"_s) {
        if (betrag() > Currency())
            Text = BetragText(betrag());
    } else if (name == u"AUSGABE"_s) {
        if (betrag() < Currency())
            Text = BetragText(Currency() - betrag());
    } else if (name == u"KASSENBUCH"_s) {
        dmGetKUB().GetKassenbuchVariable(FeldInt(Beleg, QStringLiteral("KUB_ID")), QStringLiteral("KURZ"), Text,
                                         QString(), false);
    } else if (name == u"KOSTENSTELLE"_s || name == u"KOSTENSTELLEL"_s) {
        dmGetKUB().GetKostenstelleVariable(FeldInt(Beleg, QStringLiteral("KST_ID")),
                                           name == u"KOSTENSTELLE"_s ? QStringLiteral("KURZ") : QStringLiteral("BEZ"),
                                           Text, QString(), false);
    } else if (name == u"KATEGORIE"_s || name == u"KATEGORIEL"_s) {
        dmGetKUB().GetKategorieVariable(FeldInt(Beleg, QStringLiteral("KAT_ID")),
                                        name == u"KATEGORIE"_s ? QStringLiteral("KURZ") : QStringLiteral("BEZ"), Text,
                                        QString(), false);
    } else if (name == u"ERFASSTVON"_s) {
        dmGetAdr().GetAdrKurz(FeldInt(Beleg, QStringLiteral("ERFASSTVON")), Text);
    } else {
        bool found = false;
        FeldText(Beleg, Name, Text, found, Default, UseDefault);
    }
}
