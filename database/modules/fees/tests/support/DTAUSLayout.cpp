/*
 * Checks the bytes of a file against fixed field positions and fills Datei along the way.
 * DTAUSFehler tests character set and length first and returns at once on a fault, because the
 * later cuts into records rely on both. After that the checks share one fault text, in which the
 * first entry stays and later ones are ignored. The loop over the C records also adds up accounts,
 * bank codes and amounts, which the E record must repeat.
 */
#include "DTAUSLayout.h"

#include <QFile>
#include <QRegularExpression>

namespace {

bool DTAUSNurZiffern(const QString &Text)
{
    // The plus sign makes an empty field fail too.
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]+$"));
    return ziffern.match(Text).hasMatch();
}

bool DTAUSBlank(const QString &Text) { return Text.trimmed().isEmpty(); }

// One record read by position (counted from 1, as the layout tables count).
class DTAUSSatz {
public:
    DTAUSSatz(const QString &Text, QString Art) : FText(Text), FArt(std::move(Art)) {}
    // Both ends are inclusive: Feld(6, 7) takes two characters from index 5.
    QString Feld(int Von, int Bis) const { return FText.mid(Von - 1, Bis - Von + 1); }
    // Records the first fault: "<record> <from>-<to>: <what> '<value>'".
    void Erwarte(bool Ok, int Von, int Bis, const char *Was, QString &Fehler) const
    {
        // Checks go on after a fault but can't replace it. A zero amount in the first payment
        // gives "C1 80-90: Betrag größer 0 '00000000000'".
        if (!Ok && Fehler.isEmpty())
            Fehler = QStringLiteral("%1 %2-%3: %4 '%5'").arg(FArt).arg(Von).arg(Bis).arg(QLatin1String(Was), Feld(Von, Bis));
    }
    void Gleich(int Von, int Bis, const QString &Wert, QString &Fehler) const
    {
        // The temporary behind qPrintable lives until the end of this full expression, so the
        // pointer is valid throughout the call.
        Erwarte(Feld(Von, Bis) == Wert, Von, Bis, qPrintable(QStringLiteral("erwartet '") + Wert + u'\''), Fehler);
    }
    void Ziffern(int Von, int Bis, QString &Fehler) const { Erwarte(DTAUSNurZiffern(Feld(Von, Bis)), Von, Bis, "Ziffern", Fehler); }
    void Leer(int Von, int Bis, QString &Fehler) const { Erwarte(DTAUSBlank(Feld(Von, Bis)), Von, Bis, "Leerzeichen", Fehler); }
    // Gives 0 for text that is no number; the digit checks made before have then recorded the
    // fault.
    qint64 Zahl(int Von, int Bis) const { return Feld(Von, Bis).toLongLong(); }

private:
    QString FText;
    QString FArt;
};

}  // namespace

QString DTAUSFehler(const QByteArray &Bytes, DTAUSDatei &Datei)
{
    // Clears payments of an earlier read, so a return on character set or length leaves Datei
    // empty.
    Datei = DTAUSDatei();
    static const QRegularExpression zeichensatz(QStringLiteral("^[ $%&*+,\\-./0-9A-Z]*$"));
    // Latin-1 maps each byte to one character, so positions and lengths here count bytes.
    const QString text = QString::fromLatin1(Bytes);
    if (!zeichensatz.match(text).hasMatch())
        return QStringLiteral("Zeichen außerhalb des DTAUS-Zeichensatzes");
    // The smallest file is 128 + 256 + 128 = 512 characters. With 768 the remainder is 0 and
    // anzahl becomes 2.
    if (text.size() < 512 || (text.size() - 256) % 256 != 0)
        return QStringLiteral("Länge %1 ist nicht 128 + n * 256 + 128 (n >= 1)").arg(text.size());
    const int anzahl = (text.size() - 256) / 256;
    QString fehler;

    const DTAUSSatz a(text.left(128), QStringLiteral("A"));
    a.Gleich(1, 5, QStringLiteral("0128A"), fehler);
    Datei.Art = a.Feld(6, 7);
    a.Erwarte(Datei.Art == QStringLiteral("LK") || Datei.Art == QStringLiteral("GK"), 6, 7, "LK oder GK", fehler);
    a.Ziffern(8, 15, fehler);
    a.Gleich(16, 23, QStringLiteral("00000000"), fehler);
    a.Erwarte(!DTAUSBlank(a.Feld(24, 50)), 24, 50, "Absender", fehler);
    a.Ziffern(51, 56, fehler);
    a.Leer(57, 60, fehler);
    a.Ziffern(61, 70, fehler);
    a.Leer(71, 127, fehler);
    a.Gleich(128, 128, QStringLiteral("1"), fehler);
    // Fields are taken over even after a fault, so Datei is reliable only when the returned text
    // is empty.
    Datei.BLZ = a.Feld(8, 15);
    Datei.Konto = a.Feld(61, 70);
    Datei.Name = a.Feld(24, 50).trimmed();
    Datei.Datum = a.Feld(51, 56);

    qint64 konten = 0, blzs = 0, cents = 0;
    for (int i = 0; i < anzahl; ++i) {
        // The first C record starts at index 128, the second at 384; the label counts from 1.
        const DTAUSSatz c(text.mid(128 + 256 * i, 256), QStringLiteral("C%1").arg(i + 1));
        c.Gleich(1, 5, QStringLiteral("0216C"), fehler);
        c.Gleich(6, 13, Datei.BLZ, fehler);
        c.Ziffern(14, 21, fehler);
        c.Ziffern(22, 31, fehler);
        c.Gleich(32, 44, QString(13, u'0'), fehler);
        c.Ziffern(45, 49, fehler);
        const int schluessel = c.Feld(45, 46).toInt();
        // The first two digits decide: "05000" gives 5 and fits "LK", while "51000" gives 51 and
        // fits "GK". An Art that is neither takes the second branch, its fault being recorded
        // already.
        c.Erwarte(Datei.Art == QStringLiteral("LK") ? (schluessel == 4 || schluessel == 5)
                                                    : (schluessel >= 51 && schluessel <= 59),
                  45, 49, "Textschlüssel der Dateiart", fehler);
        c.Leer(50, 50, fehler);
        c.Gleich(51, 61, QString(11, u'0'), fehler);
        c.Gleich(62, 69, Datei.BLZ, fehler);
        c.Gleich(70, 79, Datei.Konto, fehler);
        c.Ziffern(80, 90, fehler);
        c.Erwarte(c.Zahl(80, 90) > 0, 80, 90, "Betrag größer 0", fehler);
        c.Leer(91, 93, fehler);
        c.Erwarte(!DTAUSBlank(c.Feld(94, 120)), 94, 120, "Empfänger", fehler);
        c.Leer(121, 128, fehler);
        // Compared with the untrimmed field of the A record, so the padding must match as well.
        c.Gleich(129, 155, a.Feld(24, 50), fehler);
        c.Gleich(183, 183, QStringLiteral("1"), fehler);
        c.Leer(184, 185, fehler);
        c.Gleich(186, 189, QStringLiteral("0102"), fehler);
        c.Leer(217, 256, fehler);
        DTAUSZahlung z;
        z.BLZ = c.Feld(14, 21);
        z.Konto = c.Feld(22, 31);
        z.Schluessel = c.Feld(45, 49);
        z.Cent = c.Zahl(80, 90);
        z.Name = c.Feld(94, 120).trimmed();
        z.Zweck1 = c.Feld(156, 182).trimmed();
        z.Zweck2 = c.Feld(190, 216).trimmed();
        Datei.Zahlungen.append(z);
        // Account numbers and bank codes are added as plain numbers, purely as check sums for the
        // E record.
        konten += c.Zahl(22, 31);
        blzs += c.Zahl(14, 21);
        cents += z.Cent;
    }

    const DTAUSSatz e(text.right(128), QStringLiteral("E"));
    e.Gleich(1, 5, QStringLiteral("0128E"), fehler);
    e.Leer(6, 10, fehler);
    e.Gleich(11, 17, QString::number(anzahl).rightJustified(7, u'0'), fehler);
    e.Gleich(18, 30, QString(13, u'0'), fehler);
    e.Gleich(31, 47, QString::number(konten).rightJustified(17, u'0'), fehler);
    // Two payments to bank code 37040044 must give "00000000074080088". A sum too long for its
    // field isn't cut and therefore can't match.
    e.Gleich(48, 64, QString::number(blzs).rightJustified(17, u'0'), fehler);
    e.Gleich(65, 77, QString::number(cents).rightJustified(13, u'0'), fehler);
    e.Leer(78, 128, fehler);
    return fehler;
}

QString DTAUSDateiFehler(const QString &Pfad, DTAUSDatei &Datei)
{
    QFile file(Pfad);
    // Returns before DTAUSFehler is reached, so Datei keeps what it held.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Datei %1 fehlt").arg(Pfad);
    return DTAUSFehler(file.readAll(), Datei);
}
