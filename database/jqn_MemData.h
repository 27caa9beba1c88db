#pragma once

#include "FbDataSet.h"
#include "FbField.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

// The field types of the data layer, with the numbers the system stores (FieldTypeCode and
// the copy of query results go by these numbers).
enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
    ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
    ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet,
    ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid
};

// The memory table of forms and runs: rows held in memory, with the data set vocabulary of
// FbDataSet (open, navigation, field(), edit/insert/append/post/cancel/deleteRecord, locate),
// so that the record routines of vz7_fib work on both.
//
// Its one rule of its own: a post stores every empty text as NULL ("no text" is always NULL,
// as in the database); a text of blanks is kept.
//
// Fields are defined while the table is closed; each keeps its display label, display width
// and visibility for the grids. Moving to another record while editing posts first.
class TjqnMemTable : public QObject, public FbFieldOwner {
    Q_OBJECT

public:
    explicit TjqnMemTable(QObject *Owner = nullptr);
    ~TjqnMemTable() override;

    // --- Field definitions (only while closed) ---

    // Adds a field and returns its index. Size is the length of string fields.
    int AddField(const QString &FieldName, TFieldType DataType, int Size = 0);
    void ClearFields();
    // True when the table has fields of its own.
    bool HasFields() const { return !m_fields.isEmpty(); }
    TFieldType FieldDataType(int Index) const;
    // The display label; the field name when none was set.
    QString DisplayLabel(int Index) const;
    void SetDisplayLabel(int Index, const QString &Label);
    int DisplayWidth(int Index) const;
    void SetDisplayWidth(int Index, int Width);
    bool FieldVisible(int Index) const;
    void SetFieldVisible(int Index, bool Visible);
    bool FieldRequired(int Index) const;
    void SetFieldRequired(int Index, bool Required);
    bool FieldReadOnly(int Index) const;
    void SetFieldReadOnly(int Index, bool ReadOnly);

    // A string field of the platform: string, fixed character or wide string.
    static bool IsStringType(TFieldType DataType);

    // --- Data set vocabulary (as FbDataSet) ---

    // Opens empty.
    void open();
    // Cancels a pending change and drops all rows.
    void close();
    bool isOpen() const { return m_state != FbDataSetState::Inactive; }
    FbDataSetState state() const { return m_state; }
    void setActive(bool Active) { Active ? open() : close(); }

    // Everything is in memory: nothing to fetch.
    void fetchAll() {}
    void first();
    bool next();
    bool prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    int recNo() const { return m_current + 1; }
    void setRecNo(int recNo);
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    // Exact comparison after converting each value to its field's type.
    bool locate(const QString &keyFields, const QVariantList &keyValues);

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    // -1 when there is no such field (case-insensitive).
    int fieldIndex(const QString &name) const;
    QString fieldName(int index) const;
    // Fields of the current record (NULL when there is none); writable in edit and insert state.
    FbField field(int index);
    // Throws FbError for an unknown name.
    FbField field(const QString &name);

    // Edit of an empty table inserts.
    void edit();
    // A new empty record before the current one / after the last one.
    void insert();
    void append();
    void post();
    void cancel();
    void deleteRecord();

    // --- The memory table's own operations ---

    // When open: posts a pending change, closes, opens again (empty) and tells linked
    // controls that the whole data set changed. Nothing when closed.
    void Reopen();
    // Sorts the rows by the field (and keeps them sorted on later posts).
    void SortBy(const QString &FieldName, bool CaseInsensitive, bool Descending);
    // Settable only while closed; the program never sets it.
    bool ShadowTable() const { return m_shadowTable; }
    void SetShadowTable(bool On);

    // Events of the data set, called as their names say.
    std::function<void(TjqnMemTable &)> OnNewRecord;
    std::function<void(TjqnMemTable &)> BeforePost;
    std::function<void(TjqnMemTable &)> AfterPost;
    std::function<void(TjqnMemTable &)> BeforeDelete;
    std::function<void(TjqnMemTable &)> AfterDelete;
    std::function<void(TjqnMemTable &)> AfterScroll;

signals:
    // The whole data set changed (open, close, reopen, sort).
    void dataSetChanged();
    // A record was posted, inserted, deleted or the current record moved.
    void recordChanged();

protected:
    // Hooks for descendants; the base versions do what the table itself does.
    virtual void InternalOpen() {}
    virtual void InternalClose() {}
    // Stores the record: empty texts become NULL, then the row is kept.
    virtual void InternalPost();
    virtual void InternalDelete() {}
    virtual void DoBeforeEdit() {}
    virtual void DoBeforeInsert() {}
    // Called after a field of the record being edited or inserted was written.
    virtual void FieldChanged(int /*Index*/) {}
    virtual bool GetCanModify() const { return true; }

    // The values of the record being edited (edit or insert state), for descendants that
    // fill it without going through the field handles.
    QList<FbValue> &EditRow() { return m_editRow; }
    // Throws FbError when the table is not open.
    void CheckOpen(const char *Where) const;

public:
    bool CanModify() const { return GetCanModify(); }

private:
    struct FieldDef {
        FbColumn column;
        TFieldType dataType = ftUnknown;
        QString displayLabel;
        int displayWidth = 0;
        bool visible = true;
        bool required = false;
        bool readOnly = false;
    };
    using Row = QList<FbValue>;

    void prepareFieldWrite(const FbColumn &column) override;
    void fieldWritten(const FbColumn &column) override;
    void checkBrowse();
    void checkFieldIndex(int Index) const;
    void applySort();
    void scrolled();

    QList<FieldDef> m_fields;
    QList<Row> m_rows;
    Row m_editRow;
    Row m_nullRow;
    FbDataSetState m_state = FbDataSetState::Inactive;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_shadowTable = false;
    QString m_sortField;
    bool m_sortCaseInsensitive = false;
    bool m_sortDescending = false;
};
