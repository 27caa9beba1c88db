/*
 * Shows a fixed-size modal dialog with five mutually exclusive radio buttons and hands the number
 * of the chosen one to the caller. The constructor gives each button its list position as its id
 * in the button group; ItemIndex, SetItemIndex and Execute work on these ids alone.
 */
#include "vz7_TVNodeDrop.h"

#include "MainForm.h"
#include "SingleInstances.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

Tam_TVNodeDrop::Tam_TVNodeDrop() : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("am_TVNodeDrop"));
    setWindowTitle(QStringLiteral("Eintrag verschieben "));
    setFixedSize(279, 121);
    auto *box = new QGroupBox(this);
    box->setGeometry(6, 2, 190, 114);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 2, 8, 2);
    column->setSpacing(0);
    FChoices = new QButtonGroup(this);
    // The order of these texts defines the number that Execute returns, so inserting or moving one
    // changes the result for the callers.
    const QStringList items{QStringLiteral("vor den Zieleintrag "), QStringLiteral("zum ersten Eintrag"),
                            QStringLiteral("zum letzten Eintrag"), QStringLiteral("als erster Untereintrag"),
                            QStringLiteral("als letzter Untereintrag")};
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i], box);
        FChoices->addButton(radio, i);
        column->addWidget(radio);
    }
    FChoices->button(0)->setChecked(true);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    ok->setGeometry(202, 10, 71, 25);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("btnAbbrechen"));
    cancel->setGeometry(202, 42, 71, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Tam_TVNodeDrop &Tam_TVNodeDrop::Instance()
{
    return SingleInstance<Tam_TVNodeDrop>::get();
}

int Tam_TVNodeDrop::ItemIndex() const
{
    return FChoices->checkedId();
}

void Tam_TVNodeDrop::SetItemIndex(int Value)
{
    // A Value outside 0 to 4 finds no button and leaves the selection as it was.
    if (QAbstractButton *button = FChoices->button(Value))
        button->setChecked(true);
}

bool Tam_TVNodeDrop::Execute(int &Choice)
{
    if (QWidget *main = mainForm())
        move(main->frameGeometry().center() - rect().center());
    // Cancelling leaves Choice untouched, but a button clicked before stays checked for the next
    // call.
    if (exec() != QDialog::Accepted)
        return false;
    Choice = ItemIndex();
    return true;
}
