#pragma once

#include "FbTransaction.h"
#include "dFormF2.h"
#include "jqn_MemData.h"

#include <QMap>
#include <QSet>

class FbDataSource;
class QAction;
class TvzkBrowserPanel;
class TvzkKeyComboBox;

// Moves addresses into and out of one address group between two lists: on the left the
// addresses not in the group (narrowed by a group and a kind filter), on the right its
// members. The dialog reads through a read-only transaction and keeps the changes in memory;
// "Speichern" writes them as one action of the address service (TdmAdrService::GruppeZuweisen),
// so nothing is written or held open while the user works. "Abbruch" after a change asks
// "Wollen Sie die Änderungen in der Auswahl verwerfen?" and, on yes, discards them.
class Tam_AdressenZuGruppenZuweisen : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Tam_AdressenZuGruppenZuweisen(QWidget *parent = nullptr);
    ~Tam_AdressenZuGruppenZuweisen() override;

    FbTransaction trans;  // "tr" is taken by QObject::tr
    TjqnMemTable dt_L;    // ID, KURZ
    TjqnMemTable dt_R;    // ADR_ID, KURZ
    FbDataSource *ds_L, *ds_R;
    QFrame *pa_Top, *pa_B, *pa_L, *pa_M, *pa_R;
    TvzkKeyComboBox *cb_Filter_Adressgruppe, *cb_Filter_AdressArt;
    TvzkBrowserPanel *bp_L, *bp_R;
    QAction *ax_AddSelected, *ax_AddAll, *ax_DelSelected, *ax_DelAll;

    int GruppeID = 0;
    bool Geaendert = false;

    // Asks for the group (list 26) first; false when none was chosen.
    bool Execute();
    // The dialog for group GroupID; true when closed with "Speichern".
    bool ExecuteGruppe(int GroupID);

    void LadeLinks();
    void LadeRechts();
    // Adds AdrID (short name Kurz) to the members unless it is one; true when added.
    bool AddAdresse(int AdrID, const QString &Kurz);
    void ax_AddSelectedExecute();
    void ax_AddAllExecute();
    void ax_DelSelectedExecute();
    void ax_DelAllExecute();

protected:
    bool CloseQuery() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QMap<int, QString> FMitglieder;  // the members as the dialog shows them: id, short name
    QSet<int> FGespeichert;          // the members as read
};

Tam_AdressenZuGruppenZuweisen &am_AdressenZuGruppenZuweisen();
