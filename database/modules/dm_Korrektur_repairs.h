#pragma once

// The larger corrections of the chain (dm_Korrektur_repairs.cpp, dm_Korrektur_notes.cpp);
// each works in the module's transaction and leaves the commit to the chain unless it says
// otherwise. Included by dm_Korrektur.h.

#include <QString>
#include <QStringList>

struct TKorrekturLauf;

// What the user is told of a protocol instead of its lines: what was done and how often (Was),
// what to check (Pruefen); with Beispiele the first lines too, where they speak the user's words.
struct TProtokollMeldung {
    QString Was;
    QString Pruefen;
    bool Beispiele = false;
};

// "1 Vertrag", "10.000 Verträge".
QString Anzahl(qsizetype Zahl, const char *Einzahl, const char *Mehrzahl);

// A correction's protocol: Ueberschrift and Zeilen written to Datei in the documents folder
// (its path heading it); the user is shown Meldung and where the whole protocol lies. Nothing
// when Zeilen is empty. Where the documents folder cannot take it, it is written to the folder
// "Protokolle" of the user's data folder and the user is told so; raises EFileError when that
// fails too.
void KorrekturProtokoll(const QString &Datei, const QString &Ueberschrift, const QStringList &Zeilen,
                        const TProtokollMeldung &Meldung);
// Its parts, for a correction that writes its protocol before its commit: the text with the
// heading, the text saved (raises EFileError, with the full disk named, when it cannot be
// written) and the user told.
QStringList KorrekturProtokollText(const QString &Datei, const QString &Ueberschrift, const QStringList &Zeilen);
void KorrekturProtokollSpeichern(const QString &Datei, const QStringList &Text);
void KorrekturProtokollZeigen(const QString &Datei, const TProtokollMeldung &Meldung, const QStringList &Zeilen);
// KorrekturProtokoll in two steps, for a protocol written at once and shown later: the text
// written as there (returns the path it went to), then the user told of that path.
QString KorrekturProtokollSchreiben(const QString &Datei, const QString &Ueberschrift, const QStringList &Zeilen);
void KorrekturProtokollMelden(const QString &Pfad, const TProtokollMeldung &Meldung, const QStringList &Zeilen);

// Fee kinds and fee tables point to their fee place (while QJ_BEITRAG still has BEIORT_ID).
void KorrekturBeitragsorte(TKorrekturLauf &Lauf);
// Fee levels get the place of their fee place; levels of one place with the same short name
// are merged into the first.
void KorrekturBeitragsstufen(TKorrekturLauf &Lauf);
// The municipalities of code list 46 become addresses of kind "G".
void KorrekturKommunen(TKorrekturLauf &Lauf);
// Short names of one kind that differ only as the key of QJ_ADR does not tell them apart
// (QJ_KURZNORM) get " (2)", " (3)", ... after all but the first; each renamed address is listed
// in "Quendel_Korrektur_2537.txt" in the documents folder. Then every address gets its key
// anew, also one an earlier form of the name computed.
void KorrekturKurznamen(TKorrekturLauf &Lauf);
// The same for a database whose keys an earlier form computed (blanks and invisible characters
// of every kind, letters outside the Basic Multilingual Plane), listed in
// "Quendel_Korrektur_2538.txt". Each reads every address through QJ_KURZNORM; a later one in
// the same run (TdmKorrektur::KurznamenFertig) finds its work done by the first.
void KorrekturKurznamenNormalform(TKorrekturLauf &Lauf);
// The same for a database whose keys counted format characters, fillers and variation
// selectors other than the six known before, listed in "Quendel_Korrektur_2539.txt".
void KorrekturKurznamenFormatzeichen(TKorrekturLauf &Lauf);
// KorrekturKurznamen for the stand-ins of the repair of references
// (RepairDanglingAddressReferences) only: the addresses of kind "S" whose key begins as a
// stand-in's ("Gelöschte Adresse"). After a short-name correction in the same run, the others
// keep their unique names and keys, which a new name is checked against in the table.
void KurznamenDerErsatzadressen(TKorrekturLauf &L);
// Contracts sharing one GUID lose it; the contracts are listed in
// "Quendel_Korrektur_1041.txt" in the documents folder.
void KorrekturGUID(TKorrekturLauf &Lauf);
// Berlin only: the place-cost values of the fee place valid today.
void KorrekturBerlinerPlatzkosten(TKorrekturLauf &Lauf);
// The meal-money modes move from two parameters into the parameter history.
void KorrekturEssengeldModus(TKorrekturLauf &Lauf);
// Every user gets the child-form parameters as own parameters.
void KorrekturKindFormulare(TKorrekturLauf &Lauf);
// The appointment UIDs move into ICS_UID_LONG; of appointments sharing one the first keeps it,
// the others are listed in "Quendel_Korrektur_1794.txt" in the documents folder.
void KorrekturTerminUID(TKorrekturLauf &Lauf);
// The SEPA mandate history from the direct-debit runs for customers.
void KorrekturSEPAMandate(TKorrekturLauf &Lauf);
// Cash books with bank code and account number but no IBAN get the German IBAN.
void KorrekturKubIBAN(TKorrekturLauf &Lauf);
// Database of build 2013 only: every note gets a kind, and the short name column KURZ of
// QJ_NOTIZ is made anew (NOT NULL, indexed). The titles are copied into KURZX and checked
// before KURZ is dropped; a failure before the drop puts the table back as it was, is shown
// ("Korrektur 2014 fehlerhaft.") and the chain goes on; a failure after it leaves the titles
// in KURZX and raises, and the next run takes up the work from there. Commits its steps.
void KorrekturNotizen(TKorrekturLauf &Lauf);
