/*
 * Asks for one date in a shared modal dialog. AskDatum loads the field, shows the dialog and
 * copies the date back only on mrOk, while CloseQuery holds the dialog open as long as it is
 * confirmed without a date.
 */
#include "qj_EingabeDatum.h"

#include "SingleInstances.h"
#include "jqnCombo.h"
#include "vz7_sys.h"


Tam_EingabeDatum::Tam_EingabeDatum()
{
    setObjectName(QStringLiteral("am_EingabeDatum"));
    setWindowTitle(QStringLiteral("Datum eingeben"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *client = new QWidget(this);
    ed_Datum = new TDateEdit(client);
    ed_Datum->setObjectName(QStringLiteral("ed_Datum"));
    ed_Datum->move(8, 8);
    // The field's bottom edge plus 8 pixels leaves the same margin below as above.
    client->setMinimumHeight(ed_Datum->y() + ed_Datum->height() + 8);
    InsertClient(client);
    resize(250, 70);
}

bool Tam_EingabeDatum::AskDatum(const QString &Caption, TDateTime &Date)
{
    setWindowTitle(Caption);
    ed_Datum->SetDate(Date);
    ed_Datum->setFocus();
    if (ShowModal() != mrOk)
        return false;
    // CloseQuery lets mrOk through only with a set date, so no second check is needed here.
    Date = ed_Datum->GetDate();
    return true;
}

void Tam_EingabeDatum::ResizeButtons()
{
    ed_Datum->resize(ed_Datum->FittingWidth(), ed_Datum->height());
}

bool Tam_EingabeDatum::CloseQuery()
{
    if (ModalResult() != mrOk)
        return true;
    if (ed_Datum->GetDate().isSet())
        return true;
    ed_Datum->setFocus();
    return false;
}

Tam_EingabeDatum *am_EingabeDatum()
{
    return &SingleInstance<Tam_EingabeDatum>::get();
}
