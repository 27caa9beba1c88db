#pragma once

#include "am_rvVorlage.h"

class QAction;
class QPushButton;
class TvzkKeyComboBox;

// The sample-data chooser: a top panel with the sets offered and "Installieren" above a card
// that shows the chosen set's description. Installing replaces the database's data by the
// chosen set after the user agreed. A set that did not finish is named and chosen.
class Tam_frDemo2 : public Tam_rvVorlage {
    Q_OBJECT

public:
    explicit Tam_frDemo2(QWidget *Parent);

    QWidget *pa_Top;
    TvzkKeyComboBox *cb_Demo2;  // the sets: title as text, set number as key (tag 99)
    QPushButton *bb_Demo2;
    QAction *ax_Demo2;  // "Installieren"

    // Asks (No preselected) whether the chosen set shall replace the data; on Yes the set is
    // made. True when it was made.
    bool Installieren();
    void ax_Demo2Execute();
    // Redraws the card for the chosen set.
    void cb_Demo2Change();
    // The combo box takes the panel's width beside the button.
    void pa_TopResize();

    // The base's, then a set that did not finish named, then "Demodaten:" with the chosen set
    // and its description between rules.
    void WriteHeader() override;
    // The base's, then the combo box filled with the sets.
    void InitKarte() override;
    // The top panel re-arranged for the font size, then fitted to the width; its height.
    int AfterFontSizeChanged() override;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};
