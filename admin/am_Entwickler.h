#pragma once

// The developer window "Entwickler": every table of the program's database definition with
// its fields, its rows, its change history and a free SQL editor, and the server's open
// transactions. Deleting rows ("Ab hier alle Daten löschen", "Ab hier Historie löschen") and
// the SQL editor need the administrator mode and ask before anything is deleted or changed.
// The grids hide stored passwords (TPasswortMaske).

#include "FbDataSet.h"
#include "FbTransaction.h"
#include "dMDIChild.h"
#include "jqnFIBDef.h"
#include "jqnFIBQuery.h"

#include <QTreeWidgetItem>

#include <memory>

class FbConnection;
class FbGridView;
class FbTableModel;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// A row of the table list: remembers the statement last run for its table in the SQL editor.
class TTableListItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    QString LetztesSQL;
};

// The tables of a definition on a database: fields ("Tabelle"), rows ("Daten"), the history
// table "H$" + name ("Historie"), SQL editor.
class TjqnFIBDBInfoFrame : public QWidget {
    Q_OBJECT
public:
    TjqnFIBDBInfoFrame(FbConnection &Database, QWidget *parent = nullptr);
    ~TjqnFIBDBInfoFrame() override;

    QLineEdit *edSuch;
    QPushButton *btnSuch;
    QTreeWidget *lvTabellen;
    QTabWidget *pcTabelle;
    QWidget *tsTabelle;
    QWidget *tsDaten;
    QWidget *tsHistorie;
    QWidget *tsSQL;
    QTreeWidget *lvFelder;
    FbGridView *grDaten;
    // The rows' navigator: first, prior, next and last row of the grid.
    QAction *acFirst;
    QAction *acPrior;
    QAction *acNext;
    QAction *acLast;
    QAction *acRefresh;
    QAction *acDelDaten;
    // The memo and blob fields of the rows: the chosen one of the current row under the grid.
    QComboBox *cbMemo;
    QPlainTextEdit *mmMemo;
    QLabel *laKeineHistorie;
    QWidget *pnHistorie;
    FbGridView *grHistory;
    QAction *acRefresh2;
    QAction *acDelDaten2;
    QPlainTextEdit *mmSQL;
    QPushButton *btnStart;
    FbGridView *grSQL;

    FbTransaction trans;  // read-only: the frame's writes are actions of their own
    FbDataSet qTabelle;
    FbDataSet qHistory;
    FbDataSet qSQL;

    // Fills the table list from the definition (sorted; names beginning with the search text
    // when one is typed) and selects the first table.
    void SetDef(TJqnFIBDef *Def);
    // The selected table's name; empty without one.
    QString Tabelle() const;
    void SelectTable(const QString &Name);
    // "Ab hier alle Daten löschen": with the administrator mode and after the question, deletes
    // every row of the table whose ID is at least the current row's; commits and reopens.
    void acDelDatenExecute();
    // "Ab hier Historie löschen": the same for the history rows from the current H$_ID on.
    void acDelDaten2Execute();
    // "Ausführen": with the administrator mode opens the editor's statement; a statement that
    // is no SELECT is asked for first.
    void btnStartClick();
    // The first table whose name contains the typed text (upper-cased).
    void edSuchChange();
    // The next such table after the selected one.
    void btnSuchClick();
    // The statement of the "Historie" tab; empty for a table without history.
    QString HistorySelect() const;
    // The history viewer of the current history row (double click).
    void grHistoryDblClick();
    // Moves the data grid to the row the navigator button Button names; "last" reads every row.
    void Navigate(QAction *Button);

private:
    void lvTabellenChange();
    void pcTabelleChange();
    void FillFields();
    void OpenDaten();
    void OpenHistory();
    void EnterSQL();
    void OpenSQL(const QString &Sql);
    // Runs a statement that changes data as one write action.
    void Schreiben(const QString &Sql);
    void FillMemoFields();
    void UpdateNavigator();
    void cbMemoChange();
    bool SucheAb(int Start);
    QString DefaultSelect() const;
    TTableItem *Table() const;

    TJqnFIBDef *FDef = nullptr;
    std::unique_ptr<FbTableModel> FDatenModel;
    std::unique_ptr<FbTableModel> FHistoryModel;
    std::unique_ptr<FbTableModel> FSQLModel;
};

// The server's open transactions other than the view's own (MON$TRANSACTIONS).
class TjqnTransactionView : public QWidget {
    Q_OBJECT
public:
    explicit TjqnTransactionView(QWidget *parent = nullptr);
    ~TjqnTransactionView() override;

    FbGridView *grTrans;
    QLabel *sbStatus;
    QPushButton *ToolButton1;
    std::unique_ptr<FbTransaction> trans;
    TjqnFIBQuery qTrans;

    // Binds to Database (nullptr keeps the one bound) and reads the list anew.
    void SetDatabase(FbConnection *Database);
    void ToolButton1Click() { SetDatabase(nullptr); }

private:
    std::unique_ptr<FbTableModel> FModel;
};

class Tam_Entwickler : public Td_MDIChild {
    Q_OBJECT
public:
    explicit Tam_Entwickler(QWidget *parent = nullptr);
    ~Tam_Entwickler() override;

    QTabWidget *pc;
    TjqnFIBDBInfoFrame *pc_jqnFIBDBInfo;
    TjqnTransactionView *pc_jqnFIBDBInfoTransaction;
    TJqnFIBDef Def;
};

Tam_Entwickler &am_Entwickler();
void FreeAm_Entwickler();
