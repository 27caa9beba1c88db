/*
 * Holds the fixed contents of the master tables as constants and has no logic of its own. The
 * string views point at literals, which live as long as the program, so readers may keep them
 * without copying. Because of constinit the tables are filled before any code runs and can be read
 * even during static initialisation elsewhere. The array sizes are repeated in the header and have
 * to change together with the rows: a surplus row does not compile, but a missing one leaves an
 * empty entry at the end.
 */
#include "dm_Init_Stammdaten.h"

// The position decides the id: index 0 becomes id 1 and index 5 id 6. Inserting or swapping names
// therefore gives other ids to the roles behind them, and whichever name stands first receives all
// rights.
constinit const std::array<QStringView, 6> InitRollen = {
    u"Superuser(in)",
    u"Bearbeiter(in) Kita",
    u"Bearbeiter(in) Beitragsverwaltung",
    u"Leiter(in) einer Einrichtung",
    u"Gruppenleiter(in)",
    u"inaktiv (ohne Rechte)",
};

// The bank code is text, like the other keys here, and not a number to calculate with.
constinit const TInitBank InitBank = {u"37050198", u"Sparkasse KölnBonn"};

// A status is unique only together with its Art: "A" and "K" exist for staff and for children, and
// "M" is a status of Art "K" as well as an Art itself. Lookups need both columns. The colour of
// "AU", 58, 110, 165, is stored as 58 + 28160 + 10813440 = 10841658. Public holidays, Saturdays
// and Sundays carry "N", while the closing days "UL" carry "J" despite the same Art "X".
constinit const std::array<TInitKalenderstatus, 19> InitKalenderstatus = {{
    {u"A", u"M", u"anwesend", 255, 255, 0, u"J"},
    {u"AU", u"M", u"Alter Urlaub", 58, 110, 165, u"J"},
    {u"BP", u"M", u"Blockunterricht", 128, 128, 0, u"J"},
    {u"D1", u"M", u"Dienstbefreiung 1", 128, 128, 0, u"J"},
    {u"D2", u"M", u"Dienstbefreiung 2", 128, 128, 0, u"J"},
    {u"FB", u"M", u"Fortbildung", 128, 128, 0, u"J"},
    {u"K", u"M", u"krank", 255, 0, 0, u"J"},
    {u"KU", u"M", u"Kur", 0, 255, 0, u"J"},
    {u"U", u"M", u"Urlaub", 0, 255, 0, u"J"},
    {u"A", u"K", u"anwesend", 255, 255, 0, u"J"},
    {u"M", u"K", u"anwesend (Mitagessen)", 255, 255, 0, u"J"},
    {u"E", u"K", u"fehlt entschuldigt", 128, 128, 0, u"J"},
    {u"F", u"K", u"fehlt unentschuldigt", 128, 128, 128, u"J"},
    {u"K", u"K", u"Krank", 255, 0, 0, u"J"},
    {u"ZK", u"M", u"Zeitkonto", 58, 110, 165, u"J"},
    {u"FT", u"X", u"Feiertage", 128, 0, 128, u"N"},
    {u"SA", u"X", u"Samstag", 192, 192, 192, u"N"},
    {u"SO", u"X", u"Sonntag", 192, 192, 192, u"N"},
    {u"UL", u"X", u"Urlaub (geschlossen)", 255, 0, 255, u"J"},
}};

// Sorted by rising age, with the first eleven rows counted in months alone. AbMonat may exceed 11:
// 0 years and 13 months means one year and one month, so the age in months is AbJahr * 12 +
// AbMonat, here 13, and 72 for the rows at 6 years.
constinit const std::array<TInitImpfung, 18> InitImpfungen = {{
    {u"1. Tetanus/Diphtherie/Keuchhusten/Hib", 0, 3},
    {u"1. Hepatitis B", 0, 3},
    {u"1. Polio", 0, 3},
    {u"2. Tetanus/Diphtherie/Keuchhusten/Hib", 0, 4},
    {u"3. Tetanus/Diphtherie/Keuchhusten/Hib", 0, 5},
    {u"2. Hepatitis B", 0, 5},
    {u"2. Polio", 0, 5},
    {u"4. Tetanus/Diphtherie/Keuchhusten/Hib", 0, 13},
    {u"3. Hepatitis B", 0, 13},
    {u"3. Polio", 0, 13},
    {u"1. Masern, Mumps, Röteln", 0, 15},
    {u"Auffrischung Tetanus/Diphtherie", 6, 0},
    {u"2. Masern, Mumps, Röteln", 6, 0},
    {u"Auffrischung Polio", 10, 0},
    {u"Auffrischung Tetanus/Diphterie", 11, 0},
    {u"Auffrischung Hepatitis B", 11, 0},
    {u"Röteln (Mädchen)", 11, 0},
    {u"Hepatitis B für ungeimpfte Jugendliche", 13, 0},
}};

// Plain names, since the one further column they need has the same value for all of them.
constinit const std::array<QStringView, 7> InitKrankheiten = {
    u"Masern", u"Keuchhusten", u"Mumps", u"Röteln", u"Windpocken", u"Hepatitis A", u"Scharlach",
};

// A single view and not an array, because only one category is written.
constinit const QStringView InitBlogKategorie = u"Standardkategorie";

// The order is shared with Stichworte: index 0 here and index 0 of each age both belong to column
// 1 of the sheet. Changing the order here alone would put keywords under the wrong area.
constinit const std::array<QStringView, 6> InitBeobachtungBereiche = {
    u"A Optische Wahrnehmung", u"B Handgeschick",         u"C Körperkontrolle",
    u"D Sprache",              u"E Akustische Wahrnehmung", u"F Sozialkontakt",
};

// Runs from the oldest age to the youngest, and the position gives the rows: index i fills rows 2
// * i + 1 and 2 * i + 2. "7,5" at index 0 takes rows 1 and 2, "6,5" at index 2 rows 5 and 6, and
// "0,5" at index 14 rows 29 and 30. An age added in the middle moves all younger ones down by two
// rows. Each age needs all six keywords, as a shorter list would compile and leave empty columns.
constinit const std::array<TInitBeobachtungAlter, 15> InitBeobachtungsbogen = {{
    {u"7,5", {u"Kennt die Uhr", u"Schneidet Figur aus", u"Nimmt 2 Stufen auf einmal", u"Gebraucht Ausreden",
              u"Kennt Jahreszeiten", u"Klopft beim Eintreten an"}},
    {u"7", {u"Erfaßt Bildhandlungen", u"Malt 10 Buchstaben ab", u"Einbeinsprung, 10 cm", u"Satz aus 3 Stichworten",
            u"Zeitbegriff Vorgestern", u"Zeigt Mitleid"}},
    {u"6,5", {u"Sieht Fehlendes auf Abbildung", u"Zeichnet Mann, 8 Teile", u"Auf Fersen gehen, 5 m",
              u"Definiert zwei Unterschiede", u"Raumbegriff: Vorletzter", u"Badet allein"}},
    {u"6", {u"Sortiert Längen 4 und 5 cm", u"Zieht sich allein an", u"10 Schlußsprünge vorwärts",
            u"Beschreibt Bildszene", u"Zeigt Ellbogen, Knie, Ferse", u"Sagt \"Sie\" zu Erwachsenen"}},
    {u"5,5", {u"Kennt 2 Münzen", u"Fängt zugeprellten Ball", u"Seiltänzergang vorwärts, 1 m",
              u"Fragt nach Wortbedeutung", u"Versteht: schnell/langsam", u"Übernimmt kleine Pflichten"}},
    {u"5", {u"Setzt 10 Formen ein", u"Schereschneiden an Linie", u"2 Hüpfer auf einem Bein",
            u"Spricht 4 Zahlen nach", u"Zeigt 3 genannte Berufe", u"Achtet auf sein Eigentum"}},
    {u"4,5", {u"Erkennt Verkleinerung", u"Schmiert Brot allein", u"5 x Seitensprünge über Linie",
              u"Sagt, was es heute tat", u"Versteht mehr/am meisten", u"Geht allein zu Nachbarn"}},
    {u"4", {u"Puzzle aus 2 Teilen", u"Knöpft auf und zu", u"Geht mit Armschwung", u"Gebraucht Nebensätze",
            u"Legt etwas auf, unter", u"Gibt Süßigkeiten ab"}},
    {u"3,5", {u"Orientiert sich draußen", u"Wickelt Bonbon aus", u"Fährt Dreirad, Gocart",
              u"Berichtet spontan Erlebnis", u"Hört Geschicht gespannt zu", u"Stellt viele Fragen"}},
    {u"3", {u"Unterscheidet 1 und viel", u"Faltet Papier", u"Beidbeinsprung von Treppe", u"Spricht mit Puppe, Teddy",
            u"Befolgt Doppelauftrag", u"Bringt gern andere zum Lachen"}},
    {u"2,5", {u"Sortiert 2 Lottobilder", u"Blättert Buchseiten um", u"Spielt in Kauerstellung",
              u"Sagt: da, weg, bitte, danke", u"Befolgt: Gib mir noch eins", u"Zeigt Zuneigung zu anderen"}},
    {u"2", {u"Zeigt Körperteil an Puppe", u"Kritzelt auf Papier", u"Treppauf mit Geländer", u"Benennt 2 Personen",
            u"Zeigt 2 benannte Personen", u"Kommt freudig entgegen"}},
    {u"1,5", {u"Erkennt Eltern & Geschwister", u"Packt Eingewickeltes aus", u"Steht ohne Hilfe auf",
              u"Sagt 2 sinnvolle Wörter", u"Reagiert auf seinen Namen", u"Zeigt sein Spielzeug her"}},
    {u"1", {u"Erkennt sein Fläschchen", u"Schüttelt Gegenstand", u"Sitzt länger allein", u"Ahmt Laute nach",
            u"Dreht Kopf beim Flüstern", u"Spielt mit Spiegelbild"}},
    {u"0,5", {u"Blickt ins Gesicht", u"Spielt mit den Händchen", u"Kopfheben in Bauchlage", u"Antwortet durch Laute",
              u"Sucht Ton durch Kopfwenden", u"Stoppt Weinen, wenn aufgenommen"}},
}};
