#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A group box of radio buttons, one per item, of which at most one is chosen: ItemIndex is
// the chosen item's position from 0, -1 when none is chosen.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    QStringList Items() const { return FItems; }
    // Replaces the buttons; nothing is chosen afterwards.
    void SetItems(const QStringList &Items);
    int ItemIndex() const;
    // A value outside the items chooses none.
    void SetItemIndex(int Value);
    int Columns() const { return FColumns; }
    // The buttons in Value columns (at least 1), filled column by column.
    void SetColumns(int Value);

private:
    void LayoutButtons();

    QStringList FItems;
    QButtonGroup *FButtons;
    int FColumns = 1;
};
