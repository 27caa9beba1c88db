#include "dFormFIBWizard.h"

#include "FbDataSource.h"
#include "MainForm.h"
#include "dm_Datenbank.h"
#include "jqnWizard.h"
#include "vz7_Parameter.h"
#include "vz7_Tacho.h"
#include "vz7_sys.h"

#include <QVBoxLayout>

Td_FormFIBWizard::Td_FormFIBWizard(QWidget *parent)
    : TJqnForm(parent ? parent : mainForm(), Qt::Dialog),
      trans(Datenbank().dbMandant.Connection()),
      dt(trans),
      ds(new FbDataSource(&dt, this)),
      qu(trans)
{
    setObjectName(QStringLiteral("d_FormFIBWizard"));
    resize(393, 283);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    wz = new TjqnWizard(this);
    wz->setObjectName(QStringLiteral("wz"));
    layout->addWidget(wz);
    ax = new QObject(this);
    ax->setObjectName(QStringLiteral("ax"));
    PAR = new TvzkParameter(this);
    PAR->setObjectName(QStringLiteral("PAR"));
    ds->setObjectName(QStringLiteral("ds"));
    tacho = new TvzkTacho(this);
    tacho->setObjectName(QStringLiteral("tacho"));
}

Td_FormFIBWizard::~Td_FormFIBWizard()
{
    JqnFormDestroy();
    // The source listens to dt, which goes before the form's children.
    delete ds;
}

void Td_FormFIBWizard::setVisible(bool visible)
{
    if (visible && !FCreated) {
        FCreated = true;
        JqnFormCreate();
    }
    TJqnForm::setVisible(visible);
}

void Td_FormFIBWizard::JqnFormCreate()
{
    SetFormParentFont(this);
    PAR->Laden();
    FitFormToWorkArea(this);
}

void Td_FormFIBWizard::JqnFormDestroy()
{
    try {
        PAR->Speichern();
    } catch (const std::exception &e) {
        qWarning("Td_FormFIBWizard: %s", e.what());
    }
}
