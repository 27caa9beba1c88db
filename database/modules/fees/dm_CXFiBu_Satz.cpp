/*
 * Builds the two fixed-width text records of a CX-FiBu booking, the Kopfsatz starting with "10 "
 * and the Teilsatz starting with "11 ". Each builder appends its fields from left to right through
 * small helpers that check a value and pad it to its column width. A value that breaks its rule
 * ends the build with an internal error, and the finished record must pass a check of its total
 * length.
 */
#include "dm_CXFiBu.h"

#include "ExportFormat.h"
#include "GermanFormat.h"
#include "dm_Fast.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"

namespace {

constexpr int CXSatzLaenge = 368;

// The checks call this as a plain statement and rely on it not coming back: the line after each
// check would otherwise pad and append the refused value.
[[noreturn]] void CXFehler(const QString &Text)
{
    RaiseInternalError(QStringLiteral("dm_CXFiBu"), Text);
}

QString CXLaengeMeldung(const QString &Label, const QString &Wert, int Laenge)
{
    return QStringLiteral("Der Wert für ") + Label + QStringLiteral(" = \"") + Wert + QStringLiteral("\" ist länger als ")
        + QString::number(Laenge);
}

// num(n): not 0, at most n digits, left-padded with "0".
QString CXNum(int Wert, int Laenge, const QString &Label)
{
    if (Wert == 0)
        CXFehler(QStringLiteral("Der Wert für ") + Label + QStringLiteral(" darf nicht = 0 sein."));
    const QString text = QString::number(Wert);
    if (text.size() > Laenge)
        CXFehler(CXLaengeMeldung(Label, text, Laenge));
    return text.rightJustified(Laenge, u'0');
}

// text(n): not blank, made ASCII, at most n characters, padded with blanks. The length is
// checked after the umlauts are expanded, so that a text near the limit cannot lengthen the
// record.
QString CXText(const QString &Wert, int Laenge, const QString &Label)
{
    if (Wert.trimmed().isEmpty())
        CXFehler(QStringLiteral("Der Wert für ") + Label + QStringLiteral(" darf nicht leer sein."));
    const QString ascii = ToAsciiText(Wert);
    // The message quotes the original text, which can look short enough: "Müller" has 6
    // characters, but "Mueller" fails a limit of 6.
    if (ascii.size() > Laenge)
        CXFehler(CXLaengeMeldung(Label, Wert, Laenge));
    return ascii.leftJustified(Laenge, u' ');
}

QString CXNullen(int Laenge)
{
    return QString(Laenge, u'0');
}

QString CXLeer(int Laenge)
{
    return QString(Laenge, u' ');
}

// The value 1 left-padded with "0".
QString CXEins(int Laenge)
{
    return CXNullen(Laenge - 1) + u'1';
}

// cents(18): the truncated cents with their sign, left-padded with "0" ("000000000000-15000").
QString CXCent(Currency Betrag)
{
    const qint64 cent = ExportFormat::Cent(Betrag);
    // The sign is put back before the padding, so the zeros stand in front of the minus. Padding
    // never cuts, so an amount wider than 18 characters surfaces only in the record length check.
    return QString::number(Betrag < Currency() ? -cent : cent).rightJustified(18, u'0');
}

// Guards the sum of all column widths: whoever changes one field or filler must balance it
// elsewhere in the same record.
void CXLaengePruefen(const QString &Satz, const QString &Name)
{
    if (Satz.size() != CXSatzLaenge)
        CXFehler(QStringLiteral("CX-FiBu Der ") + Name + QStringLiteral(" ist nicht 368 Zeichen lang, sondern ")
                 + QString::number(Satz.size()));
}

}  // namespace

QString TdmCXFiBuLauf::Buchungstext(const TCXFiBuZeile &Zeile, const TCXFiBuRecord &Rec) const
{
    // For Variante 1 the text is built from caption, two blanks and "mm/yyyy". These last 9
    // characters leave 21 of the 30 columns for the caption in ASCII. Otherwise VZweck1 is taken
    // as it is, and a blank one is refused by CXText in the builders.
    if (Rec.Variante != 1)
        return Zeile.VZweck1;
    QString caption;
    dmFast().GetPosartBez(Zeile.Posart, caption);
    return caption + QStringLiteral("  ") + ExportFormat::Datum(Zeile.Datum, QStringLiteral("mm/yyyy"));
}

// The fields are appended one by one, so that the first field in record order that breaks its
// rule is the one reported.
void TdmCXFiBuLauf::BuildKopfsatz(const TCXFiBuZeile &Zeile, const TCXFiBuRecord &Rec, QString &Satz) const
{
    // Satz is overwritten here and grows in place, so after an error it holds an incomplete
    // record.
    Satz = QStringLiteral("10 ");
    Satz += CXNum(Rec.Firmennummer, 4, QStringLiteral("Firmennummer"));
    Satz += CXText(Rec.Belegnummer, 8, QStringLiteral("Belegnummer"));
    Satz += ExportFormat::Datum(Rec.Datum, QStringLiteral("yymmdd")) + QStringLiteral("S RA");
    Satz += ExportFormat::Datum(Rec.Bis, QStringLiteral("yymm"));
    Satz += CXNum(GermanFormat::parseInt(Zeile.BVAktenz.trimmed()), 6, QStringLiteral("Debitornummer"));
    // The amount starts after 35 characters (3 + 4 + 8 + 6 + 4 + 4 + 6). The sums inside CXNullen
    // keep the widths of adjoining zero fields apart.
    Satz += CXCent(Zeile.Betrag) + QStringLiteral("EUR   ") + CXEins(14) + CXNullen(4) + CXEins(8) + CXLeer(26)
        + CXNullen(18 + 5 + 18) + QStringLiteral("N ") + CXNullen(8 + 6 + 16 + 24 + 20) + CXLeer(40)
        + QStringLiteral("N ") + CXNullen(6) + QStringLiteral("N ") + CXNullen(12 + 1);
    Satz += CXText(Buchungstext(Zeile, Rec), 30, QStringLiteral("Buchungstext"));
    Satz += CXLeer(47);
    CXLaengePruefen(Satz, QStringLiteral("Kopfsatz"));
}

void TdmCXFiBuLauf::BuildTeilsatz(const TCXFiBuZeile &Zeile, const TCXFiBuRecord &Rec, QString &Satz) const
{
    Satz = QStringLiteral("11 ");
    Satz += CXNum(Rec.Kontonummer, 6, QStringLiteral("Kontonummer"));
    Satz += CXCent(Zeile.Betrag) + QStringLiteral("H ");
    // The account number fills this column too. Value and width match the check above, so a bad
    // number is always reported as Kontonummer.
    Satz += CXNum(Rec.Kontonummer, 6, QStringLiteral("Kostenart"));
    Satz += CXNum(Rec.Kostenstelle, 6, QStringLiteral("Kostenstelle"));
    Satz += CXNullen(18) + CXLeer(6);
    Satz += CXText(Rec.Kostentraeger, 18, QStringLiteral("Kostenträger"));
    Satz += CXNullen(18) + CXLeer(10) + CXNullen(5 + 18);
    Satz += CXText(Buchungstext(Zeile, Rec), 30, QStringLiteral("Buchungstext"));
    // Padded as text to "1" and three blanks, unlike the zero-filled ones of the Kopfsatz.
    Satz += CXText(QStringLiteral("1"), 4, QStringLiteral("Kostenträgerart"));
    Satz += CXLeer(200);
    CXLaengePruefen(Satz, QStringLiteral("Teilsatz"));
}
