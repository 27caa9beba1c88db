#pragma once

#include "dFormF2.h"

class Tam_frDemo2;

// "Demodaten": the sample-data chooser as a dialog whose OK button "Installieren" installs the
// chosen set (the chooser's own button is hidden).
class Tam_Demo2 : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_Demo2(QWidget *parent = nullptr);

    Tam_frDemo2 *fr_Demo2;

    // Shows the dialog; closed with "Installieren" and agreed to, the chosen set is made. True
    // when it was made.
    bool Ausfuehren();

    // The base's, then the chooser's top panel arranged for the font size.
    void ResizeButtons() override;

protected:
    // The base's, then the chooser drawn with its sets.
    void JqnFormCreate() override;
};

// The one dialog, made on first use.
Tam_Demo2 &am_Demo2();
