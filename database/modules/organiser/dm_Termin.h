#pragma once

#include "FbQuery.h"
#include "FbTransaction.h"
#include "TDateTime.h"
#include "TerminAbgleich.h"
#include "vz7_vcalendar.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>

// One line of the iCalendar import's protocol.
struct TICSProtokollZeile {
    enum class Art { Absatz, Tabellenzeile, Linie, Doppellinie };
    Art art = Art::Absatz;
    // A paragraph's text, or a table row's cells each closed by ";" (columns 50, 12 and 12
    // wide, aligned left, right, right).
    QString Text;
};

// How the iCalendar import shows its protocol: Caption titles it; with Frage it asks whether
// to go on and returns true for OK. The program installs its protocol window; the default
// shows the lines through the user interaction.
using TICSProtokollAnzeige =
    std::function<bool(const QString &Caption, const QList<TICSProtokollZeile> &Zeilen, bool Frage)>;
// Installs Anzeige (empty: the default again).
void SetICSProtokollAnzeige(TICSProtokollAnzeige Anzeige);

// The appointments module of the organiser (QJ_TERMIN, QJ_TERMINX): iCalendar export of all
// appointments and of one staff member's holidays, the iCalendar import by UID, the download
// of a calendar over HTTPS and the desktop-calendar file. Exports never hold other users'
// private appointments nor deleted dates of multi-date appointments. Main thread only.
class TdmTermin {
public:
    TdmTermin();

    FbTransaction tr;  // the module's transaction
    FbQuery qu;        // reads the rows being exported
    FbQuery qu_2;      // writes back new UIDs and the desktop calendar's rows
    // The import's statements, each prepared once per module.
    FbQuery qu_Suche;
    FbQuery qu_Neu;
    FbQuery qu_Aendern;
    FbQuery qu_Terminzeile;  // the QJ_TERMIN row a yearly date's UID names, and its generator
    FbQuery qu_Inhalt;       // an appointment's content, identity and checksum, and the generator
    FbQuery qu_Stand;        // keeps an appointment's checksum and identity
    FbQuery qu_Abgleich;     // keeps an appointment's checksum and what it holds of each database's edits
    FbQuery qu_Multidatum;   // the row a UID of a date of a multi-date appointment names, likewise
    FbQuery qu_Datum;        // adds a date to a multi-date appointment unless it has that day
    FbQuery qu_Spanne;       // widens a multi-date appointment's first and last day to a date
    FbQuery qu_Gleich;       // appointments of a title starting in a span
    FbQuery qu_GleichDatum;  // multi-date appointments of a date and title
    FbQuery qu_Daten;        // the dates of a multi-date appointment not marked deleted
    QStringList sl_Termine;

    // --- iCalendar export -------------------------------------------------------------------
    // Chooses the folder (parameter ICSPFAD per computer and user; asked when empty or Ask)
    // and exports into it; 0 when the user cancels.
    int ExportICS(bool Ask);
    // Writes <Folder>/<program>_<yyyy_mm_dd>_Einzeltermine.ics, _Zeitraum, _Jahrestage and
    // _Multitermine (a kind without events gets no file); the number of events written. Show:
    // the count as information and the folder opened.
    int ExportICSInOrdner(const QString &Folder, bool Show);
    // The holiday calendar of one staff member and year, in a file the user chooses; the
    // number of days written (0 also when cancelled or nothing counts as holiday).
    int ExportUrlaubICS(int Year, int PersonID, bool Show);
    // Its work without the file choice: writes FileName when there is any day.
    int WriteUrlaubICS(int Year, int PersonID, const QString &FileName);

    // The writer steps of one file.
    void WriteCalendarHeader(TvzkVCalendarWriter &Lines);
    // Single appointments or periods of SQL (rows of QJ_TERMIN); a row without UID, or with the
    // UID a yearly date or a date of a multi-date appointment is written with, gets a new one,
    // stored in the row: no export holds one UID twice.
    int WriteEvents(TvzkVCalendarWriter &Lines, const QString &SQL);
    int WriteJahrestage(TvzkVCalendarWriter &Lines);
    int WriteMultitermine(TvzkVCalendarWriter &Lines);
    void SaveCalendarFile(TvzkVCalendarWriter &Lines, const QString &FileName);

    // --- iCalendar import -------------------------------------------------------------------
    // Imports FileName: new UIDs become appointments (private to the current user), known ones
    // are updated in the fields the file carries (remarks, repetition and owner stay). The
    // program's own file comes back as it left: its appointments keep their kind, their
    // missing end and their colour; a yearly date comes back as a yearly date and the dates of
    // a multi-date appointment as that appointment. Its appointments are taken in once the file
    // is read (EigeneTermine): each first by what names its row (its identity, the key an older
    // file gave it, the row of the id in its UID when that row is the same; one deleted since
    // comes back with its id), the others by their content among the rows left (Eingetragen),
    // else added and named. A row found takes the file's content when that is the later edit
    // (TTerminAbgleich), else the file's edit is named where the row's later one wins; one whose identity another appointment of the file keeps (a
    // copy) comes in beside it without, named. Other programs' files with such UIDs add nothing
    // for a row changed or deleted since (Ueberholt), nor does the program's own file written
    // back without its X- lines, whose other events take the kind of the row their UID names.
    // File notes (NUL bytes) go into the preview and the protocol. Show: a preview to confirm
    // first and the protocol at the end. The number of events taken over; -1 when the file is
    // missing, its producer is refused or the user declines. One transaction: a failure stores
    // nothing.
    int ImportICS(const QString &FileName, bool Show, int Farbe);
    static void ICSVorschauEvent(void *Data, TvzkVCalendarRecord &Record, bool &Stop);
    static void ICSImportEvent(void *Data, TvzkVCalendarRecord &Record, bool &Stop);
    // The counters of the last import.
    int Gelesen() const { return FGelesen; }
    int Angelegt() const { return FAngelegt; }
    int Geaendert() const { return FGeaendert; }
    // Events not taken over: a title, description or location longer than its column; a moved
    // occurrence of a series (RECURRENCE-ID), which leaves the series as it is.
    int Abgelehnt() const { return FAbgelehnt; }
    int Verschoben() const { return FVerschoben; }
    // Events whose appointment is there as the event has it (by the row the UID of a yearly date
    // or date names; in the program's own files also by their content, whatever the UID), or
    // changed here since the file's content was last exchanged, and dates a multi-date
    // appointment has already: left as they are (counted as read).
    int Eingetragen() const { return FEingetragen; }
    // Events of other programs whose row has been changed or deleted since, and dates of an
    // appointment taken in before that has become another kind: not taken over, each named in
    // the protocol.
    int Ueberholt() const { return FUeberholt; }
    // True when the last import was refused for its producer.
    bool Unbekannt() const { return FUnbekannt; }
    // The protocol lines of the last import; and their texts.
    const QList<TICSProtokollZeile> &Protokoll() const { return FProtokoll; }
    QStringList ProtokollTexte() const;

    // Fetches URL into a temporary file (with progress) and imports it; the import's result,
    // 0 when no file arrived. A failed download raises EHttpsDownload.
    int DownloadICS(const QString &URL, const QString &User, const QString &Password, int Farbe, bool Show);

    // --- Desktop-calendar file --------------------------------------------------------------
    // Chooses the file (parameter DESKTOPKALENDERINI; asked when empty or Ask) and writes it;
    // 0 when the user cancels.
    int ExportDesktopKalender(bool Ask);
    // The file chosen last (parameter DESKTOPKALENDERINI); empty when none was chosen yet.
    static QString DesktopKalenderDatei();
    // Writes the sections Geburtstage, Termine, Zeitraum, Zyklisch, Multi of the visible
    // appointments; the number of entries written.
    int WriteDesktopKalender(const QString &FileName);
    // Enters the file's appointments that are not there yet (an entry without a readable date
    // is left out); the number created, multi-date appointments whose dates were rebuilt
    // included.
    int ImportDesktopKalender(const QString &FileName);
    // The dates of a multi-date appointment as ranges: "01.03.2026-03.03.2026;10.03.2026;"
    // (dates marked deleted left out).
    QString MultiDatenText(int TerminID);

    // The maker's address after PRODID and the support address of the refusal protocol.
    static const QString ProdId;
    static const QString SupportEmail;

private:
    void Zeile(const QString &Text, TICSProtokollZeile::Art Art = TICSProtokollZeile::Art::Absatz);
    bool ZeigeProtokoll(const QString &Caption, bool Frage);
    // The visibility condition of the exports: public, or the current user's.
    QString Sichtbar(const QString &Alias) const;
    QString ProgrammDatei() const;
    QString AdresseKurz(int AdrID);
    void ImportEvent(TvzkVCalendarRecord &Record, bool &Stop);
    // The row a UID of the program's yearly dates and dates of multi-date appointments names
    // (<program>_QJ_TERMIN_0000000012, <program>_QJ_TERMINX_0000000012); ID 0 for any other UID.
    struct TEigeneUid {
        QString Tabelle;
        int ID = 0;
    };
    TEigeneUid EigeneUid(const QString &Uid) const;
    // Whether the row an event's UID names (in Tabelle, when given) is there as the event has
    // it, changed, deleted since this database gave it out, or none of this database.
    enum class TEigeneZeile { Keine, Gleich, Geaendert, Geloescht };
    TEigeneZeile EigeneZeile(const TvzkVCalendarRecord &Record, const QString &Tabelle = QString());
    // Gleich and Geaendert counted (Geaendert named); true when the event is done with.
    bool SchonDa(TEigeneZeile Stand, const TvzkVCalendarRecord &Record);
    // Counts an appointment or date created from the program's own file and names it.
    void NeuAngelegt(const TvzkVCalendarRecord &Record);
    // The same for one created without the identity another appointment of the file holds.
    void OhneUidAngelegt(const TvzkVCalendarRecord &Record);
    // The same for one created beside rows it may be (their titles and first days), named both.
    void NebenAngelegt(const TvzkVCalendarRecord &Record, const QList<std::pair<QString, TDateTime>> &Zeilen);
    // An event of the program's own file written back by another program without the lines only
    // this program reads: its kind as the row that holds its UID has it, or as its UID names it
    // (a yearly date, a date of a multi-date appointment); unchanged when neither tells.
    void VerloreneArt(TvzkVCalendarRecord &Record);

    // What decides whether two appointments are the same, for every kind: the kind, the exact
    // title, the text (none when blank); of single appointments and periods the start, the end
    // and the location; of a yearly date its day; of a multi-date appointment its dates from a
    // cut on (the files hold none before the first day they name, AustauschAb).
    struct TInhalt {
        QString Art;
        QString Kurz;
        QString Lang;
        QString Location;
        qint64 Von = 0;  // seconds; of a yearly date its day
        std::optional<qint64> Bis;
        QList<int> Tage;
        bool operator==(const TInhalt &) const = default;
        // Its checksum; ICS_STAND keeps that of the whole content (every date) as last exchanged.
        QString Stand() const;
    };
    // Bis unset: no end. Tage: the days of a multi-date appointment from the cut on.
    static TInhalt Inhalt(const QString &Art, const QString &Kurz, const QString &Lang, TDateTime Von, TDateTime Bis,
                          const QString &Location, QList<int> Tage = {});
    // One appointment of the program's own file: an event, or the dates of a multi-date
    // appointment; and the row it is.
    struct TEigenerTermin {
        QList<TvzkVCalendarRecord> Daten;
        TInhalt Inhalt;
        TDateTime Ab;                   // a multi-date appointment's cut: the first day the file carries
        QStringList Schluessel;         // its identity first, then the key older files gave it
        int Zeile = 0;
        bool SchluesselFrei = true;     // no row holds its identity
        bool AlterSchluessel = false;   // its row was found by the key an older file gave it
        int Frei = 0;                   // the id of its row in this database, deleted since
        bool Ueberholt = false;         // its identity names a row that has become another kind
        bool Doppelt = false;           // another appointment of the file keeps its identity
    };
    // The file's yearly dates, single appointments and periods, and the dates of its multi-date
    // appointments, taken in once the whole file is read: first every appointment the file names
    // takes its row (its identity, its key, this database's id when the row is the same), then
    // the others look among the rows left for one the same.
    void EigeneTermine();
    void Vorbereiten(TEigenerTermin &Termin);
    // Appointments of the file with one identity (an event copied in a text editor, dates pasted
    // under another title): the one that is the identity's row here, else the one of the most
    // dates, else the first, keeps it; the others are Doppelt, found only by their content.
    void EineKennungMehrmals(QList<TEigenerTermin> &Termine);
    void NachKennung(TEigenerTermin &Termin);
    // The row of the id an own UID names (of an id the file gives as this database's); 0 when it
    // is not the same or carries another identity. Frei: it was deleted since.
    int NachId(TEigenerTermin &Termin, int Id);
    int NachInhalt(const TEigenerTermin &Termin);
    // Of an appointment of a file without stamps (the earlier form, or re-saved by another
    // program): the row, among those left, whose content as last exchanged, or before its last
    // edit, is the file's; 0 when none. Such a file is that row before an edit made since.
    int NachAltemStand(const TEigenerTermin &Termin);
    int GleicherMultitermin(const TEigenerTermin &Termin);
    void Uebernehmen(TEigenerTermin &Termin);
    // A row found: the file wins when its content is the later edit (DateiGewinnt); a row whose
    // content is the later one stays as it is.
    void Abgleichen(TEigenerTermin &Termin);
    // The identity a row found for Termin keeps (Uid: its own).
    QString Identitaet(const TEigenerTermin &Termin, const QString &Uid) const;
    // A row's content (the days of a multi-date appointment from Ab on), identity and checksum;
    // false when there is no row of that id. Generator: the last id QJ_TERMIN gave out.
    bool ZeileLesen(int Id, TDateTime Ab, TInhalt &Inhalt, QString &Uid, QString &Stand, qint64 *Generator = nullptr,
                    std::optional<QString> *Abgleich = nullptr);
    // A row as this database last exchanged it and since.
    struct THierStand {
        TTerminAbgleich Abgleich;  // the stamp of its content: a new one for an edit made here since
        QString Voll;              // the checksum of its whole content (every date of a multi-date appointment)
        bool Bearbeitet = false;   // edited here since it was last exchanged
        bool Schreiben = false;    // its state is to be stored: edited, never exchanged, or of the earlier form
    };
    THierStand HierStand(int Id);
    // Whether the file's content Datei replaces a row's other content Zeile: its stamp is the
    // later (of a file without stamps: it differs from what was last exchanged).
    bool DateiGewinnt(const THierStand &Hier, const QString &Stand, const TvzkVCalendarRecord &Record, const TInhalt &Zeile,
                      const TInhalt &Datei);
    // Whether the row's content Zeile stamped Hier and the file's stamped Datei are one edit: the
    // same stamp, the contents alike in every date both files carry.
    static bool EineBearbeitung(const TTerminAbgleich &Hier, const TTerminAbgleich &Datei, const TInhalt &Zeile,
                                const TInhalt &DateiInhalt);
    // The first day of the dates of multi-date appointments this database's files carry: the
    // first of January of the year before the working year, so that an edit of December's dates
    // made in January goes out too.
    static TDateTime AustauschAb();
    // The stamp an event of the file carries (unset: none, or none valid), taken as seen.
    TTerminAbgleich DateiStempel(const TvzkVCalendarRecord &Record);
    // The stamp of an edit made here now on the edit stamped Vorher.
    TTerminAbgleich NeuerStempel(const TTerminAbgleich &Vorher);
    // The latest stamp time this database has seen, read for an export or import (Transaction:
    // its writing one) and kept at its end.
    void GesehenLesen(FbTransaction &Transaction);
    void GesehenMerken(FbTransaction &Transaction);
    // Keeps a row's checksum of its whole content and its stamp (Query: on the writing transaction).
    static void AbgleichSpeichern(FbQuery &Query, int Id, const QString &Stand, const TTerminAbgleich &Abgleich);
    void MultiterminAendern(const TEigenerTermin &Termin, const QList<int> &Tage);
    // One date of a multi-date appointment into Termin, unless it has that day; true when added.
    bool EigenesMultidatum(const TvzkVCalendarRecord &Record, int Termin);
    // This database's id (DatenbankKennung), read once per import.
    const QString &DieseDatenbank();
    // The file was written by this database (or names none).
    bool AusDieserDatenbank(const TvzkVCalendarRecord &Record);
    // The key an appointment from the file's database is stored under: Uid and the database's id.
    QString Fremdschluessel(const QString &Uid, const TvzkVCalendarRecord &Record);
    // A key made for a file that names no database: it names no row for sure, so a row under it
    // is the appointment only with the same content.
    static bool OhneDatenbank(const QString &Schluessel);
    // The identity the row Id without one gets at its first export: named by its content as last
    // exchanged (Stand), else as it is (Hier), so that databases that took it from one file
    // without identities (the earlier form, or re-saved by another program) give it the same one
    // as the database that wrote the file; the next of that content where a row here holds it.
    QString NeueKennung(int Id, const QString &Stand, const THierStand &Hier);
    // Whether a row under the identity Uid is another appointment than Termin though alike: each
    // carries an identity, and they differ.
    static bool UnterAndererKennung(const QString &Uid, const TEigenerTermin &Termin);
    bool GleicherInhalt(int Id, const TEigenerTermin &Termin);
    // The rows not found by the file that a yearly date or multi-date appointment taken in anew
    // may be, which the file cannot tell apart from it (their titles and first days).
    QList<std::pair<QString, TDateTime>> VielleichtDerselbe(const TEigenerTermin &Termin);
    // Rows by id: title and first day.
    using TZeilen = std::map<int, std::pair<QString, TDateTime>>;
    // The rows of a kind and title, read once per file: every row the import writes after is one
    // it found or made, which VielleichtDerselbe leaves out.
    const TZeilen &GleicherTitel(const QString &Art, const QString &Kurz);
    // The appointment stored under a key, and its kind; id 0 when none.
    std::pair<int, QString> Suchen(const QString &Key);
    // Inserts (Id 0; NeueId its id, 0: a new one) or updates the appointment of Record under
    // Key (empty: none) with the checksum Stand (empty: none); its id.
    int Speichern(const TvzkVCalendarRecord &Record, const QString &Key, int Id, int NeueId, const QString &Stand = QString());
    // A stored UID another event of the export writes: the row the UID of a yearly date or of
    // a date of a multi-date appointment names.
    bool UidSchonVergeben(const QString &Uid);
    void InsertMultiTermin(const QStringList &Felder, int Farbe, int &Anzahl);

    int FGelesen = 0;
    int FAngelegt = 0;
    int FGeaendert = 0;
    int FVorschauAnzahl = 0;
    int FAbgelehnt = 0;
    int FVerschoben = 0;
    int FEingetragen = 0;
    int FUeberholt = 0;
    bool FUnbekannt = false;
    bool FVorschauUnbekannt = false;
    int FFarbe = 0;
    QString FDatenbank;
    qint64 FGesehen = 0;
    // The appointments of the program's own file, in the file's order.
    QList<TvzkVCalendarRecord> FEigene;
    // The appointments this import has found or made for an event: none stands for two.
    QSet<int> FVergeben;
    // Per content as last exchanged (ICS_STAND) or before a row's last edit its rows, read once a
    // file needs them.
    std::optional<QMultiHash<QString, int>> FAlteStaende;
    // GleicherTitel's rows per kind and title, for one file.
    QHash<QStringList, TZeilen> FGleicherTitel;
    // The identities NeueKennung gave in this export (not all stored yet).
    QSet<QString> FNeueKennungen;
    // The import's transaction.
    FbTransaction *FAktion = nullptr;
    QList<TICSProtokollZeile> FProtokoll;
};

TdmTermin &dmTermin();
void dmTerminFree();
