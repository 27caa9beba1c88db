/*
 * Decides how the fields of a row set are presented: caption, width, alignment, display format and
 * a function that turns a field into text. The setters for single fields change the caller's
 * column list through SetColumn and do nothing if it lacks the field. SetDatasetFormats fills an
 * empty list, so in that case it has to run before them. Text functions read the field without
 * changing it, and those from FeldLookup work on the connection of the global Datenbank().
 */
#include "dm_Datenbank.h"

#include "FbFieldText.h"
#include "FbRowBuffer.h"
#include "FeldLookup.h"
#include "GermanFormat.h"
#include "qj_const_par.h"
#include "qj_const_univers.h"
#include "vz7_str.h"

namespace {

const QString BetragFormat = QStringLiteral("#,##0.00");
const QString DatumFormat = QStringLiteral("dd.mm.yyyy");
const QString DatumZeitFormat = QStringLiteral("dd.mm.yyyy hh:mm");
const QString ZeitstempelFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");

// Field names are compared without regard to case. The pointer leads into the list itself and must
// not be used after columns have been added or removed.
FbColumnDesc *FindColumn(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    for (FbColumnDesc &column : Columns) {
        if (column.fieldName.compare(FieldName, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

// Caption (Default when Label is empty; an empty Default keeps the caption), width and, when
// given, the alignment of one column; nullptr when Columns has none of that field.
FbColumnDesc *SetColumn(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label,
                        const QString &Default, int Width, Qt::Alignment Alignment = {})
{
    FbColumnDesc *column = FindColumn(Columns, FieldName);
    if (!column)
        return nullptr;
    const QString caption = Label.isEmpty() ? Default : Label;
    if (!caption.isEmpty())
        column->caption = caption;
    // Unlike the caption and the alignment, the width is replaced on every call.
    column->width = Width;
    if (Alignment)
        column->alignment = Alignment;
    return column;
}

// Goes through the global module, so Datenbank() must be available before a setter with a lookup
// is called.
FbConnection &Connection()
{
    return Datenbank().dbMandant.Connection();
}

bool IsDecimal(const FbRowBuffer &DataSet, const QString &FieldName)
{
    const int index = DataSet.fieldIndex(FieldName);
    // Firebird stores NUMERIC and DECIMAL as whole numbers with a negative scale: NUMERIC(15,2)
    // has scale -2 and counts as decimal, INTEGER with scale 0 does not. Neither does DOUBLE
    // PRECISION, whose scale is also 0. An unknown field gives false.
    return index >= 0 && DataSet.column(index).scale < 0;
}

QString WaehrungText(const FbField &Field)
{
    const Currency amount = Field.asCurrency();
    // A zero amount becomes an empty cell; other amounts get two decimals.
    return amount.isZero() ? QString() : GermanFormat::formatCurrency(amount, 2, true);
}

QString DatumText(const FbField &Field)
{
    // A zero date stands for no date and leaves the cell empty.
    return Field.asDateTime().isZero() ? QString() : FbFieldText::display(Field, DatumFormat);
}

QString DatumZeitText(const FbField &Field)
{
    const TDateTime value = Field.asDateTime();
    if (value.isZero())
        return QString();
    // A time of exactly midnight is left out: 5 March 2024 00:00 shows as "05.03.2024", 14:30 on
    // that day as "05.03.2024 14:30". A real midnight therefore looks like a date without a time.
    return FbFieldText::display(Field, value.timeFraction() == 0 ? DatumFormat : DatumZeitFormat);
}

QString ParHisArtText(const FbField &Field)
{
    // Null is checked before the number is read, so it cannot be taken for an entry of
    // ParHisArten. A number not listed there gives an empty text as well.
    if (Field.isNull())
        return QString();
    const int art = Field.asInt();
    for (const TParHis_Art_Record &record : ParHisArten) {
        if (record.Nr == art)
            return record.Text.toString();
    }
    return QString();
}

}  // namespace

void TDatenbank::SetDatasetFormats(const FbRowBuffer &DataSet, QList<FbColumnDesc> &Columns)
{
    // Only an empty list is filled, with one column per field in the order of the row set. A list
    // that already has columns gets no further ones.
    if (Columns.isEmpty()) {
        for (int i = 0; i < DataSet.fieldCount(); ++i) {
            FbColumnDesc column;
            column.fieldName = DataSet.fieldName(i);
            Columns.append(column);
        }
    }
    for (FbColumnDesc &column : Columns) {
        const int index = DataSet.fieldIndex(column.fieldName);
        // A format set earlier wins over the one chosen by type, and columns without a field in
        // DataSet are passed over.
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
        // Numbers and texts stay without a format here; amounts get theirs from setters such as
        // SetBetragField.
        default:
            break;
        }
    }
}

void TDatenbank::SetKitaField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    // Here a blank label counts as none.
    const QString label = Label.trimmed().isEmpty() ? QString() : Label;
    // The lookup is created only if the column exists. The same pattern is used by the other
    // setters with a text function.
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, label, QStringLiteral("Einrichtung"), 30, Qt::AlignLeft))
        column->text = FeldLookup::KitaKurz(Connection());
}

void TDatenbank::SetBezeichnungField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label, int Width)
{
    SetColumn(Columns, FieldName, Label, QStringLiteral("Bezeichnung"), Width, Qt::AlignLeft);
}

void TDatenbank::SetKurznameField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label, int Width)
{
    // Width 0 stands for the default of 30; any other value is taken as it is.
    SetColumn(Columns, FieldName, Label, QStringLiteral("Kurzname"), Width == 0 ? 30 : Width, Qt::AlignLeft);
}

// Checks the field before handing over to SetKurznameField. A field missing from the row set or
// from the columns is silently skipped, but one that is not CHAR or VARCHAR, such as an integer,
// throws.
void TDatenbank::SetKurznameFieldAny(const FbRowBuffer &DataSet, QList<FbColumnDesc> &Columns, const QString &FieldName,
                                     const QString &Label, int Width)
{
    const int index = DataSet.fieldIndex(FieldName);
    // This must come before the type is read, since index is negative for an unknown field.
    if (index < 0 || !FindColumn(Columns, FieldName))
        return;
    const FbFieldType type = DataSet.column(index).type;
    if (type != FbFieldType::Char && type != FbFieldType::VarChar)
        throw Exception(QStringLiteral("Das Feld „%1“ ist kein Textfeld.").arg(FieldName));
    SetKurznameField(Columns, FieldName, Label, Width);
}

void TDatenbank::SetJaNeinField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    // Only a yes is written out; no and other values leave the cell empty and cannot be told
    // apart.
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QString(), 10))
        column->text = [](const FbField &Field) { return IsJaText(Field.asText()) ? QStringLiteral("Ja") : QString(); };
}

void TDatenbank::SetBetragFormat(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    // With label and default both empty, SetColumn keeps the caption that the column already has.
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, QString(), QString(), 10, Qt::AlignRight))
        column->displayFormat = BetragFormat;
}

// Sets a format but no text function, so a zero amount still goes through the format;
// SetWaehrungField turns it into an empty cell.
void TDatenbank::SetBetragField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QString(), 10, Qt::AlignRight))
        column->displayFormat = BetragFormat;
}

void TDatenbank::SetWaehrungField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QString(), 10, Qt::AlignRight)) {
        column->displayFormat = BetragFormat;
        column->text = WaehrungText;
    }
}

// The text function is set for whole numbers too, so a zero is left blank in either case; only the
// display format depends on the scale of the field.
void TDatenbank::SetZahlField(const FbRowBuffer &DataSet, QList<FbColumnDesc> &Columns, const QString &FieldName,
                              const QString &Label)
{
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QString(), 10, Qt::AlignRight)) {
        if (IsDecimal(DataSet, FieldName))
            column->displayFormat = BetragFormat;
        column->text = WaehrungText;
    }
}

// Differs from SetZahlField in setting no text function: a whole number gets neither format nor
// text from here, only caption, width and alignment.
void TDatenbank::SetBetragFieldLabel(const FbRowBuffer &DataSet, QList<FbColumnDesc> &Columns, const QString &FieldName,
                                     const QString &Label)
{
    FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QString(), 10, Qt::AlignRight);
    if (column && IsDecimal(DataSet, FieldName))
        column->displayFormat = BetragFormat;
}

void TDatenbank::SetAusgabenField(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    // The fixed label always replaces the caption, and zero amounts stay blank through
    // WaehrungText.
    SetWaehrungField(Columns, FieldName, QStringLiteral("Ausgaben"));
}

void TDatenbank::SetEinnahmenField(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    SetWaehrungField(Columns, FieldName, QStringLiteral("Einnahmen"));
}

void TDatenbank::SetNummerField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    // Without a label the column keeps its caption, as there is no default here.
    SetColumn(Columns, FieldName, Label, QString(), 4, Qt::AlignRight);
}

void TDatenbank::SetUniversTitelField(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, QStringLiteral("Titel"), QString(), 30, Qt::AlignLeft))
        column->text = [](const FbField &Field) { return Field.isNull() ? QString() : GetUniversTitel(Field.asInt()); };
}

// TitelId decides only the caption; the lookup for the cell text is not told about it. Width 0
// stands for 30.
void TDatenbank::SetUniversField(QList<FbColumnDesc> &Columns, const QString &FieldName, int TitelId, int Width)
{
    FbColumnDesc *column = SetColumn(Columns, FieldName, QString(), QString(), Width == 0 ? 30 : Width, Qt::AlignLeft);
    if (!column)
        return;
    // Assigned after SetColumn, so the title replaces the old caption even if it is empty, which
    // SetColumn itself would not do.
    column->caption = GetUniversTitel(TitelId);
    column->text = FeldLookup::UniversKurzBez(Connection());
}

void TDatenbank::SetPrioritaetField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QStringLiteral("Priorität"), 25, Qt::AlignLeft))
        column->text = FeldLookup::UniversKurzBezByKurz(Connection(), 24);
}

void TDatenbank::SetBearbeiterField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QStringLiteral("Bearbeiter"), 30, Qt::AlignLeft))
        column->text = FeldLookup::BearbeiterKurz(Connection());
}

void TDatenbank::SetAdresseField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QStringLiteral("Adresse"), 30, Qt::AlignLeft))
        column->text = FeldLookup::AdresseKurz(Connection());
}

void TDatenbank::SetDatumField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    // No alignment is passed, so the column keeps its own; the other date setters do the same.
    // DatumText drops the time of day, even for a timestamp field.
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QStringLiteral("Datum"), 10))
        column->text = DatumText;
}

void TDatenbank::SetVonField(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    // Passing a label means that the default "Datum" is never used here; SetBisField works
    // likewise.
    SetDatumField(Columns, FieldName, QStringLiteral("von"));
}

void TDatenbank::SetBisField(QList<FbColumnDesc> &Columns, const QString &FieldName)
{
    SetDatumField(Columns, FieldName, QStringLiteral("bis"));
}

void TDatenbank::SetDatumFieldWidth(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label, int Width)
{
    // Widths below 1 fall back to 15: 0 and -5 both give 15, while 1 stays 1.
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QStringLiteral("Datum"), Width < 1 ? 15 : Width))
        column->text = DatumText;
}

void TDatenbank::SetDatumZeitField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QStringLiteral("Datum"), 10))
        column->text = DatumZeitText;
}

void TDatenbank::SetZeitstempelField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    // The width of 19 is exactly the length of "dd.mm.yyyy hh:mm:ss". A fixed format is used
    // instead of DatumZeitText, so the time is shown at midnight too.
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QStringLiteral("Datum"), 19))
        column->displayFormat = ZeitstempelFormat;
}

void TDatenbank::SetKennzeichenField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    // One character wide, so only a single-character code fits the column.
    SetColumn(Columns, FieldName, Label, QStringLiteral("S"), 1, Qt::AlignLeft);
}

void TDatenbank::SetGeschlechtField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QStringLiteral("Geschlecht"), 10, Qt::AlignLeft))
        column->text = [](const FbField &Field) { return GeschlechtText(Field.asText()); };
}

void TDatenbank::SetAdressartField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    // The number 14 selects both the default caption and the lookup below, so the two must be
    // changed together. If that title is empty and no label is given, the old caption stays.
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, GetUniversTitel(14), 30, Qt::AlignLeft))
        column->text = FeldLookup::StatusBez(Connection(), 14);
}

void TDatenbank::SetParHisArtField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QStringLiteral("Parameter"), 25, Qt::AlignLeft))
        column->text = ParHisArtText;
}

void TDatenbank::SetBenutzergruppeField(QList<FbColumnDesc> &Columns, const QString &FieldName, const QString &Label)
{
    if (FbColumnDesc *column = SetColumn(Columns, FieldName, Label, QStringLiteral("Benutzergruppe"), 25, Qt::AlignLeft))
        column->text = FeldLookup::RolleKurz(Connection());
}
