/*
 * Builds a DTAUS payment file in memory as a list of fixed-width records and writes it out as one
 * run of text. The own fields pass through setters that bring them to column width and rebuild the
 * A record. AddC checks a payment, puts its two blocks before the E record, adds to the sums and
 * rebuilds the E record. Each payment copies the own name, bank data and currency as they stand at
 * that moment, so these have to be set before the first AddC.
 */
#include "jqn_DTA.h"

#include "CaseMap.h"
#include "Clocks.h"
#include "OwnerOnlyFile.h"

#include <QDir>
#include <QRegularExpression>

namespace {

const QString Absender = QStringLiteral("Beim Absender ");

// Text that is no whole number, such as blanks or "12 34", gives 0, which the lower bound in
// formatBLZ and formatKonto then refuses.
qint64 zahl(const QString &Text)
{
    bool ok = false;
    const qint64 v = Text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

QString nullen(qint64 Value, int Width) { return QString::number(Value).rightJustified(Width, u'0'); }
QString blanks(int Width) { return QString(Width, u' '); }
// Drops the sign and everything below a cent: an amount of 0.009 gives 0, which AddC refuses.
qint64 cents(Currency Betrag) { return qAbs(Betrag.toCents(Currency::Rounding::Truncate)); }

QString formatBLZ(const QString &Prefix, const QString &Text)
{
    const qint64 v = zahl(Text);
    if (v <= 0 || v > 89999999)
        throw DTAFehler(Prefix + QStringLiteral("ist die BLZ ungültig"));
    return nullen(v, 8);
}

// Pads after the range check, so " 12345 " becomes "0000012345". The upper bound is the largest
// number that fits the ten columns.
QString formatKonto(const QString &Prefix, const QString &Text)
{
    const qint64 v = zahl(Text);
    if (v <= 0 || v > 9999999999LL)
        throw DTAFehler(Prefix + QStringLiteral("ist die Kontonummer ungültig"));
    return nullen(v, 10);
}

// The text key: two digits of the kind (04 or 05 for direct debits, 51 to 59 for credit
// transfers) and up to three of its extension, written as the kind and the extension
// zero-padded to three digits ("05" gives 05000). A key of the other kind than the file's
// would make the bank refuse the file.
QString formatTextschluessel(const QString &Prefix, const QString &Text, bool Lastschrift)
{
    const QString t = Text.trimmed();
    static const QRegularExpression form(QStringLiteral("^[0-9]{2,5}$"));
    // Two characters that form no number give 0 here and are refused by the test that follows.
    const int art = t.left(2).toInt();
    if (!form.match(t).hasMatch() || !(art == 4 || art == 5 || (art >= 51 && art <= 59)))
        throw DTAFehler(Prefix + QStringLiteral("ist die Zahlungsart ungültig"));
    const bool einzug = art == 4 || art == 5;
    // The arg call belongs to the literal alone, so a "%1" inside the payee name in Prefix is left
    // as it is.
    if (einzug && !Lastschrift)
        throw DTAFehler(Prefix + QStringLiteral("gehört die Zahlungsart %1 zu einer Lastschrift, die Datei ist aber "
                                                "eine Überweisungsdatei").arg(t));
    if (!einzug && Lastschrift)
        throw DTAFehler(Prefix + QStringLiteral("gehört die Zahlungsart %1 zu einer Überweisung, die Datei ist aber "
                                                "eine Lastschriftdatei").arg(t));
    return t.left(2) + t.mid(2).rightJustified(3, u'0');
}

// An unset date still takes its six columns, as blanks, so the fields after it keep their place.
QString datumText(TDateTime Datum)
{
    return Datum.isZero() ? blanks(6) : Datum.toDate().toString(QStringLiteral("ddMMyy"));
}

}  // namespace

// Cuts only after the replacement, because a spelt-out umlaut takes two columns: "Jörg" at width 4
// becomes "JOERG" and then "JOER". The result has exactly Width characters, which the records rely
// on.
QString DTAText(const QString &Text, int Width)
{
    const QString upper = UpperChars(Text.trimmed());
    QString r;
    for (QChar c : upper) {
        switch (c.unicode()) {
        case u'Ä': r += QStringLiteral("AE"); break;
        case u'Ö': r += QStringLiteral("OE"); break;
        case u'Ü': r += QStringLiteral("UE"); break;
        case u'ß': r += QStringLiteral("SS"); break;
        case u'É': r += u'E'; break;
        default: {
            const bool inSet = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')
                               || QStringView(u" $%&*+,-./").contains(c);
            r += inSet ? c : QChar(u' ');
        }
        }
    }
    return r.left(Width).leftJustified(Width, u' ');
}

TjqnDTA::TjqnDTA() : Dateiname(QStringLiteral("dtaus1.txt")) { Reset(); }

// Emptying Saetze first makes RebuildA create both records, and calling it last lets them show the
// fresh values. Dateiname is kept.
void TjqnDTA::Reset()
{
    Saetze.clear();
    Waehrung = 0;
    Lastschrift = false;
    Name = DTAText(QStringLiteral("ORGADESK"), 27);
    BLZ = blanks(8);
    Konto = blanks(10);
    Datum = Clocks::workingDate().datePart();
    Summe = Currency();
    BLZSumme = KontoSumme = CentSumme = 0;
    Anzahl = 0;
    RebuildA();
}

void TjqnDTA::SetName(const QString &Value)
{
    // The emptiness test looks at the converted text, since a name of nothing but foreign
    // characters turns into blanks. A refused name leaves the old one in place.
    const QString name = DTAText(Value, 27);
    if (name.trimmed().isEmpty())
        throw DTAFehler(Absender + QStringLiteral("darf das Feld 'Absender' nicht leer sein"));
    Name = name;
    RebuildA();
}

void TjqnDTA::SetBLZ(const QString &Value)
{
    BLZ = formatBLZ(Absender, Value);
    RebuildA();
}

void TjqnDTA::SetKonto(const QString &Value)
{
    Konto = formatKonto(Absender, Value);
    RebuildA();
}

void TjqnDTA::SetDatum(TDateTime Value)
{
    Datum = Value.datePart();
    RebuildA();
}

void TjqnDTA::SetLastschrift(bool Value)
{
    // Besides the "LK" or "GK" of the A record, this decides which text keys AddC accepts.
    Lastschrift = Value;
    RebuildA();
}

void TjqnDTA::SetWaehrung(quint8 Value)
{
    Waehrung = Value;
    RebuildA();
}

// The fields fill one block of 128 columns: 5+2+8+8+27+6+4+10+57+1. Changing a width means taking
// the difference from another field.
QString TjqnDTA::ARecord() const
{
    return QStringLiteral("0128A") + (Lastschrift ? QStringLiteral("LK") : QStringLiteral("GK")) + BLZ
           + QStringLiteral("00000000") + Name + datumText(Datum) + blanks(4) + Konto + blanks(57)
           + (Waehrung == 1 ? u'1' : u' ');
}

// The total goes into the first sum field for DM and into the second for Euro, with zeros in the
// other. The fields again add up to 128 columns: 5+5+7+13+17+17+13+51.
QString TjqnDTA::ERecord() const
{
    const QString summe = nullen(CentSumme, 13);
    const QString nichts(13, u'0');
    return QStringLiteral("0128E") + blanks(5) + nullen(Anzahl, 7) + (Waehrung == 1 ? nichts : summe)
           + nullen(KontoSumme, 17) + nullen(BLZSumme, 17) + (Waehrung == 1 ? summe : nichts) + blanks(51);
}

void TjqnDTA::RebuildA()
{
    if (Saetze.isEmpty())
        Saetze << ARecord() << ERecord();
    else
        Saetze[0] = ARecord();
}

void TjqnDTA::RebuildE()
{
    if (Saetze.last().startsWith(QStringLiteral("0128E")))
        Saetze.last() = ERecord();
    else
        Saetze << ERecord();
}

void TjqnDTA::AddC(const QString &Name, const QString &BLZ, const QString &Konto, Currency Betrag,
                   const QString &Zweck1, const QString &Zweck2, const QString &Textschluessel)
{
    Empfaenger = Name;
    // Without a name the payment is identified by its position, counted from 1, so the first one
    // reads "Beim 1. Datensatz".
    const QString prefix = Name.trimmed().isEmpty()
                               ? QStringLiteral("Beim %1. Datensatz, ").arg(Anzahl + 1)
                               : QStringLiteral("Beim Empfänger '%1', ").arg(Name);
    const QString blz = formatBLZ(prefix, BLZ);
    const QString konto = formatKonto(prefix, Konto);
    const QString schluessel = formatTextschluessel(prefix, Textschluessel, Lastschrift);
    const QString empfaenger = DTAText(Name, 27);
    if (empfaenger.trimmed().isEmpty())
        throw DTAFehler(prefix + QStringLiteral("darf das Feld 'Empfaenger' nicht leer sein"));
    // Wider values would shift every following field of the record.
    const qint64 betrag = cents(Betrag);
    if (betrag == 0)
        throw DTAFehler(prefix + QStringLiteral("darf der Betrag nicht 0 sein"));
    if (betrag > 99999999999LL)
        throw DTAFehler(prefix + QStringLiteral("ist der Betrag zu hoch"));
    // Keeps the total within 13 digits and the count within 7. With at most 9999999 payments the
    // account and bank code sums also fit their 17 digits.
    if (CentSumme + betrag > 9999999999999LL || Anzahl >= 9999999)
        throw DTAFehler(prefix + QStringLiteral("ist die Summe der Datei zu hoch"));

    // One amount field carries the cents and the other zeros: 12.34 in Euro gives "00000000000"
    // for DM and "00000001234" for Euro.
    const QString betragDM = Waehrung == 1 ? QString(11, u'0') : nullen(betrag, 11);
    const QString betragEuro = Waehrung == 1 ? nullen(betrag, 11) : QString(11, u'0');
    // The parameters hide the members of the same name, so the own bank data needs "this->".
    const QString teil1 = QStringLiteral("0216C") + this->BLZ + blz + konto + QString(13, u'0') + schluessel
                          + u' ' + betragDM + this->BLZ + this->Konto + betragEuro + blanks(3) + empfaenger
                          + blanks(8);
    const QString teil2 = this->Name + DTAText(Zweck1, 27) + (Waehrung == 1 ? u'1' : u' ') + blanks(2)
                          + QStringLiteral("0102") + DTAText(Zweck2, 27) + blanks(40);
    // Every check lies above this point, so a refused payment leaves records and sums untouched.
    // Inserting before the last element twice keeps the two blocks in order and the E record at
    // the end.
    Saetze.insert(Saetze.size() - 1, teil1);
    Saetze.insert(Saetze.size() - 1, teil2);
    // Summe keeps the sign of the amount, while CentSumme adds the absolute cents that the records
    // show.
    Summe += Betrag;
    CentSumme += betrag;
    KontoSumme += zahl(Konto);
    BLZSumme += zahl(BLZ);
    ++Anzahl;
    RebuildE();
}

void TjqnDTA::SaveToFile(const QString &Folder) const
{
    // Reset fills the own bank code and account with blanks, which read as 0, so a file whose own
    // bank data was never set is refused here.
    formatBLZ(Absender, BLZ);
    formatKonto(Absender, Konto);
    // The A and E records are present even without a payment, so two records mean an empty file.
    if (Saetze.size() <= 2)
        throw DTAFehler(QStringLiteral("Es sind keine Zahlungen vorhanden"));
    QString folder = Folder;
    folder.replace(u'\\', u'/');
    const QString fileName = QDir(folder).filePath(Dateiname);
    const QByteArray bytes = Text().toLatin1();
    OwnerOnlySaveFile file(fileName);
    // A short write counts as a failure just as a failed open or commit does.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.\r%2")
                             .arg(fileName, file.errorString()));
}
