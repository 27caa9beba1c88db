#pragma once

#include "FbTransaction.h"
#include "dFormF2.h"
#include "dm_KUB.h"

class QLineEdit;

// What the category and cost-centre dialogs share: a row of QJ_KUBKAT or QJ_KUBKST with its
// short name (unique without regard to case) and text, new, changed or copied through
// the cash book's service; the settings cache reloads after every save.
class TkubStammEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    // Tabelle: "QJ_KUBKAT" or "QJ_KUBKST"; Name: "Kategorie" or "Kostenstelle".
    TkubStammEingabe(QWidget *parent, const QString &Tabelle, const QString &Name);
    ~TkubStammEingabe() override;

    FbTransaction trans;
    QLineEdit *ed_Kurz;
    QLineEdit *ed_Bez;

    // True on OK.
    bool Bearbeiten(int Id);
    // The copy's id, 0 when cancelled or the source is missing.
    int Kopie(int Id);

protected:
    // A new row with the texts given; its id or 0.
    int NeuMit(const QString &Kurz, const QString &Bez);
    bool CloseQuery() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    bool Laden(int Id);
    int Ausfuehren();

    QString FTabelle, FName;
    int FId = 0;
    TKubStamm FStamm;  // as read
};
