/*
 * Holds the program's fixed number, letter and name tables as constant data, followed by small
 * functions that translate or test stored values. The state functions let TLand look up a code or
 * number; BundeslandNrToName then uses the resulting 0-based id as a subscript into
 * Regionalisierung, so the row order of that table is part of the logic. The functions keep
 * nothing between calls and may be used in any order. A new row needs a larger array size here and
 * in the header: too many rows fail to compile, while too few leave zero-filled rows at the end.
 */
#include "vz7_const.h"

#include "TLand.h"

#include <algorithm>

// The tables are constant-initialised (constinit), so other units' static initialisers may
// read them without any order question.

constinit const std::array<TBundesland_Record, BundeslandAnzahl> Bundeslaender = {{
    {blBW, u"BW", u"Baden-Württemberg"},
    {blBY, u"BY", u"Bayern"},
    {blBE, u"BE", u"Berlin"},
    {blBB, u"BB", u"Brandenburg"},
    {blHB, u"HB", u"Bremen"},
    {blHH, u"HH", u"Hamburg"},
    {blHE, u"HE", u"Hessen"},
    {blMV, u"MV", u"Mecklenburg-Vorpommern"},
    {blNI, u"NI", u"Niedersachsen"},
    {blNW, u"NW", u"Nordrhein-Westfalen"},
    {blRP, u"RP", u"Rheinland-Pfalz"},
    {blSL, u"SL", u"Saarland"},
    {blSN, u"SN", u"Sachsen"},
    {blST, u"ST", u"Sachsen-Anhalt"},
    {blSH, u"SH", u"Schleswig-Holstein"},
    {blTH, u"TH", u"Thüringen"},
}};

// BundeslandNrToName subscripts this table with a 0-based id, so the rows must stay in ascending
// order without gaps. Rows 1 and 15 are spelled differently from Bundeslaender, so a name taken
// from one table does not compare equal to the name in the other for these two states.
constinit const std::array<TRegionalisierung_Record, BundeslandAnzahl> Regionalisierung = {{
    {1, u"BW", u"Baden Würtemberg"},
    {2, u"BY", u"Bayern"},
    {3, u"BE", u"Berlin"},
    {4, u"BB", u"Brandenburg"},
    {5, u"HB", u"Bremen"},
    {6, u"HH", u"Hamburg"},
    {7, u"HE", u"Hessen"},
    {8, u"MV", u"Mecklenburg-Vorpommern"},
    {9, u"NI", u"Niedersachsen"},
    {10, u"NW", u"Nordrhein-Westfalen"},
    {11, u"RP", u"Rheinland-Pfalz"},
    {12, u"SL", u"Saarland"},
    {13, u"SN", u"Sachsen"},
    {14, u"ST", u"Sachsen-Anhalt"},
    {15, u"SH", u"Schleswig Holstein"},
    {16, u"TH", u"Thüringen"},
}};

// Number and position part ways from the fourth row on: 8 stands at index 3 and 3 (monatlich) at
// index 4. A stored value must therefore be searched for in Nr; using it as a subscript would show
// the wrong text for 3 to 8.
constinit const std::array<TvzkTerminWiederH_Record, 9> TerminWiederholungen = {{
    {0, u"(keine Wiederholung)"},
    {1, u"wöchentlich"},
    {2, u"14 tägig"},
    {8, u"drei wöchig"},
    {3, u"monatlich"},
    {4, u"zwei monatlich"},
    {5, u"drei monatlich"},
    {6, u"halb jährlich"},
    {7, u"jährlich"},
}};

constinit const std::array<TAdressart_Record, 25> Adressarten = {{
    {QChar(u'0'), u"Eigene Adress des Benutzers"},
    {QChar(u'1'), u"1. Erziehungsberechtigte"},
    {QChar(u'2'), u"2. Erziehungsberechtigter"},
    {QChar(u'A'), u"Arzt"},
    {QChar(u'B'), u"Bediener des Programms"},
    {QChar(u'C'), u"Landkreis"},
    {QChar(u'D'), u"Schule"},
    {QChar(u'E'), u"Einrichtungen Kitas"},
    {QChar(u'F'), u"Lehrer"},
    {QChar(u'G'), u"auswärtige Gemeinde (BV_Kommune)"},
    {QChar(u'H'), u"Hersteller für Inventar"},
    {QChar(u'I'), u"Einzelintegration (für Jugendamt)"},
    {QChar(u'J'), u"Einzelintegration (für Jugendamt)"},
    {QChar(u'K'), u"Krankenkasse"},
    {QChar(u'L'), u"Lieferant für Inventar"},
    {QChar(u'M'), u"Mitarbeiter der Einrichtungen"},
    {QChar(u'N'), u"Unfallkasse"},
    {QChar(u'Q'), u"Kunde"},
    {QChar(u'S'), u"Sonstige"},
    {QChar(u'T'), u"Träger"},
    {QChar(u'V'), u"Adresse des Vereins"},
    {QChar(u'U'), u"BlogAutor"},
    {QChar(u'W'), u"Weitere Adressen zum Elternhaus / Kind"},
    {QChar(u'Y'), u"Gebäude zur Kita für Meldebogen Zevarov"},
    {QChar(u'Z'), u"Zahler"},
}};

// The numbers are unique but not ascending: 106 follows 100, and 704 to 706 come last, after 1500.
// Look a right up with a linear search over Nr. Moving a row changes only the listing order,
// whereas changing a number changes which right is meant.
constinit const std::array<TRecht_Record, 67> Rechte = {{
    {100, u"Bearbeiter verwalten"},
    {106, u"Rechte verwalten"},
    {105, u"Adressen bearbeiten"},
    {101, u"Eigene Adresse bearbeiten"},
    {104, u"Einrichtungen verwalten"},
    {102, u"Bankleitzahlen verwalten"},
    {103, u"Bearbeiter darf alle Druckvorlagen benutzen"},
    {901, u"Daten sichern (Backup)"},
    {902, u"Daten wiederherstellen (Restore)"},
    {903, u"Druckvorlagen verwalten"},
    {707, u"Wiedervorlagen verwalten"},
    {701, u"Posteingang verwalten"},
    {702, u"Postausgang verwalten"},
    {703, u"Mailinglisten verwalten"},
    {107, u"Serien-E-Mails verschicken"},
    {205, u"Kinder anzeigen"},
    {200, u"Kinder,Eltern,Gruppen anzeigen und bearbeiten"},
    {201, u"Kinder löschen"},
    {206, u"Kinder in andere Einrichtung verlegen"},
    {207, u"Kinder archivieren"},
    {204, u"medizinische Daten zum Kind"},
    {202, u"Kinderstatistik anzeigen"},
    {203, u"Kinderstatistik erstellen"},
    {300, u"Eltern anzeigen"},
    {302, u"Bankverbindung der Eltern anzeigen und bearbeiten"},
    {301, u"gesperrtes Elternhaus zur Bearbeitung freigeben"},
    {400, u"Mitarbeiter anzeigen"},
    {401, u"Mitarbeiterhistorie bearbeiten"},
    {402, u"Mitarbeiterdienstplan bearbeiten"},
    {403, u"Mitarbeiterstatistik anzeigen"},
    {404, u"Mitarbeiter Unfallanzeigen bearbeiten"},
    {1007, u"Beitragsverwaltung anzeigen"},
    {1000, u"in der Beitragsverwaltung arbeiten"},
    {1012, u"Beitragsverwaltung Zahlungseingang neu aufteilen"},
    {1010, u"das Personenkonto 2 bearbeiten"},
    {1001, u"Jahressoll erstellen"},
    {1011, u"Jahressoll für alle Jahre erstellen"},
    {1008, u"Jahresabschluss erstellen"},
    {1005, u"Verträge bearbeiten, die durch den Posteingang erzeugt wurden"},
    {1006, u"Alte Verträge bearbeiten"},
    {1009, u"mit Modul Kinderpositionen arbeiten"},
    {600, u"Kassen-Lauf anzeigen"},
    {601, u"Kassen-Lauf ausführen"},
    {602, u"Kassen-Lauf zurücknehmen / Sammelbezahlung löschen"},
    {500, u"Mahn-Lauf anzeigen"},
    {501, u"Mahn-Parameter bearbeitem"},
    {502, u"Mahn-Lauf ausführen"},
    {503, u"Mahn-Lauf zurücknehmen"},
    {1002, u"Bezahlung/Zahler(OP) bearbeiten"},
    {1003, u"Offene Posten Liste drucken"},
    {1004, u"Offene Posten bezahlen bis Stichtag"},
    {1101, u"Rechnungen bearbeiten"},
    {1100, u"Preise bearbeiten"},
    {1201, u"Inventar verwalten"},
    {1102, u"Essengeld verwalten"},
    {1103, u"Zusatzstunden verwalten"},
    {1300, u"Vereinsverwaltung"},
    {1301, u"Vereinsverwaltung - Kassierung"},
    {1400, u"Modul Kassenbuch und Budget benutzen"},
    {1401, u"Kassenbücher, Bankkonten und Budgets anlegen"},
    {1402, u"Kassenbücher anderer Bearbeiter bearbeiten"},
    {1403, u"Kassenbuch-Statistik anzeigen"},
    {1404, u"Kassenbuch-Statistik bearbeiten"},
    {1500, u"Modul Jugendamt"},
    {704, u"Modul Kinder von Lumo-Standardschnittstelle / Rodivadedu übernehmen"},
    {705, u"Modul Datenaustausch Wabenplan"},
    {706, u"Modul CSV-Export (Simba)"},
}};

// The numbers run from 0 to 21 without a gap, so number and position agree here. Append new kinds
// at the end with the next number to keep that.
constinit const std::array<TLogbuch_Record, 22> LogbuchArten = {{
    {0, u"Nop"},
    {1, u"Reorganisieren"},
    {2, u"Installiert am"},
    {3, u"Tägliche Aktualisierun"},
    {4, u"Druckvorlagen importiert"},
    {5, u"Beitragstabelle geändert"},
    {6, u"Druckzeit"},
    {7, u"Demodaten installiert"},
    {8, u"Monatliche Aktualisierung"},
    {9, u"Kita umbenannt"},
    {10, u"Adresse Bankverbindung geändert"},
    {11, u"Standardzahler geändert"},
    {12, u"Globale Parameter geändert"},
    {13, u"Aufruf mit SQL-Server"},
    {14, u"Postausgang am"},
    {15, u"BeilisX Ist geändert"},
    {16, u"Kita angelegt"},
    {17, u"Update eine Kita"},
    {18, u"Mailingliste"},
    {19, u"Kinder archiviert"},
    {20, u"SEPA-Lauf für Mitarbeiter"},
    {21, u"Trägerbeitrag eintragen"},
}};

// The modes 0 to 2 match their row positions, unlike the formats in the next table.
constinit const std::array<TKubBelegNummernModus_Record, 3> KubBelegNummernModi = {{
    {0, u"Belegnummern von Hand vergeben"},
    {1, u"Belegnummern pro Monat vergeben (gemeinsam für alle Finanzkonten)"},
    {2, u"Belegnummern pro Finanzkonto und Monat vergeben"},
}};

// The third row has number 3 at index 2. Used as a subscript, a stored 3 would read past the end
// of this three-row array, so the row has to be found by Nr.
constinit const std::array<TKubBelegNummernFormat_Record, 3> KubBelegNummernFormate = {{
    {0, u"Belegnummer JJJJMMxxxx ohne Leerzeichen"},
    {1, u"Belegnummer JJJJ MM xxxx mit Leerzeichen"},
    {3, u"Belegnummer JJJJ-MM-xxxx mit Bindestrich"},
}};

constinit const std::array<TDiRechRechnungsnummernModus_Record, 3> DiRechRechnungsnummernModi = {{
    {0, u"Rechnungsnummern von Hand vergeben"},
    {1, u"Rechnungsnummern pro Monat vergeben"},
    {2, u"Rechnungsnummern pro Jahr vergeben"},
}};

// Uses the same numbers as KubBelegNummernFormate, including the gap at 2, so the search by Nr
// applies here as well.
constinit const std::array<TDiRechRechnungsnummernFormat_Record, 3> DiRechRechnungsnummernFormate = {{
    {0, u"Rechnungsnummer JJJJMMxxxx ohne Leerzeichen"},
    {1, u"Rechnungsnummer JJJJ MM xxxx mit Leerzeichen"},
    {3, u"Rechnungsnummer JJJJ-MM-xxxx mit Bindestrich"},
}};

// Order matters, since the start-up works through the names from first to last. A comma forgotten
// between two names makes the compiler join both literals into one, and the array then ends with
// an empty view instead of a name. Removing a name without lowering the size has the same effect
// at the end.
constinit const std::array<QStringView, 147> DatenbankTabellen = {{
    u"QJ_PAR", u"QJ_KITA", u"QJ_ELTERN", u"QJ_KIND", u"QJ_UNIVERS", u"QJ_ADR", u"QJ_GRUPPE",
    u"QJ_KINDHIS", u"QJ_BEIORT", u"QJ_BEITRAG", u"QJ_BEITAB", u"QJ_BEILIS", u"QJ_BEILISX",
    u"QJ_ELTHIS", u"QJ_BEIZAHL", u"QJ_DTA", u"QJ_DTAY", u"QJ_DTAX", u"QJ_BEILISE", u"QJ_DRUCKV",
    u"QJ_STATUS", u"QJ_BLZ", u"QJ_CALCW", u"QJ_CALCF", u"QJ_CALCT", u"QJ_BEILISY", u"QJ_OLDNUM",
    u"QJ_POST2X", u"QJ_LOCK", u"QJ_MAHN", u"QJ_MAHNK", u"QJ_MAHNX", u"QJ_KINDHISV",
    u"QJ_KINDKRANKHEIT", u"QJ_KINDIMPFUNG", u"QJ_IMPFUNG", u"QJ_KRANKHEIT", u"QJ_STATK",
    u"QJ_STATKX", u"QJ_TERMIN", u"QJ_TODO", u"QJ_WIEDERV", u"QJ_MAHNG", u"QJ_BEILISEX",
    u"QJ_MITHIS", u"QJ_MITX", u"QJ_BRIEF", u"QJ_BRIEFADR", u"QJ_RICHVIEW", u"QJ_STATKB",
    u"QJ_BLOG", u"QJ_BLOGK", u"QJ_POSTEINGANG", u"QJ_STATKBS", u"QJ_RVMODULE",
    u"QJ_STATDRESDEN", u"QJ_PREISE", u"QJ_RECH", u"QJ_REX", u"QJ_BUENDENV", u"QJ_BUENDENVX",
    u"QJ_MITANW", u"QJ_KALSTA", u"QJ_PLANER", u"QJ_MITURLAUB", u"QJ_XBELEGUNG",
    u"QJ_XBELEGUNG2", u"QJ_BEISTUFE", u"QJ_BEISTUFE_S", u"QJ_BEISTUFE_Z", u"QJ_POSTEINGX",
    u"QJ_LOGBUCH", u"QJ_KINDBEHIN", u"QJ_KINDGRUPPE", u"QJ_MITGRUPPE", u"QJ_INVENTAR",
    u"QJ_INVINSP", u"QJ_ZE2CSV", u"QJ_ZE2CSVX", u"QJ_AUTOBVAKTENZ", u"QJ_ESSENGELD",
    u"QJ_EGEINGABE", u"QJ_BEOB", u"QJ_MAIL", u"QJ_KINDFOERD", u"QJ_KINDZUS", u"QJ_KINDZUSX",
    u"QJ_TAGEBUCH", u"QJ_BLOGT", u"QJ_VVWHIS", u"QJ_VVWKASSIERUNG", u"QJ_PREISHIS",
    u"QJ_GRUPPEOEFF", u"QJ_ADR_U", u"QJ_BEIMON", u"QJ_KUBKAT", u"QJ_KUB", u"QJ_KUBEA",
    u"QJ_KUBUDGET", u"QJ_FRFAELLE", u"QJ_BEISAMMEL", u"QJ_KLASSE", u"QJ_UNFALL", u"QJ_KUBKST",
    u"QJ_SQL", u"QJ_KUBSTAT", u"QJ_KUBSTATX", u"QJ_ESSENGADR", u"QJ_TERMINX",
    u"QJ_KINDMELDUNG", u"QJ_KINDBRENNP", u"QJ_BEIORTP", u"QJ_ADRMELDUNG", u"QJ_PARHIS",
    u"QJ_DIRECH", u"QJ_DIREX", u"QJ_ADR_PAR", u"QJ_KINDGUTSCHEIN", u"QJ_SCHICHT",
    u"QJ_SCHICHTX", u"QJ_SCHICHTE", u"QJ_BERLINPASS", u"QJ_KITA_PK", u"QJ_ROLLE",
    u"QJ_GROUPBOX", u"QJ_DAVON", u"QJ_DAVONX", u"QJ_KUBPROJEKT", u"QJ_EXTNUM",
    u"QJ_SAGELAUF", u"QJ_SAGELAUFX",
    u"QJ_UNFALL_MIT", u"QJ_KIND_U", u"QJ_DTAIBAN", u"QJ_XBSB", u"QJ_KINDHISA", u"QJ_BIC",
    u"QJ_NOTIZ", u"QJ_KINDKOMMUNE", u"QJ_BEOBHIS", u"QJ_VERS", u"QJ_VERSADR",
    u"QJ_XKTLAUF", u"QJ_XKTLAUFX",
    u"QJ_KINDPOS", u"QJ_KPIMPORT", u"QJ_WVUSER",
}};

// Default is handed back unchecked. As real numbers start at 1, a caller can pass 0 to recognise
// an unknown code: "SN" gives 13, while "sn" gives the default.
std::uint8_t BundeslandCodeToNr(const QString &Code, std::uint8_t Default)
{
    const std::optional<TLand> land = TLand::AusKuerzel(Code);
    return land ? static_cast<std::uint8_t>(land->Nr()) : Default;
}

// Takes the text from the 1-based table, so Nr 15 leads to id 14 and "Schleswig Holstein" without
// a hyphen. An invalid number falls back to BW here but to SN in BundeslandNrToIndex, so for such
// a number the two results name different states.
void BundeslandNrToName(int Nr, QString &Name)
{
    // toString copies the characters, so Name owns its text and does not refer to the table.
    Name = Regionalisierung[TLand::AusNr(Nr).value_or(TLand::BW).Id()].Name.toString();
}

// The result lies in 0 to 15 for every input and can be used as a subscript. A valid 13 and an
// invalid 0 both give 12, so a caller who must tell them apart has to check Nr first.
std::uint8_t BundeslandNrToIndex(int Nr)
{
    // Callers rely on getting a valid state; the program's home state stands in.
    return TLand::AusNr(Nr).value_or(TLand::SN).Id();
}

// The numbers are stored modes and the pick lists take their texts from here, so a changed text
// also changes what those lists show.
QString EssengeldModusText(int Modus)
{
    switch (Modus) {
    case 1: return QStringLiteral("Essengeld aus Vertrag");
    case 2: return QStringLiteral("Essengeld aus Anwesenheit (mit BV)");
    case 3: return QStringLiteral("Essengeld aus Eingabe (mit BV)");
    case 4: return QStringLiteral("Essengeld aus Eingabe (ohne BV)");
    case 5: return QStringLiteral("Essengeld aus Anwesenheit (ohne BV)");
    // Mode 0, working without meal money, ends up here too; its wording differs for children and
    // staff and is supplied by the pick lists.
    default: return QString();
    }
}

// The comparison covers the whole string and respects case: "v", "VG" and an empty kind all give
// false.
bool IsPosArtVGH(const QString &PosArt)
{
    return PosArt == u"V" || PosArt == u"G" || PosArt == u"H";
}
