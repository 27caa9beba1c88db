/*
 * Builds the radio buttons from the item texts and arranges them in columns. Each button's id in
 * the button group is its item's position, so choosing, reading the choice and laying out all go
 * through that id. SetItems and SetColumns both end in LayoutButtons, which needs a button for
 * every entry of FItems.
 */
#include "TRadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent), FButtons(new QButtonGroup(this))
{
    new QVBoxLayout(this);
}

void TRadioGroup::SetColumns(int Value)
{
    FColumns = qMax(1, Value);
    LayoutButtons();
}

void TRadioGroup::LayoutButtons()
{
    // A widget takes a new layout only once the old one is gone; deleting a layout leaves its
    // buttons alive.
    delete layout();
    const int count = static_cast<int>(FItems.size());
    if (FColumns == 1) {
        auto *column = new QVBoxLayout(this);
        for (int i = 0; i < count; ++i)
            column->addWidget(FButtons->button(i));
        return;
    }
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(2, 0, 0, 0);
    grid->setSpacing(0);
    // Rounded up: 5 items in 2 columns give (5 + 1) / 2 = 3 rows, so items 0 to 2 fill the first
    // column and 3 and 4 the second.
    const int rows = qMax(1, (count + FColumns - 1) / FColumns);
    for (int i = 0; i < count; ++i)
        grid->addWidget(FButtons->button(i), i % rows, i / rows);
}

void TRadioGroup::SetItems(const QStringList &Items)
{
    for (QAbstractButton *button : FButtons->buttons())
        delete button;
    FItems = Items;
    for (int i = 0; i < Items.size(); ++i)
        FButtons->addButton(new QRadioButton(Items.at(i), this), i);
    LayoutButtons();
}

int TRadioGroup::ItemIndex() const
{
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
