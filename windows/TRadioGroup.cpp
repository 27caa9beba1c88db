/*
 * Shows a list of texts as radio buttons, whose ids in the button group are their positions in the
 * list, so reading and setting the choice need no table of their own.
 */
#include "TRadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent), FButtons(new QButtonGroup(this))
{
    new QVBoxLayout(this);
}

void TRadioGroup::SetItems(const QStringList &Items)
{
    // buttons() returns a copy of the list, so deleting while walking it is fine; a deleted button
    // leaves group and layout by itself.
    for (QAbstractButton *button : FButtons->buttons())
        delete button;
    FItems = Items;
    for (int i = 0; i < Items.size(); ++i) {
        auto *button = new QRadioButton(Items.at(i), this);
        FButtons->addButton(button, i);
        layout()->addWidget(button);
    }
}

int TRadioGroup::ItemIndex() const
{
    // Is -1 while nothing is checked, as after SetItems.
    return FButtons->checkedId();
}

void TRadioGroup::SetItemIndex(int Value)
{
    if (QAbstractButton *button = FButtons->button(Value)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps its choice; unchecking needs it lifted for a moment.
    FButtons->setExclusive(false);
    for (QAbstractButton *button : FButtons->buttons())
        button->setChecked(false);
    FButtons->setExclusive(true);
}
