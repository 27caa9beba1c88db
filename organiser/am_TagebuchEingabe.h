#pragma once

#include "FbField.h"
#include "FbTransaction.h"
#include "dFormF2.h"

#include <QList>

class QLineEdit;
class QPlainTextEdit;
class TDateEdit;

// The dialog of one diary entry: date, short title and text, read in a read-only transaction
// and saved by TdmOrgService in one write action. An entry saved without a title takes the
// beginning of its text as its title.
class Tam_TagebuchEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_TagebuchEingabe(QWidget *parent = nullptr);
    ~Tam_TagebuchEingabe() override;

    TDateEdit *ed_Datum;
    QLineEdit *ed_Kurz;
    QPlainTextEdit *me_Bem;
    FbTransaction trans;

    int Anlegen();
    bool Bearbeiten(int ID);
    int Kopieren(int ID);

protected:
    bool CloseQuery() override;

private:
    bool Laden(int ID);
    int Ausfuehren();
    int FId = 0;
    QList<FbValue> FGelesen;  // the entry as read, for the comparison of a change
};

Tam_TagebuchEingabe &am_TagebuchEingabe();
