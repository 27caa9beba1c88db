#pragma once

#include "FbField.h"
#include "FbRowLayout.h"
#include "FbRowListener.h"

#include <QList>
#include <QString>
#include <QVariantList>

enum class FbDataSetState { Inactive, Browse, Edit, Insert };

// The rows in memory behind a data set and a memory table: the current record with bof/eof,
// navigation, locate, field handles on the current record and the edit/insert/post/cancel/
// delete states over a copy of the record being changed.
//
// A descendant supplies the columns and decides where rows come from (fetchRow) and where a
// change goes (beforeChange, storeRow, removeRow); the after-hooks let it react to moves and
// changes. Moving to another record while editing posts first.
//
// Rows are kept packed (FbRowLayout: one byte block per row); only the record being edited
// or inserted is a list of values. Field handles of stored rows decode their value when they
// are read. A blob that came from the database as an id is read the first time its field is
// read (loadBlob) and then stays in its row.
//
// Every change is announced to the registered FbRowListeners (views, field links); this is
// the one change notification of data sets and memory tables. Listeners also hear when the
// store opened and when it is being destroyed; a store may go before its views.
class FbRowBuffer : public FbFieldOwner, private FbCellSource {
public:
    FbRowBuffer(const FbRowBuffer &) = delete;
    FbRowBuffer &operator=(const FbRowBuffer &) = delete;

    bool isOpen() const { return m_state != FbDataSetState::Inactive; }
    FbDataSetState state() const { return m_state; }

    void first();
    // False (and eof() true) at the last record.
    bool next();
    // False (and bof() true) at the first record.
    bool prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Position of the current record from 1; 0 when there is none.
    int recNo() const { return m_current + 1; }
    // Moves to the record (fetching up to it); out-of-range positions go to the nearest one.
    void setRecNo(int recNo);
    // Records in memory (for a data set: fetched so far).
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    // Finds the first record whose fields (names separated by ";") equal the values exactly,
    // each value converted to its field's type first (so that 5 finds NUMERIC 5.00); moves
    // there and returns true, or stays and returns false.
    bool locate(const QString &keyFields, const QVariantList &keyValues);

    virtual int fieldCount() const = 0;
    // -1 when there is no such field (case-insensitive).
    virtual int fieldIndex(const QString &name) const;
    // Empty for an index out of range.
    QString fieldName(int index) const;
    // Fields of the current record (NULL when there is none); writable in edit and insert
    // state. Throws FbError for an index out of range or an unknown name.
    FbField field(int index);
    FbField field(const QString &name);
    // True when the store is open and takes changes of its records.
    virtual bool canModify() const { return isOpen(); }
    // The description of a field, index from 0 to fieldCount() - 1.
    const FbColumn &column(int index) const { return fieldColumn(index); }

    // --- Access for views (rows from 0, in buffer order) ---

    // The current row, -1 when there is none.
    int currentRow() const { return m_current; }
    // A read-only field of any row in the buffer; the record being edited shows its new values.
    FbField rowField(int row, int index) const;
    // True while the source has rows not yet in the buffer.
    virtual bool canFetchMore() const { return false; }
    // Fetches up to count further rows (all when count < 0); returns how many came.
    int fetchMore(int count);

    void addListener(FbRowListener *listener);
    void removeListener(FbRowListener *listener);

    // Bytes the buffered rows take in memory: their blocks with the allocator's headers and
    // the list that holds them (for measurements).
    qint64 rowMemory() const;

    // Edit without records inserts.
    void edit();
    // A new empty record before the current one.
    void insert();
    // A new empty record after the last one.
    void append();
    // Stores the record being edited or inserted; on an error the state stays.
    void post();
    void cancel();
    // Removes the current record; in insert state cancels instead. A refused delete keeps
    // the state and what was typed.
    void deleteRecord();

protected:
    using Row = QList<FbValue>;
    enum class Change { Edit, Insert, Delete };

    // className names the owner in the errors' where() ("FbDataSet::next").
    explicit FbRowBuffer(const char *className) : m_className(className) {}
    // Tells the listeners still registered that the store goes (see notifyGoing).
    ~FbRowBuffer();

    // The column of a field, index from 0 to fieldCount() - 1.
    virtual const FbColumn &fieldColumn(int index) const = 0;
    // Appends the next row of the source to m_rows; false when there is none.
    virtual bool fetchRow() { return false; }
    // Throws when the change may not start; called before anything moves.
    virtual void beforeChange(Change /*change*/, const char * /*routine*/) {}
    // Stores m_editRow (state still Edit or Insert); oldRow is the record as it was, an
    // empty row for an insert. Throwing keeps the state.
    virtual void storeRow(const Row &oldRow) = 0;
    // The posted record is stored, the state is Browse.
    virtual void afterPost(const Row & /*oldRow*/) {}
    // Removes the current record where it is stored (its stored values, not pending edits),
    // before it leaves the buffer and before pending edits are dropped.
    virtual void removeRow() = 0;
    virtual void afterDelete() {}
    // Another record became current.
    virtual void afterScroll() {}
    // An inserted or appended record is current and in insert state.
    virtual void afterNewRecord() {}
    // The content of a blob that a stored row holds as an id (packed with
    // FbRowWriter::setBlobId); throws when it cannot be read.
    virtual FbValue loadBlob(int /*index*/, quint64 /*blobId*/) { return FbValue(); }

    // --- The stored rows (from 0, in buffer order) ---

    // Appends a row of values (one per field) or a block packed with layout().
    void appendRow(const Row &row);
    void appendPacked(QByteArray row) { m_rows.append(std::move(row)); }
    // A stored value; a blob not read yet is read now and kept.
    FbValue storedValue(int row, int index);
    // All values of a stored row (its blobs read).
    Row storedRow(int row);
    // Replaces values of a stored row: (field index, value).
    void setStoredValues(int row, const QList<std::pair<int, FbValue>> &values);
    // The packing of the current fields; made anew by resetRows when the buffer opens.
    const FbRowLayout &layout() const { return m_layout; }

    // Tell the listeners (descendants call these for what only they change).
    void notifyDataChanged();
    // After a successful open, once its dataChanged and stateChanged are told.
    void notifyOpened();
    // Tells the listeners that the store goes and forgets them. A store class calls it first
    // thing in its destructor, so that listeners hear it while every part of the store is
    // whole; this base's destructor calls it again for the listeners of a class that did not.
    void notifyGoing();
    void notifyRowChanged(int row);
    void notifyStateChanged();
    void fieldWritten(const FbColumn &column) override;

    // "<className>::<routine>", for the where() of errors.
    QString where(const char *routine) const;
    // Throws FbError when not open.
    void checkOpen(const char *routine) const;
    // Posts a pending change.
    void checkBrowse();
    bool isEditing() const { return m_state == FbDataSetState::Edit || m_state == FbDataSetState::Insert; }
    // No rows, no current record, the given state; an open state packs rows by the fields
    // as they are now.
    void resetRows(FbDataSetState state);
    // The first record current (none without rows), bof set; no hooks.
    void moveToFirst();
    // A field of the current record: the record being edited, the current row, or NULL when
    // there is no current record (a row never written: writes need edit or insert state).
    FbField currentField(int index);

    FbDataSetState m_state = FbDataSetState::Inactive;
    QList<QByteArray> m_rows;  // packed with m_layout
    Row m_editRow;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;

private:
    FbValue cellValue(int row, int index) override;
    bool cellIsNull(int row, int index) const override;
    FbValue *editCell(int row, int index) override;

    void moveTo(int row);
    void startInsert(int row);
    bool fetchNext() { return fetchMore(1) == 1; }
    template <class F> void notify(F call);

    const char *m_className;
    FbRowLayout m_layout;
    Row m_nullRow;
    QList<FbRowListener *> m_listeners;
};
