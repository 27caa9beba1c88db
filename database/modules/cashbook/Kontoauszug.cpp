#include "Kontoauszug.h"

#include "dm_SepaCamt.h"
#include "vz7_CSVUtils.h"
#include "vz7_str_translit.h"

bool KontoauszugAusCSV(const QString &FileName, bool Utf8, TKontoauszug &Auszug)
{
    Auszug = TKontoauszug{TKontoauszugFormat::CSV, {}};
    TvzkCSVHandler csv;
    csv.SetDelimiter(u';');
    csv.SetQuoteChar(u'"');
    return csv.ReadFile(FileName, true, QStringLiteral("Buchungstag;Betrag;"), [&](TvzkCSVHandler &CSV) {
        if (CSV.Values.join(QString()).trimmed().isEmpty())
            return;
        TKontoauszugZeile z;
        // The value date: "Valuta", else "Wertstellung", else the booking day.
        for (const char *spalte : {"Valuta", "Wertstellung", "Buchungstag"})
            if (!z.Datum.isSet())
                z.Datum = CSV.GetDate(QLatin1String(spalte));
        z.Buchungstag = CSV.GetDate(QStringLiteral("Buchungstag"));
        z.Betrag = CSV.GetCurrency(QStringLiteral("Betrag"));
        z.GegenInhaber = CSV.GetValue(QStringLiteral("Zahlungsgegner"));
        z.GegenKonto = CSV.GetValue(QStringLiteral("Konto-Nr."));
        z.GegenBLZ = CSV.GetValue(QStringLiteral("BLZ"));
        z.Zweck = CSV.GetValue(QStringLiteral("Verwendungszweck"));
        if (Utf8) {
            z.GegenInhaber = Utf8ToAnsiText(z.GegenInhaber);
            z.Zweck = Utf8ToAnsiText(z.Zweck);
        }
        Auszug.Zeilen << z;
    });
}

bool KontoauszugAusCamt(const QString &ZipFileName, TKontoauszug &Auszug)
{
    Auszug = TKontoauszug{TKontoauszugFormat::Camt, {}};
    if (!dmSepaCamt().LoadZip(ZipFileName))
        return false;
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
