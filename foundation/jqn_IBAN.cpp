/*
 * Builds and checks the account data of SEPA payments and brings texts into the SEPA character
 * set. IBANCheckDigits is the shared core: the IBAN builder, the IBAN check and the creditor ID
 * check each hand it their text rearranged, with "00" in place of the check digits. The country
 * table serves both the IBAN length check and the BIC checks. IsValidIBAN tests only the check
 * digits and IBANLaengenFehler only country and length, so a full check needs both, after
 * NormalizeIBAN for typed input. The text functions rest on IsSEPAChar.
 */
#include "jqn_IBAN.h"

#include "Exceptions.h"

#include <QRegularExpression>

#include <array>

namespace {

// The EU and EEA states, Switzerland, the United Kingdom, Gibraltar, the micro-states and the
// states admitted in 2025.
constexpr std::array<TSEPA_Laender_Record, 41> LaenderTabelle{{
    {u"Albanien", u"Albanischer Lek", u"ALL", u"AL", 28},
    {u"Andorra", u"Euro", u"EUR", u"AD", 24},
    {u"Belgien", u"Euro", u"EUR", u"BE", 16},
    {u"Bulgarien", u"Euro", u"EUR", u"BG", 22},
    {u"Dänemark", u"Dänische Krone", u"DKK", u"DK", 18},
    {u"Deutschland", u"Euro", u"EUR", u"DE", 22},
    {u"Estland", u"Euro", u"EUR", u"EE", 20},
    {u"Finnland", u"Euro", u"EUR", u"FI", 18},
    {u"Frankreich", u"Euro", u"EUR", u"FR", 27},
    {u"Gibraltar", u"Gibraltar-Pfund", u"GIP", u"GI", 23},
    {u"Griechenland", u"Euro", u"EUR", u"GR", 27},
    {u"Großbritannien", u"Britisches Pfund Sterling", u"GBP", u"GB", 22},
    {u"Irland", u"Euro", u"EUR", u"IE", 22},
    {u"Island", u"Isländische Krone", u"ISK", u"IS", 26},
    {u"Italien", u"Euro", u"EUR", u"IT", 27},
    {u"Kroatien", u"Euro", u"EUR", u"HR", 21},
    {u"Lettland", u"Euro", u"EUR", u"LV", 21},
    {u"Liechtenstein", u"Schweizer Franken", u"CHF", u"LI", 21},
    {u"Litauen", u"Euro", u"EUR", u"LT", 20},
    {u"Luxemburg", u"Euro", u"EUR", u"LU", 20},
    {u"Malta", u"Euro", u"EUR", u"MT", 31},
    {u"Moldau", u"Moldauischer Leu", u"MDL", u"MD", 24},
    {u"Monaco", u"Euro", u"EUR", u"MC", 27},
    {u"Montenegro", u"Euro", u"EUR", u"ME", 22},
    {u"Niederlande", u"Euro", u"EUR", u"NL", 18},
    {u"Nordmazedonien", u"Mazedonischer Denar", u"MKD", u"MK", 19},
    {u"Norwegen", u"Norwegische Krone", u"NOK", u"NO", 15},
    {u"Österreich", u"Euro", u"EUR", u"AT", 20},
    {u"Polen", u"Polnischer Zloty", u"PLN", u"PL", 28},
    {u"Portugal", u"Euro", u"EUR", u"PT", 25},
    {u"Rumänien", u"Rumänischer Leu", u"RON", u"RO", 24},
    {u"San Marino", u"Euro", u"EUR", u"SM", 27},
    {u"Schweden", u"Schwedische Krone", u"SEK", u"SE", 24},
    {u"Schweiz", u"Schweizer Franken", u"CHF", u"CH", 21},
    {u"Slowakei", u"Euro", u"EUR", u"SK", 24},
    {u"Slowenien", u"Euro", u"EUR", u"SI", 19},
    {u"Spanien", u"Euro", u"EUR", u"ES", 24},
    {u"Tschechische Republik", u"Tschechische Krone", u"CZK", u"CZ", 24},
    {u"Ungarn", u"Ungarischer Forint", u"HUF", u"HU", 28},
    {u"Vatikanstadt", u"Euro", u"EUR", u"VA", 22},
    {u"Zypern", u"Euro", u"EUR", u"CY", 28},
}};

// ASCII digits only. QChar::isDigit would also accept digits of other scripts, for which the
// subtraction of '0' in IBANCheckDigits gives no value from 0 to 9.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString digitsOnly(const QString &text)
{
    QString r;
    for (QChar c : text)
        if (isDigit(c))
            r += c;
    return r;
}

// The letters written out: the umlauts and "ß" ("sz"), and the Latin letters that Unicode does
// not decompose into a base letter and marks, the usual way.
QString ausgeschrieben(QChar c)
{
    switch (c.unicode()) {
    case u'Ä': return QStringLiteral("AE");
    case u'Ö': return QStringLiteral("OE");
    case u'Ü': return QStringLiteral("UE");
    case u'ä': return QStringLiteral("ae");
    case u'ö': return QStringLiteral("oe");
    case u'ü': return QStringLiteral("ue");
    case u'ß': return QStringLiteral("sz");
    case u'Æ': return QStringLiteral("AE");
    case u'æ': return QStringLiteral("ae");
    case u'Œ': return QStringLiteral("OE");
    case u'œ': return QStringLiteral("oe");
    case u'Ø': return QStringLiteral("O");
    case u'ø': return QStringLiteral("o");
    case u'Ł': return QStringLiteral("L");
    case u'ł': return QStringLiteral("l");
    case u'Đ': case u'Ð': return QStringLiteral("D");
    case u'đ': case u'ð': return QStringLiteral("d");
    case u'Þ': return QStringLiteral("TH");
    case u'þ': return QStringLiteral("th");
    case u'Ħ': return QStringLiteral("H");
    case u'ħ': return QStringLiteral("h");
    case u'ı': return QStringLiteral("i");
    case u'ẞ': return QStringLiteral("SS");
    default: return QString();
    }
}

// A character outside the SEPA set in the set's letters: written out, else what its
// compatibility decomposition leaves without the marks ("ë" gives "e", "ﬁ" "fi"); empty when
// that is not made of the set's characters alone.
QString transliteriert(QChar c)
{
    // The written-out forms must come first: "Ä" also decomposes, into "A" and a mark, and would
    // otherwise end as "A" instead of "AE".
    if (QString aus = ausgeschrieben(c); !aus.isEmpty())
        return aus;
    QString r;
    for (QChar teil : QString(c).normalized(QString::NormalizationForm_KD)) {
        if (teil.category() == QChar::Mark_NonSpacing)
            continue;
        // One part outside the set gives up the whole character: "½" decomposes into 1, a fraction
        // slash and 2, and the slash is not in the set.
        if (!IsSEPAChar(teil))
            return QString();
        r += teil;
    }
    return r;
}

// A mandate reference takes the SEPA set without the space.
bool isMandateChar(QChar c) { return c != u' ' && IsSEPAChar(c); }

}  // namespace

std::span<const TSEPA_Laender_Record> SEPA_Laender() { return LaenderTabelle; }

// The match is exact, so a lower-case code finds nothing. The pointer leads into the constant
// table: it stays valid until the program ends and must not be deleted.
const TSEPA_Laender_Record *SEPALand(const QString &LaenderCode)
{
    for (const auto &land : LaenderTabelle)
        if (LaenderCode == QStringView(land.LaenderCode))
            return &land;
    return nullptr;
}

// Takes the text as one long number modulo 97, where a letter counts as two digits from A = 10 to
// Z = 35, hence the factor 100. Reducing at each step keeps the value small, whatever the length.
// "DE00" runs through 13, 53, 45 and 62 and gives 98 - 62 = 36. The result lies between 2 and 98,
// and callers must pad it to two digits. Lower-case letters, blanks and other signs throw
// EConvertError.
int IBANCheckDigits(const QString &Text)
{
    int r = 0;
    for (QChar c : Text) {
        if (isDigit(c))
            r = (10 * r + (c.unicode() - u'0')) % 97;
        else if (c >= u'A' && c <= u'Z')
            r = (100 * r + (c.unicode() - u'A' + 10)) % 97;
        else
            throw EConvertError(QStringLiteral("Ungültiges Zeichen: %1").arg(Text));
    }
    return 98 - r;
}

QString IBANFromBLZKonto(const QString &BLZ, const QString &Konto)
{
    const QString blz = BLZ.trimmed();
    const QString konto = Konto.trimmed();
    if (blz.isEmpty() || konto.isEmpty())
        return QString();
    if (blz.size() > 8)
        throw Exception(QStringLiteral("Die Bankleitzahl %1 hat mehr als 8 Stellen.").arg(blz));
    if (konto.size() > 10)
        throw Exception(QStringLiteral("Die Kontonummer %1 hat mehr als 10 Stellen.").arg(konto));
    // Zeros go in on the left, as both parts have a fixed width in the German IBAN. Bank code
    // 12345678 and account 1234567 give 123456780001234567; with "DE00" behind it the remainder is
    // 89, so the check number is 9 and the IBAN starts with "DE09".
    const QString bban = blz.rightJustified(8, u'0') + konto.rightJustified(10, u'0');
    const int check = IBANCheckDigits(bban + QStringLiteral("DE00"));
    return QStringLiteral("DE") + QString::number(check).rightJustified(2, u'0') + bban;
}

QString IBANFromBLZKontoDigits(const QString &BLZ, const QString &Konto)
{
    // Separators are dropped before the length limits apply, so "123 456 78" counts as 8 digits.
    // An input without digits gives an empty IBAN, not an exception.
    const QString blz = digitsOnly(BLZ);
    const QString konto = digitsOnly(Konto);
    if (blz.isEmpty() || konto.isEmpty())
        return QString();
    return IBANFromBLZKonto(blz, konto);
}

bool IsValidIBAN(const QString &IBAN)
{
    const QString iban = IBAN.trimmed();
    // Country code and check digits take four characters, so at least one more must follow.
    if (iban.size() < 5)
        return false;
    // The country code moves to the end and "00" replaces the given check digits. Blanks inside or
    // lower-case letters make IBANCheckDigits throw instead of returning false.
    const int check = IBANCheckDigits(iban.mid(4) + iban.left(2) + QStringLiteral("00"));
    // Comparing as text keeps the leading zero, and it refuses "00", "01" and "99", which are
    // never computed.
    return QString::number(check).rightJustified(2, u'0') == iban.mid(2, 2);
}

QString NormalizeIBAN(const QString &IBAN)
{
    QString r;
    for (const QChar c : IBAN)
        if (!c.isSpace())
            r += c.toUpper();
    return r;
}

// An empty result means no error. The IBAN must come without blanks and in capitals, because each
// character counts towards the length and the country lookup is exact. The country comes first,
// since the expected length is taken from its table row.
QString IBANLaengenFehler(const QString &IBAN)
{
    const TSEPA_Laender_Record *land = SEPALand(IBAN.left(2));
    if (!land)
        return QStringLiteral("Der IBAN %1 hat den Ländercode %2, der nicht am SEPA-Verfahren teilnimmt.")
            .arg(IBAN, IBAN.left(2));
    if (IBAN.size() != land->IBANLaenge)
        return QStringLiteral("Der IBAN %1 hat %2 Stellen, ein IBAN aus %3 hat %4 Stellen.")
            .arg(IBAN)
            .arg(IBAN.size())
            .arg(QStringView(land->Land))
            .arg(land->IBANLaenge);
    return QString();
}

bool IsBICForm(const QString &BIC)
{
    // The seventh character may not be 0 or 1, and the eighth may not be the letter O. The last
    // three characters come together or not at all. Whether the country exists is left to
    // BICStatus and CheckBIC.
    static const QRegularExpression form(QStringLiteral("^[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?$"));
    return form.match(BIC).hasMatch();
}

bool IsValidGlaeubigerID(const QString &ID)
{
    const QString id = ID.toUpper();
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{3}[A-Z0-9]{1,28}$"));
    if (!form.match(id).hasMatch())
        return false;
    // The three characters after the check digits are skipped, so they can change without making
    // the ID invalid. For DE98ZZZ09999999999 the number is formed from 09999999999DE00; the
    // remainder is 0, which gives the expected 98.
    const int check = IBANCheckDigits(id.mid(7) + id.left(2) + QStringLiteral("00"));
    return QString::number(check).rightJustified(2, u'0') == id.mid(2, 2);
}

// Returns 0 for a usable BIC, 1 for an empty one, 2 for a wrong length and 3 for a country outside
// the table. Characters five and six hold the country; the others are not examined here.
int BICStatus(const QString &BIC)
{
    const QString bic = BIC.trimmed();
    if (bic.isEmpty())
        return 1;
    if (bic.size() != 8 && bic.size() != 11)
        return 2;
    return SEPALand(bic.mid(4, 2)) ? 0 : 3;
}

int BICStatusDE(const QString &BIC, const QString &IBAN)
{
    if (IBAN.startsWith(QStringLiteral("DE")) && BIC.isEmpty())
        return 0;
    return BICStatus(BIC);
}

// Fehler holds the message of the first failed test and is empty on success.
bool CheckBIC(const QString &BIC, const QString &IBAN, bool AllowEmptyForDE, QString &Fehler)
{
    Fehler.clear();
    const bool blank = BIC.trimmed().isEmpty();
    if (blank && AllowEmptyForDE && IBAN.startsWith(QStringLiteral("DE")))
        return true;
    if (blank) {
        Fehler = QStringLiteral("BIC fehlt");
        return false;
    }
    // Unlike in BICStatus, surrounding blanks count towards the length here. This test must
    // precede the country comparison: a BIC of four characters would give an empty country code,
    // and each IBAN starts with an empty string.
    if (BIC.size() != 8 && BIC.size() != 11) {
        Fehler = QStringLiteral("Der BIC %1 muss 8 oder 11 Stellen lang sein.").arg(BIC);
        return false;
    }
    const QString cc = BIC.mid(4, 2);
    if (!IBAN.startsWith(cc)) {
        Fehler = QStringLiteral("Der BIC-Ländercode %1 unterscheidet sich vom IBAN-Ländercode %2.")
                     .arg(cc, IBAN.left(2));
        return false;
    }
    // The code equals the start of the IBAN by now, so this catches pairs that agree on a country
    // outside the table.
    if (!SEPALand(cc)) {
        Fehler = QStringLiteral("Der BIC %1 enthält einen falschen Ländercode: \"%2\".").arg(BIC, cc);
        return false;
    }
    return true;
}

bool IsSEPAChar(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    return QStringView(u" '()+,-./:?").contains(c);
}

QString CleanMandatsreferenz(const QString &Text)
{
    // Cutting first is enough, as each character is replaced by exactly one other. "Müller 12"
    // becomes "M-ller-12": umlauts are not written out here, unlike in SEPAText.
    QString r = Text.left(35);
    for (QChar &c : r)
        if (!isMandateChar(c))
            c = u'-';
    return r;
}

bool IsValidMandatsreferenz(const QString &Text)
{
    // An empty reference passes, so a caller that needs one must test for that itself.
    if (Text.size() > 35)
        return false;
    for (QChar c : Text)
        if (!isMandateChar(c))
            return false;
    return true;
}

// The result can be longer than the input, as "Groß" becomes "Grosz", so a field's length limit
// has to be applied afterwards. A character with no counterpart, such as "€", turns into a space,
// which keeps the words around it apart.
QString SEPAText(const QString &Text)
{
    QString r;
    r.reserve(Text.size());
    for (QChar c : Text) {
        if (IsSEPAChar(c))
            r += c;
        else if (const QString t = transliteriert(c); !t.isEmpty())
            r += t;
        else
            r += u' ';
    }
    return r;
}
