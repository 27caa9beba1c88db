/*
 * Supplies the variables with the prefix TERMIN when appointments are printed from templates,
 * either for one sheet or for a list. The base class is asked first, then the list variables, and
 * the open record in dt_Termin last.
 */
#include "am_TerminVorlage_2012.h"

#include "SingleInstances.h"
#include "dm_Get_DT.h"

Tam_TerminVorlage_2012::Tam_TerminVorlage_2012(QWidget *parent)
    : TOrgDruckVorlage({QStringLiteral("QJ_TERMIN"), QStringLiteral("TerminBlatt"), QStringLiteral("Drucken Termin-Blatt"),
                        QStringLiteral("Terminlisten2"), QStringLiteral("Drucken Termin-Liste"),
                        QStringLiteral("TERMIN_LISTE")},
                       parent)
{
    setObjectName(QStringLiteral("am_TerminVorlage_2012"));
}

void Tam_TerminVorlage_2012::GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix,
                                               const QString &Name, QString &Text)
{
    TOrgDruckVorlage::GetPrefixVariable(Report, Variable, Prefix, Name, Text);
    // When GetListenVariable returns true, the list has dealt with the variable, so the record
    // must not overwrite Text.
    if (Prefix != u"TERMIN" || GetListenVariable(Report, Name, Text))
        return;
    if (dt_Termin.isOpen())
        dmGet_DT().GetTerminVariable(dt_Termin, Name, Text, Variable, true);
}

Tam_TerminVorlage_2012 &am_TerminVorlage_2012()
{
    return SingleInstance<Tam_TerminVorlage_2012>::get();
}

void FreeAm_TerminVorlage_2012()
{
    SingleInstance<Tam_TerminVorlage_2012>::release();
}
