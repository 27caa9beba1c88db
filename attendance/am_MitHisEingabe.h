#pragma once

// The employment-history dialog "Mitarbeiterhistorie": one contract period of a staff member.
// A period may not overlap another period of the same staff member. Read through a read-only
// transaction, saved on "Speichern" as one action.

#include "AnwesenheitDienst.h"
#include "FbTransaction.h"
#include "TDateTime.h"
#include "dFormF2.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TDateEdit;
class TjqnEdit;

class Tam_MitHisEingabe : public Td_FormF2 {
    Q_OBJECT
public:
    explicit Tam_MitHisEingabe(QWidget *parent = nullptr);

    QTabWidget *PC;
    QLabel *la_MitKurz;
    QComboBox *cb_Kita;
    QLineEdit *ed_Von, *ed_Bis;  // dd.mm.yyyy
    QLineEdit *ed_ALS, *ed_VERTRETUNG;
    TjqnEdit *ed_URLAUB, *ed_ZEITKONTO, *ed_ARBSTUNDEN;
    QList<QLineEdit *> ed_FF;  // FF_01 ... FF_10
    FbTransaction trans;

    // Edits period HisId, or creates one (a copy of VorlageId when that exists); true on OK.
    bool Execute(int HisId, const QString &Name, int MitId, int VorlageId, int KitaId);
    // The checks of "Speichern" in their order (message and focus on failure).
    bool Pruefen();
    // Saves the period as one action; its id.
    int Speichern();
    // Whether another period of MitId (not HisId) overlaps Von..Bis (Bis 0: open).
    bool Ueberschneidet(int HisId, int MitId, TDateTime Von, TDateTime Bis);
    // The free-field captions from the parameters MITHIS_BEZ_FF_01 ... _10.
    void FreieFelderBeschriften();

protected:
    bool CloseQuery() override;

private:
    TDateTime Datum(const QLineEdit *Edit) const;
    AnwesenheitDienst::TMitHis FPeriode;  // as read
    int FKitaId = 0;
};

Tam_MitHisEingabe &am_MitHisEingabe();
