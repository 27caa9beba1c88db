#pragma once

// The pieces every payment run (SEPA, DTA) is built from: the position mask of the kinds a run
// takes and their captions, the period text, the purpose texts with their tokens, the payer
// selection with the open sums, the booking step through QJ_DTAX_2009, the person pass, the
// dry-run banner and the two-column protocol (the claim that keeps runs apart: Laufsperre.h).
// A run is one transaction: every routine here works inside the caller's and never commits.
// Main thread only.

#include "Currency.h"
#include "Laufsperre.h"
#include "TDateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

class FbConnection;
class FbQuery;
class QIODevice;
class FbTransaction;
class ProgressScope;
class TSchreibAktion;

// The family of a run: the two families take different kinds for the same switch.
enum class TLaufFamilie { SEPA, DTA };

// The position kinds a run takes. The DTA run has no switch for dunning fees, meal flat rate,
// other offers and book money: it ignores those four (H and A always stay in its mask).
struct TPosartSchalter {
    bool MitBeitrag = true;
    bool MitMahngebuehr = false;
    bool MitVerpflegung = true;
    bool MitGetraenkegeld = true;
    bool MitVPauschale = false;
    bool MitZusBetr = true;
    bool MitSonstKost = true;
    bool MitWeitereVertraege = true;
    bool MitAndereAng = true;
    bool MitBuechergeld = true;
    bool MitSchulgeld = true;
};

// One letter per position kind.
inline const QString PosMaskeVoll = QStringLiteral("BZSVGMRFWAEUCDNH");

// The full mask without the letters of the kinds switched off (mask table of the family).
// With every switch of the family off the mask is empty; an empty mask takes no kind at all.
QString LaufPosMaske(const TPosartSchalter &Schalter, TLaufFamilie Familie);

// The kinds a run takes as the protocol names them, in the order of the switches.
struct TLaufPosarten {
    QStringList Zeilen;  // "Beiträge werden ausgewertet.", "<caption> wird ausgewertet."
    QString Bez2;        // "Beitrag, <caption>, ...": QJ_DTA.BEZ2
};
// The captions come from the settings cache; dunning fees have no line.
TLaufPosarten LaufPosartTexte(const TPosartSchalter &Schalter, TLaufFamilie Familie);

// "mm/yy" of Von, and "-mm/yy" of Bis when Bis lies in another month; a date of 0 gives an
// empty part.
QString LaufZeitraum(TDateTime Von, TDateTime Bis);

// The values of the purpose tokens. A token is replaced wherever it stands, also inside a word
// (case-sensitive); the values put in are never searched for tokens again.
struct TLaufZweckWerte {
    QString Zeitraum;  // for "MM/JJ"
    QString Bez;       // for "BEZ": SEPA the run name, DTA the submitter's short name
    QString KitaNr;    // for "KITANR": the facility of a single-facility run, else empty
};
// The booking step's replacement of "MM/JJ", "BEZ" and "KITANR" in a purpose mask, cut to 30
// characters. The person tokens stay for the person pass.
QString LaufZweck(const QString &Maske, const TLaufZweckWerte &Werte);

// The person tokens' values of one booked item.
struct TLaufPersonWerte {
    QString Nachname, Vorname, PKKind, PKZahler;
};
// One item's step of the person pass on one purpose line: the person tokens are taken out of
// Aktuell; then, for each person token the stored line holds ("NACHNAMEN", "VORNAMEN",
// "PKKIND", "PKZAHLER" in this order), its value and a blank are appended unless the value is
// already a word of the text. An empty value adds a single blank.
QString LaufPersonZweck(const QString &Gespeichert, const QString &Aktuell, const TLaufPersonWerte &Werte);
// Every token of a purpose mask in one pass, person tokens included (the remittance text of a
// payment per child); not cut.
QString LaufZweckAlle(const QString &Maske, const TLaufZweckWerte &Werte, const TLaufPersonWerte &Person);
// True when either mask holds a person token.
bool LaufHatPersonToken(const QString &VZweck1, const QString &VZweck2);
// The person pass's statements: the run's payer lines, and the run's items with their children.
extern const QString LaufPersonenZeilenSql;
extern const QString LaufPersonenPostenSql;
// The person pass over every payer line of run DtaID (in payer order, the items by id), in
// the caller's transaction: the lines changed are stored cut to 30 characters.
void LaufPersonenDurchgang(FbTransaction &Transaktion, int DtaID);

// The dry-run banner: " T E S T L A U F ohne Buchungen " centred in 72 characters of "#".
QString LaufTestlaufBanner();
// Text centred in Breite characters, filled on both sides with Fuellung (the left side gets
// the smaller half).
QString LaufZentriert(const QString &Text, QChar Fuellung, int Breite = 72);

// Which open items a run takes.
struct TLaufAuswahl {
    TDateTime Von, Bis;
    int KitaID = 0;    // 0: every facility
    int ZahlerID = 0;  // 0: every payer
    QString PosMaske;  // LaufPosMaske; empty takes nothing
    bool MitMahngebuehren = false;  // SEPA: the open dunning fees join the selection
};

// The open-item condition on QJ_BEILISX X (joined with QJ_BEILIS L and the payer QJ_ADR A):
// open, dated from Von to Bis, payer paying by direct debit, and the facility, payer and
// position mask of the selection. Parameters :VON, :BIS, :POSMASKE and, when set, :KITA_ID
// and :ZAHLER_ID; LaufBinden fills them. An item of an empty kind never matches.
QString LaufBedingung(const TLaufAuswahl &Auswahl);
void LaufBinden(FbQuery &Query, const TLaufAuswahl &Auswahl);

// One row of the payer selection: the open sums of one payer at one facility (Kennung 0) or
// the payer's open dunning fees (Kennung 1, facility 0).
struct TLaufZahler {
    int ZahlerID = 0;
    int KitaID = 0;
    QString Kurz;
    int Kassenlauf = 0;
    Currency Ist, Soll;
    int Kennung = 0;
    Currency Offen() const { return Soll - Ist; }
};
// The rows ordered by payer, mark and SOLL sum. With no kind in the mask, none.
QList<TLaufZahler> LaufZahlerLesen(FbTransaction &Transaktion, const TLaufAuswahl &Auswahl);
// The statement of the item rows' open sums per payer and facility (Kennung 0).
QString LaufZahlerSql(const TLaufAuswahl &Auswahl);

// What the booking step books and how it labels it.
struct TLaufBuchung {
    int DtaID = 0;
    TDateTime Datum;          // run date: dunning fees' receipts
    bool Lastschrift = true;  // debit run (open sum >= 0) or refund run (< 0)
    TLaufAuswahl Auswahl;
    QString VZweck1, VZweck2;   // the purpose masks
    TLaufZweckWerte Werte;
    QString Beleg, BelegText;   // voucher and text of the receipts
    bool MitKassenlauf = false; // SEPA: only payers whose KASSENLAUF equals Kassenlauf
    int Kassenlauf = 0;
    // Each child of a payer is decided on its own (SEPA mandate per child): a child whose
    // open sum lies in the other direction stays open, so a child's credit is never
    // collected in a debit run, nor a child's debt paid out in a refund run.
    bool JeKind = false;
};
// The voucher number's text: Praefix and the run id with at least four digits.
QString LaufBeleg(const QString &Praefix, int DtaID);
// Books every payer row the run takes (one progress step per row) and returns the total.
// Item rows book the payer's items of the row's facility through QJ_DTAX_2009; dunning-fee
// rows through TdmOT::MahngebuehrenInDTA into the receipt of the payer's items in this run.
Currency LaufBuchen(FbTransaction &Transaktion, const QList<TLaufZahler> &Zahler, const TLaufBuchung &Buchung,
                    ProgressScope &Fortschritt);
// The booking's statements: the selection's items, read once for the whole run in booking
// order, and the receipt of a payer's items in the run (:DTA_ID, :ZAHLER_ID).
QString LaufPostenSql(const TLaufAuswahl &Auswahl);
extern const QString LaufMahnBelegSql;

// The account holder of the address with alias Alias as an SQL expression: KONTOINHABER, else
// KURZ, else kind + "-" + id.
QString LaufKontoinhaberSql(const QString &Alias);

// True when run DtaID has a payer line with BETRAG <> 0.
bool LaufHatZahlungen(FbTransaction &Transaktion, int DtaID);

// The run header QJ_DTA as every payment run inserts it; a run adds the fields of its kind with
// a statement of its own.
struct TLaufKopf {
    int ID = 0;
    TDateTime Datum;
    bool Testlauf = true;     // STATUS "T", else "A"
    bool Lastschrift = true;  // DTAART "L", else "U"
    TDateTime Von, Bis;
    int EinreicherID = 0;     // the submitter's address; EINREICHER_ID only when set
    int EinreicherKita = 0;   // a run of one facility: the facility, EINREICHER_KITA only when set
    QString Bez, Bez2;
    int NurFuerKita = 0;      // NURFUERKITA only when set
};
void LaufKopfEinfuegen(FbTransaction &Transaktion, const TLaufKopf &Kopf);
// The completion of the header: ERSTELLTAM, ERSTELLTVON and SUMME.
void LaufKopfAbschliessen(FbTransaction &Transaktion, int DtaID, TDateTime ErstelltAm, int ErstelltVon,
                          Currency Summe);
// Runs Schreiben, a statement that writes a run's header. When it names an address that
// another workstation deleted meanwhile (the submitter, the user who makes the run), it fails
// with the German reason instead of the engine's; any other failure passes unchanged.
void LaufKopfSchreiben(const std::function<void()> &Schreiben);

// A run's file: written under a temporary name beside its place (nothing a bank could take for
// a run's file), made under that name at once (no hard link names it later). Before the run
// commits, Vormerken takes its name with a small file of its own that names the temporary file
// (a place holder: never a bank file, known by its content alone), written whole before it gets
// the name, so that the name is never held by an empty file of the program's own where the file
// system allows (a rename that never replaces, or a hard link); once the run has committed,
// Uebernehmen moves the file onto it in one rename. So a run is booked only with its name taken,
// and its file is in one place, under one name, whole. A run that ends otherwise removes both
// (the object's end). A run's file never replaces or removes a file it did not write: when its
// name is taken (another database's run of the same id, a file of the user's, an empty file of
// any of them, an earlier export) it gets a name of its own, " (2)", " (3)" ... before the
// extension, and Hinweis says so, naming an empty file with what the user may do. The temporary
// name of a booked run's file carries this database's mark and the run id, an export's also its
// witness: a run or export ended between its steps (killed, power lost) leaves it, and the next
// run in that folder finishes the move of a booked run's file and of an export whose transaction
// committed, finding it under its name by its place holder or as the same file, and removes the
// file and place holder of a run that was not booked or an export that did not commit (Ordnen).
// The file-system calls: FileNameCalls.h.
class TLaufDatei {
public:
    TLaufDatei() = default;
    ~TLaufDatei();
    TLaufDatei(const TLaufDatei &) = delete;
    TLaufDatei &operator=(const TLaufDatei &) = delete;

    // The file of run LaufID, which the run's transaction Transaktion books. Raises EFileError
    // when the file cannot be written. The content is written by Inhalt into the open file piece
    // by piece, so a large file is never held whole.
    void Schreiben(FbTransaction &Transaktion, int LaufID, const QString &Ziel, const QByteArray &Inhalt);
    void Schreiben(FbTransaction &Transaktion, int LaufID, const QString &Ziel,
                   const std::function<void(QIODevice &)> &Inhalt);
    // An export of run LaufID, booked before (a file step, a file for the accounting): the same,
    // and Transaktion, which holds what the export books, holds a witness of it too (a row of
    // QJ_PAR, gone once the file is in place). The next run finishes an export ended between its
    // steps only when that transaction committed.
    void Ausgeben(FbTransaction &Transaktion, int LaufID, const QString &Ziel,
                  const std::function<void(QIODevice &)> &Inhalt);
    // A file of no run: its temporary name has no mark, so Ordnen never finds it.
    void Schreiben(const QString &Ziel, const std::function<void(QIODevice &)> &Inhalt);
    // Takes the file's name (a name of its own when its name is taken) before the run commits;
    // nothing without Schreiben. Raises EFileError "Die Datei <name> kann nicht angelegt
    // werden." when no name can be taken: the run must not be booked then.
    void Vormerken();
    // Moves the file into place (taking its name first when Vormerken was not called); nothing
    // without Schreiben. A file gone from its temporary name is in place when the next run of
    // another workstation moved it there, else it is written again from the open file. Raises
    // EFileError, naming the temporary name it stays under, when it cannot be moved; and, saying
    // what the user may do, when it is lost and cannot be written again: the next runs then say
    // so again while the run has payments and no file (an export of it under its name gives it
    // one).
    void Uebernehmen();
    // Where the file is (after Uebernehmen) or is to be.
    const QString &Ziel() const { return FZiel; }
    // After Vormerken under another name than asked for: "Die Datei <asked> gibt es schon; die
    // Datei dieses Laufs heißt <name>.", and a line for each empty file passed over ("Die leere
    // Datei ..."); otherwise empty.
    QString Hinweis() const;

    // The mark of this database in the temporary names: from the database's id and its file
    // name as the engine knows it, so that two databases writing to one folder differ, also at
    // the same path on two computers, and a copy at another path.
    static QString Kennung(FbTransaction &Transaktion);
    // The temporary files in Ordner that runs and exports of this database left: the file of a
    // booked run or committed export is moved into place (onto its place holder, or under a name
    // of its own when its name is taken by another file) and the user told so in one message;
    // the file of a run that was not booked or an export that did not commit is removed with its
    // place holder (it holds the payers' bank data). An empty file under such a file's name may
    // be that place holder cut short or another's: it stays, and the message names it with what
    // the user may do. The message also names every booked run whose file is lost (see
    // Uebernehmen). Files of other databases and every name this class does not make are left
    // alone. Call it under the run's claim, so that no run of this database is writing meanwhile.
    static void Ordnen(FbTransaction &Transaktion, const QString &Ordner);

private:
    void Anlegen(const QString &Ziel, const QString &Merkmal, const std::function<void(QIODevice &)> &Inhalt);
    // Removes the temporary file and its place holder, and closes the file.
    void Verwerfen();
    void Schliessen();
    // The open file written again under its temporary name, which lost it; false when it
    // cannot be.
    bool NeuSchreiben();
    // The file lost and not written again: its place holder goes, a run's file is marked lost,
    // and EFileError says what the user may do.
    [[noreturn]] void Verloren();
    // The export has ended after its commit: its witness goes, and, with its file in place
    // (Abgelegt), its run's mark of a lost file of that name.
    void FertigMelden(bool Abgelegt);

    QString FGewuenscht, FZiel, FTemp;
    QStringList FLeere;        // the empty files Vormerken passed over
    int FDatei = -1;           // the temporary file, open until it is in place
    bool FVorgemerkt = false;  // FZiel holds the place holder of FTemp
    FbConnection *FVerbindung = nullptr;  // of the transaction that books the file
    int FLauf = 0;   // the run, 0 for a file of no run
    int FZeuge = 0;  // an export's witness
};

// What every run and export says of its file once it is in place (TLaufDatei::Hinweis: a name
// of its own, the empty files kept under its name): in a message box and, with Zeile, line by
// line into the run's protocol. False, with nothing said, when there is nothing to say.
bool LaufDateiHinweisZeigen(const TLaufDatei &Datei, const std::function<void(const QString &)> &Zeile = {});

// The file under Ziel or one of the names of its own a run's file takes beside it, that has
// content: the file of an earlier run not yet picked up. Empty when there is none; an empty file
// never is one.
QString LaufDateiWartet(const QString &Ziel);

// The end of a payment run on its action: when the run is real, succeeded and booked a total
// other than 0 the action commits and the file moves into place; otherwise the action is
// rolled back and DtaID becomes 0. True when the run was kept.
bool LaufBeenden(TSchreibAktion &Aktion, TLaufDatei &Datei, bool Testlauf, Currency Summe, bool Erfolg,
                 int &DtaID);
// "Ein SEPA Lauf war nicht erforderlich." for Art "SEPA".
QString LaufNichtErforderlich(const QString &Art);
// The last lines of the protocol of a run that ended before its commit, by the exception
// Grund: "<Lauf> wurde vom Bediener abgebrochen, es wurde nichts gebucht." for a cancel, else
// "<Lauf> wurde wegen eines Fehlers abgebrochen, es wurde nichts gebucht." and the failure's
// message line by line; without Grund (a run that failed its own checks after booking) that
// line alone. Lauf names the run: "Der SEPA Lauf".
QStringList LaufAbbruchZeilen(const QString &Lauf, const std::exception_ptr &Grund);

// The protocol of a run as a table of two columns (60 characters left, 12 right): headings
// framed by "=" above and "-" below, rules, and errors "FEHLER: " + text, counted.
class TLaufProtokoll {
public:
    void Zeile(const QString &Links, const QString &Rechts = QString());
    void Ueberschrift(const QString &Text);
    void Linie(QChar Zeichen);
    void Fehler(const QString &Text);
    int FehlerAnzahl() const { return FFehler; }
    QStringList Zeilen() const;

private:
    void Anfuegen(const QString &Zeile);

    // A run's protocol has a line per payer: kept small, in UTF-8 one after the other.
    QByteArray FText;
    QList<qsizetype> FEnden;
    int FFehler = 0;
};
// An amount with thousands separators and two decimals ("1.234,50").
QString LaufBetrag(Currency Betrag);
