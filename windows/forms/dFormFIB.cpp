/*
 * Adds a form-owned transaction to the dialog base, announces commits to the main window and
 * stores the settings on destruction.
 */
#include "dFormFIB.h"

#include "dm_Datenbank.h"
#include "qj_Tools_Controls.h"
#include "vz7_FontSize.h"
#include "vz7_Parameter.h"

#include <QFrame>
#include <QtGlobal>

Td_FormFIB::Td_FormFIB(QWidget *parent) : Td_FormF2(parent), TFormTransaction(this)
{
    setObjectName(QStringLiteral("d_FormFIB"));
    resize(393, 283);
}

Td_FormFIB::~Td_FormFIB()
{
    // An exception leaving a destructor would end the program, so a failed save of the settings is
    // caught here.
    try {
        PAR->Speichern();
    } catch (const std::exception &e) {
        qWarning("Td_FormFIB: %s", e.what());
    }
}

int Td_FormFIB::ArrangeButtons()
{
    return vzkResizeButtonsAfterFontSizeChanging(pa_button);
}

bool Td_FormFIB::Bereit()
{
    return true;
}

bool Td_FormFIB::CheckFieldRequired(const FbField &Field, const QString &Caption, QWidget *Control)
{
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::CheckFieldRequired(Field, Caption, Control);
}

void Td_FormFIB::JqnFormAfterCreate()
{
    vzkApplyFontSize(this);
    ArrangeButtons();
}

void Td_FormFIB::trAfterEnd(TTransactionAction Action)
{
    if (Action == TACommit)
        Datenbank().PostDatenGeaendert(0);
}
