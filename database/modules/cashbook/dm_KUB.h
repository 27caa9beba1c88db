#pragma once

// The cash book's data module: receipt numbers, the closing date of an account, the twelve
// monthly entries of a recurring amount, short texts from categories and the full wipe.
// Every value reaches SQL as a bound parameter; the module keeps its own transaction open
// between operations (commit and rollback retaining).

#include "Currency.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"

#include <QHash>

#include <functional>
#include <QString>

class TvzkCSVHandler;
struct TvzkSepaCamtKuBEARecord;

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

    // --- Bank-statement imports ---------------------------------------------------------
    // Each import runs in one transaction: committed when it succeeded, else rolled back, so a
    // failed run books nothing. A line already imported into the account is passed over; as
    // many identical lines as a file holds are booked, and importing it again books none.

    // The online-banking CSV file (";"-separated, first line the column names). A file without
    // the columns "Buchungstag" and "Betrag" is refused with a message (false).
    bool ImportUmsaetzeCSV(int KubID, const QString &Beleg, bool Utf8, TDateTime AbDatum, const QString &FileName);
    // Books the current line of CSV; false when it was passed over.
    bool ImportCSVZeile(TvzkCSVHandler &CSV);
    // A zip archive of camt.052 reports; a file of it that cannot be read books nothing.
    bool ImportUmsaetzeCamt(int KubID, const QString &Beleg, bool Utf8, TDateTime AbDatum,
                            const QString &ZipFileName);
    // Books one statement line; always true, so the run goes on.
    bool ImportCamtUmsatz(const TvzkSepaCamtKuBEARecord &Umsatz);

    // The working state of an import run.
    bool ImportUtf8 = false;
    TDateTime ImportAbDatum;
    int ImportKubID = 0;
    QString ImportBeleg;

private:
    // Whether a line with this duplicate key is to be booked: the number of its occurrences in
    // this run so far exceeds the number of entries the account held before the run.
    bool NeuImLauf(const QString &Schluessel, int VorhandeneEintraege);
    struct TImportEintrag {
        int KatID = 0, KstID = 0;
        Currency Betrag;
        TDateTime Datum;
        QString Kurz, Bez, Kennung, GegenKonto, GegenBLZ, GegenInhaber, GegenIBAN, SepaInfo;
    };
    void Einfuegen(const TImportEintrag &E);
    // Category and cost centre of the entry EintragID (0: none), and the category's short text.
    void KategorieVon(int EintragID, TImportEintrag &E, QString &KatKurz);
    // The category whose short text is the counterparty's name, and the cost centre last
    // booked with it when E has none.
    void KategorieNachKurz(TImportEintrag &E);
    // Runs Import in a transaction of its own: committed when it returns true, else rolled back.
    bool Lauf(const std::function<bool()> &Import);

    // Counts the entries the account holds by their camt duplicate key (FCamtBestand).
    void CamtBestandLesen();

    struct TSchluesselStand {
        int Vorhanden = 0;
        int Gesehen = 0;
    };
    QHash<QString, TSchluesselStand> FSchluessel;
    // The entries of the account before the run, read once at its first camt line: a line
    // is looked up here instead of scanning the account's keys for every line.
    QHash<QString, int> FCamtBestand;
    bool FCamtBestandGelesen = false;
    // The statements run for every imported line, each kept prepared over the run
    // (quFrueher holds the CSV or the camt form, whichever the run reads).
    FbQuery quBestand, quFrueher, quKategorie, quEinfuegen, quVorhanden, quKatNachKurz, quKstNachKat;
};

// The module's name in questions and right texts.
extern const QString KubModulName;

// The module, created on first use.
TdmKUB &dmKUB();
// Frees the module; the next dmKUB() creates it anew.
void FreeDmKUB();
