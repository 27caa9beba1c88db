/*
 * Wraps the chooser frame in a modal dialog whose OK button takes the place of the frame's own,
 * and installs the chosen set once the dialog was accepted.
 */
#include "am_Demo2.h"

#include "SingleInstances.h"
#include "am_frDemo2.h"
#include "vz7_sys.h"

#include <QAction>
#include <QPushButton>

Tam_Demo2::Tam_Demo2(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_Demo2"));
    setWindowTitle(QStringLiteral("Demodaten"));
    resize(560, 420);
    fr_Demo2 = new Tam_frDemo2(this);
    fr_Demo2->setObjectName(QStringLiteral("fr_Demo2"));
    // Hiding the action is enough: its changed signal makes the frame hide bb_Demo2 and give the
    // combo box the full width.
    fr_Demo2->ax_Demo2->setVisible(false);
    InsertClient(fr_Demo2);
    ax_OK->setText(QStringLiteral("Installieren"));
    // The caption is longer than the "OK" the button was sized for.
    bb_OK->setMinimumWidth(bb_OK->sizeHint().width());
}

bool Tam_Demo2::Ausfuehren()
{
    // The order matters: a cancelled dialog never reaches Installieren, which asks its own
    // question before replacing data.
    return ShowModal() == mrOk && fr_Demo2->Installieren();
}

void Tam_Demo2::ResizeButtons()
{
    Td_FormF2::ResizeButtons();
    bb_OK->setMinimumWidth(bb_OK->sizeHint().width());
    fr_Demo2->AfterFontSizeChanged();
}

void Tam_Demo2::JqnFormCreate()
{
    Td_FormF2::JqnFormCreate();
    fr_Demo2->Refresh();
}

Tam_Demo2 &am_Demo2()
{
    return SingleInstance<Tam_Demo2>::get();
}
