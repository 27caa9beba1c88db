#pragma once

// The cash book's service: the writes of the cash book's user actions (entries, accounts,
// categories, cost centres, budgets, the cash closing, booking a bank statement), each one
// write action (TSchreibAktion) that commits at its end and rolls back when it is left by an
// exception, and the reads they need. Windows read through read-only transactions and hand
// their records here. Every value reaches SQL as a bound parameter.

#include "Currency.h"
#include "FbField.h"
#include "TDateTime.h"

#include <QList>
#include <QString>

class FbTransaction;
class TSchreibAktion;
struct TKontoauszug;

// The lines of a booking run that the file gives too little to book, by reason. Lines passed
// over on purpose (before the start date, imported before, amount 0) are not counted.
struct TNichtBuchbar {
    int OhneGegenpartei = 0;  // no counterparty, and not the bank's fee line
    int NachBuchungstag = 0;  // no booking day, or a value date after it
};

// The keys of the inputs remembered per account: Stamm ("KUB_B", "KUB_D", "KUB_K") followed by
// the account id padded with zeros to at least four digits.
QString KubParameterName(const QString &Stamm, int KubID);

// One entry of QJ_KUBEA as the entry dialog edits it.
struct TKubEintrag {
    int ID = 0;  // 0: a new entry
    int KubID = 0, KatID = 0, KstID = 0, ProjektID = 0;
    QString Beleg, Kurz, Bez, Bem;
    Currency Betrag;
    TDateTime Datum;
    // Written only when the entry is new (a copy keeps the counterparty of its source).
    QString GegenKonto, GegenBLZ, GegenInhaber, GegenKennung;
    int Ignorieren = 0;
    // The columns a save writes, as they were read (empty for a new entry): the update
    // compares them, so that a change made meanwhile elsewhere is not overwritten.
    QList<FbValue> Gelesen;
};

// A finance account (QJ_KUB) as its dialog edits it.
struct TKubKonto {
    int ID = 0;  // 0: a new account
    QString Kurz, Art, BLZ, BKonto, Kontoinhaber, IBAN;
    int Bearbeiter = 0, KitaID = 0;
    bool ImportEnabled = false;
    QList<FbValue> Gelesen;
};

// A category (QJ_KUBKAT) or cost centre (QJ_KUBKST).
struct TKubStamm {
    int ID = 0;
    QString Kurz, Bez;
    QList<FbValue> Gelesen;
};

// A budget of a category (QJ_KUBUDGET).
struct TKubBudget {
    int ID = 0;
    int KatID = 0, KitaID = 0;
    Currency Budget;
    TDateTime Von, Bis;
    QList<FbValue> Gelesen;
};

// A category as the exchange file carries it: known across databases by its GUID.
struct TKubKategorieGuid {
    QString Kurz, Bez, Guid;
};

// Short text and repetition marker of one entry in the monthly entries editor.
struct TKubMonatlich {
    int ID = 0;
    QString Kurz;
    int Monatlich = 0;
};

class TdmKUB {
public:
    TdmKUB();
    ~TdmKUB();

    // --- Reads --------------------------------------------------------------------------
    // The account's last closing date; an unset date when it was never closed.
    TDateTime GetKassenabschluss(int KubID);
    // The closing date of the account that holds the entry.
    TDateTime KassenabschlussDesEintrags(int EintragID);
    // Reads the entry through T (with its columns as read); false when it is missing.
    bool EintragLesen(FbTransaction &T, int EintragID, TKubEintrag &Eintrag);
    bool KontoLesen(FbTransaction &T, int KubID, TKubKonto &Konto);
    // Tabelle: "QJ_KUBKAT" or "QJ_KUBKST".
    bool StammLesen(FbTransaction &T, const QString &Tabelle, int ID, TKubStamm &Stamm);
    bool BudgetLesen(FbTransaction &T, int BudgetID, TKubBudget &Budget);

    // --- Entries ------------------------------------------------------------------------
    // Saves the entry in Aktion: a new one gets its id (and, when its receipt is blank and
    // Modus is not 0, the next receipt number of its month); a changed one is refused with
    // "Der Datensatz wurde inzwischen von einem anderen Benutzer geändert oder gelöscht." when
    // another workstation changed it since it was read. Eintrag is changed only on success.
    void EintragSpeichern(TSchreibAktion &Aktion, TKubEintrag &Eintrag, int Modus, int Format);
    // The same inside the caller's running transaction T, which it neither commits nor ends
    // (so do the other overloads on FbTransaction).
    void EintragSpeichern(FbTransaction &T, TKubEintrag &Eintrag, int Modus, int Format);
    void EintragLoeschen(int EintragID);
    // Sets the entry's "ignore" flag (1 or 0).
    void EintragIgnorieren(int EintragID, int Ignorieren);
    // Deletes the account's entries whose receipt is the entry's receipt (Beleg) or that lie on
    // or after Stichtag, in both cases only those after the closing date Abschluss (when set).
    void EintraegeMitBelegLoeschen(int KubID, int EintragID, TDateTime Abschluss);
    void EintraegeSeitLoeschen(int KubID, TDateTime Stichtag, TDateTime Abschluss);
    // Short text and repetition marker of the entries, those of other accounts and closed ones
    // left as they are.
    void MonatlichSpeichern(int KubID, const QList<TKubMonatlich> &Eintraege);
    // Twelve entries of Betrag, on the first of each month of Jahr's year that lies after the
    // account's closing date; always true.
    bool BetragMonatlichEintragen(const QString &Beleg, const QString &Kurz, int KstID, int KatID, int KubID,
                                  Currency Betrag, TDateTime Jahr);
    // Replaces the short text of every categorised entry by its category's, after asking and
    // with a recent backup; true when done.
    bool KurznamenAusKategorie();
    // The next automatic receipt number of Datum's month (mode 1 over all accounts, 2 within
    // KubID), drawn in Aktion.
    void NeueBelegnummer(TSchreibAktion &Aktion, int Modus, int Format, QString &Beleg, int KubID, TDateTime Datum);
    void NeueBelegnummer(FbTransaction &T, int Modus, int Format, QString &Beleg, int KubID, TDateTime Datum);

    // --- Accounts, categories, cost centres, budgets ---------------------------------------
    // Saves in Aktion; a new record gets its id. Changes are compared as for entries.
    void KontoSpeichern(TSchreibAktion &Aktion, TKubKonto &Konto);
    void KontoSpeichern(FbTransaction &T, TKubKonto &Konto);
    void KontoLoeschen(int KubID);
    // The cash closing of the account on Datum.
    void Kassenabschluss(int KubID, TDateTime Datum);
    void StammSpeichern(TSchreibAktion &Aktion, const QString &Tabelle, TKubStamm &Stamm);
    void StammSpeichern(FbTransaction &T, const QString &Tabelle, TKubStamm &Stamm);
    void BudgetSpeichern(TSchreibAktion &Aktion, TKubBudget &Budget);
    void BudgetSpeichern(FbTransaction &T, TKubBudget &Budget);
    void BudgetLoeschen(int BudgetID);
    void KategorieLoeschen(int KategorieID);
    // The categories of an exchange file in one write action: a known GUID updates its
    // category, a new one adds one. False, with nothing taken, when a short name belongs
    // (without regard to case) to a category with another GUID; Doppelt is then that name.
    bool KategorienUebernehmen(const QList<TKubKategorieGuid> &Kategorien, QString &Doppelt);
    // Every category by id, each one without GUID given one first (in one write action).
    QList<TKubKategorieGuid> KategorienMitGuid();
    // Deletes every cash-book row and resets the generators, after asking and with a recent
    // backup; true when done.
    bool AllesLoeschen();

    // --- Bank statements --------------------------------------------------------------------
    // Each import reads its file into a statement (Kontoauszug.h) and books it with
    // KontoauszugBuchen. A line already imported into the account is passed over; as many
    // identical lines as a file holds are booked, and importing it again books none.

    // The online-banking CSV file; false when it is missing, empty or lacks the columns
    // "Buchungstag" and "Betrag" (with a message). Both imports are false, after one message,
    // when lines of the file could not be read; the readable ones are booked. A run that books
    // nothing says in its summary why lines could not be booked (TNichtBuchbar).
    bool ImportUmsaetzeCSV(int KubID, const QString &Beleg, bool Utf8, TDateTime AbDatum, const QString &FileName);
    // A zip archive of camt.052 reports; a file of it that cannot be read books nothing.
    bool ImportUmsaetzeCamt(int KubID, const QString &Beleg, bool Utf8, TDateTime AbDatum,
                            const QString &ZipFileName);
    // Books the statement's new lines from AbDatum on into the account, each with the receipt
    // text Beleg, as one write action: all lines or, when a line fails, none. The number of
    // lines booked. The run holds the account until its end: while another workstation's run
    // books into the same account, it is refused with KontoImportLaeuftMeldung() and books
    // nothing, so that no line is booked twice. NichtBuchbar, when given, counts the lines that
    // could not be booked.
    int KontoauszugBuchen(const TKontoauszug &Auszug, int KubID, const QString &Beleg, TDateTime AbDatum,
                          TNichtBuchbar *NichtBuchbar = nullptr);
    // The same in Aktion, which holds the account until it ends.
    int KontoauszugBuchen(TSchreibAktion &Aktion, const TKontoauszug &Auszug, int KubID, const QString &Beleg,
                          TDateTime AbDatum, TNichtBuchbar *NichtBuchbar = nullptr);
    static QString KontoImportLaeuftMeldung();
};

// The module's name in questions and right texts.
extern const QString KubModulName;

// The module, created on first use.
TdmKUB &dmKUB();
// Frees the module; the next dmKUB() creates it anew.
void FreeDmKUB();
