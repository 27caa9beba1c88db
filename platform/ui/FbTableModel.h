#pragma once

#include "FbRowBuffer.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// How a column shows its field as a check box.
enum class FbCheckBox {
    None,
    Boolean,  // a Boolean field: checked for true
    JaNein,   // a text field: checked for "J"; "N", any other text and NULL are unchecked;
              // a click writes "J" or "N"
};

// One column of an FbTableModel: the field it shows and how.
struct FbColumnDesc {
    QString fieldName;
    QString caption;        // header text; the field name when empty
    int width = 0;          // display width in characters; 0 leaves the width to the view
    bool visible = true;    // views hide invisible columns; the model keeps them
    QString displayFormat;  // number or date format of FbFieldText::display; empty: standard
    FbCheckBox checkBox = FbCheckBox::None;
    bool readOnly = false;
    // Horizontal alignment of the cells; none: numbers right, everything else left.
    Qt::Alignment alignment;
    // When set, the text a view shows in place of the display text (a looked-up name for an
    // id, for instance); the edit text stays the stored value.
    std::function<QString(const FbField &)> text;
};

// The one item model over a row store (a data set or a memory table): one row per record in
// the store's buffer, one column per column description. Further rows are fetched on demand
// (canFetchMore/fetchMore: as many rows as are there already, at least FetchStep and at most
// MaxFetchStep at a time). The model listens to the store and
// turns each of its notifications into the matching model signal: a reset when everything
// may differ (open, close, sort), rows inserted and removed, and a change of one row's cells
// when a record was posted or a field of the record being edited was written.
//
// A store that goes before the model leaves it empty: no rows, the given columns unbound (no
// columns without descriptions), nothing editable.
//
// Texts are German and fixed (FbFieldText): DisplayRole the display text (or the column's
// text handler's), EditRole the edit text without thousands separators, TextAlignmentRole the
// column's alignment (vertically centred). Check-box columns give Qt::CheckStateRole and no
// text.
//
// Changes go through the store: setData moves to the record, puts it into edit state,
// writes the field (EditRole: text in German notation; check-box columns: CheckStateRole)
// and posts. A NOT NULL column refuses an empty text. A failure shows its German message
// through the user interaction and returns false; the store then stays in edit state with the
// value written so far, so that the user can correct it or cancel. Cells are editable unless their column is read-only or the store
// takes no changes.
class FbTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int FetchStep = 100;
    static constexpr int MaxFetchStep = 10000;

    // Without columns, every field of the store becomes a column captioned with its name
    // (Boolean fields as check boxes), anew at every reset.
    explicit FbTableModel(FbRowBuffer &store, QList<FbColumnDesc> columns = {}, QObject *parent = nullptr);
    ~FbTableModel() override;

    // The description of a model column, 0 to columnCount() - 1.
    const FbColumnDesc &columnDesc(int column) const { return m_columns.at(column).desc; }
    // The store the model shows; nullptr once it went or the model was detached.
    FbRowBuffer *store() const { return m_store; }
    // The store's field index of a model column; -1 while the store has no such field (or the
    // model no store): a column with a field index always has store().
    int fieldIndex(int column) const { return m_columns.at(column).field; }
    // Replaces the column descriptions (empty: every field) and resets the views.
    void setColumns(QList<FbColumnDesc> columns);
    // Stops listening to the store and shows nothing: a model about to go (deleted later, from
    // inside one of the store's notifications) no longer needs the store.
    void detach();
    // Sets one column's read-only flag; the cells' flags follow at once.
    void setColumnReadOnly(int column, bool readOnly);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    class Listener;
    struct Column {
        FbColumnDesc desc;
        int field = -1;  // index in the store; -1 while the store has no field of that name
    };

    // What the listener hears of the store.
    void storeReset();
    void storeRowsInserted(int first, int count);
    void storeRowsRemoved(int first, int count);
    void storeRowChanged(int row);
    // Forgets the store and shows nothing.
    void dropStore();
    // Binds the columns to the store's current fields.
    void bindColumns();
    // The store's row of a model row; -1 for a row the store no longer has.
    int storeRow(int row) const;
    bool isCell(const QModelIndex &index) const;
    bool isWritable(const Column &column) const;
    static QVariant cellData(const FbField &field, const FbColumnDesc &desc, int role);
    QVariant alignment(const Column &column) const;
    static QString caption(const FbColumnDesc &desc);
    void write(int row, const Column &column, const QVariant &value);

    FbRowBuffer *m_store;
    QList<FbColumnDesc> m_descs;  // as given; empty: every field
    QList<Column> m_columns;
    int m_rows = 0;  // rows the views know of, changed between the begin and end signals
    // The store announces inserts and removals after the fact: between the begin and end
    // signals the rows from first on are shifted by shift (negative: removed) in the store.
    struct Shift {
        int first = 0;
        int shift = 0;
    } m_shift;
    // Rows fetched while views hear of a reset would nest an insert in the reset.
    bool m_resetting = false;
    std::unique_ptr<Listener> m_listener;
};
