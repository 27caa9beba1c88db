#pragma once

#include "FbDataSet.h"
#include "am_rvVorlage.h"

class QAction;

// The read-only card of one address beside the address lists: the short name (and the name
// when it differs), the kind's facility rows, then the modules "Anschrift", "Kontakt",
// "Personenkonto", "Bankverbindung", "Bankverbindung (alt)", "Änderung der Bankverbindung"
// and "Bemerkung", which each role may hide or move. The three bank modules write nothing
// without right 302.
class Tam_rvAdressKarte : public Tam_rvVorlage {
    Q_OBJECT

public:
    explicit Tam_rvAdressKarte(QWidget *TabSheet);
    ~Tam_rvAdressKarte() override;

    QAction *ax_AnschriftToClipboard;  // "Briefanschrift in Zwischenablage"
    QAction *ax_AdresseToClipboard;    // "Komplette Adresse in Zwischenablage"
    FbDataSet dt_Adr;

    int AdrID = 0;
    QString AdrArt;
    int Variante = 0;

    // Redraws the card when AdrID differs from the one shown (or no module is registered yet).
    void ShowAdresse(int AdrID);

    void InitKarte() override;
    void ClearDocument() override;
    void WriteHeader() override;
    void WriteFooter() override;

    // The letter address (AN1, AN2, AN3, STR, PLZ ORT) or, Komplett, with the contact lines
    // and the remark as plain text; lines end with CR.
    QString AnschriftText(bool Komplett);

private:
    QString Feld(const char *Name);
    bool MitBank();
    void Anschrift();
    void Kontakt();
    void Personenkonto();
    void Bankverbindung();
    void BankverbindungAlt();
    void BankAenderungen();
    void Bemerkung();
};
