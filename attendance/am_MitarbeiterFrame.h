#pragma once

// The common ground of the staff member's tabs in the holiday window (entitlements and
// employment history): a list of one staff member's rows, shown with German column captions.

#include "FbTableModel.h"
#include "dFrameBrowserCxPanel.h"

class Tam_MitarbeiterFrame : public Td_FrameBrowserCxPanel {
    Q_OBJECT
public:
    explicit Tam_MitarbeiterFrame(QWidget *TabSheet);

    int MitId = 0;
    // 0 closes the list; another id, or a closed list, loads it.
    void Zeige(int aMitId);

protected:
    // A new font fits the columns to it; the panel's button bar follows the font by itself.
    void changeEvent(QEvent *e) override;
    // Without MitId the list closes. Otherwise SQL is opened, the row that was current becomes
    // current again, the columns take the descriptions Beschriften gives (ID and MIT_ID hidden)
    // and are fitted to their contents (SpaltenEinpassen).
    void LadeListe(const QString &SQL);
    // Captions, alignment and formats of the columns (one description per field).
    virtual void Beschriften(QList<FbColumnDesc> &Spalten) = 0;
    // The column of Feld: its caption and, where given, width in characters, alignment and
    // display format.
    static void Spalte(QList<FbColumnDesc> &Spalten, const QString &Feld, const QString &Titel, int Breite = 0,
                       Qt::Alignment Ausrichtung = {}, const QString &Format = QString());

private:
    void SpaltenEinpassen();
};
