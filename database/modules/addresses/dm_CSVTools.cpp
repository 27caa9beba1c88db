/*
 * Turns the rows of a data set into delimited text and writes them to a file in one go. Both
 * writers walk the caller's data set from its first row to its end, collect the lines in memory
 * and hand them to SchreibeDatei last, so a failure while reading leaves an existing file as it
 * was. WriteAddressCSV takes just the ID from the caller's rows and reads each address itself
 * through the module's dt_Adr and sl_Zeile, which every call shares.
 */
#include "dm_CSVTools.h"

#include "Exceptions.h"
#include "SingleInstances.h"
#include "TextFile.h"
#include "UserInteraction.h"
#include "dm_Datenbank.h"
#include "vz7_str_gender.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Replaces the file by the lines (see TdmCSVTools).
void SchreibeDatei(const QString &FileName, const QStringList &Lines)
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
    const auto encoding = TextFile::writableEncoding(Lines, TextFile::Encoding::Windows1252);
    if (file.write(TextFile::encode(Lines, encoding)) < 0)
        throw EFileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.").arg(FileName));
}

bool IstMemo(const FbField &Field)
{
    return Field.type() == FbFieldType::BlobText || Field.type() == FbFieldType::Blob;
}

}  // namespace

TdmCSVTools::TdmCSVTools() : tr(Datenbank().dbMandant.Connection()), qu(tr), dt_Adr(tr)
{
}

const QStringList &TdmCSVTools::AdressSpalten()
{
    static const QStringList spalten = {
        QStringLiteral("ADR_ID"),    QStringLiteral("ADR_KURZ"),  QStringLiteral("ADR_NAM"),   QStringLiteral("ADR_VOR"),
        QStringLiteral("ADR_STR"),   QStringLiteral("ADR_PLZ"),   QStringLiteral("ADR_ORT"),   QStringLiteral("ADR_TEL1"),
        QStringLiteral("ADR_TEL2"),  QStringLiteral("ADR_HANDY"), QStringLiteral("ADR_FAX"),   QStringLiteral("ADR_EMAIL"),
        QStringLiteral("ADR_GESCHL"), QStringLiteral("ADR_ANREDE")};
    return spalten;
}

// With the default characters the values A"B and C become "A""B","C". The quote is doubled before
// the outer quotes are added, otherwise those would be doubled too.
QString TdmCSVTools::CSVZeile(const QStringList &Werte) const
{
    QStringList teile;
    const QString quote(QuoteChar);
    for (const QString &wert : Werte)
        teile << quote + QString(wert).replace(quote, quote + quote) + quote;
    return teile.join(Delimiter);
}

int TdmCSVTools::WriteAddressCSV(FbDataSet &DataSet, const QString &FileName, int Count, bool WithHeader)
{
    QStringList lines;
    if (WithHeader)
        lines << CSVZeile(AdressSpalten());
    int rows = 0;
    ProgressScope tacho(QString(), QFileInfo(FileName).fileName(), Count);
    try {
        for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
            dt_Adr.setSelectSql(QStringLiteral("SELECT * FROM QJ_ADR WHERE ID=:ID"));
            dt_Adr.param(QStringLiteral("ID")).setInt(DataSet.field(QStringLiteral("ID")).asInt());
            dt_Adr.open();
            sl_Zeile.clear();
            for (const QString &spalte : AdressSpalten()) {
                // Cuts off the four characters ADR_, so the column ADR_KURZ reads the field KURZ
                // of QJ_ADR.
                const QString feld = spalte.mid(4);
                // An ID without a row in QJ_ADR still gives a line, with 14 empty quoted values,
                // and it counts in the result.
                QString wert = dt_Adr.eof() ? QString() : dt_Adr.field(feld).asText();
                if (feld == u"ANREDE")
                    wert = ExpandAnredeCode(wert);
                sl_Zeile << wert;
            }
            dt_Adr.close();
            lines << CSVZeile(sl_Zeile);
            ++rows;
            tacho.step();
        }
        // With an empty DataSet the loop opens nothing, so there may be no transaction to commit.
        if (tr.isActive())
            tr.commit();
    } catch (...) {
        dt_Adr.close();
        if (tr.isActive())
            tr.rollback();
        throw;
    }
    SchreibeDatei(FileName, lines);
    return rows;
}

int TdmCSVTools::WriteDataSetCSV(FbDataSet &DataSet, const QString &FileName, int Count, bool WithHeader)
{
    // The semicolon is replaced before trimming, so "a;b " becomes "a b;" and a semicolon at the
    // end of a value vanishes with the blanks.
    auto zelle = [](const QString &Text) { return QString(Text).replace(u';', u' ').trimmed() + u';'; };
    QStringList lines;
    if (WithHeader) {
        QString kopf;
        for (int i = 0; i < DataSet.fieldCount(); ++i)
            if (!IstMemo(DataSet.field(i)))
                kopf += zelle(DataSet.fieldName(i));
        lines << kopf;
    }
    int rows = 0;
    ProgressScope tacho(QString(), QFileInfo(FileName).fileName(), Count);
    for (DataSet.first(); !DataSet.eof(); DataSet.next()) {
        QString zeile;
        // The same memo test as for the header line, so that values and names stay in the same
        // columns.
        for (int i = 0; i < DataSet.fieldCount(); ++i)
            if (!IstMemo(DataSet.field(i)))
                zeile += zelle(DataSet.field(i).asText());
        lines << zeile;
        ++rows;
        tacho.step();
    }
    SchreibeDatei(FileName, lines);
    return rows;
}

TdmCSVTools &dmCSVTools()
{
    return SingleInstance<TdmCSVTools>::get();
}
