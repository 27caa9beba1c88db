#include "am_ToDoVorlage_2012.h"

#include "SingleInstances.h"

Tam_ToDoVorlage_2012::Tam_ToDoVorlage_2012(QWidget *parent)
    : TOrgDruckVorlage({QStringLiteral("QJ_TODO"), QStringLiteral("ToDoBlatt"), QStringLiteral("Drucken ToDo-Blatt"),
                        QStringLiteral("ToDolisten2"), QStringLiteral("Drucken ToDo-Liste"), QStringLiteral("TODO_LISTE")},
                       parent)
{
    setObjectName(QStringLiteral("am_ToDoVorlage_2012"));
}

void Tam_ToDoVorlage_2012::GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix,
                                             const QString &Name, QString &Text)
{
    TOrgDruckVorlage::GetPrefixVariable(Report, Variable, Prefix, Name, Text);
    if (Prefix != u"TODO")
        return;
    if (Name == u"LISTE")
        Text.clear();
    else if (!GetListenVariable(Report, Name, Text))
        GetDataSetVariable(&dt_ToDo, Variable, Name, Text);
}

Tam_ToDoVorlage_2012 &am_ToDoVorlage_2012()
{
    return SingleInstance<Tam_ToDoVorlage_2012>::get();
}

void FreeAm_ToDoVorlage_2012()
{
    SingleInstance<Tam_ToDoVorlage_2012>::release();
}
