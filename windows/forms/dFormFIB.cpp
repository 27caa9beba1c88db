#include "dFormFIB.h"

#include "FbDataSource.h"
#include "dm_Datenbank.h"
#include "qj_Tools_Controls.h"
#include "vz7_FontSize.h"

#include <QFrame>
#include "vz7_Parameter.h"
#include "vz7_fib.h"

#include <QtGlobal>

Td_FormFIB::Td_FormFIB(QWidget *parent)
    : Td_FormF2(parent), trans(Datenbank().dbMandant.Connection()), dt(trans), ds(new FbDataSource(&dt, this)), qu(trans)
{
    setObjectName(QStringLiteral("d_FormFIB"));
    ds->setObjectName(QStringLiteral("ds"));
    resize(393, 283);
}

Td_FormFIB::~Td_FormFIB()
{
    try {
        PAR->Speichern();
    } catch (const std::exception &e) {
        qWarning("Td_FormFIB: %s", e.what());
    }
    // The source listens to dt, which goes before the form's children.
    delete ds;
}

int Td_FormFIB::ArrangeButtons()
{
    return vzkResizeButtonsAfterFontSizeChanging(pa_button);
}

bool Td_FormFIB::Bereit()
{
    return true;
}

void Td_FormFIB::EndTransaction(TTransactionAction Action)
{
    if (!trans.isActive())
        return;
    switch (Action) {
    case TARollback: trans.rollback(); break;
    case TACommit: trans.commit(); break;
    case TARollbackRetaining: trans.rollbackRetaining(); break;
    case TACommitRetaining: trans.commitRetaining(); break;
    }
    trAfterEnd(Action);
}

bool Td_FormFIB::CheckFieldRequired(const FbField &Field, const QString &Caption, QWidget *Control)
{
    return ::CheckFieldRequired(Field, Caption, Control);
}

void Td_FormFIB::JqnFormAfterCreate()
{
    vzkApplyFontSize(this);
    ArrangeButtons();
}

void Td_FormFIB::trAfterEnd(TTransactionAction Action)
{
    if (Action == TACommit || Action == TACommitRetaining)
        Datenbank().PostDatenGeaendert(0);
}
