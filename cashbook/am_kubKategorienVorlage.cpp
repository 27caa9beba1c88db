/*
 * Prints a list of categories through the report templates. Drucke stores the rows and the caption
 * and then runs the template; while it runs, the report calls back into NextRecord to move through
 * the rows and into GetPrefixVariable for the texts of the current row. Both work on the same
 * borrowed row buffer, so its cursor moves during printing.
 */
#include "am_kubKategorienVorlage.h"

#include "FbRowBuffer.h"
#include "SingleInstances.h"
#include "dm_GetKUB.h"
#include "vz7_date.h"

Tam_kubKategorienVorlage::Tam_kubKategorienVorlage(QWidget *parent) : Td_DruckVorlage(parent)
{
    setObjectName(QStringLiteral("am_kubKategorienVorlage"));
}

void Tam_kubKategorienVorlage::Vorbereiten(FbRowBuffer &DataSet, const QString &Caption)
{
    // Only the address is kept, so the buffer must outlive its use here; Drucke drops it again
    // after printing.
    FDaten = &DataSet;
    FCaption = Caption;
    setWindowTitle(Caption);
    SetTitel(Caption);
}

bool Tam_kubKategorienVorlage::Drucke(FbRowBuffer &DataSet, const QString &Caption)
{
    Vorbereiten(DataSet, Caption);
    const bool ok = Execute(QStringLiteral("KuB_Kategorien"), QString());
    FDaten = nullptr;
    return ok;
}

void Tam_kubKategorienVorlage::GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix,
                                                 const QString &Name, QString &Text)
{
    // Without a current row the category lookups below run with id 0 and the multi-line text stays
    // empty.
    const bool zeile = FDaten && FDaten->isOpen() && !FDaten->eof() && FDaten->recordCount() > 0;
    if (Prefix == u"KUBKAT") {
        if (Name == u"BEZ_MEHRZEILIG" || Name == u"BEZ_MEHRZEILIG_2") {
            // The long text is written straight into the report, so no replacement text is
            // returned for the variable.
            Text.clear();
            if (zeile && Report)
                DruckeMemoText(*Report, FDaten->field(QStringLiteral("BEZ")).asText());
        } else {
            dmGetKUB().GetKategorieVariable(zeile ? FDaten->field(QStringLiteral("ID")).asInt() : 0, Name, Text,
                                            Variable, true);
        }
    } else if (Prefix == u"BUDGET" && Name == u"CAPTION") {
        Text = FCaption;
    } else if (Prefix == u"BUDGET" && Name == u"DIESESJAHR") {
        Text = QString::number(JahrVon(AktDatum()));
    } else if (Prefix == u"BUDGET" && Name == u"NAECHSTESJAHR") {
        Text = QString::number(JahrVon(AktDatum()) + 1);
    } else {
        Td_DruckVorlage::GetPrefixVariable(Report, Variable, Prefix, Name, Text);
    }
}

void Tam_kubKategorienVorlage::NextRecord(ReportWriter &Report, const QString &Kennung, bool First, bool &Ende)
{
    if (Kennung.toUpper() != u"KUBKAT_TABELLENANFANG" || !FDaten) {
        Td_DruckVorlage::NextRecord(Report, Kennung, First, Ende);
        return;
    }
    // With two rows the first call sets FZeile to 1 and Ende to false, the second sets 2 and true.
    // An empty buffer ends at once, as 1 >= 0.
    if (First) {
        FZeile = 1;
        FDaten->first();
    } else {
        ++FZeile;
        FDaten->next();
    }
    // The block prints once more after each step; Ende marks the last row.
    Ende = FZeile >= FDaten->recordCount() || FDaten->eof();
}

Tam_kubKategorienVorlage &am_kubKategorienVorlage()
{
    return SingleInstance<Tam_kubKategorienVorlage>::get();
}

void FreeAm_kubKategorienVorlage()
{
    SingleInstance<Tam_kubKategorienVorlage>::release();
}
