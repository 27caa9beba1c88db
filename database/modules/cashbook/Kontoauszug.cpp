#include "Kontoauszug.h"

#include "Exceptions.h"
#include "TextFile.h"
#include "dm_SepaCamt.h"
#include "vz7_CSVUtils.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace {

// True when Text ends inside a quoted field: the record goes on in the next line.
bool KontoCsvFeldOffen(const QString &Text)
{
    bool inQuote = false, feldAnfang = true;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text.at(i);
        if (inQuote) {
            if (c == u'"') {
                if (i + 1 < Text.size() && Text.at(i + 1) == u'"')
                    ++i;
                else
                    inQuote = false;
            }
        } else if (c == u';') {
            feldAnfang = true;
        } else if (c == u'"' && feldAnfang) {
            inQuote = true;
        } else if (c != u' ' && c != u'\t') {
            feldAnfang = false;
        }
    }
    return inQuote;
}

// An amount in German notation ("-1.234,56", "12,5", "7"); false for anything else.
bool KontoCsvBetrag(const QString &Text, Currency &Betrag)
{
    static const QRegularExpression deutsch(QStringLiteral("^[+-]?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    if (!deutsch.match(Text).hasMatch())
        return false;
    return DezimalBetrag(QString(Text).remove(u'.'), u',', Betrag);
}

}  // namespace

bool DezimalBetrag(const QString &Text, QChar Komma, Currency &Betrag)
{
    const auto ziffer = [&](qsizetype i) { return i < Text.size() && Text.at(i) >= u'0' && Text.at(i) <= u'9'; };
    qsizetype i = 0;
    const bool negativ = !Text.isEmpty() && Text.at(0) == u'-';
    if (!Text.isEmpty() && (Text.at(0) == u'-' || Text.at(0) == u'+'))
        ++i;
    if (!ziffer(i))
        return false;
    constexpr qint64 grenze = std::numeric_limits<qint64>::max();
    __int128 raw = 0;
    for (; ziffer(i); ++i) {
        raw = raw * 10 + (Text.at(i).unicode() - u'0');
        if (raw * Currency::Scale > grenze)
            return false;
    }
    raw *= Currency::Scale;
    if (i < Text.size() && Text.at(i) == Komma) {
        ++i;
        if (!ziffer(i))
            return false;
        qint64 stelle = Currency::Scale;
        for (int n = 1; ziffer(i); ++i, ++n) {
            const int d = Text.at(i).unicode() - u'0';
            stelle /= 10;
            if (n <= 4)
                raw += stelle * d;
            else if (n == 5 && d >= 5)
                raw += 1;  // the fifth decimal rounds half away from zero
        }
    }
    if (i != Text.size() || raw > grenze)
        return false;
    Betrag = Currency::fromRaw(static_cast<qint64>(negativ ? -raw : raw));
    return true;
}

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
    for (const QString &spalte : {QStringLiteral("Buchungstag"), QStringLiteral("Betrag")})
        if (!csv.Columns.contains(spalte, Qt::CaseInsensitive))
            Fehlende << spalte;
    if (!Fehlende.isEmpty())
        return false;
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const qsizetype nummer = i + 1;
        QString satz = zeilen.at(i);
        while (KontoCsvFeldOffen(satz) && i + 1 < zeilen.size())
            satz += u'\n' + zeilen.at(++i);
        csv.SetLine(satz);
        if (csv.Values.join(QString()).trimmed().isEmpty())
            continue;
        TKontoauszugZeile z;
        // The value date: "Valuta", else "Wertstellung", else the booking day.
        for (const char *spalte : {"Valuta", "Wertstellung", "Buchungstag"})
            if (!z.Datum.isSet())
                z.Datum = csv.GetDate(QLatin1String(spalte));
        if (!z.Datum.isSet() || !KontoCsvBetrag(csv.GetValue(QStringLiteral("Betrag")), z.Betrag)) {
            Auszug.Unlesbar << QStringLiteral("Zeile %1").arg(nummer);
            continue;
        }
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

bool KontoauszugAusCSV(const QString &FileName, bool Utf8, TKontoauszug &Auszug)
{
    QFile datei(FileName);
    if (!datei.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Datei %1 kann nicht gelesen werden.").arg(FileName));
    QStringList fehlende;
    if (KontoauszugAusCSVDaten(datei.readAll(), Utf8, Auszug, fehlende))
        return true;
    if (!fehlende.isEmpty())
        ShowErrorBoxNoDefault(QStringLiteral("In der Datei\r") + QFileInfo(FileName).fileName() +
                              QStringLiteral("\rfehlen die Spalten ") + fehlende.join(QStringLiteral(", ")));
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
