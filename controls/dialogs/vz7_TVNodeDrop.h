#pragma once

#include <QDialog>

class QButtonGroup;

// The placement dialog of a tree's drag and drop, "Eintrag verschieben ": where the dragged
// entry goes relative to the drop target. Made once (Tam_TVNodeDrop::Instance()) and reused,
// so the last choice stays selected.
class Tam_TVNodeDrop : public QDialog {
    Q_OBJECT
public:
    Tam_TVNodeDrop();

    // The single instance, made on first use.
    static Tam_TVNodeDrop &Instance();
    // Shows the dialog centred on the main window; true with OK, Choice then holds the
    // choice (0 before the target, 1 first entry, 2 last entry, 3 first sub-entry, 4 last
    // sub-entry).
    bool Execute(int &Choice);

    // The selected choice (0 .. 4).
    int ItemIndex() const;
    void SetItemIndex(int Value);

private:
    QButtonGroup *FChoices;
};
