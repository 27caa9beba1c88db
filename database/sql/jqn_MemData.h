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
// FbDataSet (open, navigation, field(), edit/insert/append/post/cancel/deleteRecord, locate;
// the common part is FbRowBuffer), so that the record routines of vz7_fib work on both.
//
// Its one rule of its own: a post stores every empty text as NULL ("no text" is always NULL,
// as in the database); a text of blanks is kept.
//
// Fields are defined while the table is closed; each keeps its display label, display width
// and visibility for the grids. Moving to another record while editing posts first.
class TjqnMemTable : public QObject, public FbRowBuffer {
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
    // The properties of a field; an index out of range throws FbError.
    TFieldType FieldDataType(int Index) const { return fieldDef(Index).dataType; }
    // The display label; the field name when none was set.
    QString DisplayLabel(int Index) const;
    void SetDisplayLabel(int Index, const QString &Label) { fieldDef(Index).displayLabel = Label; }
    int DisplayWidth(int Index) const { return fieldDef(Index).displayWidth; }
    void SetDisplayWidth(int Index, int Width) { fieldDef(Index).displayWidth = Width; }
    bool FieldVisible(int Index) const { return fieldDef(Index).visible; }
    void SetFieldVisible(int Index, bool Visible) { fieldDef(Index).visible = Visible; }
    bool FieldRequired(int Index) const { return fieldDef(Index).required; }
    // A required field's column is not nullable.
    void SetFieldRequired(int Index, bool Required);
    bool FieldReadOnly(int Index) const { return fieldDef(Index).readOnly; }
    void SetFieldReadOnly(int Index, bool ReadOnly) { fieldDef(Index).readOnly = ReadOnly; }

    // A string field of the platform: string, fixed character or wide string.
    static bool IsStringType(TFieldType DataType);

    // --- Data set vocabulary (as FbDataSet) ---

    // Opens empty.
    void open();
    // Cancels a pending change and drops all rows.
    void close();
    void setActive(bool Active) { Active ? open() : close(); }

    // Everything is in memory: nothing to fetch.
    void fetchAll() {}

    int fieldCount() const override { return static_cast<int>(m_fields.size()); }
    bool canModify() const override { return isOpen() && GetCanModify(); }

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

    const FbColumn &fieldColumn(int index) const override { return m_fields.at(index).column; }
    void beforeChange(Change change, const char *routine) override;
    void storeRow(const Row &oldRow) override;
    void afterPost(const Row &oldRow) override;
    void removeRow() override;
    void afterDelete() override;
    void afterScroll() override;
    void afterNewRecord() override;
    void prepareFieldWrite(const FbColumn &column) override;
    void fieldWritten(const FbColumn &column) override;
    void checkFieldIndex(int Index) const;
    const FieldDef &fieldDef(int Index) const;
    FieldDef &fieldDef(int Index);
    // True when the rows were sorted (they may have moved).
    bool applySort();

    QList<FieldDef> m_fields;
    bool m_shadowTable = false;
    QString m_sortField;
    bool m_sortCaseInsensitive = false;
    bool m_sortDescending = false;
};
