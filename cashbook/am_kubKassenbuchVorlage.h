#pragma once

#include "kubUmsatzDruck.h"

class TvzkKeyComboBox;

// The entry list of an account and period (rows filtered by category and cost centre, sums
// over the account and period only), or of a given statement, on the templates of
// "KuB_Umsätze", in the order chosen in "sortiert nach".
class Tam_kubKassenbuchVorlage : public TkubUmsatzDruck {
    Q_OBJECT

public:
    explicit Tam_kubKassenbuchVorlage(QWidget *parent = nullptr);

    TvzkKeyComboBox *cb_OrderBy;

    // The rows of SQL (a statement of the program, no user text), sums over its rows.
    void VorbereitenSQL(const QString &SQL, const QString &Ueberschrift);
    bool DruckeSQL(const QString &SQL, const QString &Ueberschrift);
    // The account's entries from Von to Bis (either may be unset), of the category and cost
    // centre when given (0: all).
    void VorbereitenZeitraum(int KubID, const QString &Ueberschrift, int KstID, int KatID, TDateTime Von, TDateTime Bis);
    bool DruckeZeitraum(int KubID, const QString &Ueberschrift, int KstID, int KatID, TDateTime Von, TDateTime Bis);

    void StartPrintRun() override;

protected:
    bool ZeileLaden(int Nummer) override;

private:
    // The condition on the account, the dates given and (MitZuordnung) category and cost
    // centre; Binden binds its parameters.
    QString Bedingung(TDateTime Von, TDateTime Bis, bool MitZuordnung) const;
    template <class Q> void Binden(Q &Query, TDateTime Von, TDateTime Bis, bool MitZuordnung) const;
    // The account's sum under Bedingung(Von, Bis) and Zusatz (":GRENZE" is the start date).
    Currency Summe(const QString &Zusatz, TDateTime Von, TDateTime Bis);

    QString FSQL;  // a given statement; empty for an account and period
    int FKstID = 0, FKatID = 0;
    TDateTime FVon, FBis;
};

Tam_kubKassenbuchVorlage &am_kubKassenbuchVorlage();
void FreeAm_kubKassenbuchVorlage();
