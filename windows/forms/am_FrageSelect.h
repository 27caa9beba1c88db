#pragma once

#include "dFormFIB.h"

class TvzkBrowserCxPanel;

// The question whether to delete the rows a statement selects: the rows are listed in a
// browse panel (bp, row select) over dt, its caption counting them ("3 Datensätze
// ausgewählt."), and the dialog's OK button reads "Löschen".
class Tam_FrageSelect : public Td_FormFIB {
    Q_OBJECT

public:
    explicit Tam_FrageSelect(QWidget *parent = nullptr);

    TvzkBrowserCxPanel *bp;

    // Caption as the window title, dt opened on Sql (OpenSQL, quotes converted), the columns
    // fitted, then the dialog shown modally; true when it ended with "Löschen".
    bool Execute(const QString &Caption, const QString &Sql);

protected:
    // After every open of dt: the server's count of its rows in the panel's caption.
    void dtAfterOpen();
};

// The single instance of the question, created on first use (owner: the application).
Tam_FrageSelect *am_FrageSelect();
// Frees it; the next am_FrageSelect() creates it anew.
void am_FrageSelectFree();
