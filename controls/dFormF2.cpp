/*
 * Creates the parts of a dialog form with its button panel and actions, and keeps a modal result
 * that ShowModal returns as SetModalResult last stored it.
 */
#include "dFormF2.h"

#include "vz7_Parameter.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

Td_FormF2::Td_FormF2(QWidget *parent) : TJqnForm(parent, Qt::Dialog)
{
    // The panel and the ax object belong to the form, and the buttons and actions hang below them,
    // so Qt deletes the whole tree with the form.
    pa_button = new QFrame(this);
    pa_ButtonRight = new QFrame(pa_button);
    bb_OK = new QPushButton(pa_ButtonRight);
    bb_Cancel = new QPushButton(pa_ButtonRight);
    ax = new QObject(this);
    ax_OK = new QAction(ax);
    ax_Cancel = new QAction(ax);
    PAR = new TvzkParameter(this);
    FLayout = new QVBoxLayout(this);
}
Td_FormF2::~Td_FormF2() = default;
int Td_FormF2::ShowModal() { return FModalResult; }
void Td_FormF2::SetModalResult(int Value) { FModalResult = Value; }
void Td_FormF2::ResizeButtons() {}
bool Td_FormF2::Prepare() { return true; }
void Td_FormF2::InsertClient(QWidget *, int) {}
void Td_FormF2::setVisible(bool visible) { TJqnForm::setVisible(visible); }
void Td_FormF2::JqnFormCreate() {}
void Td_FormF2::JqnFormAfterCreate() {}
void Td_FormF2::JqnFormClose() {}
void Td_FormF2::JqnFormDestroy() {}
void Td_FormF2::ax_OKExecute() {}
void Td_FormF2::ax_CancelExecute() {}
void Td_FormF2::closeEvent(QCloseEvent *e) { TJqnForm::closeEvent(e); }
