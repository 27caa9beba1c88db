/*
 * Adapts the shared path chooser to files, with the combo's key as the name.
 */
#include "vz7_FileKeyComboBox.h"

#include "vz7_KeyComboBox.h"
#include "vz7_sys.h"

TvzkFileKeyComboBox::TvzkFileKeyComboBox(QWidget *parent)
    : TvzkPathKeyComboBox(QStringLiteral("Datei wählen"), parent)
{
}

QString TvzkFileKeyComboBox::FileName() const
{
    return FComboBox->Key();
}

void TvzkFileKeyComboBox::SetFileName(const QString &Value)
{
    // SetKey ignores an unknown key, so the old choice would stay without this entry.
    if (!FComboBox->HasKey(Value))
        AddKey(Value, Value);
    FComboBox->SetKey(Value);
}

bool TvzkFileKeyComboBox::PickFile(QString &FileName)
{
    return OpenFileDialog(vzkDlgCaption, FileName, vzkDlgJoker);
}
