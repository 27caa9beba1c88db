#pragma once

#include "dFrameBrowserCxPanel.h"

class TjqnMemTable;

// The rights of one user or one role as a read-only list on a tab: every right of the
// program with a tick for those granted. Rights are granted elsewhere (roles, migration);
// this frame only shows them.
class Tam_frRechteAnzeige : public Td_FrameBrowserCxPanel {
    Q_OBJECT

public:
    explicit Tam_frRechteAnzeige(QWidget *TabSheet);

    TjqnMemTable *mr;  // ID (hidden), KURZ ("Recht"), Ja
    QString Caption;   // "Bearbeiter <name>", "Benutzergruppe <role>" or empty

    // The user's own rights (QJ_RECHTE).
    void ShowBearbeiter(int BearbeiterId);
    // The role's rights (QJ_ROLLEX); role 0 shows nothing ticked under an empty caption.
    void ShowRolle(int RolleId);
    void bpRefreshClick();

    QString GetExportName() override;

private:
    void BuildListe();
    void Ankreuzen(const QString &SQL, int Id);
    void SetCaption(const QString &Text);

    int FBearbeiterId = 0;
    int FRolleId = 0;
};
