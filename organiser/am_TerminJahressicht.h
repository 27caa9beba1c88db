#pragma once

#include "FbField.h"
#include "FbTransaction.h"
#include "TDateTime.h"
#include "dFormF2.h"
#include "vz7_date.h"

#include <QMap>

class QAction;
class QLabel;
class QLineEdit;
class QTableWidget;
class TRadioGroup;
class TvzkDatumButton;

// A day of a multi-date appointment: its calendar day, the QJ_TERMINX row (0 for a new
// one) and "X" when marked.
class TMultiTermin_CellObject : public TvzkKalendertagObj {
public:
    using TvzkKalendertagObj::TvzkKalendertagObj;
    int RowId = 0;
    QString Text;
};

// The year view of a multi-date appointment ("Multi-Termin"): a year as twelve rows of up to
// 31 days, on which "Termin setzen" and "Termin löschen" mark and unmark the selected days,
// with the appointment's names and visibility. OK hands the marked days of every year visited
// to TdmOrgService, which writes them in one action and spans the appointment from the first
// to the last of them; the reading is read-only.
class Tam_TerminJahressicht : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_TerminJahressicht(QWidget *parent = nullptr);
    ~Tam_TerminJahressicht() override;

    QLineEdit *ed_Kurz, *ed_Lang;
    TRadioGroup *rg_Privat;
    QTableWidget *gr;
    QLabel *la_Anzahl;
    TvzkDatumButton *bb_Datum;
    QAction *ax_TerminSetzen, *ax_TerminDel;
    FbTransaction trans;

    // True when saved with OK; another user's appointment is refused before the dialog shows.
    bool Bearbeiten(int ID);
    // A new multi-date appointment; its id when it was saved, else 0 (nothing is written).
    int Anlegen();
    // Every dated cell of the selection gets Text ("X" marks, "" unmarks).
    void Markieren(const QString &Text);
    void Speichern();
    void ZaehleTermine();
    void SetTitel();
    // The grid shows the year of Date.
    void ZeigeJahr(TDateTime Date);
    bool Geaendert() const { return FGeaendert; }
    // The cell of a date (made on first demand).
    TMultiTermin_CellObject &Zelle(TDateTime Date);
    // The date of a grid cell; 0 for the month column or a day the month does not have.
    TDateTime ZellDatum(int Row, int Column) const;

protected:
    bool CloseQuery() override;

private:
    // The appointment and its days; false when it is missing or another user's whom the
    // rights do not allow.
    bool Laden(int ID);
    void ZeichneZellen();
    int FId = 0;
    int FJahr = 0;
    bool FGeaendert = false;
    bool FLaden = false;
    bool FGespeichert = false;
    QMap<QString, TMultiTermin_CellObject *> sl_Termin;
    QList<FbValue> FGelesen;  // the appointment as read, for the comparison of a change
};

Tam_TerminJahressicht &am_TerminJahressicht();
