/*
 * Builds the frame of a wizard dialog and delays its font, settings and size until the first
 * showing. The settings are stored when the form is destroyed.
 */
#include "dFormFIBWizard.h"

#include "MainForm.h"
#include "jqnWizard.h"
#include "vz7_Parameter.h"
#include "vz7_Tacho.h"
#include "vz7_sys.h"

#include <QVBoxLayout>

Td_FormFIBWizard::Td_FormFIBWizard(QWidget *parent)
    : TJqnForm(parent ? parent : mainForm(), Qt::Dialog), TFormTransaction(this)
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
    tacho = new TvzkTacho(this);
    tacho->setObjectName(QStringLiteral("tacho"));
}

Td_FormFIBWizard::~Td_FormFIBWizard()
{
    // During destruction a virtual call reaches this class's version, so a descendant's override
    // of JqnFormDestroy does not run from here.
    JqnFormDestroy();
}

void Td_FormFIBWizard::setVisible(bool visible)
{
    if (visible && !FCreated) {
        // The flag is set before the call so that a nested show from within JqnFormCreate does not
        // start the set-up again. By the first show the descendant's constructor has finished, so
        // its pages exist and its override is reached.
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
