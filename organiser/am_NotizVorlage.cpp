/*
 * Fills the template variables with prefix NOTIZ for one note. The base class answers every
 * variable first, and for any other prefix its answer stands.
 */
#include "am_NotizVorlage.h"

#include "SingleInstances.h"
#include "dm_Fast.h"

Tam_NotizVorlage::Tam_NotizVorlage(QWidget *parent)
    : TOrgDruckVorlage({QStringLiteral("QJ_NOTIZ"), QStringLiteral("NotizBlatt"), QStringLiteral("Drucken Notiz-Blatt"),
                        QString(), QString(), QStringLiteral("NOTIZ_LISTE")},
                       parent)
{
    setObjectName(QStringLiteral("am_NotizVorlage"));
}

// A name not handled here goes to GetListenVariable, and if that returns false the field of
// dt_Notiz supplies the text.
void Tam_NotizVorlage::GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix,
                                         const QString &Name, QString &Text)
{
    TOrgDruckVorlage::GetPrefixVariable(Report, Variable, Prefix, Name, Text);
    if (Prefix != u"NOTIZ")
        return;
    // With dt_Notiz closed or empty the type is 0, and both note type variables then stay empty
    // instead of being looked up.
    const int art = dt_Notiz.isOpen() && dt_Notiz.recordCount() > 0 ? dt_Notiz.field(QStringLiteral("ART_ID")).asInt() : 0;
    if (Name == u"LISTE") {
        Text.clear();
    } else if (Name == u"NOTIZART_KURZ" || Name == u"NOTIZART_BEZ") {
        Text.clear();
        if (art != 0)
            Name == u"NOTIZART_KURZ" ? dmFast().GetUniversKurz(art, Text) : dmFast().GetUniversBez(art, Text);
    } else if (Name == u"BEM" || !GetListenVariable(Report, Name, Text)) {
        // Notes have no plain remark: BEM is a field variable like any other.
        GetDataSetVariable(&dt_Notiz, Variable, Name, Text);
    }
}

Tam_NotizVorlage &am_NotizVorlage()
{
    return SingleInstance<Tam_NotizVorlage>::get();
}

void FreeAm_NotizVorlage()
{
    SingleInstance<Tam_NotizVorlage>::release();
}
