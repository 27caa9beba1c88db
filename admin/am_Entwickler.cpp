#include "am_Entwickler.h"

#include "EventGuard.h"
#include "FbConnection.h"
#include "FbGridView.h"
#include "FbQuery.h"
#include "FbTableModel.h"
#include "ProgramDefinition.h"
#include "SingleInstances.h"
#include "dm_Datenbank.h"
#include "dm_Recht.h"
#include "vz7_sys.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString FieldType(const TFieldItem &Field)
{
    const TDomainItem *domain = Field.GetDomain();
    if (!domain)
        return QString();
    if (domain->Decimal() > 0)
        return QStringLiteral("%1(%2,%3)").arg(domain->DataType()).arg(domain->Size()).arg(domain->Decimal());
    if (domain->Size() > 0 && domain->DataType() != u"GUID")
        return QStringLiteral("%1(%2)").arg(domain->DataType()).arg(domain->Size());
    return domain->DataType();
}

// The administrator mode guards what deletes or changes rows by hand.
bool Administrator()
{
    if (dmRecht().AdminModus())
        return true;
    ShowInfoBox(QStringLiteral("Dafür ist der Administratormodus nötig."));
    return false;
}

bool IsSelect(const QString &Sql)
{
    const QString text = Sql.trimmed();
    return text.startsWith(QLatin1String("select"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("with"), Qt::CaseInsensitive);
}

}  // namespace

TjqnFIBDBInfoFrame::TjqnFIBDBInfoFrame(FbConnection &Database, QWidget *parent)
    : QWidget(parent), trans(Database), qTabelle(trans), qSQL(trans)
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
    leftLayout->addLayout(suche);
    lvTabellen = new QTreeWidget(left);
    lvTabellen->setObjectName(QStringLiteral("lvTabellen"));
    lvTabellen->setHeaderLabels({QStringLiteral("Tabelle"), QStringLiteral("H"), QStringLiteral("Beschreibung")});
    lvTabellen->setRootIsDecorated(false);
    leftLayout->addWidget(lvTabellen);

    pcTabelle = new QTabWidget(splitter);
    pcTabelle->setObjectName(QStringLiteral("pcTabelle"));
    lvFelder = new QTreeWidget(pcTabelle);
    lvFelder->setObjectName(QStringLiteral("lvFelder"));
    lvFelder->setHeaderLabels({QStringLiteral("Feld"), QStringLiteral("Domain"), QStringLiteral("Typ"),
                               QStringLiteral("n.N."), QStringLiteral("Beschreibung")});
    lvFelder->setRootIsDecorated(false);
    pcTabelle->addTab(lvFelder, QStringLiteral("Tabelle"));

    auto *daten = new QWidget(pcTabelle);
    auto *datenLayout = new QVBoxLayout(daten);
    auto *bar = new QToolBar(daten);
    acRefresh = bar->addAction(QStringLiteral("Refresh"));
    acRefresh->setObjectName(QStringLiteral("acRefresh"));
    acRefresh->setToolTip(QStringLiteral("neu einlesen"));
    acDelDaten = bar->addAction(QStringLiteral("Ab hier alle Daten löschen"));
    acDelDaten->setObjectName(QStringLiteral("acDelDaten"));
    datenLayout->addWidget(bar);
    grDaten = new FbGridView(daten);
    grDaten->setObjectName(QStringLiteral("grDaten"));
    grDaten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    datenLayout->addWidget(grDaten);
    pcTabelle->addTab(daten, QStringLiteral("Daten"));

    auto *sql = new QWidget(pcTabelle);
    auto *sqlLayout = new QVBoxLayout(sql);
    mmSQL = new QPlainTextEdit(sql);
    mmSQL->setObjectName(QStringLiteral("mmSQL"));
    sqlLayout->addWidget(mmSQL);
    btnStart = new QPushButton(QStringLiteral("Ausführen"), sql);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setEnabled(false);
    sqlLayout->addWidget(btnStart, 0, Qt::AlignLeft);
    grSQL = new FbGridView(sql);
    grSQL->setObjectName(QStringLiteral("grSQL"));
    grSQL->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sqlLayout->addWidget(grSQL, 1);
    pcTabelle->addTab(sql, QStringLiteral("SQL-Editor"));

    connect(lvTabellen, &QTreeWidget::currentItemChanged, this, [this] { runGuarded([this] { lvTabellenChange(); }); });
    connect(pcTabelle, &QTabWidget::currentChanged, this, [this] { runGuarded([this] { pcTabelleChange(); }); });
    connect(edSuch, &QLineEdit::textChanged, this, [this] { runGuarded([this] { edSuchChange(); }); });
    connect(acRefresh, &QAction::triggered, this, [this] {
        runGuarded([this] {
            qTabelle.close();
            OpenDaten();
        });
    });
    connect(acDelDaten, &QAction::triggered, this, [this] { runGuarded([this] { acDelDatenExecute(); }); });
    connect(mmSQL, &QPlainTextEdit::textChanged, this, [this] {
        qSQL.close();
        btnStart->setEnabled(!mmSQL->toPlainText().trimmed().isEmpty());
    });
    connect(btnStart, &QPushButton::clicked, this, [this] { runGuarded([this] { btnStartClick(); }); });
}

TjqnFIBDBInfoFrame::~TjqnFIBDBInfoFrame() = default;

void TjqnFIBDBInfoFrame::SetDef(TJqnFIBDef *Def)
{
    FDef = Def;
    const QSignalBlocker block(lvTabellen);
    lvTabellen->clear();
    if (!FDef)
        return;
    const TIBdefTableCollection &tables = FDef->Table();
    for (int i = 0; i < tables.Count(); ++i) {
        const TTableItem *table = tables.Items(i);
        auto *item = new QTreeWidgetItem(lvTabellen);
        item->setText(0, table->Name());
        item->setText(1, table->History() ? QStringLiteral("X") : QString());
        item->setText(2, table->Description());
    }
    lvTabellen->sortItems(0, Qt::AscendingOrder);
    if (lvTabellen->topLevelItemCount() > 0)
        lvTabellen->setCurrentItem(lvTabellen->topLevelItem(0));
    lvTabellenChange();
}

QString TjqnFIBDBInfoFrame::Tabelle() const
{
    const QTreeWidgetItem *item = lvTabellen->currentItem();
    return item ? item->text(0) : QString();
}

void TjqnFIBDBInfoFrame::SelectTable(const QString &Name)
{
    const QList<QTreeWidgetItem *> found = lvTabellen->findItems(Name, Qt::MatchExactly, 0);
    if (!found.isEmpty())
        lvTabellen->setCurrentItem(found.first());
}

TTableItem *TjqnFIBDBInfoFrame::Table() const
{
    if (!FDef)
        return nullptr;
    const QString name = Tabelle();
    const TIBdefTableCollection &tables = FDef->Table();
    for (int i = 0; i < tables.Count(); ++i) {
        if (tables.Items(i)->Name() == name)
            return tables.Items(i);
    }
    return nullptr;
}

void TjqnFIBDBInfoFrame::lvTabellenChange()
{
    qTabelle.close();
    qSQL.close();
    {
        const QSignalBlocker block(mmSQL);
        mmSQL->clear();
    }
    btnStart->setEnabled(false);
    CommitIfActiveB(trans);
    FillFields();
    pcTabelleChange();
}

void TjqnFIBDBInfoFrame::pcTabelleChange()
{
    if (pcTabelle->currentIndex() == 1)
        OpenDaten();
    else if (pcTabelle->currentIndex() == 2 && mmSQL->toPlainText().trimmed().isEmpty())
        mmSQL->setPlainText(DefaultSelect());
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
    if (list.size() > 100 || list.isEmpty())
        list = QStringLiteral("*");
    QString sql = QStringLiteral("select %1\nfrom %2\n").arg(list, table->Name());
    if (!keys.isEmpty())
        sql += QStringLiteral("\norder by %1").arg(keys.join(u','));
    return sql;
}

void TjqnFIBDBInfoFrame::OpenDaten()
{
    if (qTabelle.isOpen() || !Table())
        return;
    FDatenModel.reset();
    qTabelle.setSelectSql(DefaultSelect());
    qTabelle.open();
    FDatenModel = std::make_unique<FbTableModel>(qTabelle);
    grDaten->setModel(FDatenModel.get());
}

void TjqnFIBDBInfoFrame::acDelDatenExecute()
{
    if (!qTabelle.isOpen() || qTabelle.recordCount() == 0)
        return;
    const int row = grDaten->currentIndex().isValid() ? grDaten->currentIndex().row() : 0;
    qTabelle.setRecNo(row + 1);
    FbField idField = qTabelle.field(QStringLiteral("ID"));
    if (idField.isNull() || idField.asInt() <= 0)
        return;
    const int id = idField.asInt();
    if (!Administrator())
        return;
    if (!JaNeinFrage(QStringLiteral("Sollen alle Datensätze von %1 ab der ID %2 gelöscht werden?").arg(Tabelle()).arg(id)))
        return;
    ExecSQLTransaction(trans, QStringLiteral("delete from %1 where ID>=%2").arg(Tabelle()).arg(id));
    trans.commit();
    qTabelle.close();
    OpenDaten();
}

void TjqnFIBDBInfoFrame::btnStartClick()
{
    const QString sql = mmSQL->toPlainText().trimmed();
    if (sql.isEmpty() || !Administrator())
        return;
    if (!IsSelect(sql)) {
        if (!JaNeinFrage(QStringLiteral("Die Anweisung ist keine Abfrage und kann Daten ändern oder löschen.\r"
                                        "Soll sie ausgeführt werden?")))
            return;
        ExecSQLTransaction(trans, sql);
        trans.commit();
        return;
    }
    FSQLModel.reset();
    qSQL.close();
    qSQL.setSelectSql(sql);
    qSQL.open();
    FSQLModel = std::make_unique<FbTableModel>(qSQL);
    grSQL->setModel(FSQLModel.get());
}

void TjqnFIBDBInfoFrame::edSuchChange()
{
    const QString text = edSuch->text().trimmed().toUpper();
    QPalette palette = edSuch->palette();
    palette.setColor(QPalette::Base, QPalette().color(QPalette::Base));
    if (!text.isEmpty()) {
        bool found = false;
        for (int i = 0; i < lvTabellen->topLevelItemCount() && !found; ++i) {
            if (lvTabellen->topLevelItem(i)->text(0).contains(text)) {
                lvTabellen->setCurrentItem(lvTabellen->topLevelItem(i));
                found = true;
            }
        }
        if (!found)
            palette.setColor(QPalette::Base, Qt::red);
    }
    edSuch->setPalette(palette);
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
    qTrans.SetSQL(QStringLiteral("select * from MON$TRANSACTIONS where MON$TRANSACTION_ID<>CURRENT_TRANSACTION "
                                 "order by MON$TRANSACTION_ID"));
    connect(ToolButton1, &QPushButton::clicked, this, [this] { runGuarded([this] { ToolButton1Click(); }); });
}

TjqnTransactionView::~TjqnTransactionView()
{
    FModel.reset();
    qTrans.Close();
}

void TjqnTransactionView::SetDatabase(FbConnection *Database)
{
    if (Database) {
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
    FbQuery own(*trans);
    own.setSql(QStringLiteral("select CURRENT_TRANSACTION from RDB$DATABASE"));
    own.execute();
    sbStatus->setText(QStringLiteral("Aktuelle Transaktion: %1").arg(own.field(0).asInt64()));
    own.close();
    FModel = std::make_unique<FbTableModel>(qTrans.Data());
    grTrans->setModel(FModel.get());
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
    ReadProgramDefinition(Def);
    pc = new QTabWidget(this);
    pc_jqnFIBDBInfo = new TjqnFIBDBInfoFrame(Datenbank().dbMandant.Connection(), pc);
    pc->addTab(pc_jqnFIBDBInfo, QStringLiteral("Datenbank"));
    pc_jqnFIBDBInfoTransaction = new TjqnTransactionView(pc);
    pc->addTab(pc_jqnFIBDBInfoTransaction, QStringLiteral("Transaktionen"));
    InsertClient(pc);
    pc_jqnFIBDBInfo->SetDef(&Def);
    pc_jqnFIBDBInfoTransaction->SetDatabase(&Datenbank().dbMandant.Connection());
}

Tam_Entwickler::~Tam_Entwickler() = default;
