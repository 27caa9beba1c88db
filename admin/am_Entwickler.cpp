/*
 * Lets a developer look into a Firebird database: one tab browses tables with their fields, rows,
 * history and an SQL editor, the other lists the server's transactions. Choosing a table drives
 * the first tab: it closes all three data sets, refills the field list from the program definition
 * and lets the visible page open just what it needs. These data sets share one read-only
 * transaction, so changing statements go through Schreiben instead. Each grid model reads from an
 * open data set and is rebuilt whenever that set is opened again.
 */
#include "am_Entwickler.h"

#include "EventGuard.h"
#include "FbConnection.h"
#include "FbGridView.h"
#include "FbQuery.h"
#include "FbTableModel.h"
#include "ProgramDefinition.h"
#include "SchreibAktion.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "PasswortMaske.h"
#include "dm_Recht.h"
#include "fmjqnFIBDBInfoHistory.h"
#include "vz7_sys.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the type text from the field's domain. A NUMERIC domain of size 15 with 2 decimals gives
// "NUMERIC(15,2)", a VARCHAR of size 40 gives "VARCHAR(40)", and a field without a domain gives an
// empty text.
QString FieldType(const TFieldItem &Field)
{
    const TDomainItem *domain = Field.GetDomain();
    if (!domain)
        return QString();
    // Decimals are tested first; the size check below would also match such a domain and drop
    // them.
    if (domain->Decimal() > 0)
        return QStringLiteral("%1(%2,%3)").arg(domain->DataType()).arg(domain->Size()).arg(domain->Decimal());
    // A GUID is shown by its bare name even when its domain has a size.
    if (domain->Size() > 0 && domain->DataType() != u"GUID")
        return QStringLiteral("%1(%2)").arg(domain->DataType()).arg(domain->Size());
    return domain->DataType();
}

// The administrator mode guards what deletes or changes rows by hand.
bool Administrator()
{
    // Asked anew for every action. The box below already tells the user why nothing happens, so
    // callers simply return on false.
    if (dmRecht().AdminModus())
        return true;
    ShowInfoBox(QStringLiteral("Dafür ist der Administratormodus nötig."));
    return false;
}

// Looks at the first word only. Whatever does not begin with "select" or "with", including a query
// with a comment in front, takes the path of a changing statement in btnStartClick and needs a
// confirmation there.
bool IsSelect(const QString &Sql)
{
    const QString text = Sql.trimmed();
    return text.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("with"), Qt::CaseInsensitive);
}

// Counts binary and text blobs alike: ShowRows hides these columns and FillMemoFields offers the
// same ones for the memo.
bool IsBlob(FbFieldType Type)
{
    return Type == FbFieldType::Blob || Type == FbFieldType::BlobText;
}

// The grid of an open data set without its blob columns, its passwords hidden.
std::unique_ptr<FbTableModel> ShowRows(FbGridView *Grid, FbDataSet &Rows)
{
    // The model reads from Rows and the grid displays it, so the caller must hold the returned
    // pointer as long as the grid shows these rows.
    auto model = std::make_unique<FbTableModel>(Rows);
    Grid->setModel(TPasswortMaske::Ueber(model.get()));
    // Sets the hidden state of every column, not just of blobs: the grid is reused for other
    // tables, and a column hidden for the last one must reappear. The index c counts model
    // columns, which fieldIndex translates to columns of the data set.
    for (int c = 0; c < model->columnCount(); ++c)
        Grid->setColumnHidden(c, IsBlob(Rows.column(model->fieldIndex(c)).type));
    return model;
}

QString HistoryTypText(const FbField &Field)
{
    // NULL is mapped to 0 and so reaches the default branch, as does any number other than 1 to 3;
    // both show the field's own text.
    switch (Field.isNull() ? 0 : Field.asInt()) {
    case 1:
        return QStringLiteral("geändert");
    case 2:
        return QStringLiteral("gelöscht");
    case 3:
        return QStringLiteral("Reorganisation");
    default:
        return Field.asText();
    }
}

// The id of the grid's current row in Rows (from 1 on, the first row without a current one);
// 0 when the field is NULL or the set is empty.
int CurrentId(FbGridView *Grid, FbDataSet &Rows, const QString &Field)
{
    if (!Rows.isOpen() || Rows.recordCount() == 0)
        return 0;
    // Grid rows count from 0 and records from 1, so row 4 is record 5. The data set stays on this
    // record afterwards, which grHistoryDblClick relies on.
    Rows.setRecNo(Grid->currentIndex().isValid() ? Grid->currentIndex().row() + 1 : 1);
    const FbField id = Rows.field(Field);
    return id.isNull() ? 0 : id.asInt();
}

// Creates the two actions shared by the data and history pages and hands them back through the
// references. The suffix keeps object names distinct: an empty one gives "acRefresh", "2" gives
// "acRefresh2".
QToolBar *NewToolBar(QWidget *Parent, QAction *&Refresh, QAction *&Delete, const QString &DeleteText,
                     const char *Suffix)
{
    auto *bar = new QToolBar(Parent);
    Refresh = bar->addAction(QStringLiteral("Refresh"));
    Refresh->setObjectName(QStringLiteral("acRefresh") + QLatin1String(Suffix));
    Refresh->setToolTip(QStringLiteral("neu einlesen"));
    Delete = bar->addAction(DeleteText);
    Delete->setObjectName(QStringLiteral("acDelDaten") + QLatin1String(Suffix));
    return bar;
}

}  // namespace

// The transaction has to exist before the three data sets, which are constructed on it. It is
// read-only, so nothing typed into the SQL editor can write through it.
TjqnFIBDBInfoFrame::TjqnFIBDBInfoFrame(FbConnection &Database, QWidget *parent)
    : QWidget(parent),
      trans(Database, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qTabelle(trans),
      qHistory(trans),
      qSQL(trans)
{
    setObjectName(QStringLiteral("jqnFIBDBInfoFrame"));
    auto *layout = new QHBoxLayout(this);
    auto *splitter = new QSplitter(this);
    layout->addWidget(splitter);

    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    auto *suche = new QHBoxLayout;
    suche->addWidget(new QLabel(QStringLiteral("Suchen:"), left));
    edSuch = new QLineEdit(left);
    edSuch->setObjectName(QStringLiteral("edSuch"));
    suche->addWidget(edSuch);
    btnSuch = new QPushButton(QStringLiteral("Weiter"), left);
    btnSuch->setObjectName(QStringLiteral("btnSuch"));
    btnSuch->setEnabled(false);
    suche->addWidget(btnSuch);
    leftLayout->addLayout(suche);
    lvTabellen = new QTreeWidget(left);
    lvTabellen->setObjectName(QStringLiteral("lvTabellen"));
    lvTabellen->setHeaderLabels({QStringLiteral("Tabelle"), QStringLiteral("H"), QStringLiteral("Beschreibung")});
    lvTabellen->setRootIsDecorated(false);
    leftLayout->addWidget(lvTabellen);

    pcTabelle = new QTabWidget(splitter);
    pcTabelle->setObjectName(QStringLiteral("pcTabelle"));
    // The tree is itself the tab page, so both members point to the same widget.
    tsTabelle = lvFelder = new QTreeWidget(pcTabelle);
    lvFelder->setObjectName(QStringLiteral("lvFelder"));
    lvFelder->setHeaderLabels({QStringLiteral("Feld"), QStringLiteral("Domain"), QStringLiteral("Typ"),
                               QStringLiteral("n.N."), QStringLiteral("Beschreibung")});
    lvFelder->setRootIsDecorated(false);
    pcTabelle->addTab(lvFelder, QStringLiteral("Tabelle"));

    tsDaten = new QWidget(pcTabelle);
    auto *datenLayout = new QVBoxLayout(tsDaten);
    QToolBar *datenBar = NewToolBar(tsDaten, acRefresh, acDelDaten, QStringLiteral("Ab hier alle Daten löschen"), "");
    // The Refresh action serves as the anchor: each button is inserted directly before it, which
    // keeps the order of the table below and puts the navigation at the left end of the bar.
    QAction *vor = datenBar->actions().first();
    // The first element is a reference to the member, so assigning button.action in the loop fills
    // acFirst to acLast.
    const struct {
        QAction *&action;
        const char *name;
        const char *text;
        const char *hint;
    } navigator[] = {{acFirst, "acFirst", "|<", "Erster Datensatz"},
                     {acPrior, "acPrior", "<", "Vorheriger Datensatz"},
                     {acNext, "acNext", ">", "Nächster Datensatz"},
                     {acLast, "acLast", ">|", "Letzter Datensatz"}};
    for (const auto &button : navigator) {
        button.action = new QAction(QString::fromUtf8(button.text), datenBar);
        button.action->setObjectName(QString::fromLatin1(button.name));
        button.action->setToolTip(QString::fromUtf8(button.hint));
        datenBar->insertAction(vor, button.action);
        // Copied into a local pointer because the lambda outlives the navigator array, which ends
        // with the constructor.
        QAction *action = button.action;
        connect(action, &QAction::triggered, this, [this, action] { runGuarded([this, action] { Navigate(action); }); });
    }
    datenBar->insertSeparator(vor);
    datenLayout->addWidget(datenBar);
    grDaten = new FbGridView(tsDaten);
    grDaten->setObjectName(QStringLiteral("grDaten"));
    grDaten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    datenLayout->addWidget(grDaten, 3);
    cbMemo = new QComboBox(tsDaten);
    cbMemo->setObjectName(QStringLiteral("cbMemo"));
    datenLayout->addWidget(cbMemo, 0, Qt::AlignLeft);
    mmMemo = new QPlainTextEdit(tsDaten);
    mmMemo->setObjectName(QStringLiteral("mmMemo"));
    mmMemo->setReadOnly(true);
    datenLayout->addWidget(mmMemo, 1);
    // Both stay hidden until FillMemoFields finds a blob column in the opened table.
    cbMemo->hide();
    mmMemo->hide();
    pcTabelle->addTab(tsDaten, QStringLiteral("Daten"));

    tsHistorie = new QWidget(pcTabelle);
    // Only one page of the stack is visible, the notice or the history grid; OpenHistory chooses
    // it for the current table.
    auto *historieStapel = new QStackedLayout(tsHistorie);
    laKeineHistorie = new QLabel(QStringLiteral("Für diese Tabelle ist keine Historie vorhanden"), tsHistorie);
    laKeineHistorie->setObjectName(QStringLiteral("laKeineHistorie"));
    laKeineHistorie->setAlignment(Qt::AlignCenter);
    // Wraps at a large font instead of widening the window beyond the screen.
    laKeineHistorie->setWordWrap(true);
    historieStapel->addWidget(laKeineHistorie);
    pnHistorie = new QWidget(tsHistorie);
    auto *historieLayout = new QVBoxLayout(pnHistorie);
    historieLayout->setContentsMargins(0, 0, 0, 0);
    historieLayout->addWidget(
        NewToolBar(pnHistorie, acRefresh2, acDelDaten2, QStringLiteral("Ab hier Historie löschen"), "2"));
    grHistory = new FbGridView(pnHistorie);
    grHistory->setObjectName(QStringLiteral("grHistory"));
    grHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    historieLayout->addWidget(grHistory);
    historieStapel->addWidget(pnHistorie);
    pcTabelle->addTab(tsHistorie, QStringLiteral("Historie"));

    tsSQL = new QWidget(pcTabelle);
    auto *sqlLayout = new QVBoxLayout(tsSQL);
    mmSQL = new QPlainTextEdit(tsSQL);
    mmSQL->setObjectName(QStringLiteral("mmSQL"));
    sqlLayout->addWidget(mmSQL);
    btnStart = new QPushButton(QStringLiteral("Ausführen"), tsSQL);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setEnabled(false);
    sqlLayout->addWidget(btnStart, 0, Qt::AlignLeft);
    grSQL = new FbGridView(tsSQL);
    grSQL->setObjectName(QStringLiteral("grSQL"));
    grSQL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sqlLayout->addWidget(grSQL, 1);
    pcTabelle->addTab(tsSQL, QStringLiteral("SQL-Editor"));

    // Connected once all pages exist: adding the first tab already emits currentChanged, and the
    // handlers use widgets that are created later.
    connect(lvTabellen, &QTreeWidget::currentItemChanged, this, [this] { runGuarded([this] { lvTabellenChange(); }); });
    connect(pcTabelle, &QTabWidget::currentChanged, this, [this] { runGuarded([this] { pcTabelleChange(); }); });
    connect(edSuch, &QLineEdit::textChanged, this, [this] { runGuarded([this] { edSuchChange(); }); });
    connect(btnSuch, &QPushButton::clicked, this, [this] { runGuarded([this] { btnSuchClick(); }); });
    // The set must be closed first, because OpenDaten returns at once while it is open.
    connect(acRefresh, &QAction::triggered, this, [this] {
        runGuarded([this] {
            qTabelle.close();
            OpenDaten();
        });
    });
    connect(acDelDaten, &QAction::triggered, this, [this] { runGuarded([this] { acDelDatenExecute(); }); });
    connect(acRefresh2, &QAction::triggered, this, [this] {
        runGuarded([this] {
            qHistory.close();
            OpenHistory();
        });
    });
    connect(acDelDaten2, &QAction::triggered, this, [this] { runGuarded([this] { acDelDaten2Execute(); }); });
    connect(grHistory, &QAbstractItemView::doubleClicked, this, [this] { runGuarded([this] { grHistoryDblClick(); }); });
    connect(cbMemo, &QComboBox::currentIndexChanged, this, [this] { runGuarded([this] { cbMemoChange(); }); });
    // An edited statement no longer matches the rows shown, so its result is closed. Setting the
    // text from code fires this too, unless signals are blocked.
    connect(mmSQL, &QPlainTextEdit::textChanged, this, [this] {
        qSQL.close();
        btnStart->setEnabled(!mmSQL->toPlainText().trimmed().isEmpty());
    });
    connect(btnStart, &QPushButton::clicked, this, [this] { runGuarded([this] { btnStartClick(); }); });
}

TjqnFIBDBInfoFrame::~TjqnFIBDBInfoFrame() = default;

// Keeps the pointer without copying the definition, so Def must remain valid while its tables are
// shown. Passing the same pointer again does nothing, even if its contents have changed.
void TjqnFIBDBInfoFrame::SetDef(TJqnFIBDef *Def)
{
    if (Def == FDef)
        return;
    FDef = Def;
    {
        // Without the blocker, clearing the list and selecting the first table would each run
        // lvTabellenChange; it is called once after this block instead.
        const QSignalBlocker block(lvTabellen);
        lvTabellen->clear();
        if (!FDef)
            return;
        const TIBdefTableCollection &tables = FDef->Table();
        for (int i = 0; i < tables.Count(); ++i) {
            const TTableItem *table = tables.Items(i);
            auto *item = new TTableListItem(lvTabellen);
            item->setText(0, table->Name());
            item->setText(1, table->History() ? QStringLiteral("X") : QString());
            item->setText(2, table->Description());
        }
        // Sorted before the first entry is selected, so that the selection is the first name in
        // the alphabet and not the first table of the definition.
        lvTabellen->sortItems(0, Qt::AscendingOrder);
        if (lvTabellen->topLevelItemCount() > 0)
            lvTabellen->setCurrentItem(lvTabellen->topLevelItem(0));
    }
    lvTabellenChange();
    // With a single table there is nothing to choose, so its rows are shown at once; the tab
    // change triggers the loading.
    if (lvTabellen->topLevelItemCount() == 1)
        pcTabelle->setCurrentWidget(tsDaten);
}

QString TjqnFIBDBInfoFrame::Tabelle() const
{
    const QTreeWidgetItem *item = lvTabellen->currentItem();
    return item ? item->text(0) : QString();
}

// Needs the full name in the same case. An unknown name leaves the selection as it is; a new
// selection loads the table through the signal.
void TjqnFIBDBInfoFrame::SelectTable(const QString &Name)
{
    const QList<QTreeWidgetItem *> found = lvTabellen->findItems(Name, Qt::MatchExactly, 0);
    if (!found.isEmpty())
        lvTabellen->setCurrentItem(found.first());
}

// Looked up by name on each call instead of being cached, and null without a definition, so
// callers test the result.
TTableItem *TjqnFIBDBInfoFrame::Table() const
{
    return FDef ? FDef->Table().Find(Tabelle()) : nullptr;
}

void TjqnFIBDBInfoFrame::lvTabellenChange()
{
    // The models go before the sets they read from. With no model left, UpdateNavigator disables
    // all four buttons.
    FDatenModel.reset();
    UpdateNavigator();
    FHistoryModel.reset();
    FSQLModel.reset();
    qTabelle.close();
    qHistory.close();
    qSQL.close();
    {
        // The blocked signal would have closed qSQL and disabled btnStart, so both are done by
        // hand here.
        const QSignalBlocker block(mmSQL);
        mmSQL->clear();
    }
    btnStart->setEnabled(false);
    // Possible only now that the three sets reading in this transaction are closed; it keeps a
    // read transaction from staying open across table changes.
    CommitIfActiveB(trans);
    FillFields();
    pcTabelleChange();
}

// Loads a page when it is first seen. Data and history return early if their set is still open, so
// switching back and forth does not query again. The field page needs nothing, since FillFields
// has already run.
void TjqnFIBDBInfoFrame::pcTabelleChange()
{
    QWidget *tab = pcTabelle->currentWidget();
    if (tab == tsDaten)
        OpenDaten();
    else if (tab == tsHistorie)
        OpenHistory();
    else if (tab == tsSQL)
        EnterSQL();
}

void TjqnFIBDBInfoFrame::FillFields()
{
    lvFelder->clear();
    const TTableItem *table = Table();
    if (!table)
        return;
    for (int i = 0; i < table->Fields().Count(); ++i) {
        const TFieldItem *field = table->Fields().Items(i);
        auto *item = new QTreeWidgetItem(lvFelder);
        item->setText(0, field->Name());
        item->setText(1, field->DomainName());
        item->setText(2, FieldType(*field));
        item->setText(3, field->notNull() ? QStringLiteral("X") : QString());
        item->setText(4, field->Description());
    }
}

// For a table T with the fields ID and NAME and the key ID this gives "select ID,NAME from T order
// by ID", spread over lines. A table without a primary key is left unsorted.
QString TjqnFIBDBInfoFrame::DefaultSelect() const
{
    const TTableItem *table = Table();
    if (!table)
        return QString();
    QStringList fields;
    QStringList keys;
    for (int i = 0; i < table->Fields().Count(); ++i) {
        const TFieldItem *field = table->Fields().Items(i);
        fields << field->Name();
        if (field->PrimaryIndex())
            keys << field->Name();
    }
    QString list = fields.join(u',');
    // A list of exactly 100 characters is still written out; from 101 on the star keeps the
    // statement readable in the editor.
    if (list.size() > 100 || list.isEmpty())
        list = QStringLiteral("*");
    QString sql = QStringLiteral("select %1\nfrom %2\n").arg(list, table->Name());
    if (!keys.isEmpty())
        sql += QStringLiteral("\norder by %1").arg(keys.join(u','));
    return sql;
}

// An empty result means that the table has no history; OpenHistory then shows the notice.
QString TjqnFIBDBInfoFrame::HistorySelect() const
{
    const TTableItem *table = Table();
    if (!table || !table->History())
        return QString();
    QString columns = table->IsTemporary() ? QStringLiteral("H$_ID,H$_TYP") : QStringLiteral("H$_ID,H$_ZEIT,H$_TYP");
    // H$_JOB is requested only if the definition names a job procedure and also contains it, and
    // not for temporary tables, which go without H$_ZEIT as well.
    if (!table->IsTemporary() && !FDef->JobProcedure().isEmpty() && FDef->StoredProcedure().Find(FDef->JobProcedure()))
        columns += QStringLiteral(",H$_JOB");
    QStringList keys;
    for (int i = 0; i < table->Fields().Count(); ++i) {
        const TFieldItem *field = table->Fields().Items(i);
        // Only fields that take part in the history and are no blobs become columns. Key fields
        // are collected separately, for sorting.
        if (field->History() != hmNone && field->IsNoBlob())
            columns += u',' + field->Name();
        if (field->PrimaryIndex())
            keys << field->Name();
    }
    // As the last sort key, H$_ID puts the entries of one record next to each other in ascending
    // order of their ids.
    keys << QStringLiteral("H$_ID");
    return QStringLiteral("select %1\nfrom H$%2\n\norder by %3").arg(columns, table->Name(), keys.join(u','));
}

void TjqnFIBDBInfoFrame::OpenDaten()
{
    if (qTabelle.isOpen() || !Table())
        return;
    FDatenModel.reset();
    qTabelle.setSelectSql(DefaultSelect());
    qTabelle.open();
    FDatenModel = ShowRows(grDaten, qTabelle);
    // setModel gives the grid a new selection model, so this connection has to be made again after
    // every ShowRows.
    connect(grDaten->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        runGuarded([this] {
            cbMemoChange();
            UpdateNavigator();
        });
    });
    FillMemoFields();
    UpdateNavigator();
}

void TjqnFIBDBInfoFrame::Navigate(QAction *Button)
{
    if (!FDatenModel)
        return;
    const QModelIndex current = grDaten->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // For "last" the target is -1, because the final row number is unknown until all rows have
    // been read; it is replaced below.
    int target = Button == acFirst ? 0 : Button == acPrior ? row - 1 : Button == acNext ? row + 1 : -1;
    if (target < 0 || target >= FDatenModel->rowCount()) {
        // Past the rows read so far: the next ones, or for "last" all of them.
        while (FDatenModel->canFetchMore({}) && (target < 0 || target >= FDatenModel->rowCount()))
            FDatenModel->fetchMore({});
    }
    const int rows = FDatenModel->rowCount();
    if (rows == 0)
        return;
    if (Button == acLast)
        target = rows - 1;
    // If fetching brought nothing more, a target of 50 with 50 rows becomes 49 and the cursor
    // stays where it was.
    target = std::clamp(target, 0, rows - 1);
    int column = current.isValid() ? current.column() : 0;
    // Moves off hidden blob columns to the next visible one, stopping at the last column at the
    // latest.
    while (column < FDatenModel->columnCount() - 1 && grDaten->isColumnHidden(column))
        ++column;
    grDaten->setCurrentIndex(FDatenModel->index(target, column));
    UpdateNavigator();
}

void TjqnFIBDBInfoFrame::UpdateNavigator()
{
    const int rows = FDatenModel ? FDatenModel->rowCount() : 0;
    const int row = grDaten->currentIndex().isValid() ? grDaten->currentIndex().row() : 0;
    // The last row read is not necessarily the last of the table, so "next" and "last" stay
    // enabled there while more can be fetched.
    const bool more = rows > 0 && (row < rows - 1 || FDatenModel->canFetchMore({}));
    acFirst->setEnabled(rows > 0 && row > 0);
    acPrior->setEnabled(rows > 0 && row > 0);
    acNext->setEnabled(more);
    acLast->setEnabled(more);
}

void TjqnFIBDBInfoFrame::FillMemoFields()
{
    // Clearing and adding would change the current index and run cbMemoChange in between; it runs
    // once at the end, when the list is complete.
    const QSignalBlocker block(cbMemo);
    cbMemo->clear();
    for (int i = 0; i < qTabelle.fieldCount(); ++i) {
        if (IsBlob(qTabelle.column(i).type))
            cbMemo->addItem(qTabelle.fieldName(i));
    }
    cbMemo->setVisible(cbMemo->count() > 0);
    mmMemo->setVisible(cbMemo->count() > 0);
    cbMemoChange();
}

void TjqnFIBDBInfoFrame::cbMemoChange()
{
    if (cbMemo->count() == 0 || !qTabelle.isOpen() || qTabelle.recordCount() == 0) {
        mmMemo->clear();
        return;
    }
    // Puts the data set on the grid's current row before the blob is read, or on the first record
    // if no row is current.
    qTabelle.setRecNo(grDaten->currentIndex().isValid() ? grDaten->currentIndex().row() + 1 : 1);
    const FbField field = qTabelle.field(cbMemo->currentText());
    // Binary content is shown as Latin-1, one character per byte, so any byte sequence can be
    // displayed.
    mmMemo->setPlainText(field.type() == FbFieldType::BlobText ? field.asText() : QString::fromLatin1(field.asBytes()));
}

void TjqnFIBDBInfoFrame::OpenHistory()
{
    const QString sql = HistorySelect();
    // The page is chosen before the early return, so it also fits when the history is already
    // open.
    static_cast<QStackedLayout *>(tsHistorie->layout())->setCurrentWidget(sql.isEmpty() ? static_cast<QWidget *>(laKeineHistorie)
                                                                                         : pnHistorie);
    if (sql.isEmpty() || qHistory.isOpen())
        return;
    FHistoryModel.reset();
    qHistory.setSelectSql(sql);
    qHistory.open();
    QList<FbColumnDesc> columns;
    for (int i = 0; i < qHistory.fieldCount(); ++i) {
        FbColumnDesc column;
        column.fieldName = qHistory.fieldName(i);
        // The type is stored as a number but displayed as a word, hence the text function and the
        // left alignment.
        if (column.fieldName == u"H$_TYP") {
            column.text = HistoryTypText;
            column.alignment = Qt::AlignLeft;
        }
        columns << column;
    }
    FHistoryModel = std::make_unique<FbTableModel>(qHistory, columns);
    grHistory->setModel(TPasswortMaske::Ueber(FHistoryModel.get()));
}

// Uses only the connection of trans, not the transaction itself, which is read-only; the statement
// runs in the transaction that TSchreibAktion passes in.
void TjqnFIBDBInfoFrame::Schreiben(const QString &Sql)
{
    TSchreibAktion::Ausfuehren(trans.connection(), [&](FbTransaction &Aktion) { ExecSQLTransaction(Aktion, Sql); });
}

void TjqnFIBDBInfoFrame::acDelDatenExecute()
{
    const int id = CurrentId(grDaten, qTabelle, QStringLiteral("ID"));
    // The id is checked before the mode, so without a usable row neither the notice nor the
    // question appears.
    if (id <= 0 || !Administrator())
        return;
    if (!JaNeinFrage(QStringLiteral("Sollen alle Datensätze von %1 ab der ID %2 gelöscht werden?").arg(Tabelle()).arg(id)))
        return;
    // The chosen row is included: with ID 120 current, every row from 120 upwards is deleted, also
    // those not yet read into the grid.
    Schreiben(QStringLiteral("delete from %1 where ID>=%2").arg(Tabelle()).arg(id));
    FDatenModel.reset();
    qTabelle.close();
    OpenDaten();
}

void TjqnFIBDBInfoFrame::acDelDaten2Execute()
{
    const int id = CurrentId(grHistory, qHistory, QStringLiteral("H$_ID"));
    if (id <= 0 || !Administrator())
        return;
    if (!JaNeinFrage(QStringLiteral("Sollen alle Einträge der Historie von %1 ab der H$_ID %2 gelöscht werden?")
                         .arg(Tabelle())
                         .arg(id)))
        return;
    // Removes entries of the history table only, by H$_ID and across all records of the table; the
    // table's own rows remain.
    Schreiben(QStringLiteral("delete from H$%1 where H$_ID>=%2").arg(Tabelle()).arg(id));
    FHistoryModel.reset();
    qHistory.close();
    OpenHistory();
}

void TjqnFIBDBInfoFrame::grHistoryDblClick()
{
    // Does more than test for a row: it sets qHistory to the double-clicked entry, the position at
    // which the viewer receives it.
    if (CurrentId(grHistory, qHistory, QStringLiteral("H$_ID")) == 0)
        return;
    TfmjqnFIBDBInfoHistory viewer(trans.connection(), this);
    viewer.Zeige(Tabelle(), *FDef, qHistory);
    viewer.ShowModal();
}

// Text already in the editor is left alone. Otherwise the last query of this table is restored and
// run again, or the default select is offered without being run.
void TjqnFIBDBInfoFrame::EnterSQL()
{
    if (!mmSQL->toPlainText().trimmed().isEmpty())
        return;
    // The cast is valid because SetDef fills the list with TTableListItem objects only.
    auto *item = static_cast<TTableListItem *>(lvTabellen->currentItem());
    if (item && !item->LetztesSQL.isEmpty()) {
        mmSQL->setPlainText(item->LetztesSQL);
        // Must follow setPlainText, whose textChanged signal would close the fresh result again.
        OpenSQL(item->LetztesSQL);
    } else {
        mmSQL->setPlainText(DefaultSelect());
    }
}

void TjqnFIBDBInfoFrame::OpenSQL(const QString &Sql)
{
    FSQLModel.reset();
    qSQL.close();
    qSQL.setSelectSql(Sql);
    qSQL.open();
    FSQLModel = ShowRows(grSQL, qSQL);
    // Remembered per table and only after opening, so a statement whose open throws is not
    // restored later.
    if (auto *item = static_cast<TTableListItem *>(lvTabellen->currentItem()))
        item->LetztesSQL = Sql;
}

void TjqnFIBDBInfoFrame::btnStartClick()
{
    const QString sql = mmSQL->toPlainText().trimmed();
    // Administrator mode is required for queries as well, not just for changing statements.
    if (sql.isEmpty() || !Administrator())
        return;
    if (!IsSelect(sql)) {
        if (!JaNeinFrage(QStringLiteral("Die Anweisung ist keine Abfrage und kann Daten ändern oder löschen.\r"
                                        "Soll sie ausgeführt werden?")))
            return;
        // Such a statement delivers no rows to the grid and is not stored in LetztesSQL, so
        // returning to the page never repeats it.
        Schreiben(sql);
        return;
    }
    OpenSQL(sql);
}

// Selects the first table from row Start on whose name contains the text. The input is converted
// to upper case, so "art" finds "ARTIKEL". Without a hit the selection stays and the result is
// false; the search does not wrap around.
bool TjqnFIBDBInfoFrame::SucheAb(int Start)
{
    const QString text = edSuch->text().trimmed().toUpper();
    for (int i = Start; i < lvTabellen->topLevelItemCount(); ++i) {
        if (lvTabellen->topLevelItem(i)->text(0).contains(text)) {
            lvTabellen->setCurrentItem(lvTabellen->topLevelItem(i));
            return true;
        }
    }
    return false;
}

void TjqnFIBDBInfoFrame::edSuchChange()
{
    // An empty field is not a failed search: it keeps the normal colour but leaves the button
    // disabled. Each change of the text searches from the top again.
    const bool leer = edSuch->text().trimmed().isEmpty();
    const bool gefunden = !leer && SucheAb(0);
    QPalette palette = edSuch->palette();
    palette.setColor(QPalette::Base, leer || gefunden ? QPalette().color(QPalette::Base) : QColor(Qt::red));
    edSuch->setPalette(palette);
    btnSuch->setEnabled(gefunden);
}

void TjqnFIBDBInfoFrame::btnSuchClick()
{
    // Starts behind the current table, so row 3 continues at 4. Without a current item the index
    // is -1 and the search begins at 0.
    const int current = lvTabellen->indexOfTopLevelItem(lvTabellen->currentItem());
    SucheAb(current + 1);
}

TjqnTransactionView::TjqnTransactionView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("jqnTransactionView"));
    auto *layout = new QVBoxLayout(this);
    ToolButton1 = new QPushButton(QStringLiteral("Refresh"), this);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    layout->addWidget(ToolButton1, 0, Qt::AlignLeft);
    grTrans = new FbGridView(this);
    grTrans->setObjectName(QStringLiteral("grTrans"));
    grTrans->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grTrans, 1);
    sbStatus = new QLabel(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    layout->addWidget(sbStatus);
    // The view's own transaction is left out of the list; the status line names it instead.
    qTrans.SetSQL(QStringLiteral("select * from MON$TRANSACTIONS where MON$TRANSACTION_ID<>CURRENT_TRANSACTION "
                                 "order by MON$TRANSACTION_ID"));
    connect(ToolButton1, &QPushButton::clicked, this, [this] { runGuarded([this] { ToolButton1Click(); }); });
}

TjqnTransactionView::~TjqnTransactionView()
{
    // The model reads from the query, and the query uses the transaction, so they are released in
    // this order before the members are destroyed.
    FModel.reset();
    qTrans.Close();
}

// With a database, sets up a new transaction on it and reads the list; with null, reads again on
// the present one. Before the first database has been set, null does nothing.
void TjqnTransactionView::SetDatabase(FbConnection *Database)
{
    if (Database) {
        // The query must let go of the old transaction first, because the assignment below
        // destroys it.
        FModel.reset();
        qTrans.Close();
        trans = std::make_unique<FbTransaction>(*Database, FbIsolation::ReadCommitted, FbLockWait::Default,
                                             FbAccess::ReadOnly);
        qTrans.SetDatabase(Database);
        qTrans.SetTransaction(trans.get());
    }
    if (!trans)
        return;
    FModel.reset();
    qTrans.Open();
    // Runs in the same transaction as the list, so the number shown is the one the list omits.
    FbQuery own(*trans);
    own.setSql(QStringLiteral("select CURRENT_TRANSACTION from RDB$DATABASE"));
    own.execute();
    sbStatus->setText(QStringLiteral("Aktuelle Transaktion: %1").arg(own.field(0).asInt64()));
    own.close();
    FModel = std::make_unique<FbTableModel>(qTrans.Data());
    grTrans->setModel(FModel.get());
    // Firebird keeps the first snapshot of the monitoring tables for a whole transaction; ending
    // it here lets the next refresh see current values.
    CommitIfActiveB(*trans);
}

Tam_Entwickler &am_Entwickler()
{
    return SingleInstance<Tam_Entwickler>::get();
}

void FreeAm_Entwickler()
{
    SingleInstance<Tam_Entwickler>::release();
}

Tam_Entwickler::Tam_Entwickler(QWidget *parent) : Td_MDIChild(parent)
{
    setObjectName(QStringLiteral("am_Entwickler"));
    setWindowTitle(QStringLiteral("Entwickler"));
    // Def has to be filled before SetDef below, which reads the tables once and keeps the address.
    ReadProgramDefinition(Def);
    pc = new QTabWidget(this);
    pc_jqnFIBDBInfo = new TjqnFIBDBInfoFrame(Datenbank().dbMandant.Connection(), pc);
    pc->addTab(pc_jqnFIBDBInfo, QStringLiteral("Datenbank"));
    pc_jqnFIBDBInfoTransaction = new TjqnTransactionView(pc);
    pc->addTab(pc_jqnFIBDBInfoTransaction, QStringLiteral("Transaktionen"));
    InsertClient(pc);
    pc_jqnFIBDBInfo->SetDef(&Def);
    // Both tabs use the same connection but separate transactions, so the browser's own
    // transaction can appear in this list while it is active.
    pc_jqnFIBDBInfoTransaction->SetDatabase(&Datenbank().dbMandant.Connection());
}

Tam_Entwickler::~Tam_Entwickler() = default;
