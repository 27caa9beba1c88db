/*
 * Turns the closing of an input dialog into either a discard or a checked save. CloseQuery decides
 * by the modal result, and the save binds the registered components to the write action before
 * Speichern posts through them.
 */
#include "dFormFIBMT.h"

#include "SchreibAktion.h"
#include "vz7_FontSize.h"
#include "vz7_fib.h"
#include "vz7_sys.h"

#include <QFrame>

Td_FormFIBMT::Td_FormFIBMT(QWidget *parent) : Td_FormF2(parent), TFormTransaction(this)
{
    setObjectName(QStringLiteral("d_FormFIBMT"));
    resize(584, 502);
    Komponenten.Add(dt);
    Komponenten.Add(qu);
}

Td_FormFIBMT::~Td_FormFIBMT() = default;

void Td_FormFIBMT::PostData()
{
    PostIfEditing(&dt);
}

void Td_FormFIBMT::Speichern(TSchreibAktion &)
{
    PostData();
    // PostData is virtual, and an override may post only its own frames; this call still posts dt,
    // and finds no pending edit if PostData has already done so.
    PostIfEditing(&dt);
}

void Td_FormFIBMT::BindWrites(TSchreibAktion &Aktion)
{
    for (const TFibComponents::TEntry &entry : Komponenten.Components()) {
        // Tag 99 marks components that keep their own transaction; JqnFormCreate passes the same
        // number to leave them out of trans.
        if (entry.Tag == 99)
            continue;
        if (entry.DataSet)
            Aktion.Bind(*entry.DataSet);
        else if (entry.Query)
            Aktion.Bind(*entry.Query);
    }
    TFormTransaction::BindWrites(Aktion);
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
        EndTransaction(TARollback);
        return true;
    }
    if (!Pruefen())
        return false;
    // An exception from the save skips both DoAfterSave and the return of true, so the follow-up
    // step runs only after a successful save.
    SaveAction([this](TSchreibAktion &Aktion) { Speichern(Aktion); });
    DoAfterSave();
    return true;
}
