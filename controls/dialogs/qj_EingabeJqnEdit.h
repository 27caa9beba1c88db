#pragma once

#include "dFormF2.h"

#include <QString>

class TjqnEdit;

// The input dialog: one typed edit ed under the question, which is the dialog's caption. A
// single instance (am_EingabeJqnEdit). While a headless user interaction is installed the
// question goes to its inputText instead.
class Tam_EingabeJqnEdit : public Td_FormF2 {
    Q_OBJECT
public:
    explicit Tam_EingabeJqnEdit(QWidget *parent = nullptr);

    TjqnEdit *ed;

    // One line of text: ed shows Text as plain text; a dialog narrower than MinWidth (> 0) is
    // widened to it; on OK Text becomes the typed text and the result is true.
    bool AskText(const QString &Caption, QString &Text, int MinWidth);

protected:
    void resizeEvent(QResizeEvent *e) override;
};

// The single instance of the input dialog, created on first use.
Tam_EingabeJqnEdit *am_EingabeJqnEdit();
