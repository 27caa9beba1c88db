#pragma once

#include "TDateTime.h"

#include <QString>

#include <functional>

// The program's reader and writer of vCard 2.1 files (Windows-1252, CR LF; a UTF-8 or UTF-16
// file is recognised by its byte-order mark), and how the fields of a card map to those of an
// address.

// One card. Cleared to empty texts, 0 and false before every read.
struct TvzkVCardRecord {
    QString Version;  // VERSION (read only)
    QString NText;    // the whole N value (read only)
    QString FN;
    QString FamilyName, GivenName, AdditionalNames, NamePrefix;  // N components 1-4
    QString OrgName, OrgUnit;                                    // ORG components 1-2
    QString Title;
    QString WorkPOBox, WorkExtended, WorkStreet, WorkCity, WorkPostalCode, WorkRegion, WorkCountry;
    QString HomePOBox, HomeExtended, HomeStreet, HomeCity, HomePostalCode, HomeRegion, HomeCountry;
    QString TelHome, TelWork, TelCell, FaxHome, FaxWork;
    QString UrlHome;  // written only
    QString UrlWork;  // URL;WORK, or a URL without a location
    QString UID;      // read only
    QString Email;
    QString Role;
    QString Gender;   // "M", "W" or empty
    // X-ORGADESK-TEL2, written by this program: "HOME" or "WORK", the number that is the
    // address's second telephone (TEL2); empty on other cards.
    QString SecondTel;
    TDateTime Rev;    // local time; 0 means none
    bool HasHomeAdr = false;  // an ADR or ADR;HOME line was read
    bool HasWorkAdr = false;  // an ADR;WORK line was read
};

// Writes the card to the file, replacing it: BEGIN:VCARD, VERSION:2.1, every non-empty
// property in a fixed order (N, ORG and ADR when a component is not empty; a value of ";"
// only is a value), END:VCARD; REV in UTC. A backslash, ";" and "," in FN and in the
// components of N, ORG and ADR are escaped with a backslash. A value with a character outside
// printable ASCII, an "=" or a blank that reading would trim (at the end or next to a ";") is
// written quoted-printable, every other byte encoded, with the CHARSET it is encoded in:
// WINDOWS-1252 when that holds it, else UTF-8. So every value reads back unchanged. True
// when written; raises EFileError when the file cannot be written.
bool WriteVCard(const QString &FileName, const TvzkVCardRecord &Rec);
// Reads the first card of the file into Rec; true when the file's first line is BEGIN:VCARD.
// The file is read as UTF-8 or UTF-16 by its byte-order mark, as UTF-8 when it is valid UTF-8,
// else as Windows-1252; a property with a CHARSET is read in that one (a property with a
// character set the program does not know is skipped), quoted-printable bytes in the card's.
// Quoted-printable soft line breaks are joined, and a line that begins with a blank or tab
// continues the one before. Backslash escapes are undone in FN, N, ORG and ADR (and in TITLE
// and ROLE of a card of version 3.0 or later). TEL, EMAIL, ADR and URL are told apart by
// their set of types, bare or as TYPE= lists, PREF and INTERNET aside.
// With ShowMessages a missing file is reported ("Datei\r<name>\rnicht vorhanden.") and a file
// that is no card ("Die Datei <name> enthält keine gültige VCard").
bool ReadVCard(const QString &FileName, TvzkVCardRecord &Rec, bool ShowMessages);

// Receives each card read; setting Stop ends the reading.
using TvzkVCardConsumer = std::function<void(const TvzkVCardRecord &Rec, bool &Stop)>;
// Reads every card of the file (lines outside cards are skipped) and hands each to Consumer.
// Nothing happens for a missing file.
void ReadVCards(const QString &FileName, const TvzkVCardConsumer &Consumer);

// "2024-03-05T07:07:06Z": the local date and time given, in UTC.
QString VCardDateTimeISO(TDateTime DateTime);

// --- Cards and addresses ------------------------------------------------------------------

// The fields of an address row (QJ_ADR) that a card fills or is filled from.
struct TvzkVCardAdresse {
    QString ART;  // address kind; "1" and "2" are guardians (home address), others work
    QString GUID, KURZ, AN1, NAM, VOR, GESCHL, ANREDE, EMAIL, HANDY, STR, ORT, PLZ, TEL1, TEL2;
    QString FAX, URL;
};

// The card of one address for the export: names, gender and salutation, e-mail, mobile, the
// address, telephones and fax as home data for guardians and as work data for others (TEL1 on
// the address's side, TEL2 on the other, named as the second by SecondTel), URL as the work
// URL, REV the working date with the current time.
TvzkVCardRecord VCardAusAdresse(const TvzkVCardAdresse &Adr);
// The GUID under which an imported card is stored: its UID without "-", at most 38 characters.
QString VCardImportGUID(const TvzkVCardRecord &Rec);
// True when the card can be stored: it has a UID or a name (FN, family or given name).
bool VCardImportierbar(const TvzkVCardRecord &Rec);
// Fills the address fields of an imported card into Adr (ART as given by the caller); TEL2
// is the number the card names as the second (SecondTel) and TEL1 the other; on a card that
// names none TEL1 is the number of the address's side (home for guardians, else work) and
// TEL2 the other's (a card with one number gives it as TEL1); FAX is the fax of
// the address's side, the other one when that is empty, URL the card's URL.
void VCardInImportAdresse(const TvzkVCardRecord &Rec, TvzkVCardAdresse &Adr);
// Copies a card into an address being edited (the address's ART stays; its telephones as
// for the import).
void VCardInAdresse(const TvzkVCardRecord &Rec, TvzkVCardAdresse &Adr);

struct TvzkVCardImport {
    int Gespeichert = 0;
    int Uebersprungen = 0;  // cards with neither UID nor name
};
// Reads every card of the file and hands each storable one, mapped to an address of kind
// Art with its GUID, to Speichern; cards with neither UID nor name are skipped and counted.
TvzkVCardImport ImportVCards(const QString &FileName, const QString &Art,
                             const std::function<void(const TvzkVCardAdresse &Adr)> &Speichern);
