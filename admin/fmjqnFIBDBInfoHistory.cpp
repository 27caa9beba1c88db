/*
 * Shows how one database row changed over time. Zeige builds a select from the table's definition,
 * binds the key values of the row it is given, reads all states into qHistory and compares them
 * column by column to decide what the grid shows.
 */
#include "fmjqnFIBDBInfoHistory.h"

#include "FbConnection.h"
#include "FbGridView.h"
#include "FbTableModel.h"
#include "PasswortMaske.h"
#include "jqnFIBDef.h"

#include <QAction>
#include <QPushButton>

TfmjqnFIBDBInfoHistory::TfmjqnFIBDBInfoHistory(FbConnection &Database, QWidget *parent)
    : Td_FormF2(parent), trans(Database, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly),
      qHistory(trans)
{
    setObjectName(QStringLiteral("fmjqnFIBDBInfoHistory"));
    setWindowTitle(QStringLiteral("Änderungen"));
    setWindowFlag(Qt::Tool);
    // A viewer: nothing to save.
    bb_OK->hide();
    ax_OK->setEnabled(false);
    grHistory = new FbGridView(this);
    grHistory->setObjectName(QStringLiteral("grHistory"));
    grHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    InsertClient(grHistory, 1);
}

TfmjqnFIBDBInfoHistory::~TfmjqnFIBDBInfoHistory()
{
    // The model is built on qHistory, so it has to go before the data set is closed; Zeige keeps
    // the same order.
    FModel.reset();
    qHistory.close();
}

void TfmjqnFIBDBInfoHistory::Zeige(const QString &Tabelle, const TJqnFIBDef &Def, FbDataSet &Linked)
{
    const TTableItem *table = Def.Table().Find(Tabelle);
    if (!table)
        return;
    QStringList bedingung;
    QStringList schluessel;
    QStringList spalten;
    for (int i = 0; i < table->Fields().Count(); ++i) {
        const TFieldItem *field = table->Fields().Items(i);
        // The select reads both the table and its history table with one column list, so fields
        // without history are left out, and blobs too.
        if (field->History() == hmNone || !field->IsNoBlob())
            continue;
        if (field->PrimaryIndex()) {
            bedingung << QStringLiteral("%1=:%1").arg(field->Name());
            schluessel << field->Name();
        } else {
            spalten << field->Name();
        }
    }
    // Without a key field the row cannot be singled out, and the grid keeps what it showed.
    if (bedingung.isEmpty())
        return;
    // Key values are the same in every state, so they are listed only if the table has no other
    // usable field.
    const QString liste = spalten.isEmpty() ? schluessel.join(u',') : spalten.join(u',');
    FModel.reset();
    qHistory.close();
    // With key ID and field WERT of table T, the halves read WERT from H$T and from T, both where
    // ID=:ID. TYP 0 sorts the current row first, then the history follows by falling H$_ID. A
    // deleted row has only its history.
    qHistory.setSelectSql(QStringLiteral("select 1 as TYP,H$_ID,cast(H$_ZEIT as DATE) as H$_DATUM,%1 from H$%2 where %3 "
                                         "union select 0,cast(null as integer),cast(null as DATE),%1 from %2 where %3 "
                                         "order by 1,2 desc")
                              .arg(liste, table->Name(), bedingung.join(QStringLiteral(" and "))));
    for (const QString &name : schluessel)
        qHistory.param(name).setValue(Linked.field(name).value());
    qHistory.open();
    // The comparison below jumps between rows by number and needs the full count.
    qHistory.fetchAll();

    // Only the columns after the first whose value differs in some row from the first row's.
    const int rows = qHistory.recordCount();
    QList<FbColumnDesc> columns;
    for (int c = 0; c < qHistory.fieldCount(); ++c) {
        FbColumnDesc column;
        column.fieldName = qHistory.fieldName(c);
        bool anders = false;
        if (c > 0 && rows > 0) {
            qHistory.setRecNo(1);
            const QVariant erster = qHistory.field(c).asVariant();
            // For the values 5, 5, 7 the third row differs from the first and the column is shown.
            // With a single row no column is.
            for (int r = 2; r <= rows && !anders; ++r) {
                qHistory.setRecNo(r);
                anders = qHistory.field(c).asVariant() != erster;
            }
        }
        column.visible = anders;
        // Only the current row has a null here, from the cast in the second half of the select.
        if (column.fieldName == u"H$_ID")
            column.text = [](const FbField &Field) {
                return Field.isNull() ? QStringLiteral("Aktuell") : Field.asText();
            };
        columns << column;
    }
    // The comparison has moved the cursor, so it is put back on the first row.
    if (rows > 0)
        qHistory.setRecNo(1);
    FModel = std::make_unique<FbTableModel>(qHistory, columns);
    grHistory->setModel(TPasswortMaske::Ueber(FModel.get()));
    // Columns can be hidden only after the grid has received them from its model.
    for (int c = 0; c < columns.size(); ++c)
        grHistory->setColumnHidden(c, !columns.at(c).visible);
}
