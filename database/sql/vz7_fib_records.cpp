// vz7_fib: record and field routines (the non-template parts).

#include "vz7_fib.h"

#include "UserInteraction.h"
#include "vz7_date.h"
#include "vz7_str.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"

// Holds the record and field helpers that need no template: column types, print texts, edit mode,
// named values in a list and field visibility. The templates in the header build on them:
// GetFieldText passes the type found here to FieldPrintText, and PasteListToRecord uses it to
// leave out auto-increment fields. Writing through a field handle needs EnsureEditModeOfField
// first, because the handle is replaced when editing begins.
TFieldType FieldDataTypeOf(FbDataSet &DataSet, int Index)
{
    const FbField field = DataSet.field(Index);
    switch (field.type()) {
    case FbFieldType::Char:
        return ftFixedChar;
    case FbFieldType::VarChar:
        return ftString;
    case FbFieldType::SmallInt:
        // A negative scale marks a decimal number stored as an integer: 12345 with scale -2 means
        // 123.45. Reading it as a plain integer type would lose the decimal places.
        return field.scale() < 0 ? ftBCD : ftSmallint;
    case FbFieldType::Integer:
        return field.scale() < 0 ? ftBCD : ftInteger;
    case FbFieldType::BigInt:
        return field.scale() < 0 ? ftBCD : ftLargeint;
    case FbFieldType::Float:
    case FbFieldType::Double:
        return ftFloat;
    case FbFieldType::Date:
        return ftDate;
    case FbFieldType::Time:
        return ftTime;
    case FbFieldType::Timestamp:
        return ftDateTime;
    case FbFieldType::Boolean:
        return ftBoolean;
    case FbFieldType::BlobText:
        return ftMemo;
    case FbFieldType::Blob:
        return ftBlob;
    case FbFieldType::Octets:
        return ftBytes;
    case FbFieldType::Unknown:
        break;
    }
    return ftUnknown;
}

QString FieldPrintText(const FbField &Field, TFieldType DataType)
{
    // Only pure dates take this way; times and timestamps are printed from their field text below.
    if (DataType == ftDate)
        return DateToStrOrEmpty(Field.asDateTime());
    if (DataType == ftMemo)
        return Field.asText();
    return TrimControlChars(Field.asText()).trimmed();
}

namespace {

// Field is a reference, so the caller's own handle is exchanged; copies of it made earlier are
// not.
template <class DataSetT>
void editAndRetake(DataSetT *DataSet, FbField &Field)
{
    EnsureEditMode(DataSet);
    // The handle pointed at the stored row; the edit works on a copy of it.
    const int index = DataSet->fieldIndex(Field.name());
    if (index >= 0)
        Field = DataSet->field(index);
}

}  // namespace

void EnsureEditModeOfField(FbField &Field)
{
    if (FbDataSet *dataSet = Field.dataSet())
        editAndRetake(dataSet, Field);
    else if (auto *memTable = dynamic_cast<TjqnMemTable *>(Field.owner()))
        editAndRetake(memTable, Field);
}

void BeepForPaste()
{
    UserInteraction::current().beep();
}

void GetListVariable(const TStringObjList *List, const QString &Name, bool UseDefault, QString &Value,
                     const QString &Default)
{
    // Value must not be the same string object as Name or Default, because it is emptied before
    // they are read.
    Value.clear();
    if (UseDefault)
        Value = Default.isEmpty() ? Name : Default;
    if (!List)
        return;
    for (int i = 0; i < List->Count(); ++i) {
        if (List->Objects(i) && SameTextTrim(List->Strings(i), Name))
            Value = List->Objects(i)->Str;
    }
}

bool SetListVariable(TStringObjList *List, const QString &Name, const QString &Value)
{
    if (!List)
        return false;
    const int index = List->IndexOf(Name);
    if (index >= 0) {
        if (List->Objects(index))
            List->Objects(index)->Str = Value;
        else
            List->PutObject(index, new TStringObj(Value));
    } else {
        List->AddObject(Name, new TStringObj(Value));
    }
    return !List->IsEmpty();
}

QString GetMemoPlainText(const FbField *MemoField)
{
    if (!MemoField)
        return QString();
    return RtfToPlainText(MemoField->asText());
}

void SetFieldsVisibleByList(TjqnMemTable *DataSet, const QString &FieldNames, bool Visible)
{
    if (!DataSet)
        return;
    const QString names = UpperTrim(FieldNames);
    for (int i = 0; i < DataSet->fieldCount(); ++i) {
        const bool listed = names.contains(UpperTrim(DataSet->fieldName(i)));
        // Every field is set, so earlier visibility is lost: with Visible false and only ID
        // listed, ID is hidden and all fields not matched are shown.
        DataSet->SetFieldVisible(i, listed ? Visible : !Visible);
    }
}

void ShowField(TjqnMemTable *DataSet, const QString &FieldName, const QString &DisplayLabel, int DisplayWidth)
{
    if (!DataSet)
        return;
    for (int i = 0; i < DataSet->fieldCount(); ++i) {
        if (SameTextTrim(DataSet->fieldName(i), FieldName)) {
            DataSet->SetDisplayLabel(i, DisplayLabel);
            DataSet->SetDisplayWidth(i, DisplayWidth);
            DataSet->SetFieldVisible(i, true);
            return;
        }
    }
}

bool CheckNoPlainStringFields(const QString & /*Context*/, FbDataSet * /*DataSet*/)
{
    return true;
}

// Gives the header's template a plain function to call, so the header needs no clipboard
// declarations.
void CopyRecordTextToClipboardText(const QString &Text)
{
    CopyToClipboard(Text);
}
