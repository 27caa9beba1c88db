#pragma once

#include "vz7_PathKeyComboBox.h"

// The chooser of remembered folders (button hint "Verzeichnis wählen").
class TvzkDirectoryKeyComboBox : public TvzkPathKeyComboBox {
    Q_OBJECT
public:
    explicit TvzkDirectoryKeyComboBox(QWidget *parent = nullptr);

    // The chosen folder: the combo's key with "\" appended when it is not empty and does not
    // end with one. Setting it chooses the entry of that key; a folder that is not in the list
    // is not chosen.
    QString Directory() const;
    void SetDirectory(const QString &Value);

protected:
    // Shows the folder dialog starting at Dir; true when confirmed, Dir then holding the folder
    // (ending with "\").
    virtual bool PickDirectory(QString &Dir);
    bool Pick(QString &Path) override { return PickDirectory(Path); }
};
