#pragma once

#include "Currency.h"
#include "Exceptions.h"
#include "TDateTime.h"

#include <QStringList>

#include <vector>

class QIODevice;

// The SEPA payment file: credit transfers (pain.001) or core direct debits (pain.008), each
// in the two schema versions of the German banks, written as ISO 20022 XML.

// A payment the file refuses; the message names the reason in German.
class EjqnSEPAError : public Exception {
public:
    using Exception::Exception;
};

// Sequence type of a payment.
enum : quint8 { SeqTpUeberweisung = 0, SeqTpErstlastschrift = 1, SeqTpFolgelastschrift = 2 };

// One payment of the file.
struct TjqnSEPAZahlung {
    Currency Betrag;          // signed; the file shows the absolute value in whole cents
    QString IBAN;             // of the counterparty, trimmed
    QString BIC;              // of the counterparty, trimmed; may be empty
    QString Name;             // of the counterparty, trimmed
    QString Waehrung;         // currency code, trimmed
    QString Zweck;            // remittance text, trimmed (cut when written)
    QString Mandatsreferenz;  // direct debits
    TDateTime Mandatsdatum;   // direct debits: the day the mandate was signed
    quint8 SeqTp = SeqTpUeberweisung;
};

// True for a business day of the euro payment system: Monday to Friday except New Year,
// Good Friday, Easter Monday, 1 May, 25 and 26 December.
bool IsTARGETTag(TDateTime Datum);
// The day itself when it is a business day, else the next one.
TDateTime NaechsterTARGETTag(TDateTime Datum);
// The execution or collection date a file made today gives for the wanted Datum: the business
// day on or after it, but not before the earliest one (a transfer the next business day, a
// direct debit two business days after that); a Datum before today gives the earliest one.
TDateTime SEPADateiDatum(TDateTime Datum, bool Lastschrift);

// One payment file. A file is either a direct-debit file (it collects: positive amounts) or
// a credit-transfer file (it pays out: negative amounts); the first payment after a Clear
// decides, and a payment of the other kind is refused, so a refund is never collected.
class TjqnSEPA {
public:
    // Empty; MsgId 1; Datum today (the working date) moved to a business day; no FolgeDatum.
    TjqnSEPA();

    // Empties the list; the next payment decides the kind of the file again.
    void Clear();
    int Count() const { return int(Zahlungen.size()); }
    // Sum of the signed amounts.
    Currency Summe() const;
    TjqnSEPAZahlung Zahlung(int Index) const;
    bool Lastschrift() const { return FLastschrift; }

    void SetName(const QString &Value) { FName = Value; }
    void SetBIC(const QString &Value) { FBIC = Value.trimmed().toUpper(); }
    void SetGlaeubigerID(const QString &Value) { FGlaeubigerID = Value.trimmed(); }
    // Stores the IBAN without blanks and in upper case; raises EjqnSEPAError "<IBAN> ist kein
    // gültiger IBAN." for an invalid IBAN, and another for a country outside the SEPA table or
    // a length other than the country's.
    void SetIBAN(const QString &Value);
    // Taken only when not before today; moved to the next business day.
    void SetDatum(TDateTime Value);
    void SetFolgeDatum(TDateTime Value) { FFolgeDatum = Value; }
    // Payments with German IBANs may come without BIC; selects the schema versions .001.
    void SetOhneBIC(bool Value) { FOhneBIC = Value; }
    // Credit transfers carry the fixed date 1999-01-01.
    void SetOhneDatum(bool Value) { FOhneDatum = Value; }

    const QString &Name() const { return FName; }
    const QString &BIC() const { return FBIC; }
    const QString &IBAN() const { return FIBAN; }
    const QString &GlaeubigerID() const { return FGlaeubigerID; }
    TDateTime Datum() const { return FDatum; }
    TDateTime FolgeDatum() const { return FFolgeDatum; }
    bool OhneBIC() const { return FOhneBIC; }
    bool OhneDatum() const { return FOhneDatum; }

    int MsgId = 1;

    // Adders of one payment; each raises EjqnSEPAError (and discards the payment) for what a
    // bank refuses: an invalid IBAN (after removing blanks and upper-casing) or one of a
    // length or country outside the SEPA table, a BIC not of the BIC form (upper-cased
    // first), an amount above 999,999,999.99, a name that is empty after the reduction to the
    // SEPA character set, a currency other than EUR, an empty remittance text, a missing or
    // invalid mandate, or a payment of the other kind than the file's. An amount below one
    // cent adds nothing.
    void AddCreditTransfer(const QString &Name, const QString &BIC, const QString &Waehrung, const QString &Zweck,
                           const QString &IBAN, Currency Betrag);
    void AddFirstDebit(const QString &Name, const QString &BIC, const QString &Waehrung, const QString &Zweck,
                       const QString &IBAN, Currency Betrag, const QString &Mandatsreferenz, TDateTime Mandatsdatum);
    void AddRecurringDebit(const QString &Name, const QString &BIC, const QString &Waehrung, const QString &Zweck,
                           const QString &IBAN, Currency Betrag, const QString &Mandatsreferenz,
                           TDateTime Mandatsdatum);

    // Appends one German line per problem of the whole file to Lines (when given); true when
    // there is none. A creditor identifier whose check digits are wrong is one.
    bool Validate(QStringList *Lines = nullptr) const;

    // The schema of the file: pain.001.002.03, pain.001.001.03, pain.008.002.02 or
    // pain.008.001.02 by direction and OhneBIC.
    QString SchemaName() const;
    // The whole message, lines ending with CR LF; texts reduced to the SEPA character set
    // and XML-escaped.
    QByteArray ToXml() const;
    // Writes ToXml's bytes to Device line by line, so the message is never held whole; the
    // caller checks the device for write errors.
    void WriteXml(QIODevice &Device) const;
    // Writes the message to the file; raises EjqnSEPAError with the lines of Validate, writing
    // nothing, when Validate refuses the file, and EFileError when it cannot be written.
    void SaveToFile(const QString &FileName) const;

private:
    void AddPayment(const QString &Name, const QString &BIC, const QString &Waehrung, quint8 SeqTp,
                    const QString &Mandatsreferenz, TDateTime Mandatsdatum, const QString &Zweck, const QString &IBAN,
                    Currency Betrag);
    void CheckKind(const QString &Name, quint8 SeqTp, Currency Betrag) const;

    friend class TjqnSEPAXml;
    // A payment as the list keeps it, small for runs over many payers: its six texts lie in
    // Texte from Anfang on (IBAN, BIC, Name, Waehrung, Zweck, Mandatsreferenz), each as its
    // length and its UTF-8 bytes.
    struct Eintrag {
        Currency Betrag;
        TDateTime Mandatsdatum;
        qsizetype Anfang = 0;
        quint8 SeqTp = SeqTpUeberweisung;
    };
    std::vector<Eintrag> Zahlungen;
    QByteArray Texte;
    bool FLastschrift = false;
    QString FName, FBIC, FIBAN, FGlaeubigerID;
    TDateTime FDatum, FFolgeDatum;
    bool FOhneBIC = false;
    bool FOhneDatum = false;
};

// The writer's own reduction of a text to the SEPA character set: umlauts spelt out, "ß" as
// "ss", every other foreign character a blank.
QString SEPAXmlText(const QString &Text);
// The absolute amount in whole cents (truncated) as "0.05", "987.60".
QString SEPABetragText(Currency Betrag);
