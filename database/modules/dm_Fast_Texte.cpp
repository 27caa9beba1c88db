// The code texts of the settings cache: what a stored code means, in the program's words.

#include "dm_Fast.h"

#include "vz7_const.h"

// Compares the code exactly, including case. A row carries either a fixed text or the key of a
// caption from the parameters, so that facilities can word those captions themselves.
void TdmFast::GetPosartBez(const QString &Posart, QString &Text) const
{
    static const struct {
        const char *Code;
        const char16_t *Fest;      // a fixed text, or
        const char *Parameter;     // the caption held under this key
    } Posarten[] = {
        {"B", u"Beiträge", nullptr},
        {"V", nullptr, "BV_BEZ_VERPFLEGUNG"},
        {"G", nullptr, "BV_BEZ_GETRAENKEGELD"},
        {"H", nullptr, "BV_BEZ_VPAUSCHALE"},
        {"S", nullptr, "BV_BEZ_SONSTKOST"},
        {"Z", nullptr, "BV_BEZ_ZUSBETR"},
        {"M", u"Mahngebühr", nullptr},
        {"R", u"Rechnungen", nullptr},
        {"F", u"Ferienkinder (Berlin)", nullptr},
        {"W", nullptr, "BV_BEZ_WEITEREV"},
        {"U", nullptr, "BV_BEZ_SCHULGELD"},
        {"A", u"Andere Angebote", nullptr},
        {"K", u"Kommunalanteil an Platzkosten", nullptr},
        {"I", u"Kommunalzuschlag Integration", nullptr},
        {"J", u"Kommunalzuschlag NDHS", nullptr},
        {"P", u"Verwaltungskostenpauschale", nullptr},
        {"1", u"Mittagessen Berlinpass", nullptr},
        {"Q", u"Kommunalzuschlag QM", nullptr},
        {"C", u"Zusatzstunden", nullptr},
        {"D", u"Beitragsabweichung", nullptr},
        {"N", u"Büchergeld", nullptr},
    };
    for (const auto &row : Posarten) {
        if (Posart == QLatin1String(row.Code)) {
            // The fixed text wins; the key is used only when Fest is null, so a row needs one of
            // the two. "R" gives "Rechnungen", whereas "V" gives whatever is held under
            // BV_BEZ_VERPFLEGUNG.
            Text = row.Fest ? QString::fromUtf16(row.Fest) : ParText(QLatin1String(row.Parameter));
            return;
        }
    }
    // An unknown code is shown as it is, so the reader still sees what is stored.
    Text = Posart;
}

// Answers from the texts that ResetSnapshots loaded, so a changed list entry shows only after the
// next reset. An unknown kind gives an empty text.
void TdmFast::GetVertragsartBez(const QString &Art, QString &Text) const
{
    // Must keep the order of the codes in ResetSnapshots, because only the position links a code
    // to its text.
    static const char *const Arten[] = {"A", "B", "U", "Z"};
    Text.clear();
    for (int i = 0; i < 4; ++i) {
        if (Art == QLatin1String(Arten[i]))
            Text = FVertragsart[i];
    }
}

// The code becomes the end of the parameter name, so "K" reads BEZEICHNUNG_BETREUUNG_K. Other
// codes are turned away first and give an empty text.
void TdmFast::GetBetreuungsartBez(const QString &Art, QString &Text) const
{
    if (Art == QLatin1String("U") || Art == QLatin1String("K") || Art == QLatin1String("H"))
        Text = ParText(QStringLiteral("BEZEICHNUNG_BETREUUNG_") + Art);
    else
        Text.clear();
}

// The code is the position in the table, so entries must not be moved or removed and a new one
// belongs at the end. Codes 3, 4 and 11 share one text, 13 gives "SEPA", and a code below 0 or
// above 15 gives an empty string.
QString TdmFast::FinanzwesenName(int Code)
{
    static const char *const Namen[] = {"",         "DTA",    "MICOS",     "Infoma", "Infoma",   "BSA",
                                        "Kassenlauf", "CX-Fibu", "Agenda", "AllForOne", "Datev", "Infoma",
                                        "MPS-BTSN", "SEPA",   "SEPA (2in1)", "Diamant"};
    return Code >= 0 && Code < int(std::size(Namen)) ? QString::fromLatin1(Namen[Code]) : QString();
}

void TdmFast::GetFinanzwesenBez(QString &Text) const
{
    Text = FinanzwesenName(FFinanzwesen);
}

// For 6 and 12 the value is the number of months in the text; 1, 2, 100 and 101 are plain codes.
// Any other value gives an empty text.
void TdmFast::GetAlteVertraegeModusText(QString &Text) const
{
    switch (ParInt(QStringLiteral("ALTEVERTRAEGEMODUS"))) {
    case 1:
        Text = QStringLiteral("vor diesem Monat");
        break;
    case 2:
        Text = QStringLiteral("vor dem Vormonat");
        break;
    case 6:
        Text = QStringLiteral("vor 6 Monaten");
        break;
    case 12:
        Text = QStringLiteral("vor 12 Monaten");
        break;
    case 100:
        Text = QStringLiteral("vor diesem Kita-Jahr");
        break;
    case 101:
        Text = QStringLiteral("vor dem letzten Postausgang");
        break;
    default:
        Text.clear();
    }
}

// Values other than 0 and 1 give an empty text.
void TdmFast::GetSichtbarkeitText(int Privat, QString &Text) const
{
    Text = Privat == 0 ? QStringLiteral("öffentlich") : Privat == 1 ? QStringLiteral("privat") : QString();
}

// Only the first character counts, and case matters. The early return for an empty Art protects
// the access to that character.
void TdmFast::GetTerminartText(const QString &Art, QString &Text) const
{
    Text.clear();
    if (Art.isEmpty())
        return;
    switch (Art.at(0).unicode()) {
    case u'E':
        Text = QStringLiteral("Einzeltermin");
        break;
    case u'J':
        Text = QStringLiteral("Jahrestag");
        break;
    case u'M':
        Text = QStringLiteral("Multi-Termin");
        break;
    case u'Y':
        Text = QStringLiteral("Zyklischer Termin");
        break;
    case u'Z':
        Text = QStringLiteral("Zeitraum");
        break;
    default:
        break;
    }
}

void TdmFast::GetWiederholungText(int Code, QString &Text) const
{
    // Only the low eight bits are compared with Nr, so 257 looks for the row with Nr 1. A code
    // without a row leaves the text empty.
    const auto nr = static_cast<std::uint8_t>(Code);
    Text.clear();
    for (const TvzkTerminWiederH_Record &row : TerminWiederholungen) {
        if (row.Nr == nr)
            Text = row.Text.toString();
    }
}

// Uses the same codes 1 to 3 as GetGruppenartKurz; a new group kind has to be added in both
// methods.
void TdmFast::GetGruppenartText(int Art, QString &Text) const
{
    switch (Art) {
    case 1:
        Text = QStringLiteral("Gruppe mit Kindern von 2 Jahren bis zur Einschulung");
        break;
    case 2:
        Text = QStringLiteral("Gruppe mit Kindern unter 3 Jahren");
        break;
    case 3:
        Text = QStringLiteral("Gruppe mit Kindern von 3 Jahren und älter");
        break;
    default:
        Text.clear();
    }
}

void TdmFast::GetGruppenartKurz(int Art, QString &Text) const
{
    static const char *const Kurz[] = {"I", "II", "III"};
    // The range test has to come before the access, as codes start at 1 and the table at 0: code 3
    // reads position 2, "III".
    Text = Art >= 1 && Art <= 3 ? QString::fromLatin1(Kurz[Art - 1]) : QString();
}
