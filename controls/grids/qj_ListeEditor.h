#pragma once

#include <QDialog>

class FbRowBuffer;
class QPushButton;
class QTabWidget;
class TjqnCheckTreeNode;
class TjqnCheckTreeView;

// The tab-sheet editor "Anzeige einstellen": a check tree "Sichtbare Karteikarten" of the
// configurable sheets of a tab widget (all but the first) whose visibility a table keeps
// (fields Name, Visible, Konfigurierbar; Name is the sheet's object name). A toggle shows or
// hides the sheets at once; "Speichern" writes the visibility into the table, "Abbrechen" and
// "Vorgabe" set the sheets back as the table has them.
class Tam_ListeEditor : public QDialog {
    Q_OBJECT

public:
    // Raises the table's field-not-found error without one of the three fields.
    Tam_ListeEditor(QTabWidget &PageControl, FbRowBuffer &Table, QWidget *parent = nullptr);

    TjqnCheckTreeView *tvSpalten;
    QPushButton *btVorgabe;
    QPushButton *btSpeichern;
    QPushButton *btAbbrechen;
    // The sheets are tabs; only mode 1 is used.
    int Modus = 1;

    // Writes the sheets' visibility into the table.
    void Store();
    // Sets the sheets and the check marks back from the table.
    void Restore();

private:
    void ChangeCheck(TjqnCheckTreeNode *Node);
    // The record of a sheet when it is found and configurable.
    bool Locate(QWidget *Sheet);

    QTabWidget &FPageControl;
    FbRowBuffer &FTable;
    int FName;
    int FVisible;
    int FKonfigurierbar;
};

// Runs the tab-sheet editor; false at once without page control or table, else whether the
// user confirmed.
bool EditTabSheets(QTabWidget *PageControl, FbRowBuffer *Table);
