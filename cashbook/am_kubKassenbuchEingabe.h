#pragma once

#include "FbTransaction.h"
#include "TDateTime.h"
#include "dFormF2.h"
#include "dm_KUB.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TDateEdit;
class TjqnEdit;
class TvzkKeyComboBox;

// The dialog of one cash-book entry: new, changed or copied. It keeps the closing lock and
// the rights, draws an automatic receipt number (a copy too, when numbers are automatic), fills
// empty texts from the category or cost centre and remembers receipt, date and short text
// per account. It reads through a read-only transaction; "Speichern" hands the entry to the
// cash book's service, which refuses it when another workstation changed it meanwhile.
class Tam_kubKassenbuchEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_kubKassenbuchEingabe(QWidget *parent = nullptr);
    ~Tam_kubKassenbuchEingabe() override;

    FbTransaction trans;
    QGroupBox *gb_Beleg;
    QLineEdit *ed_Beleg;
    QGroupBox *gb_Betrag;
    TjqnEdit *ed_Betrag;
    QWidget *pa_BetragEA;
    TjqnEdit *ed_Einnahme;
    TjqnEdit *ed_Ausgabe;
    QLineEdit *ed_Kurz;
    QLineEdit *ed_Bez;
    TDateEdit *ed_Datum;
    QPlainTextEdit *ed_Bem;
    TvzkKeyComboBox *cb_Kategorie;
    QToolButton *bb_Kategorie;
    TvzkKeyComboBox *cb_Kostenstelle;
    QToolButton *bb_Kostenstelle;
    QGroupBox *gb_PROJEKT_ID;
    TvzkKeyComboBox *cb_PROJEKT_ID;

    // The new entry's id; 0 when cancelled or refused.
    int Neu(int KubID);
    // True on OK.
    bool Bearbeiten(int EntryID);
    // The copy's id; 0 when cancelled or refused.
    int Kopie(int EntryID);

protected:
    bool CloseQuery() override;

private:
    void Vorbereiten();
    // The category and cost-centre choices from the settings cache, the chosen keys kept.
    void FuellenKatKst();
    bool Laden(int EntryID);
    int Ausfuehren();
    void Speichern();

    // The entry as read (new: empty), its id once saved.
    TKubEintrag FEintrag;
    int FId = 0;
    int FKubID = 0;
    TDateTime FKAbschluss;
    int FModus = 0;
    int FFormat = 1;
    bool FGetrennt = true;
};

Tam_kubKassenbuchEingabe &am_kubKassenbuchEingabe();
void FreeAm_kubKassenbuchEingabe();
