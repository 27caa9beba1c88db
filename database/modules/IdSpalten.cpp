/*
 * Builds, per table, the list of columns whose values are ids of that table's rows. SpaltenMitIds
 * merges three sources in a fixed order: the tables' own ID columns, the foreign keys of the
 * definition, and the hand-kept entries that SpaltenOhneSchluessel converts from Eintraege.
 * GeneratorenHeben takes the lists by generator name and puts the text from Ausdruck into its MAX
 * queries. ZahlenspaltenOhneZiel stays outside this path and only spells out the second table,
 * Zahlen. Both hand-kept lists are built on first use and then shared, while the merged map is
 * made anew for the definition passed in.
 */
#include "IdSpalten.h"

#include "jqnIBDef.h"

namespace {

// One line of Eintraege, kept as plain C strings so that the table can be constexpr;
// SpaltenOhneSchluessel turns it into Qt strings. The entries are filled by position, so the order
// of the members must not change. An entry of three strings leaves the last two at their defaults
// and so has no kind column.
struct TEintrag {
    const char *Tabelle;
    // The same column may come up in several entries, one per kind. QJ_PLANER.PERSON_ID counts for
    // QJ_KITA where ART is 'X', for QJ_ADR where it is 'M' and for QJ_KIND where it is 'K';
    // without that split a high child id would also lift the generator of the facilities.
    const char *Feld;
    const char *Ziele;  // the tables it names, separated by blanks; "" for none
    // Must be a column of the same table as Feld, because both end up in one SELECT on that table.
    // Without it the rows of every kind count towards the maximum, which can set a generator
    // higher than needed but not too low.
    const char *ArtFeld = "";
    // Goes unchanged into an SQL IN list, so text kinds carry their own quotes ('A','M') and
    // numbers do not (1,2,7,8). It has to be filled whenever ArtFeld is, since IN with an empty
    // list is no valid SQL.
    const char *Arten = "";
};

// Code-list entries are rows of QJ_UNIVERS; staff, users and payers rows of QJ_ADR.
constexpr TEintrag Eintraege[] = {
    // Parameters, rights, log book and system.
    {"QJ_UNIVERS", "TITEL_ID", ""},  // the list number the program fixes
    {"QJ_STATUS", "TITEL_ID", ""},
    {"QJ_LOGBUCH", "ART_ID", "QJ_ADR", "KATEGORIE", "10"},  // bank changes of an address
    {"QJ_LOGBUCH", "ART_ID", "QJ_KINDHIS", "KATEGORIE", "11"},
    {"QJ_LOGBUCH", "ART_ID", "QJ_PAR", "KATEGORIE", "12"},
    {"QJ_LOGBUCH", "BEARBEITER_ID", "QJ_ADR"},  // the user, kept after the address is gone
    {"QJ_PARHIS", "INTWERT", ""},  // a parameter's value
    {"QJ_SELECTID", "SELECTID", ""},  // read by nothing of the program
    {"QJ_LOCK", "QUELLE_ID", ""},               // the kind of what is locked
    {"QJ_LOCK", "SATZ_ID", "QJ_ELTERN", "QUELLE_ID", "3"},
    {"QJ_SELECTID", "KITA_ID", "QJ_KITA"},
    {"QJ_RECHTE", "RECHT_ID", ""},  // rights are numbers of the program
    {"QJ_ROLLEX", "RECHT_ID", ""},
    {"QJ_GROUPBOX", "ROLLE_ID", "QJ_ROLLE"},
    {"QJ_GROUPBOX", "MODULE_ID", ""},
    {"QJ_RVMODULE", "MODUL_ID", ""},
    // Facilities, groups and addresses.
    {"QJ_KITA", "KOSTENST_ID", "QJ_UNIVERS"},
    {"QJ_KITA", "ZENTRAEGER_ID", "QJ_UNIVERS"},
    {"QJ_KITA", "KITAART_ID", "QJ_UNIVERS"},
    {"QJ_KITA_V", "ART_ID", ""},  // kinds of variables the program fixes
    {"QJ_KITA_BK", "BEITRAG_ID", "QJ_BEITRAG"},
    {"QJ_KITA_BK", "KOSTENST_ID", "QJ_UNIVERS"},
    {"QJ_KITA", "BEITABORT", "QJ_UNIVERS"},   // code list 9, the fee place
    {"QJ_KITA", "MICOSLAUF", "QJ_UNIVERS"},   // code list 10
    {"QJ_KITA", "MB_NRW_600", "QJ_UNIVERS"},  // code list 65
    {"QJ_ADR", "KIND_ID", "QJ_KIND"},
    {"QJ_ADR", "KITA_ID", "QJ_KITA"},
    {"QJ_ADR", "BEZIRK_ID", "QJ_UNIVERS"},
    {"QJ_ADR", "ROLLE_ID", "QJ_ROLLE"},
    {"QJ_ADR", "ARCHIVIERT_LBID", "QJ_LOGBUCH"},  // the log-book entry of its archiving
    {"QJ_ADR", "STAATSANG", "QJ_UNIVERS"},
    {"QJ_ADR", "HERKUNFT", "QJ_UNIVERS"},
    {"QJ_ADR", "SPRACHE", "QJ_UNIVERS"},
    {"QJ_ADR", "KONFESSION", "QJ_UNIVERS"},
    {"QJ_ADR", "FAMST", "QJ_UNIVERS"},
    {"QJ_ADR", "MITKRAFTART", "QJ_UNIVERS"},
    {"QJ_ADR", "MITQUALIFIKATION", "QJ_UNIVERS"},
    {"QJ_ADR", "MITKENNZEICHEN", "QJ_UNIVERS"},
    {"QJ_ADR", "KASSENLAUF", "QJ_UNIVERS"},  // code list 10
    {"QJ_ADR_U", "UNTERLAGENART", "QJ_UNIVERS"},
    {"QJ_ADR_G", "ADRGRP_ID", "QJ_UNIVERS"},
    {"QJ_ADR_V", "ART_ID", ""},
    {"QJ_GRUPPE", "KITA_ID", "QJ_KITA"},
    {"QJ_GRUPPE", "ART500_ID", "QJ_UNIVERS"},
    {"QJ_GRUPPE", "FF_KATEGORIE", "QJ_UNIVERS"},
    {"QJ_GRUPPEV", "ART_ID", ""},
    {"QJ_JAADRNUM", "KITA_ID", "QJ_KITA"},
    {"QJ_JAADRNUM", "ADR_ID", "QJ_ADR"},
    // Households, children and contracts. BEK_ID and FEK_ID number the calculation values
    // (QJ_CALCW.NUM), which no generator draws.
    {"QJ_ELTHIS", "BEK_ID", ""},
    {"QJ_ELTHIS", "FEK_ID", ""},
    {"QJ_ELTHIS", "PERSONENANZ", "QJ_BEISTUFE_S"},  // the column of the income levels
    {"QJ_ELTHIS", "BTEMPLATE", "QJ_CALCT"},
    {"QJ_ELTHIS", "FTEMPLATE", "QJ_CALCT"},
    {"QJ_ELTERN", "BEZIRK", "QJ_UNIVERS"},
    {"QJ_ELTERN", "ARCHIVIERT_LBID", "QJ_LOGBUCH"},
    {"QJ_KIND", "KITA_ID", "QJ_KITA"},
    {"QJ_KIND", "BEZIRK_ID", "QJ_UNIVERS"},
    {"QJ_KIND", "GRP_ID", "QJ_GRUPPE"},
    {"QJ_KIND", "KLASSE_ID", "QJ_KLASSE"},
    {"QJ_KIND", "XKINDHIS_ID", "QJ_KINDHIS"},
    {"QJ_KIND", "XBEITRAG_ID", "QJ_BEITRAG"},
    {"QJ_KIND", "XERSTERVERTRAG_ID", "QJ_KINDHIS"},
    {"QJ_KIND", "ANMELDKITA", "QJ_KITA"},               // the facility asked for
    {"QJ_KIND", "ANMELDBEITRAGSART", "QJ_BEITRAG"},
    {"QJ_KIND", "ARCHIVIERT_LBID", "QJ_LOGBUCH"},
    {"QJ_KIND", "EB1STELL", "QJ_UNIVERS"},
    {"QJ_KIND", "EB2STELL", "QJ_UNIVERS"},
    {"QJ_KIND", "STAATSANG", "QJ_UNIVERS"},
    {"QJ_KIND", "HERKUNFT", "QJ_UNIVERS"},
    {"QJ_KIND", "SPRACHE", "QJ_UNIVERS"},
    {"QJ_KIND", "KONFESSION", "QJ_UNIVERS"},
    {"QJ_KIND", "BEHINDERUNG", "QJ_UNIVERS"},
    {"QJ_KIND", "KRITERIUM", "QJ_UNIVERS"},
    {"QJ_KIND", "KRITERIUM2", "QJ_UNIVERS"},
    {"QJ_KIND", "BEITRARTBA", "QJ_UNIVERS"},
    {"QJ_KIND_U", "UNTERLAGENART", "QJ_UNIVERS"},
    {"QJ_KINDHIS", "ELT_ID", "QJ_ELTERN"},
    {"QJ_KINDHIS", "BEK_ID", ""},
    {"QJ_KINDHIS", "GRUPPEALT", "QJ_GRUPPE"},   // the group a deregistration undone goes back to
    {"QJ_KINDHIS", "NACHGRUPPE", "QJ_GRUPPE"},
    {"QJ_KINDHIS", "BEITABORT", "QJ_UNIVERS"},  // the fee place, as QJ_KITA.BEITABORT
    {"QJ_KINDHIS", "ELTHISPERSONENANZ", "QJ_BEISTUFE_S"},
    {"QJ_KINDHIS", "BTEMPLATE", "QJ_CALCT"},
    {"QJ_KINDHIS", "HPZ_PKREIS", "QJ_UNIVERS"},
    {"QJ_KINDV", "ART_ID", ""},
    {"QJ_KINDZUS", "ELT_ID", "QJ_ELTERN"},
    {"QJ_KINDZUSX", "BEITAB_ID", "QJ_BEITAB"},
    {"QJ_WPIMPORT", "BEITRAG_ID", "QJ_BEITRAG"},
    {"QJ_KINDBEHIN", "BEHINDERUNG_ID", "QJ_UNIVERS"},
    {"QJ_KINDFOERD", "FOERDERUNG_ID", "QJ_UNIVERS"},
    {"QJ_KINDBRENNP", "BRENNPUNKT", "QJ_UNIVERS"},  // code list 67
    {"QJ_BEOB", "BOGEN_ID", ""},  // sheets 1 to 4 of the program
    // Fee places, fee kinds, fee tables and prices.
    {"QJ_BEIORT", "ORT_ID", "QJ_UNIVERS"},
    {"QJ_BEIORTV", "ART_ID", ""},
    {"QJ_BEISTUFE_S", "ORT_ID", "QJ_UNIVERS"},
    {"QJ_BEISTUFE", "BEISTUFE_Z_ID", "QJ_BEISTUFE_Z"},
    {"QJ_BEISTUFE", "PERSONENANZ", "QJ_BEISTUFE_S"},
    {"QJ_BEITRAG", "ORT_ID", "QJ_UNIVERS"},
    {"QJ_WOCHENV", "ELT_ID", "QJ_ELTERN"},
    {"QJ_WOCHENVX", "PREIS_ID", "QJ_PREISE"},
    // Debits, payers, payments, meal money and dunning.
    {"QJ_BEILIS", "ELT_ID", "QJ_ELTERN"},
    {"QJ_BEILIS", "KITA_ID", "QJ_KITA"},
    {"QJ_BEILISX", "KIND_ID", "QJ_KIND"},
    {"QJ_BEILISX", "ELT_ID", "QJ_ELTERN"},
    {"QJ_BEILISY", "KIND_ID", "QJ_KIND"},
    {"QJ_BEILISY", "ELT_ID", "QJ_ELTERN"},
    {"QJ_BEILISY", "QUELLE_ID", "QJ_KINDHIS", "QUELLE", "'V'"},  // the contract
    {"QJ_BEILISY", "QUELLE_ID", "QJ_KINDZUS", "QUELLE", "'W'"},  // the additional contract
    {"QJ_BEILISY", "BEITAB_ID", "QJ_BEITAB"},
    {"QJ_BEILISZ", "ELT_ID", "QJ_ELTERN"},
    {"QJ_BEILISZ", "KIND_ID", "QJ_KIND"},
    {"QJ_BEILISZ", "PREIS_ID", "QJ_PREISE"},
    {"QJ_BEILISE", "ELT_ID", "QJ_ELTERN"},
    {"QJ_BEILISE", "DTA_ID", "QJ_DTA"},
    {"QJ_BEILISEX", "BEILISX_ID", "QJ_MAHNG", "POSART", "'M'"},  // a dunning fee
    {"QJ_BEILISEX", "BEILISX_ID", "QJ_BEILISX"},                 // else a debit position
    {"QJ_BEILISEX", "KIND_ID", "QJ_KIND"},
    {"QJ_BEILISEX", "ELT_ID", "QJ_ELTERN"},
    {"QJ_BEIZAHL", "ELT_ID", "QJ_ELTERN"},
    {"QJ_BEIZAHL", "KINDHIS_ID", "QJ_KINDHIS"},
    {"QJ_BEIZAHL", "LAUF_ID", "QJ_UNIVERS"},
    {"QJ_XBESCHEID", "ELT_ID", "QJ_ELTERN"},
    {"QJ_ESSENGELD", "PLANER_ID", "QJ_PLANER"},
    {"QJ_ESSENGADR", "PLANER_ID", "QJ_PLANER"},
    {"QJ_MAHNK", "KIND_ID", "QJ_KIND"},
    {"QJ_MAHNK", "KITA_ID", "QJ_KITA"},
    {"QJ_MAHNX", "BEILISX_ID", "QJ_BEILISX"},
    {"QJ_MAHNX", "KIND_ID", "QJ_KIND"},
    {"QJ_MAHNX", "ELT_ID", "QJ_ELTERN"},
    // Payment runs, invoices and export runs.
    {"QJ_DTA", "LAUFART_ID", "QJ_UNIVERS"},  // the MICOS run of the facilities (MICOSLAUF)
    {"QJ_DTA", "EINREICHER_KITA", "QJ_KITA"},  // 0: every facility
    {"QJ_DTAY", "KOSTENST_ID", "QJ_UNIVERS"},
    {"QJ_DTAX", "BEILISX_ID", "QJ_BEILISX"},
    {"QJ_DTAIBAN", "KIND_ID", "QJ_KIND"},
    {"QJ_RECH", "ELT_ID", "QJ_ELTERN"},
    {"QJ_RECH", "KIND_ID", "QJ_KIND"},
    {"QJ_DAVONX", "DAVON_ID", "QJ_DAVON"},
    {"QJ_XKTLAUF", "PARENT_ID", "QJ_XKTLAUF"},
    {"QJ_XKTLAUF", "FUER_KITA", "QJ_KITA"},  // 0: every facility
    {"QJ_XKTLAUFX", "BEITRAG_ID", "QJ_BEITRAG"},
    {"QJ_XKTLAUFX", "BEITAB_ID", "QJ_BEITAB"},
    {"QJ_XKTLAUFX", "KITA_ID", "QJ_KITA"},
    // Staff, shifts, attendance and organiser.
    {"QJ_MITHIS", "KITA_ID", "QJ_KITA"},
    {"QJ_MITHIS", "BELEGUNGSART", "QJ_UNIVERS"},
    {"QJ_MITHIS", "VERGUETUNG", "QJ_UNIVERS"},
    {"QJ_MITHIS", "BEFRISTUNGSGRUND", "QJ_UNIVERS"},
    {"QJ_MITHIS", "VERTRAGSART", "QJ_UNIVERS"},
    {"QJ_MITHIS", "ARBEITSSTATUS", "QJ_UNIVERS"},
    {"QJ_MITHIS", "ARBEITSZEIT", "QJ_UNIVERS"},
    {"QJ_MITHIS", "ARBEITSWEISE", "QJ_UNIVERS"},
    {"QJ_MITHIS", "STELLENPLAN", "QJ_UNIVERS"},
    {"QJ_MITHIS", "WECHSELGRUND", "QJ_UNIVERS"},
    {"QJ_MITANW", "ANW_ID", "QJ_UNIVERS"},
    {"QJ_MITANW", "GRP_ID", "QJ_GRUPPE"},
    {"QJ_SCHICHT", "KITA_ID", "QJ_KITA"},
    {"QJ_SCHICHTE", "ART_ID", ""},
    {"QJ_SCHICHTE", "GRP_ID", "QJ_GRUPPE"},
    {"QJ_PLANER", "PERSON_ID", "QJ_KITA", "ART", "'X'"},
    {"QJ_PLANER", "PERSON_ID", "QJ_ADR", "ART", "'M'"},
    {"QJ_PLANER", "PERSON_ID", "QJ_KIND", "ART", "'K'"},
    {"QJ_TODO", "KITA_ID", "QJ_KITA"},
    {"QJ_TERMIN", "KITA_ID", "QJ_KITA"},
    {"QJ_TERMIN", "ADRGRP_ID", "QJ_UNIVERS"},
    {"QJ_WIEDERV", "WVFUERWEN_ID", "QJ_ADR", "WVART", "'A','M'"},
    {"QJ_WIEDERV", "WVFUERWEN_ID", "QJ_ELTERN", "WVART", "'E'"},
    {"QJ_WIEDERV", "WVFUERWEN_ID", "QJ_KIND", "WVART", "'K'"},
    {"QJ_WIEDERV", "WVUSER_ID", "QJ_WVUSER"},
    {"QJ_WIEDERV", "WVGRUND", "QJ_UNIVERS"},
    {"QJ_NOTIZ", "ART_ID", "QJ_UNIVERS"},
    // Letters, mail, blog and cash book.
    {"QJ_BRIEFADR", "BETRIFFT_ID", "QJ_ELTERN QJ_KIND"},
    {"QJ_MAIL", "ADRGRP_ID", "QJ_UNIVERS"},
    {"QJ_MAIL", "NURFUERKITA_ID", "QJ_KITA"},
    {"QJ_BLOGK", "VATER_ID", "QJ_BLOGK"},
    {"QJ_BLOGT", "TEMPLATE_ID", "QJ_UNIVERS"},
    {"QJ_KUBUDGET", "KAT_ID", "QJ_KUBKAT"},
    {"QJ_KUBPROJEKT", "OBER_ID", "QJ_KUBPROJEKT"},
    {"QJ_KUBSTATX", "QUELLE_ID", "QJ_KUBKAT", "QUELLE", "21"},
    {"QJ_KUBSTATX", "QUELLE_ID", "QJ_KUBKST", "QUELLE", "22"},
    {"QJ_KUBSTATX", "VATER_ID", "QJ_KUBSTATX"},
    {"QJ_INVENTAR", "ART", "QJ_UNIVERS"},
    {"QJ_INVENTAR", "EIGENTUM", "QJ_UNIVERS"},
    {"QJ_INVENTAR", "INTERVALL", "QJ_UNIVERS"},
    {"QJ_INVENTAR", "STANDORT", "QJ_UNIVERS"},
    {"QJ_INVENTAR", "ABSCHREIBUNG", "QJ_UNIVERS"},
    // Statistics and data exchange.
    {"QJ_STATKX", "KITA_ID", "QJ_KITA"},
    {"QJ_STATKX", "GRP_ID", "QJ_GRUPPE"},
    {"QJ_STATKX", "WAS_ID", ""},                        // what is counted, numbered by the program
    {"QJ_STATKX", "WERT_ID", "QJ_BEITRAG", "WAS_ID", "1"},  // fee kinds
    {"QJ_STATKX", "WERT_ID", "QJ_UNIVERS"},              // else code-list entries
    {"QJ_STATKB", "KITA_ID", "QJ_KITA"},
    {"QJ_STATKB", "GRP_ID", "QJ_GRUPPE"},
    {"QJ_STATKBS", "KITA_ID", "QJ_KITA"},
    {"QJ_STATKBS", "GRP_ID", "QJ_GRUPPE"},
    {"QJ_STATDRESDEN", "KITA_ID", "QJ_KITA"},
    {"QJ_STATDRESDEN", "KIND_ID", "QJ_KIND"},
    {"QJ_STATDRESDEN", "ELT_ID", "QJ_ELTERN"},
    {"QJ_STATDRESDEN", "BEITAB_ID", "QJ_BEITAB"},
    {"QJ_STATDRESDEN", "BEITRAG_ID", "QJ_BEITRAG"},
    {"QJ_XBELEGUNG", "BEITRAG_ID", "QJ_BEITRAG"},
    {"QJ_POSTEINGX", "QUELLE_ID", ""},  // the kind of the id in ID_3X
    // A child, household, staff member or contract; the numbers of those kinds are not known.
    {"QJ_POSTEINGX", "ID_3X", "QJ_KIND QJ_ELTERN QJ_ADR QJ_KINDHIS"},
    {"QJ_POST2X", "KITA_ID", "QJ_KITA"},
    {"QJ_POST2X", "QUELLE", ""},  // the kind of the id in ID_3X, numbered as QJ_OLDNUM.QUELLE_ID
    {"QJ_POST2X", "ID_3X", "QJ_ADR", "QUELLE", "1,2,7,8"},
    {"QJ_POST2X", "ID_3X", "QJ_ELTERN", "QUELLE", "3"},
    {"QJ_POST2X", "ID_3X", "QJ_KIND", "QUELLE", "4"},
    {"QJ_POST2X", "ID_3X", "QJ_GRUPPE", "QUELLE", "6"},
    // Numbers taken over from the older generation, by the source numbers of the deletions.
    {"QJ_OLDNUM", "NEUE_ID", "QJ_ADR", "QUELLE_ID", "1,2,7,8"},
    {"QJ_OLDNUM", "NEUE_ID", "QJ_ELTERN", "QUELLE_ID", "3"},
    {"QJ_OLDNUM", "NEUE_ID", "QJ_KIND", "QUELLE_ID", "4"},
    {"QJ_OLDNUM", "NEUE_ID", "QJ_GRUPPE", "QUELLE_ID", "6"},
    {"QJ_OLDNUM", "NEUE_ID", "QJ_CALCT QJ_CALCW", "QUELLE_ID", "11"},
    {"QJ_OLDNUM", "QUELLE_ID", ""},
    {"QJ_EXTNUM", "INTERNE_ID", "QJ_KIND QJ_KINDHIS QJ_ADR"},  // by QUELLE_ID; only 4 (children) is known
    {"QJ_EXTNUM", "QUELLE_ID", ""},
    {"QJ_EXTNUM", "VERFAHREN_ID", ""},
};

// The integer columns without a key that name no row: counts, flags, colours, sort numbers,
// kinds and levels the program fixes, codes of other systems, and the code-list columns that
// hold an entry's short name (STA_BERLIN and the like). Per table, the columns separated by
// blanks.
const struct {
    // A second row for the same table would do no harm, as the rows are only strung together into
    // one list.
    const char *Tabelle;
    // Exactly one blank between two names: ZahlenspaltenOhneZiel splits here without skipping
    // empty parts, so a doubled blank would add an entry with a table and no column.
    const char *Felder;
} Zahlen[] = {
    {"QJ_UNIVERS", "FARBE MUSTER"},
    {"QJ_PARHIS", "ART"},
    {"QJ_LOGBUCH", "KATEGORIE"},
    {"QJ_SELECTID", "QUELLE"},
    {"QJ_SQL", "WOFUER ENABLED"},
    {"QJ_GROUPBOX", "SICHTBAR NOTWENDIG"},
    {"QJ_RVMODULE", "FOLGE QUELLE"},
    {"QJ_DRUCKV", "SM_ARCHIVIEREN SM_MITBCC"},
    {"QJ_KITA", "MAXKINDER PLAETZE_V PLAETZE_N PLAETZE_G PLAETZE_B2 PLAETZE_B3 PLAETZE_U PLAETZE_K PLAETZE_H PLAETZE_EK PLAETZE_2T PLAETZE_3T ABGABEART_B ABGABEART_V ABGABEART_S ABGABEART_Z"},
    {"QJ_ADR", "ARCHIVIERT PASSWORT TOP10"},
    {"QJ_ADR_V", "HGFARBE VGFARBE"},
    {"QJ_ADR_U", "LFDNR"},
    {"QJ_GRUPPE", "MAXANZ MAXANZT MAXANZB FARBE GFKIBIZ"},
    {"QJ_GRUPPEOEFF", "LFDNR"},
    {"QJ_KLASSE", "STUFE"},
    {"QJ_ELTERN", "ARCHIVIERT OHNEEB2"},
    {"QJ_KIND", "ARCHIVIERT EB1BERECHTIGT EB2BERECHTIGT WEGFAHRDIENST"},
    {"QJ_KINDHIS", "BEITRAGSFREI BERECHNUNGSART PE_FLAG SANHALT_60VON KIBIZGRUPPENFORM KIBIZMITTAG"},
    {"QJ_KIND_U", "LFDNR"},
    {"QJ_KINDNOTFALL", "PRIO"},
    {"QJ_WPIMPORT", "DATENSATZ_TYP"},
    {"QJ_IMPFUNG", "ABJAHR ABMONAT"},
    {"QJ_BEOB", "ZEILE SPALTE SOLL_ALTER"},
    {"QJ_BEOBKIND", "IST_ALTER"},
    {"QJ_UNFALL", "QUELLE"},
    {"QJ_UNFALL_MIT", "QUELLE U_LOHNFORTZAHLUNG U_ARBEITEINGESTELLT U_ARBEITWAUFNAHME U_ISUNTERNEHMER U_ISAZUBI U_ISLEIHARBEITER"},
    {"QJ_BEIORT", "INFOMATAG BV_MODUS AUFNAHMETAG PROGVERSION"},
    {"QJ_BEISTUFE_Z", "EKSTUFE"},
    {"QJ_BEITRAG", "STA_BERLIN STA_BERLIN_P STA_DRESDEN_P STA_SN_P_2011 STA_BRANDENBURG_P MB_PLATZART STA_MV_BZEIT VSBFREI MB_WTAGE MB_WENDE MB_VORUNDNACHM MB_IGNORE EINGEWPAUSCHALE FFI_01 FFI_02 FFI_03"},
    {"QJ_BEITAB", "INAKTIV"},
    {"QJ_CALCT", "BREITE"},
    {"QJ_CALCF", "SPALTE ZEILE FORMAT ZELLENART FARBE BREITE"},
    {"QJ_CALCW", "NUM"},
    {"QJ_PREISE", "WOFUER UPOSART STATKAT_1 STATKAT_2 STATKAT_3 STATKAT_4"},
    {"QJ_WOCHENVX", "WOCHENTAG"},
    {"QJ_BEILISX", "UPOSART MAHNSTUFE"},
    {"QJ_BEILISY", "UPOSART"},
    {"QJ_BEILISZ", "UPOSART"},
    {"QJ_BEIZAHL", "UPOSART KINDHIS_ART"},
    {"QJ_XBESCHEID", "UPOSART"},
    {"QJ_EGEINGABE", "QUELLE ANZAHL UPOSART"},
    {"QJ_MAHNK", "MAHNSTUFE"},
    {"QJ_MAHNG", "MAHNSTUFE"},
    {"QJ_MAHNX", "MAHNSTUFE"},
    {"QJ_DTA", "CSATZANZ SUMKONTO SUMBLZ DTAFUER AUSGABEFORMAT CXFIBU_FUERKUNDE DATEV_FUERKUNDE INFOMA_FUERKUNDE MICOS_FUERKUNDE SEPA_FUERKUNDE SEPA_SEQTP SEPA_OHNEBIC"},
    {"QJ_REX", "LFD POSART"},
    {"QJ_DIREX", "LFDNR"},
    {"QJ_SAGELAUF", "LFDNR"},
    {"QJ_XKTLAUF", "ART"},
    {"QJ_FRFAELLE", "STATUS"},
    {"QJ_MITHIS", "URLAUB ZEITKONTO PE_FLAG"},
    {"QJ_MITX", "LFDNR"},
    {"QJ_MITANW", "MINUTEN PAUSE SOLLMINUTEN"},
    {"QJ_MITURLAUB", "URLAUB ALTERURLAUB"},
    {"QJ_SCHICHTX", "WOCHENTAG MINUTEN PAUSE"},
    {"QJ_SCHICHTE", "MINUTEN PAUSE"},
    {"QJ_KALSTA", "FARBE ENABLED"},
    {"QJ_TODO", "PRIO PRIVAT"},
    {"QJ_TERMIN", "WIEDERH FARBE ZEITRAUMGILT PRIVAT"},
    {"QJ_WIEDERV", "PRIO"},
    {"QJ_WVUSER", "EREIGNIS ZEITPUNKT VORNACH EINHEIT"},
    {"QJ_NOTIZ", "AKTUELL PRIVAT"},
    {"QJ_VERSADR", "TEILNAHME"},
    {"QJ_BRIEFADR", "QUELLE"},
    {"QJ_MAIL", "ART MITANREDE"},
    {"QJ_BLOGK", "LFDNR EBENE HOEHE BREITE"},
    {"QJ_KUB", "IMPORTENABLED"},
    {"QJ_KUBEA", "IGNORIEREN MONATLICH"},
    {"QJ_KUBSTAT", "WOFUER"},
    {"QJ_KUBSTATX", "QUELLE LFDNR EBENE"},
    {"QJ_STATKX", "WERT_INT"},
    {"QJ_STATKB", "ALTERSGRUPPE BEITRAGSGRUPPE WERT_INT"},
    {"QJ_STATKBS", "WERT_INT"},
    {"QJ_STATDRESDEN", "ANZAHL GEORDNETNACH"},
    {"QJ_XBELEGUNG2", "VF VN VS VFS NF NN NS NFS GF GN GS GFS T2B T3B EKG ESSEN INTEGR"},
};

}  // namespace

// The text serves twice in THoechsteWerte: as the argument of MAX and, behind the table name, as
// the key under which the result is kept. Equal columns must therefore give equal texts, and two
// entries with the same text are asked of the database once.
QString TIdSpalte::Ausdruck() const
{
    if (ArtFeld.isEmpty())
        return Feld;
    // There is no ELSE, so rows of other kinds yield NULL, which MAX passes over. QJ_LOCK.SATZ_ID
    // becomes CASE WHEN QUELLE_ID IN (3) THEN SATZ_ID END. The condition sits in the expression
    // and not in a WHERE, because one statement reads the maxima of several columns of a table and
    // a WHERE would filter the rows for all of them. The arg call with three values replaces in
    // one pass, so inserted text is not searched for place markers again.
    return QStringLiteral("CASE WHEN %1 IN (%2) THEN %3 END").arg(ArtFeld, Arten, Feld);
}

// Keeps the order of Eintraege and also the entries without a target, so that a caller can tell a
// column known to name no row from one that is not listed.
const QList<TSpalteOhneSchluessel> &SpaltenOhneSchluessel()
{
    // The lambda runs once, on the first call; later calls get the same list, so the returned
    // reference stays good while the program runs.
    static const QList<TSpalteOhneSchluessel> spalten = [] {
        QList<TSpalteOhneSchluessel> liste;
        // The inner braces fill TIdSpalte by position, and its order differs from TEintrag, where
        // Ziele stands between Feld and ArtFeld. Splitting "QJ_ELTERN QJ_KIND" gives two targets.
        // Skipping empty parts matters for entries without a target: they get an empty list, where
        // a plain split would give one nameless target and SpaltenMitIds would open a group for
        // it.
        for (const TEintrag &e : Eintraege)
            liste.append({{QString::fromLatin1(e.Tabelle), QString::fromLatin1(e.Feld), QString::fromLatin1(e.ArtFeld),
                           QString::fromLatin1(e.Arten)},
                          QString::fromLatin1(e.Ziele).split(u' ', Qt::SkipEmptyParts)});
        return liste;
    }();
    return spalten;
}

// GeneratorenHeben looks up a group by the generator's name, so a group takes effect there only
// when the definition has a generator named like the table.
QHash<QString, QList<TIdSpalte>> SpaltenMitIds(const TJqnIBDef &Definition)
{
    // The groups have no order among themselves, but within a group the columns stay in the order
    // they were appended, which callers depend on.
    QHash<QString, QList<TIdSpalte>> spalten;
    const TIBdefTableCollection &tabellen = Definition.Table();
    // Needs a loop of its own, finished before any key is looked at. A key of an early table may
    // point to a later one, and its column would then open the group ahead of ID. GeneratorenHeben
    // takes the first column as the table itself and drops the generator when the database lacks
    // it. ID is entered without asking the definition whether the table has such a column.
    for (int t = 0; t < tabellen.Count(); ++t)
        spalten[tabellen.Items(t)->Name()].append({tabellen.Items(t)->Name(), QStringLiteral("ID"), {}, {}});
    for (int t = 0; t < tabellen.Count(); ++t) {
        const TTableItem *tabelle = tabellen.Items(t);
        // A table with two keys to the same target adds both columns to that target's group, and a
        // key to its own table lands in its own group.
        for (int k = 0; k < tabelle->ForeignKeys().Count(); ++k) {
            const TForeignKeyItem *schluessel = tabelle->ForeignKeys().Items(k);
            // A key on another column holds that column's values, which say nothing about the ids
            // a generator has drawn. The comparison is exact, in case as well, so a reference to
            // several columns does not match either.
            if (schluessel->ReferenceField() == u"ID")
                spalten[schluessel->ReferenceTable()].append({tabelle->Name(), schluessel->Field(), {}, {}});
        }
    }
    // Entries without targets add nothing here, and one with several is added to each:
    // QJ_BRIEFADR.BETRIFFT_ID goes to QJ_ELTERN and to QJ_KIND, so its highest value counts for
    // both generators. A target must be spelled like a table of the definition, because the index
    // operator would otherwise create a group that does not begin with an ID.
    for (const TSpalteOhneSchluessel &s : SpaltenOhneSchluessel())
        for (const QString &ziel : s.Ziele)
            spalten[ziel].append(s.Spalte);
    return spalten;
}

// The row for QJ_UNIVERS with "FARBE MUSTER" becomes QJ_UNIVERS.FARBE and QJ_UNIVERS.MUSTER. A
// column that can name a row belongs in Eintraege instead, since SpaltenMitIds does not look at
// this list and its ids would not count.
const QStringList &ZahlenspaltenOhneZiel()
{
    static const QStringList spalten = [] {
        QStringList liste;
        // The parts are copies held by the list that split returns, and the inner loop keeps that
        // list alive, so the temporary string they came from may go before the loop body runs.
        for (const auto &z : Zahlen)
            for (const QString &feld : QString::fromLatin1(z.Felder).split(u' '))
                liste << QString::fromLatin1(z.Tabelle) + u'.' + feld;
        return liste;
    }();
    return spalten;
}
