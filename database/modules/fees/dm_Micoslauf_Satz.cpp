// The records of the MICOS file.

#include "dm_Micoslauf.h"

#include "ExportFormat.h"
#include "vz7_sys.h"

namespace {

const QString MicosModul = QStringLiteral("dm_MicosLauf");

// The final check of a finished record. A reader of fixed-length records finds fields by position
// alone, so one field of a wrong width would shift all that follow; the run fails instead.
void MicosLaenge(const QString &Satz, int Soll)
{
    if (Satz.size() != Soll)
        RaiseInternalError(MicosModul, QStringLiteral("Falsche Länge (Soll=%1)<>(Ist=%2)").arg(Soll).arg(Satz.size()));
}

QString MicosFix(const QString &Wert, int N)
{
    return ExportFormat::Links(Wert, N);
}

// Positions 1-30 of the address and booking records differ only in 13-23.
QString MicosFirmaDatum(const TMicosKopf &Kopf, const TMicosAdresse &Adresse)
{
    // Twelve characters, four digits and an eight-character date. The address is passed only so
    // that the error can name the payer's account.
    return MicosSatz::Ziffern(Kopf.Firma, 4, QStringLiteral("Firmennummer"), Adresse.BvAktenz) +
           ExportFormat::Datum(Kopf.Datum, QStringLiteral("yyyymmdd"));
}

}  // namespace

// Everything but digits is dropped before the length is checked: "12-345/6" with N 7 becomes
// "0123456". A value without digits becomes all zeros unless OderLeer is set. Too many digits
// raise the error and are not cut, since a cut number could be another valid one.
QString MicosSatz::Ziffern(const QString &Wert, int N, const QString &Bezeichnung, const QString &Personenkonto,
                           bool OderLeer)
{
    QString ziffern;
    // The explicit range admits the ASCII digits only; QChar::isDigit would let digits of other
    // scripts into the file.
    for (const QChar c : Wert)
        if (c >= u'0' && c <= u'9')
            ziffern += c;
    // Must come before the padding, which would turn a missing value into zeros.
    if (ziffern.isEmpty() && OderLeer)
        return QString(N, u' ');
    if (ziffern.size() > N)
        RaiseInternalError(MicosModul, QStringLiteral("Fehler bei Personenkonto ") + Personenkonto + u'\r' +
                                           Bezeichnung + u' ' + ziffern);
    return QString(N - ziffern.size(), u'0') + ziffern;
}

QString MicosSatz::Name(const TMicosAdresse &Adresse)
{
    const QString nam = Adresse.Nam.trimmed();
    if (nam.isEmpty())
        return Adresse.Kurz;
    const QString vor = Adresse.Vor.trimmed();
    return vor.isEmpty() ? nam : nam + QStringLiteral(", ") + vor;
}

QString MicosSatz::Kopf(const TMicosKopf &Kopf)
{
    // Of the 36 characters the date takes 10 and the blank before it 1, which leaves 25 for Bez.
    return QString(8, u'0') +
           MicosFix(Kopf.Bez + u' ' + ExportFormat::Datum(Kopf.Datum, QStringLiteral("dd.mm.yyyy")), 36);
}

QString MicosSatz::Adresse(const TMicosKopf &Kopf, const TMicosAdresse &Adresse)
{
    const QString &pk = Adresse.BvAktenz;
    // These fields make 266 characters in both variants. The direct debit kind "L" gives "N" here,
    // while Buchung marks the same kind with "1".
    QString satz = MicosFirmaDatum(Kopf, Adresse) + QStringLiteral("00000") + QStringLiteral("Konten") +
                   Ziffern(pk, 7, QStringLiteral("Personenkonto"), pk) + MicosFix(Name(Adresse), 30) +
                   QString(60, u' ') + MicosFix(Adresse.Str, 30) + QString(11, u' ') + MicosFix(Adresse.Plz, 5) +
                   MicosFix(Adresse.Ort, 56) + QString(13, u' ') + MicosFix(Adresse.Tel1, 15) +
                   MicosFix(Adresse.Fax, 15) + (Adresse.Zahlart.trimmed() == u"L" ? u'N' : u'J');
    // BIC and IBAN take 11 + 34 = 45 characters, bank code and account 8 + 10 = 18; the difference
    // of 27 is that between 334 and 307. Without digits the bank code becomes zeros, but the
    // account becomes blanks.
    if (Kopf.FuerKunde == 1)
        satz += MicosFix(Adresse.Bic, 11) + MicosFix(Adresse.Iban, 34);
    else
        satz += Ziffern(Adresse.Blz, 8, QStringLiteral("Bankleitzahl"), pk) +
                Ziffern(Adresse.Konto, 10, QStringLiteral("Bankkonto"), pk, true);
    // The account number appears a second time, now with 15 digits. The 7-digit field above has
    // already refused a longer one.
    satz += QString(8, u' ') + Ziffern(pk, 15, QStringLiteral("Lieferantenkontonummer"), pk);
    MicosLaenge(satz, Kopf.FuerKunde == 1 ? 334 : 307);
    return satz;
}

QString MicosSatz::Buchung(const TMicosKopf &Kopf, const TMicosAdresse &Adresse, const TMicosZeile &Zeile)
{
    const QString &pk = Adresse.BvAktenz;
    // An amount of 12.50 becomes "00000001250". rightJustified pads but does not shorten, so an
    // amount that needs more than 11 characters reaches the check below and raises the error.
    const QString betrag = QString::number(ExportFormat::Cent(Zeile.Betrag)).rightJustified(11, u'0');
    if (betrag.size() != 11)
        RaiseInternalError(MicosModul, QStringLiteral("Falscher Betrag ") + betrag);
    const QString name = MicosFix(Name(Adresse), 25);
    if (name.size() != 25)
        RaiseInternalError(MicosModul, QStringLiteral("Falscher Buchungstext ") + name);
    // An amount of zero counts as "S"; only a negative one gives "H".
    QString satz = MicosFirmaDatum(Kopf, Adresse) + Ziffern(Kopf.Abstimmkr, 5, QStringLiteral("Abstimmkreis"), pk) +
                   QStringLiteral("Euro99") + Ziffern(pk, 7, QStringLiteral("Personenkonto"), pk) +
                   (Zeile.Betrag.raw() < 0 ? u'H' : u'S') + betrag +
                   Ziffern(Kopf.Gegenkonto, 7, QStringLiteral("Gegenkonto"), pk) +
                   Ziffern(Kopf.Steuerkey, 2, QStringLiteral("Steuerschlüssel"), pk, true) +
                   ExportFormat::Datum(Kopf.Belegdat, QStringLiteral("ddmmyy")) +
                   Ziffern(Kopf.Belegnum, 7, QStringLiteral("Belegnummer"), pk) +
                   Ziffern(Zeile.Kostenstelle, 7, QStringLiteral("Kostenstelle"), pk, true) + QString(9, u' ') +
                   Ziffern(Kopf.Textkey, 2, QStringLiteral("Textschlüssel"), pk, true) + u' ' + name +
                   QString(67, u' ') + (Adresse.Zahlart.trimmed() == u"L" ? u'1' : u' ') + QString(6, u' ');
    // The fixed part is checked by itself, so a wrong width there is reported before the optional
    // second purpose line changes the length.
    MicosLaenge(satz, 182);
    // The trimmed copy only decides whether there is a second purpose line, so one of blanks
    // counts as none; the record takes the untrimmed text. The tail is 2 characters, or 2 + 2 + 27
    // + 27 = 58, which gives 184 or 240.
    const QString zweck2 = Zeile.VZweck2.trimmed();
    if (zweck2.isEmpty())
        satz += QStringLiteral("00");
    else
        satz += QStringLiteral("01") + QStringLiteral("18") + MicosFix(Zeile.VZweck2, 27) + QString(27, u' ');
    MicosLaenge(satz, zweck2.isEmpty() ? 184 : 240);
    return satz;
}

// Without a chosen kind the list is empty.
QString MicosSatz::Zahlarten(const TMicosRecord &Rec)
{
    QString liste;
    if (Rec.MitLastschrift)
        liste += QStringLiteral("L;");
    if (Rec.MitUeberweiser)
        liste += QStringLiteral("E;");
    if (Rec.MitBarzahler)
        liste += QStringLiteral("B;");
    return liste;
}
