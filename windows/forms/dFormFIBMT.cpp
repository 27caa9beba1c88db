#include "dFormFIBMT.h"

#include "FbDataSource.h"
#include "dm_Datenbank.h"
#include "vz7_FontSize.h"

#include <QFrame>
#include "vz7_fib.h"
#include "vz7_sys.h"

Td_FormFIBMT::Td_FormFIBMT(QWidget *parent)
    : Td_FormF2(parent), trans(Datenbank().dbMandant.Connection()), dt(trans), ds(new FbDataSource(&dt, this)), qu(trans)
{
    setObjectName(QStringLiteral("d_FormFIBMT"));
    ds->setObjectName(QStringLiteral("ds"));
    resize(584, 502);
    Komponenten.Add(dt);
    Komponenten.Add(qu);
}

Td_FormFIBMT::~Td_FormFIBMT()
{
    // The source listens to dt, which goes before the form's children.
    delete ds;
}

void Td_FormFIBMT::PostData()
{
    PostIfEditing(&dt);
}

void Td_FormFIBMT::CancelData()
{
    CancelIfEditing(&dt);
}

void Td_FormFIBMT::DoAfterSave() {}

bool Td_FormFIBMT::Pruefen()
{
    return true;
}

int Td_FormFIBMT::AfterFontSizeChanged()
{
    return vzkResizeButtonsAfterFontSizeChanging(pa_button);
}

void Td_FormFIBMT::JqnFormCreate()
{
    AssignTransactionToComponents(&Komponenten, &trans, 99);
    Td_FormF2::JqnFormCreate();
}

void Td_FormFIBMT::JqnFormAfterCreate()
{
    vzkApplyFontSize(this);
    AfterFontSizeChanged();
}

bool Td_FormFIBMT::CloseQuery()
{
    if (ModalResult() == mrCancel) {
        CancelData();
        RollbackRetainingIfActive(trans);
        return true;
    }
    if (!Pruefen())
        return false;
    PostData();
    PostIfEditing(&dt);
    CommitRetainingIfActive(trans);
    DoAfterSave();
    return true;
}
