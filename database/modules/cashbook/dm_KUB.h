#pragma once

// The cash book's data module: receipt numbers, the closing date of an account, the twelve
// monthly entries of a recurring amount, short texts from categories and the full wipe.
// Every value reaches SQL as a bound parameter; the module keeps its own transaction open
// between operations (commit and rollback retaining).

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QString>

// The keys of the inputs remembered per account: Stamm ("KUB_B", "KUB_D", "KUB_K") followed by
// the account id padded with zeros to at least four digits.
QString KubParameterName(const QString &Stamm, int KubID);

class TdmKUB {
public:
    TdmKUB();
    ~TdmKUB();

    FbTransaction trans;
    FbQuery qu;

    // Twelve entries of Betrag, on the first of each month of Jahr's year that lies after the
    // account's closing date; always true.
    bool BetragMonatlichEintragen(const QString &Beleg, const QString &Kurz, int KstID, int KatID, int KubID,
                                  Currency Betrag, TDateTime Jahr);
    // The account's last closing date; an unset date when it was never closed.
    TDateTime GetKassenabschluss(int KubID);
    // Replaces the short text of every categorised entry by its category's, after asking and
    // with a recent backup; true when done.
    bool KurznamenAusKategorie();
    // The next automatic receipt number of Datum's month (mode 1 over all accounts, 2 within
    // KubID), drawn on the module's transaction.
    void NeueBelegnummer(int Modus, int Format, QString &Beleg, int KubID, TDateTime Datum);
    // Deletes every cash-book row and resets the generators, after asking and with a recent
    // backup; true when done.
    bool AllesLoeschen();

    // The working state of an import run.
    bool ImportUtf8 = false;
    TDateTime ImportAbDatum;
    int ImportKubID = 0;
    QString ImportBeleg;
};

// The module's name in questions and right texts.
extern const QString KubModulName;

// The module, created on first use.
TdmKUB &dmKUB();
// Frees the module; the next dmKUB() creates it anew.
void FreeDmKUB();
