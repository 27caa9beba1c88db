/*
 * Adapts the shared path chooser to folders, with the combo's key as the path.
 */
#include "vz7_DirectoryKeyComboBox.h"

#include "vz7_KeyComboBox.h"
#include "vz7_str.h"
#include "vz7_sys.h"

TvzkDirectoryKeyComboBox::TvzkDirectoryKeyComboBox(QWidget *parent)
    : TvzkPathKeyComboBox(QStringLiteral("Verzeichnis wählen"), parent)
{
}

QString TvzkDirectoryKeyComboBox::Directory() const
{
    // Only the returned text gains the backslash; the key stays as stored.
    return AddBackslash(FComboBox->Key());
}

void TvzkDirectoryKeyComboBox::SetDirectory(const QString &Value)
{
    FComboBox->SetKey(Value);
}

bool TvzkDirectoryKeyComboBox::PickDirectory(QString &Dir)
{
    return SelectDirectoryByDialog(Dir);
}
