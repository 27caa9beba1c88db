#pragma once

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"
#include "TFibComponents.h"

#include <QList>
#include <QString>

// One item a payment can be allocated to: a payer line of the debit list (QJ_BEILISX), or for
// POSART "M" a dunning fee (QJ_MAHNG).
struct TOffenerPosten {
    int ID = 0;
    QString POSART;
};

// Payment booking (accessor dmBezahlung()): a receipt (QJ_BEILISE) spread over the open payer
// lines and dunning fees of a payer, with one allocation (QJ_BEILISEX) per item paid. Every
// write happens in the transaction the caller hands over (its TSchreibAktion's or its own),
// which the caller commits or rolls back; database errors reach the caller. The module keeps
// no state between calls, so the transaction is handed to every call. Main thread only.
class TdmBezahlung {
public:
    TdmBezahlung();
    ~TdmBezahlung();
    TdmBezahlung(const TdmBezahlung &) = delete;
    TdmBezahlung &operator=(const TdmBezahlung &) = delete;

    // Pays every payer line of ZahlerID, EltID and KindID dated up to BisDatum that is still
    // open, each in full, with one receipt dated Datum (Beleg, Bez); lines in the order DATUM,
    // ID. The amount of the receipt, 0 when nothing was open (then nothing is written).
    Currency BezahleBis(FbTransaction &Transaction, int ZahlerID, const QString &Beleg, const QString &Bez,
                        int KindID, int EltID, TDateTime Datum, TDateTime BisDatum);
    // Spreads Betrag of the receipt ReceiptID over OpenItems in their order, stores what is
    // left in the receipt's REST and returns it. A negative Betrag takes money back from paid
    // items. An item whose row does not exist is skipped.
    Currency VerteileZahlung(FbTransaction &Transaction, int ReceiptID, const QList<TOffenerPosten> &OpenItems,
                             Currency Betrag);

private:
    struct TPosten;
    class TBindung;

    void Buche(int ReceiptID, TPosten &Posten, Currency &Rest);
    void SchreibeRest(int ReceiptID, Currency Rest);

    // The module's own read-only transaction: the queries rest on it between calls and stay
    // prepared; each call puts them on the caller's transaction.
    FbTransaction tr;
    FbQuery quZeilen;      // the open payer lines of BezahleBis
    FbQuery quZeile;       // one payer line by id
    FbQuery quGebuehr;     // one dunning fee by id
    FbQuery quBeleg;       // the new receipt
    FbQuery quZeileIst;    // IST and stamps of a payer line
    FbQuery quGebuehrIst;  // IST and stamps of a dunning fee
    FbQuery quMonat;       // QJ_BEILIS_ADD
    FbQuery quZuordnung;   // the new allocation
    FbQuery quRest;        // REST of the receipt
    TFibComponents Komponenten;
};

// The module, created on first use.
TdmBezahlung &dmBezahlung();
// Frees the module; the next dmBezahlung() creates it anew.
void dmBezahlungFree();
