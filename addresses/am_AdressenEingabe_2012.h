#pragma once

#include "dFormFIBMT.h"

class QAction;
class QPushButton;
class Tfr_AdressenEigenschaften;
struct TvzkVCardRecord;

// The input of one address: an edit form with the property frame Tfr_AdressenEigenschaften,
// which holds the fields and hands checks and saving to the address service. A new, copied or
// vCard address is written first by "Speichern", which saves as one action, reloads the
// settings cache after the commit and tells the main window that data changed; "Abbruch"
// writes nothing.
class Tam_AdressenEingabe_2012 : public Td_FormFIBMT {
    Q_OBJECT

public:
    explicit Tam_AdressenEingabe_2012(QWidget *parent = nullptr);
    ~Tam_AdressenEingabe_2012() override;

    QPushButton *Button1;
    QAction *ax_VCard;  // "Adresse aus VCard"
    QFrame *pa_Adresse;
    Tfr_AdressenEigenschaften *Eigenschaften;

    // AdrID not 0: that address; 0: a new address of kind Art. The id when saved, else 0.
    int EditAdresse(int AdrID, const QString &Art);
    int NeuAusVCard(const TvzkVCardRecord &Record, const QString &Art);
    int KopiereAdresse(int AdrID);

    bool Pruefen() override;
    void Speichern(TSchreibAktion &Aktion) override;
    void CancelData() override;
    void DoAfterSave() override;

protected:
    // With the larger font the dialog grows with it as far as the screen allows.
    void JqnFormAfterCreate() override;
    void trAfterEnd(TTransactionAction Action) override;

private:
    int Zeigen(int AdrID);
};

Tam_AdressenEingabe_2012 &am_AdressenEingabe_2012();
