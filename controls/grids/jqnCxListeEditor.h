#pragma once

#include <QDialog>

class QPushButton;
class TcxListeItem;
class TjqnCheckTreeNode;
class TjqnCheckTreeView;

// The column editor "Anzeige einstellen": a check tree of the layout control's items and of
// the grid's bands and columns (those the list offers); "Speichern" takes the checked
// columns as the list's shown fields and the checked layout items as shown, "&Vorgabe"
// restores the list's default and ends the dialog as confirmed.
class TfmCxListenEditor : public QDialog {
    Q_OBJECT

public:
    explicit TfmCxListenEditor(TcxListeItem &Item, QWidget *parent = nullptr);

    TjqnCheckTreeView *tvSpalten;
    QPushButton *btVorgabe;
    QPushButton *btSpeichern;
    QPushButton *btAbbrechen;

    // Fills the tree from the container's layout control and grid view.
    void Fill();
    // What "Speichern" writes back (nothing after "&Vorgabe").
    void Apply();
    void VorgabeClick();

    void accept() override;

private:
    void AddLayoutGroup(QWidget *Group, TjqnCheckTreeNode *Parent);
    int OfferedColumns(int Band) const;
    void AddBand(int Band, TjqnCheckTreeNode *Parent);

    TcxListeItem *FItem;
};

// Runs the column editor for one list; true when it ended with the OK result.
bool EditCxListe(TcxListeItem *Item);
