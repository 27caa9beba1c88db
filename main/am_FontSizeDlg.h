#pragma once

#include "dFormF2.h"

class QLabel;
class QSpinBox;

// "Schriftgröße einstellen": the program-wide font size (8 to 24 points) with a preview,
// "Speichern" (the larger font on), "Standard" (back to the default size) and "Abbruch".
class Tam_FontSizeDlg : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_FontSizeDlg(QWidget *parent = nullptr);

    QSpinBox *ed_Wert;
    QLabel *la_Anzeige;
    QPushButton *bb_Standard;
    QAction *ax_Standard;

    // Shows Size and the dialog modally. "Speichern": Enabled true; "Standard": Enabled
    // false; both give Size the chosen value and return true. "Abbruch" returns false and
    // changes nothing.
    bool Execute(bool &Enabled, int &Size);

    // The preview: "Schriftgröße <n>" in that point size.
    void UpdatePreview();

private:
    bool FStandard = false;
};

// Creates the dialog for the call and frees it afterwards (Tam_FontSizeDlg::Execute).
bool ExecuteFontSizeDlg(bool &Enabled, int &Size);
