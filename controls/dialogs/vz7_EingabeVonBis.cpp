/*
 * Asks for a period with a start and an end date in a shared modal dialog that opens at the mouse
 * pointer. ExecuteVonBis fills both fields and copies them back after mrOk, and CloseQuery decides
 * whether a confirmed dialog may close.
 */
#include "vz7_EingabeVonBis.h"

#include "SingleInstances.h"
#include "jqnCombo.h"
#include "vz7_sys.h"

#include <QCursor>
#include <QLabel>

Tvz7EingabeVonBis::Tvz7EingabeVonBis()
{
    setObjectName(QStringLiteral("vz7EingabeVonBis"));
    setWindowTitle(QStringLiteral("Zeitraum festlegen"));
    auto *client = new QWidget(this);
    lb_Von = new QLabel(QStringLiteral("von"), client);
    lb_Von->setObjectName(QStringLiteral("lb_Von"));
    lb_Von->setGeometry(16, 26, 24, 16);
    ed_Von = new TDateEdit(client);
    ed_Von->setObjectName(QStringLiteral("ed_Von"));
    ed_Von->setGeometry(44, 22, ed_Von->width(), ed_Von->sizeHint().height());
    lb_Bis = new QLabel(QStringLiteral("bis"), client);
    lb_Bis->setObjectName(QStringLiteral("lb_Bis"));
    lb_Bis->setGeometry(160, 26, 24, 16);
    ed_Bis = new TDateEdit(client);
    ed_Bis->setObjectName(QStringLiteral("ed_Bis"));
    ed_Bis->setGeometry(188, 22, ed_Bis->width(), ed_Bis->sizeHint().height());
    lb_Von->setBuddy(ed_Von);
    lb_Bis->setBuddy(ed_Bis);
    InsertClient(client);
    resize(304, 106);
}

bool Tvz7EingabeVonBis::ExecuteVonBis(TDateTime &Von, TDateTime &Bis)
{
    // The instance is reused, so the position is taken afresh for each question.
    move(QCursor::pos());
    setWindowTitle(QStringLiteral("Zeitraum festlegen"));
    ed_Von->SetDate(Von);
    ed_Bis->SetDate(Bis);
    ed_Von->setFocus();
    if (ShowModal() != mrOk)
        return false;
    // Both values are written only after confirmation, so a cancelled question leaves the caller's
    // period whole.
    Von = ed_Von->GetDate();
    Bis = ed_Bis->GetDate();
    return true;
}

bool Tvz7EingabeVonBis::CloseQuery()
{
    // Cancelling skips the checks, so incomplete dates cannot hold the user in the dialog.
    if (ModalResult() != mrOk)
        return true;
    const TDateTime von = ed_Von->GetDate();
    if (!von.isSet()) {
        ShowValueRequired();
        ed_Von->setFocus();
        return false;
    }
    // The comparison is strict: a start equal to the end is refused, just like a later start.
    if (!(von < ed_Bis->GetDate())) {
        ShowPeriodRequired();
        ed_Von->setFocus();
        return false;
    }
    return true;
}

void Tvz7EingabeVonBis::JqnFormCreate()
{
    Td_FormF2::JqnFormCreate();
    move(QCursor::pos());
}

Tvz7EingabeVonBis *EingabeVonBis()
{
    return &SingleInstance<Tvz7EingabeVonBis>::get();
}
