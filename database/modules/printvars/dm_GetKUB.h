#pragma once

#include "FbDataSet.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>

// Variables of a cash book (QJ_KUB), a category (QJ_KUBKAT) and a cost centre (QJ_KUBKST) by
// id, their budget and turnover sums, the one-line statistics of a category or cost centre,
// and what the bank-statement import asks of a cash book. Each row is kept by id until
// another id is asked for or ResetCache runs (the cash-book entry window calls it when its
// transaction ends); sums and statistics are computed at every call. Years are those of the
// working date; amounts are written with thousands separators and two decimals.
class TdmGetKUB {
public:
    TdmGetKUB();

    FbTransaction tr;  // read-only, on the program's connection
    FbQuery qu;
    FbDataSet dt_KUB;
    FbDataSet dt_KAT;
    FbDataSet dt_KST;

    // Names compared exactly (upper case); id 0 gives an empty text. ARTL: the long text of the
    // kind in the fixed list 63; IBAN_L: the IBAN in blocks of four.
    void GetKassenbuchVariable(int Id, const QString &Name, QString &Text, const QString &Default, bool UseDefault);
    // BUDGETDIESESJAHR, BUDGETNAECHSTESJAHR: the budgets whose period overlaps the year.
    void GetKategorieVariable(int Id, const QString &Name, QString &Text, const QString &Default, bool UseDefault);
    // UMSATZDIESESJAHR, UMSATZVORJAHR: the entries dated in the year.
    void GetKostenstelleVariable(int Id, const QString &Name, QString &Text, const QString &Default,
                                 bool UseDefault);
    // "<n> Umsätzen in <m> Monaten  Summe=<sum> EUR Monatlich = <mean> EUR" over the entries of
    // the category (cost centre) in the cash books of the chosen facility; empty without dated
    // entries.
    void GetKategorieStatistik(int Id, QString &Text);
    void GetKostenstelleStatistik(int Id, QString &Text);
    // "Kontostand" for kind "B" (bank account), else "Kassenstand".
    void GetStandBezeichnung(const QString &Art, QString &Text);
    // True when IMPORTENABLED of the cash book is 1.
    bool GetImportEnabled(int Id);
    void GetBankkonto(int Id, QString &Text);
    // The latest booking date of the cash book; 0 without entries.
    TDateTime GetLetztesBuchungsdatum(int Id);
    void ResetCache();

private:
    bool Lade(FbDataSet &DataSet, int &AktId, int Id);
    QString Summe(const QString &SQL, int Id, TDateTime Von, TDateTime Bis);
    void Statistik(const QString &Feld, int Id, QString &Text);

    int FKubId = 0;
    int FKatId = 0;
    int FKstId = 0;
};

TdmGetKUB &dmGetKUB();
void FreeDmGetKUB();
