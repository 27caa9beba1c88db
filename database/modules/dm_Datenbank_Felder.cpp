#include "dm_Datenbank.h"

#include "FbRowBuffer.h"

namespace {

const QString BetragFormat = QStringLiteral("#,##0.00");
const QString DatumFormat = QStringLiteral("dd.mm.yyyy");
const QString DatumZeitFormat = QStringLiteral("dd.mm.yyyy hh:mm");
const QString ZeitstempelFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");

FbColumnDesc *FindColumn(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    for (FbColumnDesc &column : Columns) {
        if (column.fieldName.compare(FieldName, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

// Caption (Default when Label is blank; an empty Default keeps the caption), width and, when
// given, the display format of one column.
void SetColumn(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label,
               const QString &Default, int Width, const QString &Format = QString())
{
    FbColumnDesc *column = FindColumn(Columns, FieldName);
    if (!column)
        return;
    const QString caption = Label.trimmed().isEmpty() ? Default : Label;
    if (!caption.isEmpty())
        column->caption = caption;
    column->width = Width;
    if (!Format.isEmpty())
        column->displayFormat = Format;
}

}  // namespace

void TDatenbank::SetDatasetFormats(const FbRowBuffer &DataSet, QList<FbColumnDesc> &Columns)
{
    if (Columns.isEmpty()) {
        for (int i = 0; i < DataSet.fieldCount(); ++i) {
            FbColumnDesc column;
            column.fieldName = DataSet.fieldName(i);
            Columns.append(column);
        }
    }
    for (FbColumnDesc &column : Columns) {
        const int index = DataSet.fieldIndex(column.fieldName);
        if (index < 0 || !column.displayFormat.isEmpty())
            continue;
        switch (DataSet.column(index).type) {
        case FbFieldType::Timestamp:
            column.displayFormat = QStringLiteral("dd.mm.yyyy hh:mm");
            break;
        case FbFieldType::Date:
            column.displayFormat = DatumFormat;
            break;
        case FbFieldType::Time:
            column.displayFormat = QStringLiteral("hh:mm");
            break;
        default:
            break;
        }
    }
}

void TDatenbank::SetKitaField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Einrichtung"), 30);
}

void TDatenbank::SetBezeichnungField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label, int Width)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Bezeichnung"), Width);
}

void TDatenbank::SetKurznameField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label, int Width)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Kurzname"), Width == 0 ? 30 : Width);
}

void TDatenbank::SetJaNeinField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QString(), 10);
}

void TDatenbank::SetBetragField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QString(), 10, BetragFormat);
}

void TDatenbank::SetWaehrungField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QString(), 10, BetragFormat);
}

void TDatenbank::SetAusgabenField(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    SetWaehrungField(Columns, FieldName, QStringLiteral("Ausgaben"));
}

void TDatenbank::SetEinnahmenField(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    SetWaehrungField(Columns, FieldName, QStringLiteral("Einnahmen"));
}

void TDatenbank::SetNummerField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QString(), 4);
}

void TDatenbank::SetBearbeiterField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Bearbeiter"), 30);
}

void TDatenbank::SetAdresseField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Adresse"), 30);
}

void TDatenbank::SetDatumField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Datum"), 10, DatumFormat);
}

void TDatenbank::SetVonField(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    SetDatumField(Columns, FieldName, QStringLiteral("von"));
}

void TDatenbank::SetBisField(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    SetDatumField(Columns, FieldName, QStringLiteral("bis"));
}

void TDatenbank::SetDatumFieldWidth(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label, int Width)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Datum"), Width < 1 ? 15 : Width, DatumFormat);
}

void TDatenbank::SetDatumZeitField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Datum"), 10, DatumZeitFormat);
}

void TDatenbank::SetZeitstempelField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Datum"), 19, ZeitstempelFormat);
}

void TDatenbank::SetKennzeichenField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("S"), 1);
}

void TDatenbank::SetGeschlechtField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Geschlecht"), 10);
}

void TDatenbank::SetPrioritaetField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Priorität"), 25);
}

void TDatenbank::SetBenutzergruppeField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Benutzergruppe"), 25);
}
