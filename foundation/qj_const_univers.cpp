/*
 * Holds the fixed table that describes the user-maintained code lists, and answers look-ups in it
 * by list number. Both functions go through one linear search: GetUniversTitelRecord copies the
 * matching row, and GetUniversTitel calls it and cuts the area off the title. The tables are
 * constants with static storage and nothing here changes them, so the look-ups need no set-up call
 * and keep no state between calls. An unknown number is no error; it comes back as an empty record
 * or an empty text.
 */
#include "qj_const_univers.h"

#include "vz7_str_fields.h"

// The rows stand in display order, not by number: 70 follows 8, 73 follows 11 and 71 follows 36.
// Index and number therefore differ, for example index 8 holds list 70 and index 13 holds list 12,
// so a row must be found through Nr. Each Nr occurs once, but Feld does not identify a row:
// UNTERLAGENART serves 70 and 71, ARBSTATUS 30 and 34, KITAGRUPPENART 41 and 69. A new row needs
// the array size raised here and in the header; a size larger than the number of rows compiles and
// leaves blank records with Nr 0 at the end.
constinit const std::array<TUniversTitelRecord, 69> UniversTitel = {{
    {1, u"Kind: Staatsangehörigkeit", u"", u"STAATSANG", true},
    {2, u"Kind: Herkunftsland", u"", u"HERKUNFT", true},
    {3, u"Kind: Sprache", u"Sprache, die haupsächlich im Elternhaus gesprochen wird.", u"SPRACHE", true},
    {4, u"Adresse: Familienstand", u"", u"FAMILIENSTAND", true},
    {5, u"Adresse: Konfession", u"", u"KONFESSION", true},
    {6, u"Kind: Stellung zum Kind", u"", u"STELLUNGZKIND", true},
    {7, u"Kind: Anmeldekriterium", u"", u"ANMELDKRITERIUM", true},
    {8, u"Kind: Auswahlkriterium", u"", u"KINDKRITERIUM2", true},
    {70, u"Kind: Unterlagenart zum Kind", u"", u"UNTERLAGENART", true},
    {9, u"Beitrag: Beitragsort", u"", u"OFBVBEITABORT", true},
    {10, u"Beitrag: MICOS-Lauf/Diamant-Lauf/Kassenlauf", u"Zusammenfassung von mehreren Einrichtungen zum gemeinsamen  Kassenlauf", u"ZBVMICOSLAUFART", true},
    {11, u"Adresse: Zahlart", u"", u"ZAHLART", false},
    {73, u"Adresse: Zahler-Kassenlaufmerkmal", u"Bei welchem Kassenlauf (SEPA) soll der Zahler berücksichtigt werden.", u"", true},
    {12, u"Einrichtung: Kostenstelle der Einrichtung", u"", u"KITAKOSTENST", true},
    {13, u"Adresse: statistischer Bezirk", u"", u"BEZIRK", true},
    {14, u"Adresse: Adressart", u"", u"ADRESSART", false},
    {15, u"Beitrag: Vertragsart", u"A-Anmeldung, B-Aufnahme, U-Ummeldung, Z-Abmeldung", u"VERTRAGSART", false},
    {16, u"Adresse: Bankleitzahl", u"", u"BANKLEITZAHL", false},
    {17, u"Kind: Behinderung", u"", u"BEHINDERUNG", true},
    {18, u"Kind: Betreuungszeit", u"V-Vormittatgs, N-Nachmittags, G-Ganztags", u"BETREUVNG", false},
    {19, u"Beitrag: Freistellungsgrund", u"N-nicht freigestellt, E-befreit wegen geringem Einkommen", u"BV_FREISTELL", false},
    {20, u"Adresse: Strassen", u"z.B. Hauptstr. = Hauptstraße", u"STRASSEN", true},
    {21, u"Adresse: PLZ/Ort", u"z.B. 01067 = Dresden", u"PLZORT", true},
    {22, u"Beitrag: Positionsart in der Beitragsverwaltung", u"B-Beitrag;Z-Zusätzliche Betreuung;V-Verpflegung;S-sonst. Kosten", u"BV_POSART", false},
    {23, u"Beitrag: Berechnungsart für weitere Zahler in der Beitragsverwaltung", u"%,A,R,D", u"", false},
    {24, u"ToDo: Priorität in der ToDo-Liste", u"Priorität in der ToDo-Liste (eine Ziffer von 0 bis 9)", u"", true},
    {25, u"Wiedervorlage: Wiedervorlagegrund", u"Wiedervorlagegrund für Kinder, Eltern und Mitarbeiter", u"", true},
    {26, u"Adresse: Adressgruppen", u"Jede Adresse kann einer oder mehreren Adressgruppen zugeordnet werden.", u"", true},
    {27, u"Beitrag: Betreuung", u"Jeder Beitragsart kann eine Betreuungsart zugeordnet werden.", u"", false},
    {28, u"Mitarbeiter: Art des Mitarbeiters", u"P-Pädagogische Kraft; W-Witschaftskraft", u"MITKRAFTART", true},
    {29, u"Mitarbeiter: Art der Ausbildung (Schlüssel 3)", u"für Meldebogen", u"QUALIFIKATION", true},
    {30, u"Mitarbeiter: Belegungsart", u"Normal, Vertretung, Mutterjahr, Krankheit", u"ARBSTATUS", true},
    {31, u"Mitarbeiter: Befristungsgrund", u"Ersatz für Erziehungsurlaub, Krankheit ...", u"BEFRISTUNGSGR", true},
    {32, u"Mitarbeiter: Vergütung", u"S2 .. S13", u"VERGUETUNG", true},
    {33, u"Mitarbeiter: Arbeitsverhältnis", u"Befristet,Unbefristet", u"", true},
    {34, u"Mitarbeiter: Arbeitsstatus", u"Normal, Beurlaubt, Erziehungsurlaub", u"ARBSTATUS", true},
    {35, u"Mitarbeiter: Arbeitszeit", u"Vollzeit, Teilzeit", u"ARBZEIT", true},
    {36, u"Mitarbeiter: Beschäftigungsweise", u"nur vormittags, nur nachmittags, ganztags, ...", u"ARBWEISE", true},
    {71, u"Mitarbeiter: Unterlagenart zum Mitarbeiter", u"", u"UNTERLAGENART", true},
    {37, u"Beitrag: Statistik Betreuungszeit ", u"V Vormittags N Nachmittags G Ganztags Jeder Beitragsart kann eine Betreuungszeit zugeordnet werden.", u"", false},
    {38, u"Beitrag: Berechnung des Beitrags ", u"N - Normal; F - Faktor * Einkommen", u"", false},
    {39, u"Einrichtung: Zentraler Träger (Schlüssel 1)", u"für Meldebogen", u"KITAZENTRAEGER", true},
    {40, u"Einrichtung: Art der Einrichtung (Schlüssel 2)", u"für Meldebogen", u"KITAART", true},
    {41, u"Einrichtung: Art der Gruppen in der Einrichtung (Schlüssel 5)", u"für Meldebogen NRW", u"KITAGRUPPENART", true},
    {69, u"Einrichtung: benutzerdefinierte Kategorie der Gruppen in der Einrichtung", u"für Meldebogen NRW", u"KITAGRUPPENART", true},
    {42, u"Mitarbeiter: Art der Beschäftigung (Schlüssel 4)", u"für Meldebogen", u"STELLENPLAN", true},
    {43, u"Mitarbeiter: Grund des Wechsels auf diese Stelle", u"Vertretung für ", u"STELLENPLANGRU", true},
    {44, u"Beitrag: Statistikgruppe der Beitragsart", u"Welcher Statistikgruppe ist die Beitragsart zugeordnet.", u"", true},
    {45, u"Beitrag: Beitragsarten lt. BA", u"Beitragsart, die vom Bezirksamt zugeordnet wurden.", u"", true},
    {47, u"Einkommen: Textbaustein", u"Welcher Textbaustein soll im Bescheid für das Einkommen verwendet werden", u"", false},
    {48, u"Beitrag: Personalbedarfsgruppen entsprechen der Betreuungszeit (Berlin)", u"Welcher Personalbedarfsgruppen ist die Beitragsart zugeordnet.", u"", true},
    {49, u"Beitrag: Personalbedarfsgruppen für Dresdner Statistik (bis 2011)", u"Welcher Personalbedarfsgruppen ist die Beitragsart zugeordnet.", u"", true},
    {68, u"Beitrag: Personalbedarfsgruppen für Dresdner Statistik (ab 2011)", u"Welcher Personalbedarfsgruppen ist die Beitragsart zugeordnet.", u"", true},
    {53, u"Gruppe: Gruppenart für Meldebogen", u"T-Tagesstättengruppe, K-Keine Tagesstättengruppe", u"", false},
    {54, u"Inventar: Art", u"Festlegung der Art des Inventars (Spielgeräte,Möbel,Betriebsausstattung,Sonstiges).", u"INVART", true},
    {55, u"Inventar: Eigentumsart", u"Festlegung der Eigentumsart des Inventars (eigenes,gepachtet,geleast).", u"INVEIGENTUM", true},
    {56, u"Inventar: Inpektionsintervall", u"Festlegung der Inpektionsintervall (JJMMTT) des Inventars (000000-keine,000100-monatlich,010000-jährlich).", u"INVINTERVALL", true},
    {57, u"Inventar: Standort", u"Festlegung des Standortes des Inventars (Zimmernummer o.ä.).", u"", true},
    {58, u"Inventar: Abschreibungsart", u"Festlegung der Abschreibungsart des Inventars. (linear,degressiv,...)", u"", true},
    {59, u"Kind: Förderung", u"Förderstufen des Kindes (A..F) wird z.B. im Personalbedarf ausgewertet", u"", true},
    {60, u"Beitrag: Personalbedarfsgruppen entsprechen der Betreuungszeit (Brandenburg)", u"Welcher Personalbedarfsgruppen ist die Beitragsart zugeordnet.", u"", true},
    {61, u"Blog: Templates zur Erzeugung der Blog-Homepage", u"Alle verfügbaren Templates.", u"", true},
    {62, u"Beitrag: Berliner Einrichtung gehört zum Platzkostenbereich ", u"Ost oder West", u"", false},
    {63, u"Kassenbuch: Das Finanzkonto ist ein Kassenbuch oder ein Bankkonto", u"Kassenbuch oder Bankkonto", u"", false},
    {64, u"Vertrag: Personenkreis für Belegungsliste HPZ (Heilpädagogisches Zentrum)", u"", u"", true},
    {65, u"Einrichtung: Status als Familienzentrum  (Schlüssel 6)", u"für Meldebogen NRW", u"", true},
    {66, u"Mitarbeiter: Anwenderdefiniertes Kennzeichen", u"zum Filtern in der Mitarbeiteranzeige", u"", true},
    {67, u"Kind: Brennpunkt", u"für die Brennpunkthistorie", u"", true},
    {72, u"Notizen: Art der Notizen", u"es können zur Strukturierung weitere Notizarten angelegt werden", u"", true},
}};

// List 34 is "Mitarbeiter: Arbeitsstatus" in the table above. List 30 names the same field
// ARBSTATUS but has no row here, so an entry is identified by list number and short key together,
// not by the field.
constinit const std::array<TUniversKurzNichtAenderbarRecord, 1> UniversKurzNichtAenderbar = {{
    {34, u"N", u"N"},
}};

// Rec is overwritten on every path, so a caller may reuse one record for several look-ups without
// values of the previous one showing through. The copied text views point to string literals and
// stay valid for the whole run of the program.
void GetUniversTitelRecord(int Number, TUniversTitelRecord &Rec)
{
    // A search from the front is needed because the numbers are not sorted; a binary search or
    // direct indexing would return wrong rows.
    for (const TUniversTitelRecord &r : UniversTitel) {
        if (r.Nr == Number) {
            Rec = r;
            return;
        }
    }
    // No row matched. The default record has Nr 0, a number that no row uses, so a caller can tell
    // a miss by Nr.
    Rec = TUniversTitelRecord();
}

// Example: 21 has the title "Adresse: PLZ/Ort" and gives "PLZ/Ort". The area is lost in the
// result, so lists of different areas can look alike: 70 and 71 differ only in what follows
// "Unterlagenart zum".
QString GetUniversTitel(int Number)
{
    TUniversTitelRecord rec;
    GetUniversTitelRecord(Number, rec);
    const QString titel = rec.Titel.toString();
    // Every title in the table has exactly one colon, so at present this branch is taken only for
    // the empty title of an unknown number. It also lets a future title without an area come back
    // whole.
    if (!titel.contains(u':'))
        return titel;
    // Fields count from 0: field 0 is the area and field 1 the name. A second colon in a title
    // would start a field 2, and the text behind it would be missing from the result, so names in
    // the table should contain none.
    return GetCharField(titel, u':', 1);
}
