#pragma once

#include "dFormFIB.h"

class QGroupBox;
class QLineEdit;

// The entry editor of a code list ("Listenparameter"): short name (unique in its list, any
// case) and description, in a transaction of its own; saving reloads the settings cache,
// whose pick lists come from the code lists.
class Tam_UniversEingabe : public Td_FormFIB {
    Q_OBJECT

public:
    explicit Tam_UniversEingabe(QWidget *parent = nullptr);
    ~Tam_UniversEingabe() override;

    QGroupBox *gb_Kurz, *gb_Bez;
    QLineEdit *ed_Kurz, *ed_Bez;
    int TitelID = 0;
    QString AlterKurz;

    // A new entry of list ListNr; its id, 0 when cancelled.
    int Neu(int ListNr, const QString &ListName);
    // Entry ID; true when saved, false at once when there is none.
    bool Bearbeiten(int ID, const QString &ListName);
    // The checks before saving, in their order; false keeps the dialog open.
    bool Pruefen();

protected:
    bool CloseQuery() override;

private:
    bool Zeigen();
};

Tam_UniversEingabe &am_UniversEingabe();
