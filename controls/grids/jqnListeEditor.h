#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QToolButton;
class TjqnListeItem;

// The field chooser "Anzeige einstellen": the offered fields of a list's store, not shown
// ones on the left ("verfügbare Felder"), shown ones on the right ("angezeigte Felder"),
// moved with four buttons, double clicks or dragging. The left list always keeps the store's
// order; the right one the order in which fields were added.
class TfmListeAuswahlFelder : public QDialog {
    Q_OBJECT

public:
    explicit TfmListeAuswahlFelder(TjqnListeItem &Item, QWidget *parent = nullptr);

    QListWidget *SrcList;
    QListWidget *DstList;
    QToolButton *btPlus;
    QToolButton *btPlusAll;
    QToolButton *btMinus;
    QToolButton *btMinusAll;

    // The selected entries of the left list appended to the right one (from the last
    // selected to the first).
    void acPlusExecute();
    // Every left entry appended to the right list.
    void acPlusAllExecute();
    // The selected right entries back to their place in store order.
    void acMinusExecute();
    // Everything back to the left list.
    void acMinusAllExecute();
    // The buttons enabled by the lists' selections and contents.
    void acUpdate();
    // VisibleFields := the field names of the right list, in its order.
    void Apply();

private:
    void MoveSelected(QListWidget *From, QListWidget *To, bool MasterOrder);
    QListWidgetItem *NewEntry(int MasterIndex) const;

    TjqnListeItem &FItem;
    // Every offered field (name, caption) in store order.
    QList<std::pair<QString, QString>> FMaster;
};

// Runs the field chooser for one list; true when the user confirmed with OK.
bool EditListeFields(TjqnListeItem *Item);
