#pragma once

// Part of the unit vz7_fib (included by vz7_fib.h): positions, states and fields of any data
// set of the data layer, FbDataSet and TjqnMemTable alike. The routines are templates over the
// data set vocabulary the two share (isOpen, state, first, next, eof, fieldCount, fieldName,
// fieldIndex, field, edit, post, cancel, locate, fetchAll, recordCount).

#include "FbDataSet.h"
#include "TStringObjList.h"
#include "jqn_MemData.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// --- Field kinds --------------------------------------------------------------------------

// The field type of a data set column: the memory table's own type, or the type that the
// data layer's column corresponds to (ftString, ftInteger, ftDate, ftMemo, ...).
TFieldType FieldDataTypeOf(FbDataSet &DataSet, int Index);
inline TFieldType FieldDataTypeOf(TjqnMemTable &DataSet, int Index) { return DataSet.FieldDataType(Index); }
// The label a grid shows: the memory table's display label, a query column's name.
inline QString DisplayLabelOf(FbDataSet &DataSet, int Index) { return DataSet.fieldName(Index); }
inline QString DisplayLabelOf(TjqnMemTable &DataSet, int Index) { return DataSet.DisplayLabel(Index); }

// Text of a field for print variables: a date field's short date (empty when not above 0), a
// memo's value unchanged, any other field's text trimmed of control characters and blanks.
QString FieldPrintText(const FbField &Field, TFieldType DataType);

// --- Positions and states -----------------------------------------------------------------

// Exact, case-sensitive locate; false for nullptr or a closed data set.
template <class DataSetT>
bool LocateRecord(DataSetT *DataSet, const QString &KeyFields, const QVariantList &KeyValues)
{
    if (!DataSet || !DataSet->isOpen())
        return false;
    return DataSet->locate(KeyFields, KeyValues);
}

template <class DataSetT>
bool LocateID(DataSetT *DataSet, int ID)
{
    return LocateRecord(DataSet, QStringLiteral("ID"), QVariantList{ID});
}

// Selects the strict GetCurrentID: GetCurrentID(DataSet, RaiseConversionErrors).
struct TRaiseConversionErrors {};
inline constexpr TRaiseConversionErrors RaiseConversionErrors{};

// The integer "ID" of the current record; 0 for nullptr or a missing field. A value that does
// not read as an integer raises EConvertError.
template <class DataSetT>
int GetCurrentID(DataSetT *DataSet, TRaiseConversionErrors)
{
    if (!DataSet)
        return 0;
    const int index = DataSet->fieldIndex(QStringLiteral("ID"));
    if (index < 0)
        return 0;
    return DataSet->field(index).asInt();
}

// The integer "ID" of the current record; 0 for nullptr, a missing field or a value that
// does not read as an integer.
template <class DataSetT>
int GetCurrentID(DataSetT *DataSet)
{
    try {
        return GetCurrentID(DataSet, RaiseConversionErrors);
    } catch (const std::exception &) {
        return 0;
    }
}

template <class DataSetT>
bool DataSetIsEditing(DataSetT *DataSet)
{
    return DataSet && (DataSet->state() == FbDataSetState::Edit || DataSet->state() == FbDataSetState::Insert);
}

template <class DataSetT>
void EnsureEditMode(DataSetT *DataSet)
{
    if (!DataSetIsEditing(DataSet))
        DataSet->edit();
}

// EnsureEditMode of the data set (FbDataSet or memory table) whose record Field belongs to;
// nothing for parameters and query fields. Field is then taken anew (by its name) from the
// record being edited, so that writes through it reach the edit.
void EnsureEditModeOfField(FbField &Field);

template <class DataSetT>
void CancelIfEditing(DataSetT *DataSet)
{
    if (DataSetIsEditing(DataSet))
        DataSet->cancel();
}

template <class DataSetT>
void PostIfEditing(DataSetT *DataSet)
{
    if (DataSetIsEditing(DataSet))
        DataSet->post();
}

// The rows of an open data set (all fetched); afterwards on its first row. 0 when closed.
template <class DataSetT>
int CountRecords(DataSetT *DataSet)
{
    if (!DataSet || !DataSet->isOpen())
        return 0;
    DataSet->fetchAll();
    const int count = DataSet->recordCount();
    DataSet->first();
    return count;
}

inline int CountRecordsFIB(FbDataSet *DataSet)
{
    return CountRecords(DataSet);
}

// --- Record copy and variable lists -------------------------------------------------------

// Adds every non-NULL field of the current record (name + TStringObj with its text), in field
// order; with ClearFirst the list is emptied (objects freed) first. True when the list is not
// empty afterwards; false for nullptr.
template <class DataSetT>
bool CopyRecordToList(DataSetT *DataSet, TStringObjList *List, bool ClearFirst)
{
    if (!List || !DataSet)
        return false;
    if (ClearFirst)
        List->Clear();
    for (int i = 0; i < DataSet->fieldCount(); ++i) {
        const FbField field = DataSet->field(i);
        if (!field.isNull())
            List->AddObject(DataSet->fieldName(i), new TStringObj(field.asText()));
    }
    return !List->IsEmpty();
}

// As CopyRecordToList, NULL fields included (as empty texts).
template <class DataSetT>
bool CopyRecordToListAll(DataSetT *DataSet, TStringObjList *List, bool ClearFirst)
{
    if (!List || !DataSet)
        return false;
    if (ClearFirst)
        List->Clear();
    for (int i = 0; i < DataSet->fieldCount(); ++i)
        List->AddObject(DataSet->fieldName(i), new TStringObj(DataSet->field(i).asText()));
    return !List->IsEmpty();
}

void BeepForPaste();

// Writes the list's values into the fields of the same names of the record being edited,
// except auto-increment fields and the fields GUID and RecID; true when at least one entry
// named a field (a skipped one too). Afterwards the list is emptied. A data set that is not in
// edit or insert state: a beep, false, and the list keeps its entries.
template <class DataSetT>
bool PasteListToRecord(DataSetT *DataSet, TStringObjList *List)
{
    if (!List)
        return false;
    if (!DataSetIsEditing(DataSet)) {
        BeepForPaste();
        return false;
    }
    bool result = false;
    for (int i = 0; i < List->Count(); ++i) {
        if (!List->Objects(i))
            continue;
        const int index = DataSet->fieldIndex(List->Strings(i));
        if (index < 0)
            continue;
        const QString name = DataSet->fieldName(index);
        const bool skipped = FieldDataTypeOf(*DataSet, index) == ftAutoInc
                          || name.trimmed().compare(u"GUID", Qt::CaseInsensitive) == 0
                          || name.trimmed().compare(u"RecID", Qt::CaseInsensitive) == 0;
        if (!skipped)
            DataSet->field(index).setText(List->Objects(i)->Str);
        result = true;
    }
    List->Clear();
    return result;
}

// Value starts as Default when UseDefault (Name itself when Default is empty), else empty;
// every entry equal to Name (SameTextTrim) with an object sets it; the last one wins.
void GetListVariable(const TStringObjList *List, const QString &Name, bool UseDefault, QString &Value,
                     const QString &Default);
// Sets the object text of the entry named Name (case ignored) or adds it. False for nullptr;
// else true when the list is not empty.
bool SetListVariable(TStringObjList *List, const QString &Name, const QString &Value);

// --- Field texts --------------------------------------------------------------------------

// Found false and Text empty for nullptr or an unknown field; else FieldPrintText.
template <class DataSetT>
void GetFieldText(DataSetT *DataSet, const QString &FieldName, bool &Found, QString &Text)
{
    Found = false;
    Text.clear();
    if (!DataSet)
        return;
    const int index = DataSet->fieldIndex(FieldName);
    if (index < 0)
        return;
    Found = true;
    Text = FieldPrintText(DataSet->field(index), FieldDataTypeOf(*DataSet, index));
}

template <class DataSetT>
void GetFieldTextSimple(DataSetT *DataSet, const QString &FieldName, QString &Text)
{
    bool found = false;
    GetFieldText(DataSet, FieldName, found, Text);
}

template <class DataSetT>
void GetFieldTextOrDefault(DataSetT *DataSet, const QString &FieldName, bool UseDefault, QString &Text,
                           const QString &Default)
{
    bool found = false;
    GetFieldText(DataSet, FieldName, found, Text);
    if (!found && UseDefault)
        Text = Default;
}

// The field's value as text; empty when there is no such field.
template <class DataSetT>
void GetFieldAsString(DataSetT &DataSet, const QString &FieldName, QString &Text)
{
    const int index = DataSet.fieldIndex(FieldName);
    Text = index < 0 ? QString() : DataSet.field(index).asText();
}

// When the field exists and is NULL, its text becomes Value (edit or insert state required).
template <class DataSetT>
void SetFieldIfNull(DataSetT &DataSet, const QString &FieldName, const QString &Value)
{
    const int index = DataSet.fieldIndex(FieldName);
    if (index >= 0 && DataSet.field(index).isNull())
        DataSet.field(index).setText(Value);
}

// The memo's RTF value as plain text; empty for nullptr.
QString GetMemoPlainText(const FbField *MemoField);

// --- Columns, visibility and checks -------------------------------------------------------

// -1 for nullptr List; with ClearFirst the list is cleared first; -1 for a nullptr, closed data
// set or an unknown field. Otherwise adds the field's text of every row (from the first) and
// returns the list's count; the data set is left at its end.
template <class DataSetT>
int FieldValuesToList(DataSetT *DataSet, QStringList *List, const QString &FieldName, bool ClearFirst)
{
    if (!List)
        return -1;
    if (ClearFirst)
        List->clear();
    if (!DataSet || !DataSet->isOpen())
        return -1;
    const int index = DataSet->fieldIndex(FieldName);
    if (index < 0)
        return -1;
    DataSet->first();
    while (!DataSet->eof()) {
        List->append(DataSet->field(index).asText());
        if (!DataSet->next())
            break;
    }
    return static_cast<int>(List->size());
}

// Every field whose name is contained in FieldNames (any separators; compared upper-cased)
// gets Visible, every other field the opposite. The test is a substring search, so a list
// naming NAME_KURZ also matches a field NAME (callers pass prefixes on purpose).
void SetFieldsVisibleByList(TjqnMemTable *DataSet, const QString &FieldNames, bool Visible);
// The first field named FieldName (SameTextTrim) gets the label and width and becomes visible.
void ShowField(TjqnMemTable *DataSet, const QString &FieldName, const QString &DisplayLabel, int DisplayWidth);
// The data layer has one string field class, so a data set never holds a plain string field
// that its grids could not handle: always true.
bool CheckNoPlainStringFields(const QString &Context, FbDataSet *DataSet);

// One line per field, "label padded to the longest label = value" + CR LF.
template <class DataSetT>
QString RecordTextLines(DataSetT &DataSet)
{
    int width = 0;
    for (int i = 0; i < DataSet.fieldCount(); ++i)
        width = qMax(width, static_cast<int>(DisplayLabelOf(DataSet, i).size()));
    QString text;
    for (int i = 0; i < DataSet.fieldCount(); ++i)
        text += DisplayLabelOf(DataSet, i).leftJustified(width, u' ') + QStringLiteral(" = ")
              + DataSet.field(i).asText() + QStringLiteral("\r\n");
    return text;
}

void CopyRecordTextToClipboardText(const QString &Text);

// Developer aid: the current record as RecordTextLines on the clipboard; nothing for nullptr
// or at the end of the data.
template <class DataSetT>
void CopyRecordTextToClipboard(DataSetT *DataSet)
{
    if (!DataSet || DataSet->eof())
        return;
    CopyRecordTextToClipboardText(RecordTextLines(*DataSet));
}
