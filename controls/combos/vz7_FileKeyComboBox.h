#pragma once

#include "vz7_PathKeyComboBox.h"

// The chooser of remembered files (button hint "Datei wählen").
class TvzkFileKeyComboBox : public TvzkPathKeyComboBox {
    Q_OBJECT
public:
    explicit TvzkFileKeyComboBox(QWidget *parent = nullptr);

    // The chosen file: the combo's key. Setting a name that the list lacks adds an entry with
    // the name as key and text first; then the name is chosen.
    QString FileName() const;
    void SetFileName(const QString &Value);

    // The open dialog's title and file mask.
    QString vzkDlgCaption = QStringLiteral("Datei öffnen");
    QString vzkDlgJoker = QStringLiteral("*.*");

protected:
    // Shows the open dialog (vzkDlgCaption, vzkDlgJoker, FileName as the start); true when
    // confirmed, FileName then holding the file.
    virtual bool PickFile(QString &FileName);
    bool Pick(QString &Path) override { return PickFile(Path); }
};
