/*
 * Supplies the built-in key and label rows for selection lists and ties each set of rows to a
 * numeric list ID. The row arrays are private to this source file and leave it through two tables:
 * one for fixed lists, which adds a flag, and one for user lists, which adds a fill mode, a
 * country filter and, for one list, a count. FindInitUniversListe searches the second table by ID
 * and country, and GiltFuer decides whether an entry's filter admits that country. All data is
 * immutable, and constinit rejects any table that would need run-time initialization, so other
 * static initializers can already read it.
 */
#include "dm_Init_Katalog.h"

namespace {

using Z = TInitZeile;

// --- Fixed lists (QJ_STATUS) -----------------------------------------------------------

constinit const Z Adressart[] = {
    {u"0", u"Eigene Adresse"}, {u"1", u"1. Erziehungsberechtigte"}, {u"2", u"2. Erziehungsberechtigter"},
    {u"W", u"Weitere Berechtigte des Elternhauses"}, {u"A", u"Arzt"}, {u"K", u"Krankenkasse"},
    {u"M", u"Mitarbeiter"}, {u"Z", u"Zahler"}, {u"S", u"Sonstige"}, {u"B", u"Bearbeiter"}, {u"T", u"Träger"},
    {u"E", u"Einrichtungen"}, {u"G", u"Kommunen"}, {u"C", u"Landkreise"}, {u"J", u"Jugendamt"}, {u"D", u"Schule"},
    {u"F", u"Lehrer"}, {u"N", u"Unfallkasse"}, {u"Y", u"Gebäude"}, {u"H", u"Hersteller"}, {u"L", u"Lieferant"},
};
// A key has meaning only inside its own list. "B" is Barzahlung here, Bearbeiter in Adressart and
// Beitrag in Positionsart, so a key must travel together with its list ID.
constinit const Z Zahlart[] = {{u"B", u"Barzahlung"}, {u"E", u"Überweisung"}, {u"L", u"Lastschrift"}};
constinit const Z Betreuungszeit[] = {{u"V", u"vormittags"}, {u"N", u"nachmittags"}, {u"G", u"ganztags"}};
// Letters and the digit "1" share one key space, and the rows follow no key order. A new row needs
// a key that is still free here, since a duplicate compiles without complaint.
constinit const Z Positionsart[] = {
    {u"B", u"Beitrag"}, {u"Z", u"zusätzliche Betreuung"}, {u"V", u"Verpflegung"}, {u"G", u"Getränkegeld"},
    {u"H", u"Verpflegungspauschale"}, {u"S", u"sonstige Kosten"}, {u"M", u"Mahngebühr"}, {u"R", u"Rechnungen"},
    {u"W", u"weitere Verträge (Förderbeitrag)"}, {u"U", u"weitere Verträge (Schulgeld)"},
    {u"A", u"weitere Verträge (Andere Angebote)"}, {u"K", u"Kommunalanteil an Platzkosten"},
    {u"I", u"Kommunalzuschlag Integration"}, {u"J", u"Kommunalzuschlag NDHS"}, {u"P", u"Verwaltungskostenpauschale"},
    {u"1", u"Mittagessen Berlinpass"}, {u"Q", u"Kommunalzuschlag Sozialer Brennpunkt (QM)"},
    {u"C", u"Zusatzzstunden"}, {u"D", u"Beitragsabweichung"}, {u"N", u"Büchergeld"},
    {u"E", u"weitere Verträge (Freie Preise B)"},
};
// By their labels, six of the keys form opposite pairs: A and D for the total, F and E per day of
// attendance, Q and P per meal portion. With a total of 100 Euro and an amount of 30, A reads as
// 30 and D as the remaining 70. Swapping the two keys of a pair would therefore invert the split.
// R stands apart because its label takes no amount.
constinit const Z ZahlerBerechnung[] = {
    {u"%", u"% vom Gesamtbetrag"}, {u"A", u"Euro vom Gesamtbetrag"}, {u"R", u"Rest vom Gesamtbetrag"},
    {u"D", u"Alles bis auf ... Euro vom Gesamtbetrag"}, {u"E", u"Alles bis auf ... Euro pro Anwesenheitstag"},
    {u"P", u"Alles bis auf ... Euro pro Essengeldportion"}, {u"F", u"Euro pro Anwesenheitstag"},
    {u"Q", u"Euro pro Essengeldportion"},
};
// "N" gives the ordinary case a row of its own instead of leaving it to a missing key. Gruppenart,
// Behinderung and Inspektionsintervall follow the same pattern.
constinit const Z Freistellungsgrund[] = {{u"N", u"nicht befreit"}, {u"E", u"geringes Einkommen"}};
constinit const Z Vertragsart[] = {{u"A", u"Ameldung"}, {u"B", u"Aufnahme"}, {u"U", u"Ummeldung"}, {u"Z", u"Abmeldung"}};
constinit const Z Betreuung[] = {{u"U", u"Unter 3 Jahre"}, {u"K", u"Kindergarten"}, {u"H", u"Hort"}};
// V, N and G correspond to the same letters in Betreuungszeit, but this list is wider: 2, 3, E and
// Y have no counterpart there. A key taken from here may thus find no row in Betreuungszeit.
constinit const Z StatistikBetreuungszeit[] = {
    {u"G", u"Ganztagsbetreuung"}, {u"V", u"Vormittagsbetreuung"}, {u"N", u"Nachmittagsbetreuung"},
    {u"2", u"2-Tage-Betreuung"}, {u"3", u"3-Tage-Betreuung"}, {u"E", u"Eltern-Kind-Gruppe"},
    {u"Y", u"Vor- und Nachmittagsbetreuung"},
};
constinit const Z Textbaustein[] = {{u"U", u"fehlende Unterlagen"}, {u"H", u"freiwilliger Höchstsatz"}};
// Not to be confused with Gruppenarten further down. This array is fixed list 53 with two letter
// keys, while Gruppenarten is user list 41 with three-digit keys and a country filter.
constinit const Z Gruppenart[] = {{u"T", u"Tagesstättengruppe"}, {u"K", u"Keine Tagesstättengruppe"}};
constinit const Z Platzkostenbereich[] = {{u"O", u"Ost"}, {u"W", u"West"}};
constinit const Z Finanzkonto[] = {{u"K", u"Kassenbuch"}, {u"B", u"Bankkonto"}};

// --- User lists (QJ_UNIVERS) -----------------------------------------------------------

constinit const Z Familienstand[] = {
    {u"V", u"verheiratet"}, {u"A", u"allein erziehend"}, {u"G", u"geschieden"}, {u"T", u"getrennt lebend"},
    {u"W", u"verwitwet"},
};
constinit const Z StellungZumKind[] = {{u"V", u"Vater"}, {u"M", u"Mutter"}};
// One generic row keyed "1" gives this list a first entry. Several of the following lists start
// the same way.
constinit const Z Kassenlauf[] = {{u"1", u"Standardlauf"}};
constinit const Z Kostenstelle[] = {{u"1", u"Standard-Kostenstelle"}};
constinit const Z Bezirk[] = {{u"1", u"Standardbezirk"}};
constinit const Z Anmeldekriterium[] = {{u"1", u"Anmeldekriterium 1"}};
constinit const Z Auswahlkriterium[] = {{u"1", u"Kind Kriterium"}};
constinit const Z Beitragsort[] = {{u"1", u"Standardbeitragsort"}};
// A smaller key means more urgent, from "0" for at once to "9" for never. The unused digits 3 to 8
// leave room for further levels without moving "9" from the end.
constinit const Z Prioritaet[] = {
    {u"0", u"Sofort erledigen"}, {u"1", u"Bald erledigen"}, {u"2", u"Irgendwann erledigen"}, {u"9", u"Nie erledigen"},
};
constinit const Z Brennpunkt[] = {{u"1", u"Quartiersmanagment"}};
constinit const Z Adressgruppe[] = {{u"1", u"Standardadressgruppe"}};
// The key is a whole word here, so code handling these rows cannot assume one-character or numeric
// keys.
constinit const Z Notizart[] = {{u"Notizen", u"Standardnotizen"}};
constinit const Z Arbeitsverhaeltnis[] = {{u"B", u"befristet"}, {u"U", u"unbefristet"}};
// The three-digit lists each keep to their own hundred: 1xx here, 2xx in Einrichtungsart, 3xx in
// Ausbildung, 4xx in Beschaeftigung, 5xx in Gruppenarten and 6xx in Familienzentrum. Gaps within a
// range are normal, so a key cannot serve as an array index.
constinit const Z ZentralerTraeger[] = {
    {u"102", u"Diözesan-Caritasverband Essen"},
    {u"104", u"Diözesan-Caritasverband Münster"},
    {u"105", u"Diözesan-Caritasverband Paderborn"},
    {u"112", u"Sozialdienst kath. Frauen und Männer Zentrale e.V. Dortmund"},
    {u"113", u"Kath. Heimstattbewegung, Zentrale e.V. Köln"},
    {u"114", u"Vereinigung Deutscher Ordensobern, Köln"},
    {u"121", u"Diak.Werk der Ev. Ki.v.Westf. LV d. inn.Mission e.V.Münster"},
    {u"123", u"Diak. Werk der Lippischen Landeskirche, Detmold"},
    {u"126", u"Schaumburg-Lippisches Landeskirchenamt, Bückeburg"},
    {u"132", u"Arbeitewohlfahrt Bez. westl. Westfalen, Dortmund"},
    {u"133", u"Arbeitewohlfahrt Bez. östl. Westfalen, Bielefeld"},
    {u"141", u"Deutsches Rotes Kreuz Landesverband Westfalen-Lippe, Münster"},
    {u"150", u"Parit. Wohlfahrtsverband, LV NRW e.V., Wuppertal"},
    {u"161", u"Landesverband Jüdischer Kultusgemeinden Westfalen, Dortmund"},
    {u"170", u"Kommunale Träger"},
    {u"180", u"Privater Träger, betriebseigener Träger"},
    {u"190", u"Sonstiger Träger (u.a. Land, Bund)"},
    {u"193", u"Verein privater Kinderhäuser"},
};
constinit const Z Einrichtungsart[] = {
    {u"201", u"Krippe"}, {u"202", u"Krabbelstube"}, {u"203", u"Kindergarten"},
    {u"204", u"Kinderhort Schulkinderhaus/ Schulkindbetreuung"}, {u"205", u"Kombinierte Tageseinrichtung"},
    {u"206", u"Tagesinternat"}, {u"207", u"Bewahrstube/Spielgruppe"},
    {u"209", u"Tageseinrichtung für behinderte Minderjährige"},
};
// Each label joins a starting age to an upper limit, so ranges overlap and an age alone does not
// select a row. A four-year-old fits 504, 505 and 509, among others. Keys 504, 507 and 508 even
// share one age range and differ only in the kind of group.
constinit const Z Gruppenarten[] = {
    {u"501", u"Gruppe 0 - unter 1 Jahr"},
    {u"502", u"Gruppe 0 - zum Beginn der Schulpfl."},
    {u"503", u"Gruppe 1 - unter 3 Jahren"},
    {u"504", u"Gruppe 3 - zum Beginn der Schulpfl."},
    {u"505", u"Gruppe 3 - 14 Jahren"},
    {u"506", u"Gruppe von Schulpflicht - 14 Jahren"},
    {u"507", u"Gruppe (Schwerpunktgruppe) 3 - zum Beginn der Schulpfl. "},
    {u"508", u"Gruppe (Heilpäd. Gruppe) 3 - zum Beginn der Schulpfl."},
    {u"509", u"Gruppe 1 - unter 10 Jahren"},
    {u"510", u"andere genehmigte Gruppen"},
    {u"520", u"Gruppe 0 - unter 2 Jahren"},
    {u"521", u"Gruppe 0 - unter 3 Jahren"},
    {u"522", u"Gruppe 0 - unter 4 Jahren"},
    {u"523", u"Gruppe 0 - unter 14 Jahren"},
    {u"524", u"Gruppe 1 - unter 2 Jahren"},
    {u"525", u"Gruppe 1 - unter 4 Jahren"},
    {u"526", u"Gruppe 1 - zum Beginn der Schulpfl."},
    {u"527", u"Gruppe 1 - unter 14 Jahren"},
    {u"528", u"Gruppe 2 - unter 3 Jahren"},
    {u"529", u"Gruppe 2 - unter 4 Jahren"},
    {u"530", u"Gruppe 2 - zum Beginn der Schulpfl."},
    {u"531", u"Gruppe 2 - unter 14 Jahren"},
};
constinit const Z Familienzentrum[] = {
    {u"601", u"Kein Familienzentrum"}, {u"602", u"Familienzentrum ohne Gütesiegel"},
    {u"603", u"Familienzentrum mit Gütesiegel"}, {u"604", u"Verbund-Familienzentrum ohne Gütesiegel"},
    {u"605", u"Verbund-Familienzentrum mit Gütesiegel"},
};
// Key 328 stands after 330, so the array is not sorted and a binary search over it would be wrong.
// The same row carries by far the longest label of the list, which matters wherever label length
// is limited.
constinit const Z Ausbildung[] = {
    {u"302", u"Diplom-Pädagoge/in"},
    {u"311", u"Sonderschullehrer/in"},
    {u"316", u"Sonstiges abgeschlossenes Studium an einer Hochschule"},
    {u"320", u"Dipl.-Sozialpäd., Sozialpäd. (grad.), Jugendleiter/in"},
    {u"321", u"Dipl.-Sozialarbeiter/in, Sozialarbeiter/in (grad)"},
    {u"322", u"Staatl.anerk. Erzi.,staatl.anerk. Heimerzi.,Kindergärtner/in"},
    {u"323", u"Staatl. anerk. Erzieher/in mit Teilanerk. für Kindergarten"},
    {u"324", u"Kinderpfleger/in"},
    {u"325", u"Kinderkrankenschwester"},
    {u"326", u"Staatl. anerkannte/r Heilpädagoge/in"},
    {u"327", u"Staatl. anerkannte/r Erzieher/in mit Teilanerkennung f. Hort"},
    {u"329", u"Leiter/in u. Gruppenleit. mit Anerk.durch das MAGS oder LJA"},
    {u"330", u"Dipl. Heilpädagoge/in (grad.)"},
    {u"328", u"Ergänzungskraft mit Ausnahmegenehmigung des örtlichen Jugendamtes gem. der (ergänzenden) Personalvereinbarung aus 2009"},
    {u"331", u"Beschäftigungstherapeut/in"},
    {u"332", u"Logopäde/in"},
    {u"333", u"Krankengymnast/in"},
    {u"334", u"Motopäde/in"},
    {u"335", u"sonst. staatl.o.staatl.anerk. Fachausbild. im päd. Bereich"},
    {u"336", u"Heilerziehungspfleger/in"},
    {u"340", u"Kinder- u. Jugendpsychotherapeut/in"},
    {u"341", u"Erzieher/in mit heilpädagogischer Aus- und Fortbildung"},
    {u"343", u"als Erzi.ausgebi.Ordensange.,Diakone und Ang. v. Schwestern."},
    {u"344", u"sonstige pädagogische Fachausbildung"},
    {u"362", u"Sozialpädagoge/in im Anerkennungsjahr"},
    {u"363", u"Sozialarbeiter/in im Anerkennungsjahr"},
    {u"364", u"Erzieher/in im Anerkennungsjahr"},
    {u"370", u"Kräfte die keine Ausbildung nach Schl. 302 - 364 haben"},
};
// Shares list ID 42 with Beschaeftigung below. Their country filters are opposites, so a lookup
// yields one of the two and never a mix of letter keys and 4xx keys.
constinit const Z BeschaeftigungMV[] = {{u"L", u"Leiter/in"}, {u"S", u"stellv. Leiter/in"}, {u"G", u"Gruppenleiter/in"}};
constinit const Z Beschaeftigung[] = {
    {u"400", u"Leiter/in, freigestellt"},
    {u"401", u"Leiter/in, dem/der gleichz. die Leitung einer Gruppe hat"},
    {u"402", u"Leiter/in, anteilig freigestellt"},
    {u"403", u"Fachkraft zur Ergä. des/der anteilig freigest. Leiters/in"},
    {u"404", u"zweite sozialpäd. Fachkraft in eingr.Tageseinri.(§5.1)"},
    {u"405", u"therapeutische/er Mitarbeiter/in"},
    {u"406", u"anerk.Kraft im Bereich der gem.Erz.behind.u.nichtbehind. Ki."},
    {u"408", u"Gruppenleiter/in"},
    {u"409", u"zweite sozialpäd. Fachkraft im Hort 6-14 Jahren; (§5.1)"},
    {u"410", u"Ergänzungskraft(auch Fachkr.und Berufsprakt.in der Funktion)"},
    {u"421", u"Berufspraktikant/in einer Fachschule für Sozialpädagogik"},
    {u"422", u"zusätz. sozialpäd. Fachkraft (§5.2;ab 3 Tagesgr.)"},
    {u"423", u"zweite sozialpäd. Fachkraft in ein. kl. altersgem. Gr.(§5.3)"},
    {u"424", u"zweite sozialpäd. Fachkraft in einer gr. altersgem.(§5.3)"},
    {u"425", u"Berufspraktikant/in einer FSP mit Schülerstatus"},
    {u"426", u"Kräfte, die zusätzlich im Rahmen einer ABM beschäftigt sind"},
    {u"427", u"Berufspraktikant/in einer Fachhochschule für Sozialpädagogik"},
    {u"428", u"Vorpraktikant/in (FOS-Prakti. u. Prakti. vor Besuch der FSP)"},
    {u"430", u"Zivildienstleistender"},
    {u"431", u"zusätzlich angeordnete/anerk. Fachkraft (§5.5 Vereinbarung)"},
    {u"432", u"zusätzlich angeordnete/anerk. Ergänzungskraft (§5.5 Verei.)"},
    {u"433", u"zusätzliche Kraft im Sonderkindergarten (BSHG)"},
    {u"450", u"sonst.Beschäftigungsart, z.B.Hauswirt.(kei. Reinigungskraft)"},
};
// Key and label are identical. The zero in "S02" to "S09" makes text order agree with numeric
// order; without it "S10" would sort before "S2".
constinit const Z Verguetung[] = {
    {u"S02", u"S02"}, {u"S03", u"S03"}, {u"S04", u"S04"}, {u"S05", u"S05"}, {u"S06", u"S06"}, {u"S07", u"S07"},
    {u"S08", u"S08"}, {u"S09", u"S09"}, {u"S10", u"S10"}, {u"S11", u"S11"}, {u"S12", u"S12"}, {u"S13", u"S13"},
};
constinit const Z Arbeitsstatus[] = {{u"N", u"Normal"}, {u"E", u"Erziehungsurlaub"}, {u"B", u"Beurlaubt"}};
constinit const Z Arbeitszeit[] = {{u"V", u"Vollzeit"}, {u"T", u"Teilzeit"}};
constinit const Z Mitarbeiterart[] = {
    {u"P", u"Pädagogische Kraft"}, {u"W", u"Wirtschaftskraft"}, {u"A", u"Assistenzkraft"}, {u"Z", u"Zusatzkraft"},
};
constinit const Z Befristungsgrund[] = {{u"E", u"Ersatz für Erziehungsurlaub"}, {u"K", u"Ersatz für Krankheit"}};
constinit const Z Belegungsart[] = {{u"N", u"normal"}, {u"V", u"Vertretung"}, {u"M", u"Mutterjahr"}, {u"K", u"Krankheit"}};
constinit const Z Beschaeftigungsweise[] = {
    {u"1", u"vor- und nachmittags"}, {u"2", u"nur vormittags"}, {u"3", u"nur nachmittags"},
    {u"4", u"wechselnd vor- und nachmittags"},
};
// Uses the same four keys as Belegungsart, with the same sense but other wording and another row
// order. Match the two lists by key, not by position.
constinit const Z Wechselgrund[] = {
    {u"N", u"Normal (keine Vertretung)"}, {u"K", u"Vertretung wegen Krankheit"}, {u"M", u"Vertretung wegen Mutterjahr"},
    {u"V", u"Vertretung (allgemein)"},
};
// U, K and H are also the keys of Betreuung, so the same letter selects the matching duty roster.
// Changing a key in one list breaks that correspondence.
constinit const Z Kennzeichen[] = {{u"U", u"Dienstplan Krippe"}, {u"K", u"Dienstplan Kindergarten"}, {u"H", u"Dienstplan Hort"}};
// The full stop belongs to the keys "ev." and "kath.", so a comparison with "ev" finds nothing.
constinit const Z Konfession[] = {{u"ev.", u"evangelisch"}, {u"kath.", u"katholisch"}, {u"ohne", u"konfessionslos"}};
// The postal code is text because of its leading zero; as a number, 01067 would shrink to 1067.
constinit const Z PlzOrt[] = {{u"01067", u"Dresden"}};
constinit const Z Strassen[] = {{u"UH", u"Untere Hauptstraße"}, {u"OH", u"Obere Hauptstraße"}};
constinit const Z Behinderung[] = {
    {u"N", u"nicht behindert"}, {u"B", u"Behinderung nach BSHG"}, {u"K", u"Behinderung nach KJHG"},
};
constinit const Z Foerderung[] = {
    {u"A", u"Förderstufe A"}, {u"B", u"Förderstufe B"}, {u"C", u"Förderstufe C"},
    {u"D", u"Förderstufe D"}, {u"E", u"Förderstufe E"}, {u"F", u"Förderstufe F"},
};
constinit const Z Staatsangehoerigkeit[] = {{u"D", u"Deutschland"}};
constinit const Z Herkunftsland[] = {{u"D", u"Deutschland"}};
constinit const Z Sprache[] = {{u"D", u"deutsch"}};
constinit const Z Personenkreis[] = {
    {u"1", u"Deutsche"}, {u"2", u"EU-Ausländer"}, {u"3", u"Asylberechtigte"}, {u"4", u"Bürgerkriegsflüchlinge"},
    {u"5", u"sonstige Ausländer"},
};
// Keys jump from 7 to 10, and as text "10" sorts before "2", so numeric order needs a conversion.
// The array has 13 rows, the same number that its entry in InitUniversListen passes as a count.
constinit const Z Statistikgruppe[] = {
    {u"1", u"Ganztags erweitert"}, {u"2", u"Ganztags"}, {u"3", u"Teilzeit"}, {u"4", u"halbtags mit Essen"},
    {u"5", u"halbtags ohne Essen"}, {u"6", u"in Halbtagseinrichtungen"}, {u"7", u"Hort"},
    {u"10", u"Hort - nur in den Ferien"}, {u"11", u"Hort 1"}, {u"12", u"Hort 2"}, {u"13", u"Hort 3"},
    {u"14", u"Hort 4"}, {u"15", u"Hort 5"},
};
// The four hour labels occur twice, under 4, 3, 2, 1 and again under 9, 8, 7, 6, with "5" between
// the blocks. Only the key tells them apart: "4-5 Stunden" is both 4 and 9, so a search by label
// is ambiguous.
constinit const Z PersonalbedarfBerlin[] = {
    {u"4", u"4-5 Stunden"}, {u"3", u"5-7 Stunden"}, {u"2", u"7-9 Stunden"}, {u"1", u"mehr als 9 Stunden"},
    {u"5", u"Grundschulkinder"}, {u"9", u"4-5 Stunden"}, {u"8", u"5-7 Stunden"}, {u"7", u"7-9 Stunden"},
    {u"6", u"mehr als 9 Stunden"},
};
// The first digit picks one of four blocks and the second the step within it. Blocks 1 and 2 have
// six steps, blocks 3 and 4 only four, so not every digit pair exists: 25 is a key, 35 is not.
constinit const Z PersonalbedarfDresdenBis2011[] = {
    {u"10", u"4,5 Stunden"}, {u"11", u"6,0 Stunden"}, {u"12", u"7,5 Stunden"}, {u"13", u"9,0 Stunden"},
    {u"14", u"10,0 Stunden"}, {u"15", u"11,0 Stunden"}, {u"20", u"4,5 Stunden"}, {u"21", u"6,0 Stunden"},
    {u"22", u"7,5 Stunden"}, {u"23", u"9,0 Stunden"}, {u"24", u"10,0 Stunden"}, {u"25", u"11,0 Stunden"},
    {u"30", u"5,0 Stunden"}, {u"31", u"6,0 Stunden"}, {u"32", u"5+M Stunden"}, {u"33", u"6+M Stunden"},
    {u"40", u"5,0 Stunden"}, {u"41", u"6,0 Stunden"}, {u"42", u"5+M Stunden"}, {u"43", u"6+M Stunden"},
};
// Every block now has seven steps, 0 to 6, which shifts the meaning of keys shared with the
// preceding list. Key 13 was 9,0 hours there and is 8,0 here, where 9,0 hours is key 14. The two
// lists therefore have separate IDs, 49 and 68, and a key must be read with the list it was chosen
// from.
constinit const Z PersonalbedarfDresdenAb2011[] = {
    {u"10", u"4,5 Stunden"}, {u"11", u"6,0 Stunden"}, {u"12", u"7,0 Stunden"}, {u"13", u"8,0 Stunden"},
    {u"14", u"9,0 Stunden"}, {u"15", u"10,0 Stunden"}, {u"16", u"11,0 Stunden"},
    {u"20", u"4,5 Stunden"}, {u"21", u"6,0 Stunden"}, {u"22", u"7,0 Stunden"}, {u"23", u"8,0 Stunden"},
    {u"24", u"9,0 Stunden"}, {u"25", u"10,0 Stunden"}, {u"26", u"11,0 Stunden"},
    {u"30", u"5,0 Stunden"}, {u"31", u"6,0 Stunden"}, {u"32", u"7,0 Stunden"}, {u"33", u"8,0 Stunden"},
    {u"34", u"9,0 Stunden"}, {u"35", u"10,0 Stunden"}, {u"36", u"11,0 Stunden"},
    {u"40", u"5,0 Stunden"}, {u"41", u"6,0 Stunden"}, {u"42", u"7,0 Stunden"}, {u"43", u"8,0 Stunden"},
    {u"44", u"9,0 Stunden"}, {u"45", u"10,0 Stunden"}, {u"46", u"11,0 Stunden"},
};
// Keys run in threes, from short to long hours: 1 to 3 for KK, 4 to 6 for KG, 7 to 9 for Hort. The
// limits are 6 and 8 hours in the first two groups but 4 and 6 in the last.
constinit const Z PersonalbedarfBrandenburg[] = {
    {u"1", u"KK bis 6h"}, {u"2", u"KK 6 bis 8h"}, {u"3", u"KK über 8h"}, {u"4", u"KG bis 6h"}, {u"5", u"KG 6 bis 8h"},
    {u"6", u"KG über 8h"}, {u"7", u"Hort bis 4h"}, {u"8", u"Hort 4 bis 6h"}, {u"9", u"Hort über 6h"},
};
// Keys count down in hours, with 1 the longest and 4 the shortest. They use the same hour bands as
// keys 1 to 4 of PersonalbedarfBerlin.
constinit const Z BeitragsartBA[] = {
    {u"1", u"ganztags erweitert (über 9 Stunden)"}, {u"2", u"ganztags (7 - 9 Stunden)"},
    {u"3", u"teilzeit (5 - 7 Stunden)"}, {u"4", u"halbtags (4 - 5 Stunden)"}, {u"5", u"Hort"},
};
constinit const Z InventarArt[] = {{u"S", u"Spielgeräte"}, {u"M", u"Möbel"}, {u"B", u"Betriebsausstattung"}};
constinit const Z Eigentumsart[] = {{u"E", u"eigenes"}, {u"P", u"gepachtet"}, {u"L", u"geleast"}};
// Keys are intervals as YYMMDD.
constinit const Z Inspektionsintervall[] = {
    {u"000000", u"keine Inspektion notwendig"}, {u"000100", u"monatlich"}, {u"000300", u"alle 3 Monate"},
    {u"000600", u"alle 6 Monate"}, {u"010000", u"jährlich"}, {u"020000", u"alle 2 Jahre"},
    {u"050000", u"alle 5 Jahre"}, {u"100000", u"alle 10 Jahre"},
};
constinit const Z Abschreibungsart[] = {{u"L", u"linear"}, {u"D", u"degressiv"}};
constinit const Z Standort[] = {{u"H", u"Hof"}, {u"S", u"Spielplatz"}, {u"T", u"Turnhalle"}, {u"Z", u"Zimmer"}};

// Short names for the values that recur most in InitUniversListen, so that each entry fits on one
// line and the exceptions stand out.
constexpr auto Leer = TInitFuellung::NurWennLeer;
constexpr auto Immer = TInitFuellung::Immer;
constexpr auto Alle = TInitLand::Alle;

// Tests one entry's country filter against the country asked for. NurMV and OhneMV give opposite
// answers for every country, which is what lets two entries share an ID.
bool GiltFuer(TInitLand Variante, TLand Land)
{
    // There is no default branch, so compilers that check enum switches can report a newly added
    // filter that has no case here.
    switch (Variante) {
    case TInitLand::Alle:
        return true;
    case TInitLand::NurNW:
        return Land == TLand::NW;
    case TInitLand::NurMV:
        return Land == TLand::MV;
    case TInitLand::OhneMV:
        return Land != TLand::MV;
    }
    // Reached only when the filter holds a value without a case. Such an entry then matches no
    // country instead of matching all.
    return false;
}

}  // namespace

// The array size is fixed by hand. One initializer too many fails to compile, but one too few
// leaves a value-initialized entry at the end, so change the 14 together with the rows. List 38 is
// the exception among the entries: it has no rows and is the only one with the flag set, so
// readers must cope with an empty list.
constinit const std::array<TInitStatusListe, 14> InitStatusListen = {{
    {14, false, Adressart},
    {11, false, Zahlart},
    {18, false, Betreuungszeit},
    {22, false, Positionsart},
    {23, false, ZahlerBerechnung},
    {19, false, Freistellungsgrund},
    {15, false, Vertragsart},
    {27, false, Betreuung},
    {37, false, StatistikBetreuungszeit},
    {38, true, {}},
    {47, false, Textbaustein},
    {53, false, Gruppenart},
    {62, false, Platzkostenbereich},
    {63, false, Finanzkonto},
}};

// Columns are list ID, fill mode, country filter, rows and an optional count. An ID may repeat
// only if the filters exclude each other, as with 42; otherwise the lookup would never reach the
// later entry. Only list 44 sets the count, and its 13 equals the rows in Statistikgruppe, so keep
// both in step. The size 49 must also follow the number of entries, because a missing one is
// filled with a value-initialized entry without an error.
constinit const std::array<TInitUniversListe, 49> InitUniversListen = {{
    {4, Leer, Alle, Familienstand},
    {6, Leer, Alle, StellungZumKind},
    {10, Immer, Alle, Kassenlauf},
    {12, Immer, Alle, Kostenstelle},
    {13, Immer, Alle, Bezirk},
    {7, Immer, Alle, Anmeldekriterium},
    {8, Immer, Alle, Auswahlkriterium},
    {9, Leer, Alle, Beitragsort},
    {24, Leer, Alle, Prioritaet},
    {67, Immer, Alle, Brennpunkt},
    {26, Leer, Alle, Adressgruppe},
    {72, Immer, Alle, Notizart},
    {33, Leer, Alle, Arbeitsverhaeltnis},
    {39, Leer, Alle, ZentralerTraeger},
    {40, Leer, Alle, Einrichtungsart},
    {41, Immer, TInitLand::NurNW, Gruppenarten},
    {65, Immer, TInitLand::NurNW, Familienzentrum},
    {29, Leer, TInitLand::OhneMV, Ausbildung},
    {42, Leer, TInitLand::NurMV, BeschaeftigungMV},
    {42, Leer, TInitLand::OhneMV, Beschaeftigung},
    {32, Leer, Alle, Verguetung},
    {34, Leer, Alle, Arbeitsstatus},
    {35, Leer, Alle, Arbeitszeit},
    {28, Leer, Alle, Mitarbeiterart},
    {31, Leer, Alle, Befristungsgrund},
    {30, Leer, Alle, Belegungsart},
    {36, Leer, Alle, Beschaeftigungsweise},
    {43, Leer, Alle, Wechselgrund},
    {66, Leer, Alle, Kennzeichen},
    {5, Leer, Alle, Konfession},
    {21, Leer, Alle, PlzOrt},
    {20, Leer, Alle, Strassen},
    {17, Leer, Alle, Behinderung},
    {59, Leer, Alle, Foerderung},
    {1, Leer, Alle, Staatsangehoerigkeit},
    {2, Leer, Alle, Herkunftsland},
    {3, Leer, Alle, Sprache},
    {64, Leer, Alle, Personenkreis},
    {44, TInitFuellung::UnterZeilenzahl, Alle, Statistikgruppe, 13},
    {48, Leer, Alle, PersonalbedarfBerlin},
    {49, Leer, Alle, PersonalbedarfDresdenBis2011},
    {68, Leer, Alle, PersonalbedarfDresdenAb2011},
    {60, Leer, Alle, PersonalbedarfBrandenburg},
    {45, Leer, Alle, BeitragsartBA},
    {54, Leer, Alle, InventarArt},
    {55, Leer, Alle, Eigentumsart},
    {56, Leer, Alle, Inspektionsintervall},
    {58, Leer, Alle, Abschreibungsart},
    {57, Leer, Alle, Standort},
}};

// Returns a pointer into the static table, so it stays valid for the whole program run and must
// not be deleted. Fixed lists are not searched: ID 14 yields null although InitStatusListen has
// it.
const TInitUniversListe *FindInitUniversListe(int TitelId, TLand Land)
{
    // The loop variable must stay a reference. With a copy, the returned address would point to a
    // local object that is gone after the return.
    for (const TInitUniversListe &liste : InitUniversListen) {
        // The ID alone is not enough. For 42 and MV the first entry with that ID matches and gives
        // BeschaeftigungMV; for NW it is passed over and the next one gives Beschaeftigung.
        if (liste.TitelId == TitelId && GiltFuer(liste.Land, Land))
            return &liste;
    }
    // Null covers both an unknown ID and a known list that does not apply to the country, such as
    // 41 outside NW or 29 in MV. Callers must check for it and cannot tell the two cases apart.
    return nullptr;
}
