#pragma once

#include "Currency.h"
#include "TDateTime.h"
#include "dDruckVorlage.h"

// The working values of the two entry lists: the dates of the rows, the balances and sums,
// the running balance and the row counter.
struct TkubUmsatzWerte {
    TDateTime Von, Bis;  // unset: none
    Currency Anfangssaldo, Endsaldo, VonBisSaldo, Einnahmen, Ausgaben, Stand;
    int Zeile = 0;
    int Anzahl = 0;
    int KubID = 0;
    QString Ueberschrift;
};

// What the entry lists share (template group "KuB_Umsätze"): the variables of KUBEA (also
// under KASBUCH), KUBKONTO, KUBKAT and KITA over the current row dt and the working values,
// and the repeated blocks "KASBUCH_LISTE" and "KUBEA_TABELLENANFANG", which step through the
// rows with NaechsteZeile.
class TkubUmsatzDruck : public Td_DruckVorlage {
    Q_OBJECT

public:
    explicit TkubUmsatzDruck(QWidget *parent = nullptr);

    TkubUmsatzWerte Werte;

    void GetPrefixVariable(ReportWriter *Report, const QString &Variable, const QString &Prefix, const QString &Name,
                           QString &Text) override;
    void NextRecord(ReportWriter &Report, const QString &Kennung, bool First, bool &Ende) override;

    // The heading when none is given: earliest and latest date joined by " - ", or "ab " the
    // earliest, or "bis " the latest.
    static QString Ueberschrift(const TkubUmsatzWerte &W);

protected:
    // Makes row Nummer (from 1) of the rows the current row dt; false when there is none.
    virtual bool ZeileLaden(int Nummer) = 0;
};

// Variables of the facility set for printing, or of the own address without one.
void KubKitaVariable(const QString &Name, QString &Text, const QString &Default);
