/*
 * Asks for a year, an amount, a category, a cost centre and texts, and has the cash book's service
 * enter the amount month by month. The constructor builds the form and fills both lists from the
 * cache; Execute shows it and passes the fields on. The dialog writes nothing itself and holds no
 * transaction. Its instance is shared, and Execute resets no field, so the values of the previous
 * call are offered again.
 */
#include "am_kubKassenbuchEingabe12x.h"

#include "FormKit.h"
#include "SingleInstances.h"
#include "dm_Fast.h"
#include "dm_KUB.h"
#include "jqnEdit.h"
#include "vz7_KeyComboBox.h"
#include "vz7_date.h"
#include "vz7_sys.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

Tam_kubKassenbuchEingabe12x::Tam_kubKassenbuchEingabe12x(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_kubKassenbuchEingabe12x"));
    setWindowTitle(QStringLiteral("12 Monatliche Beträge eintragen"));
    auto *client = new QWidget(this);
    auto *form = new QVBoxLayout(client);
    bb_Datum = new QSpinBox;
    bb_Datum->setObjectName(QStringLiteral("bb_Datum"));
    bb_Datum->setRange(1900, 2999);
    // The current year is only the starting value; it is set once, when the instance is created.
    bb_Datum->setValue(JahrVon(AktDatum()));
    FormKit::Feldgruppe(form, "gb_Datum", QStringLiteral("Jahr"), bb_Datum);
    ed_Betrag = new TjqnEdit;
    ed_Betrag->setObjectName(QStringLiteral("ed_Betrag"));
    ed_Betrag->SetDataType(jqndtCurrency);
    FormKit::Feldgruppe(form, "gb_Betrag", QStringLiteral("Betrag"), ed_Betrag);
    cb_Kategorie = new TvzkKeyComboBox;
    cb_Kategorie->setObjectName(QStringLiteral("cb_Kategorie"));
    FormKit::Feldgruppe(form, "gb_Kategorie", QStringLiteral("Kategorie"), cb_Kategorie);
    cb_Kostenstelle = new TvzkKeyComboBox;
    cb_Kostenstelle->setObjectName(QStringLiteral("cb_Kostenstelle"));
    FormKit::Feldgruppe(form, "gb_Kostenstelle", QStringLiteral("Kostenstelle"), cb_Kostenstelle);
    ed_Beleg = new QLineEdit;
    ed_Beleg->setObjectName(QStringLiteral("ed_Beleg"));
    ed_Beleg->setMaxLength(60);
    FormKit::Feldgruppe(form, "gb_Beleg", QStringLiteral("Beleg"), ed_Beleg);
    ed_Kurz = new QLineEdit;
    ed_Kurz->setObjectName(QStringLiteral("ed_Kurz"));
    // The single-entry dialog allows 60 characters. A limit of 52 leaves 60 - 52 = 8 of them free,
    // and an addition such as 03/2025 takes seven.
    ed_Kurz->setMaxLength(52);
    FormKit::Feldgruppe(form, "gb_Kurz", QStringLiteral("Kurzname (wird um MM/JJJJ ergänzt)"), ed_Kurz);
    InsertClient(client);

    // Key 0 stands for no assignment and is selected at the start, so both combos have a valid key
    // even if the user never opens them.
    cb_Kategorie->AddKeyInt(0, QStringLiteral("[Nicht zugeordnet.]"));
    for (int i = 0; TKUBKatObj *o = dmFast().GetKategorieObjAt(i); ++i)
        cb_Kategorie->AddKeyInt(o->ID, o->KURZ);
    cb_Kategorie->SetKeyAsInteger(0);
    cb_Kostenstelle->AddKeyInt(0, QStringLiteral("[Nicht zugeordnet.]"));
    for (int i = 0; TKUBKstObj *o = dmFast().GetKostenstelleObjAt(i); ++i)
        cb_Kostenstelle->AddKeyInt(o->ID, o->KURZ);
    cb_Kostenstelle->SetKeyAsInteger(0);
}

Tam_kubKassenbuchEingabe12x::~Tam_kubKassenbuchEingabe12x() = default;

bool Tam_kubKassenbuchEingabe12x::Execute(int KubID)
{
    if (ShowModal() != mrOk)
        return false;
    // The year travels as its first day: 2025 is passed as 1 January 2025. The result is the
    // service's own, so false can mean a cancelled dialog or that the service reported false.
    return dmKUB().BetragMonatlichEintragen(ed_Beleg->text(), ed_Kurz->text(), cb_Kostenstelle->KeyAsInteger(),
                                            cb_Kategorie->KeyAsInteger(), KubID, ed_Betrag->GetAsCurrency(),
                                            TDateTime::encodeDate(bb_Datum->value(), 1, 1));
}

Tam_kubKassenbuchEingabe12x &am_kubKassenbuchEingabe12x()
{
    return SingleInstance<Tam_kubKassenbuchEingabe12x>::get();
}

void FreeAm_kubKassenbuchEingabe12x()
{
    SingleInstance<Tam_kubKassenbuchEingabe12x>::release();
}
