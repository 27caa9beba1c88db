/*
 * Sets up a plain dialog whose settings are loaded once creation is complete and stored on each
 * permitted close, including the immediate one in Run.
 */
#include "dForm.h"

#include "MainForm.h"
#include "dFormF2.h"
#include "vz7_Parameter.h"
#include "vz7_sys.h"

Td_Form::Td_Form(QWidget *parent) : TJqnForm(parent ? parent : mainForm(), Qt::Dialog)
{
    setObjectName(QStringLiteral("d_Form"));
    resize(304, 202);
    SetFormParentFont(this);
    CenterOnMainForm(this);

    ax = new QObject(this);
    ax->setObjectName(QStringLiteral("ax"));
    asPAR = new TvzkParameter(this);
    asPAR->setObjectName(QStringLiteral("asPAR"));
    asPAR->TagInclusive = 99;
    asPAR->FormPosSizeSave = true;
    // Loading waits for this hook because a descendant's controls do not exist yet while the base
    // constructor runs.
    OnAfterCreate = [this](QObject *) { asPAR->Laden(); };
}

bool Td_Form::Run()
{
    show();
    close();
    return true;
}

bool Td_Form::CloseQuery()
{
    asPAR->Speichern();
    return true;
}
