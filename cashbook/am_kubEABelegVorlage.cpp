/*
 * Prints the receipt of a single entry. Drucke loads the entry into dt and starts the print dialog
 * only if it was found; for each variable of the template, GetPrefixVariable then picks the data
 * source by prefix. Account, category and cost centre are looked up through the ids in the loaded
 * entry.
 */
#include "am_kubEABelegVorlage.h"

#include "SingleInstances.h"
#include "dm_GetKUB.h"
#include "dm_Get_DT.h"
#include "dm_KUB.h"
#include "kubUmsatzDruck.h"
#include "vz7_fib.h"

Tam_kubEABelegVorlage::Tam_kubEABelegVorlage(QWidget *parent) : Td_DruckVorlage(parent)
{
    setObjectName(QStringLiteral("am_kubEABelegVorlage"));
    setWindowTitle(KubModulName + QStringLiteral(" Beleg drucken"));
}

bool Tam_kubEABelegVorlage::Vorbereiten(int EntryID)
{
    return OpenByID(dt, QStringLiteral("QJ_KUBEA"), EntryID) > 0;
}

bool Tam_kubEABelegVorlage::Drucke(int EntryID)
{
    return Vorbereiten(EntryID) && Execute(QStringLiteral("KuB_BelegEA"), QString());
}

void Tam_kubEABelegVorlage::GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix,
                                              const QString &Name, QString &Text)
{
    // Only the local prefix is mapped; the base class still receives the original Prefix.
    const QString prefix = Prefix == u"KASBUCH" ? QStringLiteral("KUBEA") : Prefix;
    // Gives 0 while no entry is loaded, so the lookups below run with id 0 instead of reading a
    // closed dataset.
    const auto id = [this](const char *Feld) { return dt.isOpen() ? dt.field(QLatin1String(Feld)).asInt() : 0; };
    if (prefix == u"KUBEA") {
        // Without a loaded entry Text stays unchanged.
        if (dt.isOpen())
            dmGet_DT().GetBelegVariable(dt, Name, Text, Variable, true);
    } else if (prefix == u"KUBKONTO") {
        dmGetKUB().GetKassenbuchVariable(id("KUB_ID"), Name, Text, Variable, true);
    } else if (prefix == u"KUBKAT") {
        dmGetKUB().GetKategorieVariable(id("KAT_ID"), Name, Text, Variable, true);
    } else if (prefix == u"KUBKST") {
        dmGetKUB().GetKostenstelleVariable(id("KST_ID"), Name, Text, Variable, true);
    } else if (prefix == u"KITA") {
        KubKitaVariable(Name, Text, Variable);
    } else {
        Td_DruckVorlage::GetPrefixVariable(Report, Variable, Prefix, Name, Text);
    }
}

Tam_kubEABelegVorlage &am_kubEABelegVorlage()
{
    return SingleInstance<Tam_kubEABelegVorlage>::get();
}

void FreeAm_kubEABelegVorlage()
{
    SingleInstance<Tam_kubEABelegVorlage>::release();
}
