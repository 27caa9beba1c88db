/*
 * Reads bank statements from two sources into a TKontoauszug. The CSV path decodes the bytes into
 * lines, joins lines into records where a quoted field runs on, and then takes each record's
 * fields by column name. Its amounts pass through KontoCsvBetrag into DezimalBetrag, which does
 * exact integer arithmetic. The camt path lets dmSepaCamt load the archive and copies its records.
 * A single unreadable line is noted in Unlesbar and the reading goes on, whereas missing columns
 * or an unclosed quote stop the whole file.
 */
#include "Kontoauszug.h"

#include "Exceptions.h"
#include "GermanFormat.h"
#include "TextFile.h"
#include "dm_SepaCamt.h"
#include "vz7_CSVUtils.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

// Where the quoting of a record stands after its lines so far: the state goes on from line to
// line, so that a record is looked at once however many lines it spans.
struct TCsvQuoteStand {
    // FeldAnfang holds while only blanks have followed the last separator. Only then does a quote
    // open a field, so the quote in 12" Rohr is plain text and cannot swallow the following lines.
    bool InQuote = false, FeldAnfang = true;
    qsizetype FeldZeile = 0;  // the line where the open quoted field began

    // Goes through Line, line number Nummer; returns the characters looked at.
    qsizetype Weiter(const QString &Line, qsizetype Nummer)
    {
        for (qsizetype i = 0; i < Line.size(); ++i) {
            const QChar c = Line.at(i);
            if (InQuote) {
                if (c == u'"') {
                    // A doubled quote inside a quoted field is one literal quote. Skipping its
                    // second half keeps the field open: "a""b" closes only at the last character.
                    if (i + 1 < Line.size() && Line.at(i + 1) == u'"')
                        ++i;
                    else
                        InQuote = false;
                }
            } else if (c == u';') {
                FeldAnfang = true;
            } else if (c == u'"' && FeldAnfang) {
                InQuote = true;
                FeldZeile = Nummer;
            } else if (c != u' ' && c != u'\t') {
                FeldAnfang = false;
            }
        }
        return Line.size();
    }
};

// An amount in German notation ("-1.234,56", "12,5", "7"); false for anything else. Money has
// at most two decimals: "12,345" is a thousands grouping of another notation, refused as
// "12.50" is, not booked as 12,35.
bool KontoCsvBetrag(const QString &Text, Currency &Betrag)
{
    const QString zahl = GermanFormat::withoutThousands(Text);
    const qsizetype komma = zahl.indexOf(u',');
    // The decimals are counted here because DezimalBetrag accepts longer fractions and rounds them
    // instead of refusing them.
    if (komma >= 0 && zahl.size() - komma - 1 > 2)
        return false;
    return DezimalBetrag(zahl, u',', Betrag);
}

}  // namespace

// Collects the amount as an integer count of 1/Currency::Scale and applies the sign last. With a
// Scale of 10000, "12,34567" gives 120000, then 123456 after four decimals, and the fifth digit 7
// lifts it to 123457. Betrag is left untouched when the result is false.
bool DezimalBetrag(const QString &Text, QChar Komma, Currency &Betrag)
{
    // Accepts ASCII digits only and is false past the end, so the loops below need no length check
    // of their own.
    const auto ziffer = [&](qsizetype i) { return i < Text.size() && Text.at(i) >= u'0' && Text.at(i) <= u'9'; };
    qsizetype i = 0;
    const bool negativ = !Text.isEmpty() && Text.at(0) == u'-';
    if (!Text.isEmpty() && (Text.at(0) == u'-' || Text.at(0) == u'+'))
        ++i;
    // Refuses an empty text, a lone sign and a text that starts with the decimal mark, such as
    // ",5".
    if (!ziffer(i))
        return false;
    constexpr qint64 grenze = std::numeric_limits<qint64>::max();
    __int128 raw = 0;
    for (; ziffer(i); ++i) {
        raw = raw * 10 + (Text.at(i).unicode() - u'0');
        // Checked after every digit, so raw stays small enough for __int128 however long the text
        // is.
        if (raw * Currency::Scale > grenze)
            return false;
    }
    raw *= Currency::Scale;
    if (i < Text.size() && Text.at(i) == Komma) {
        ++i;
        // A mark without a digit after it, as in "12,", is refused.
        if (!ziffer(i))
            return false;
        qint64 stelle = Currency::Scale;
        for (int n = 1; ziffer(i); ++i, ++n) {
            const int d = Text.at(i).unicode() - u'0';
            stelle /= 10;
            // Digits after the fifth do not change the value but must still be digits. Rounding
            // works on the magnitude before the sign is applied, so "-0,00005" becomes -0,0001.
            if (n <= 4)
                raw += stelle * d;
            else if (n == 5 && d >= 5)
                raw += 1;  // the fifth decimal rounds half away from zero
        }
    }
    // Left-over characters make the text invalid. The range is tested again because the decimals
    // or the rounding can push a value over the limit that the whole part still met.
    if (i != Text.size() || raw > grenze)
        return false;
    Betrag = Currency::fromRaw(static_cast<qint64>(negativ ? -raw : raw));
    return true;
}

QList<TCsvSatz> KontoauszugCsvSaetze(const QStringList &Zeilen, qsizetype *Gelesen)
{
    QList<TCsvSatz> saetze;
    TCsvQuoteStand stand;
    qsizetype gelesen = 0;
    // Starts behind the header; an empty list or a header alone gives no records.
    for (qsizetype i = 1; i < Zeilen.size(); ++i) {
        const qsizetype nummer = i + 1;
        // InQuote can only be set by a line already appended, so last() exists here.
        if (stand.InQuote) {
            saetze.last().Text += u'\n';
            saetze.last().Text += Zeilen.at(i);
        } else {
            stand = TCsvQuoteStand();
            saetze.append({Zeilen.at(i), nummer});
        }
        gelesen += stand.Weiter(Zeilen.at(i), nummer);
    }
    if (Gelesen)
        *Gelesen = gelesen;
    // An unclosed quote has drawn all the remaining lines into one record, so the reading fails
    // instead of returning a list that looks complete.
    if (stand.InQuote)
        throw Exception(QStringLiteral("Die Umsatzdatei kann nicht gelesen werden: Das Feld, das in Zeile %1 mit einem "
                                       "Anführungszeichen beginnt, wird nicht geschlossen. Es wurde nichts gebucht.")
                            .arg(stand.FeldZeile));
    return saetze;
}

// The two failures are told apart by Fehlende: empty means the data held no line, otherwise it
// names the missing columns. Auszug is reset first, so it holds no lines in either case.
bool KontoauszugAusCSVDaten(const QByteArray &Daten, bool Utf8, TKontoauszug &Auszug, QStringList &Fehlende)
{
    Auszug = TKontoauszug{TKontoauszugFormat::CSV, {}, {}};
    Fehlende.clear();
    const QStringList zeilen = TextFile::decode(Daten).lines;
    if (zeilen.isEmpty())
        return false;
    TvzkCSVHandler csv;
    csv.SetDelimiter(u';');
    csv.SetQuoteChar(u'"');
    csv.SetHeader(zeilen.first());
    const auto hat = [&csv](const char *Spalte) { return csv.HasColumn(QLatin1String(Spalte)); };
    for (const char *spalte : {"Buchungstag", "Betrag"})
        if (!hat(spalte))
            Fehlende << QLatin1String(spalte);
    // One of the three counterparty columns is enough, so they are reported together as one
    // missing item.
    if (!hat("Zahlungsgegner") && !hat("Konto-Nr.") && !hat("BLZ"))
        Fehlende << QStringLiteral("Zahlungsgegner, Konto-Nr. oder BLZ");
    if (!Fehlende.isEmpty())
        return false;
    for (const TCsvSatz &satz : KontoauszugCsvSaetze(zeilen)) {
        const qsizetype nummer = satz.Zeile;
        csv.SetLine(satz.Text);
        // A record of nothing but empty fields, such as ";;;", is skipped without being reported
        // as unreadable.
        if (csv.Values.join(QString()).trimmed().isEmpty())
            continue;
        TKontoauszugZeile z;
        // The value date: "Valuta", else "Wertstellung", else the booking day.
        for (const char *spalte : {"Valuta", "Wertstellung", "Buchungstag"})
            if (!z.Datum.isSet())
                z.Datum = csv.GetDate(QLatin1String(spalte));
        if (!z.Datum.isSet() || !KontoCsvBetrag(csv.GetValue(QStringLiteral("Betrag")), z.Betrag)) {
            // Reports the record's first line in the file, also when the record spans several
            // lines.
            Auszug.Unlesbar << QStringLiteral("Zeile %1").arg(nummer);
            continue;
        }
        // Read separately from Datum and not checked: a line dated by its value date is kept even
        // when its booking day is unset.
        z.Buchungstag = csv.GetDate(QStringLiteral("Buchungstag"));
        z.GegenInhaber = csv.GetValue(QStringLiteral("Zahlungsgegner"));
        z.GegenKonto = csv.GetValue(QStringLiteral("Konto-Nr."));
        z.GegenBLZ = csv.GetValue(QStringLiteral("BLZ"));
        z.Zweck = csv.GetValue(QStringLiteral("Verwendungszweck"));
        if (Utf8) {
            z.GegenInhaber = Utf8ToAnsiText(z.GegenInhaber);
            z.Zweck = Utf8ToAnsiText(z.Zweck);
        }
        Auszug.Zeilen << z;
    }
    return true;
}

// A file that cannot be opened raises an exception, and so does an unclosed quote, which passes
// through from the reader. An empty file or missing columns lead to a message and false.
bool KontoauszugAusCSV(const QString &FileName, bool Utf8, TKontoauszug &Auszug)
{
    QFile datei(FileName);
    if (!datei.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Datei %1 kann nicht gelesen werden.").arg(FileName));
    QStringList fehlende;
    if (KontoauszugAusCSVDaten(datei.readAll(), Utf8, Auszug, fehlende))
        return true;
    if (fehlende.isEmpty())
        ShowErrorBoxNoDefault(QStringLiteral("Die Datei\r%1\renthält keine Zeile.\rEs wurde nichts gebucht.")
                                  .arg(QFileInfo(FileName).fileName()));
    else
        ShowErrorBoxNoDefault(QStringLiteral("In der Datei\r%1\rfehlen die Spalten %2.\rDer Import liest die Spalten "
                                             "Buchungstag, Betrag, Zahlungsgegner, Konto-Nr., BLZ, Verwendungszweck "
                                             "und Valuta oder Wertstellung.\rEs wurde nichts gebucht.")
                                  .arg(QFileInfo(FileName).fileName(), fehlende.join(QStringLiteral("; "))));
    return false;
}

bool KontoauszugAusCamt(const QString &ZipFileName, TKontoauszug &Auszug)
{
    Auszug = TKontoauszug{TKontoauszugFormat::Camt, {}, {}};
    if (!dmSepaCamt().LoadZip(ZipFileName))
        return false;
    Auszug.Unlesbar = dmSepaCamt().Unlesbar;
    dmSepaCamt().ForEachUmsatz([&](const TvzkSepaCamtKuBEARecord &U) {
        TKontoauszugZeile z;
        // The record's one date serves as both dates, so a camt line never has a value date after
        // its booking day.
        z.Datum = z.Buchungstag = U.Datum;
        z.Betrag = U.Betrag;
        z.GegenInhaber = U.GegenInhaber;
        z.GegenIBAN = U.GegenIBAN;
        z.GegenBIC = U.GegenBIC;
        z.Zweck = U.Bez;
        z.Referenz = U.TxID;
        z.Info = U.AddtlNtryInf;
        Auszug.Zeilen << z;
        return true;
    });
    return true;
}
