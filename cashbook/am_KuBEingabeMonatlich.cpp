/*
 * Lets the user edit the short text and the MONATLICH value of one account's entries in a date
 * range. Execute checks the right to edit, rebuilds the grid columns, copies the query result into
 * the memory table mem and shows the dialog. The edits stay in mem until OK; then the rows,
 * changed or not, go to MonatlichSpeichern as one list, and the data change is announced.
 */
#include "am_KuBEingabeMonatlich.h"

#include "FbGridView.h"
#include "GermanFormat.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_KUB.h"
#include "dm_Recht.h"
#include "jqn_MemData.h"
#include "vz7_sys.h"

Tam_KuBEingabeMonatlich::Tam_KuBEingabeMonatlich(QWidget *parent) : Td_cxMemBrowserEingabe(parent)
{
    setObjectName(QStringLiteral("am_KuBEingabeMonatlich"));
}

bool Tam_KuBEingabeMonatlich::Execute(int KubID, TDateTime Von, TDateTime Bis)
{
    if (!dmRecht().DarfKasseBearbeiten(KubID, true))
        return false;
    setWindowTitle(QStringLiteral("Monatliche E/A für Zeitraum ") + GermanFormat::formatDate(Von) +
                   QStringLiteral(" - ") + GermanFormat::formatDate(Bis));
    Reset();
    // The order of these five calls must match the SELECT list below, because the copy loop pairs
    // mem and query fields by index, 0 for ID up to 4 for MONATLICH.
    AddIntegerField(QStringLiteral("ID"), QStringLiteral("ID"));
    AddDateTimeField(QStringLiteral("DATUM"), QStringLiteral("Datum"), 10);
    AddStringField(QStringLiteral("KURZ"), 60, QStringLiteral("Kurzbezeichnung"), 40);
    AddCurrencyField(QStringLiteral("BETRAG"), QStringLiteral("Betrag"), 12);
    AddIntegerField(QStringLiteral("MONATLICH"), QStringLiteral("Monatlich"), 8);
    SetColumnReadOnly(QStringLiteral("DATUM"), true);
    SetColumnReadOnly(QStringLiteral("BETRAG"), true);
    SetFirstColumn(2);
    SetLastColumn(4);
    gv->setColumnHidden(0, true);
    if (trans.isActive())
        trans.rollback();
    mem->open();
    qu.setSql(QStringLiteral("SELECT E.ID,E.DATUM,E.KURZ,E.BETRAG,E.MONATLICH FROM QJ_KUBEA E WHERE E.KUB_ID=:KUB_ID "
                             "AND E.DATUM BETWEEN :VON AND :BIS ORDER BY E.DATUM,E.KURZ,E.ID"));
    qu.param(QStringLiteral("KUB_ID")).setInt(KubID);
    // BETWEEN includes both ends, so entries dated Von or Bis are listed too.
    qu.param(QStringLiteral("VON")).setDate(Von.datePart());
    qu.param(QStringLiteral("BIS")).setDate(Bis.datePart());
    for (qu.execute(); !qu.eof(); qu.next()) {
        mem->append();
        for (int i = 0; i < 5; ++i)
            mem->field(i).setValue(qu.field(i).value());
        mem->post();
    }
    qu.close();
    mem->first();
    SetGeaendert(false);
    if (ShowModal() != mrOk) {
        trans.rollback();
        return false;
    }
    // The rows are held in mem by now, so the reading transaction can end before
    // MonatlichSpeichern writes.
    if (trans.isActive())
        trans.rollback();
    QList<TKubMonatlich> eintraege;
    for (mem->first(); !mem->eof(); mem->next())
        eintraege << TKubMonatlich{mem->field(QStringLiteral("ID")).asInt(),
                                   mem->field(QStringLiteral("KURZ")).asText(),
                                   mem->field(QStringLiteral("MONATLICH")).asInt()};
    dmKUB().MonatlichSpeichern(KubID, eintraege);
    Datenbank().PostDatenGeaendert(0);
    return true;
}

Tam_KuBEingabeMonatlich &am_KuBEingabeMonatlich()
{
    return SingleInstance<Tam_KuBEingabeMonatlich>::get();
}

void FreeAm_KuBEingabeMonatlich()
{
    SingleInstance<Tam_KuBEingabeMonatlich>::release();
}
