/*
 * Sets up the shared master-data dialog for cost centres in QJ_KUBKST; a new one starts with both
 * text fields empty, and one dialog instance serves the callers until released.
 */
#include "am_kubKostenstellenEingabe.h"

#include "SingleInstances.h"

Tam_kubKostenstellenEingabe::Tam_kubKostenstellenEingabe(QWidget *parent)
    : TkubStammEingabe(parent, QStringLiteral("QJ_KUBKST"), QStringLiteral("Kostenstelle"))
{
    setObjectName(QStringLiteral("am_kubKostenstellenEingabe"));
}

int Tam_kubKostenstellenEingabe::Neu()
{
    return NeuMit(QString(), QString());
}

Tam_kubKostenstellenEingabe &am_kubKostenstellenEingabe()
{
    return SingleInstance<Tam_kubKostenstellenEingabe>::get();
}

void FreeAm_kubKostenstellenEingabe()
{
    SingleInstance<Tam_kubKostenstellenEingabe>::release();
}
