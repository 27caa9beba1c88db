/*
 * Turns the number of a sample set into the German text that describes it. Fixed texts stand in a
 * table searched by number, while a switch ahead of it composes the four descriptions that share
 * wording: 12 and 13 fill a marker in one template, 79 and 80 append their own list to one notice.
 * The lookup keeps no state, and its source texts are literals that live as long as the program. A
 * number found in neither place gives an empty string, which the chooser's card takes as no text
 * to show.
 */
#include "DemodatenBeschreibung.h"

namespace {

// Pairs a set number with its finished text. Plain int and pointer members let the whole table be
// a compile-time constant that depends on no start-up order; a QString is built only for the entry
// that is found.
struct TDemoBeschreibung {
    // Compared with a number already cut to seven bits, so only 0 to 127 can match. An entry
    // numbered 130 would be unreachable, since 130 is looked up as 2.
    int Nr;
    // Must end in a zero character, because fromUtf16 is given no length; a string literal does so
    // by itself. It points to static storage, so nothing has to be freed.
    const char16_t *Text;
};

// Sets 12 and 13 share one text.
const char16_t *const DemoMVPostausgang =
    u"Es werden Daten für %1 erzeugt.\r\nDie Einrichtung arbeitet mit \r\n- Essengeld aus Eingabe\r\n"
    u"- der kompletten Beitragsverwaltung.\r\n- weiteren Zahlern\r\n"
    u"In der Zentrale erfolgt der Zahlungseingang über DTA-Lauf.";

// The cash-book sets keep all other data.
const char16_t *const DemoKassenbuchHinweis =
    u"Es werden nur die Daten des Kassenbuchs gelöscht und neu angelegt.\r\nAlle anderen Daten bleiben erhalten.";

// Numbers may have gaps: 3, 22 and 23, for example, have no entry and yield an empty description.
// 12, 13, 79 and 80 are absent because the switch answers them first; an entry added here for one
// of them would never be read. Ascending order is not required, as the search compares entry by
// entry, and of two entries with the same number the first would win. Texts are returned without
// arg(), so a %1 written here would appear literally.
constexpr TDemoBeschreibung DemoBeschreibungen[] = {
    {0, u"Eine Zentrale in Berlin mit mehreren Einrichtungen.\r\nDie Beiträge werden an das Finanzwesen "
        u"All For One übergeben;\r\ndazu Rücknahmen, Abmeldungen, Berechtigungsnachweise und Sprachen."},
    {1, u"Eine Brandenburger Einrichtung mit Kindern und Mitarbeitern.\r\n"
        u"Für die Statistik werden der Personalbedarf und der Meldebogen berechnet."},
    {2, u"Zwei Einrichtungen eines städtischen Trägers in Brandenburg.\r\n"
        u"Die Buchungen werden für das Finanzwesen Agenda aufbereitet."},
    {4, u"Eine Brandenburger Einrichtung,\r\nderen Beitragstabelle mit drei Faktoren rechnet,\r\n"
        u"mit Aufnahmen an jedem Tag eines Jahres."},
    {5, u"Eine Brandenburger Einrichtung,\r\nderen Beitragstabelle nach dem Einkommen rechnet,\r\n"
        u"mit Mindest- und Höchstbeitrag."},
    {6, u"Ein Brandenburger Träger mit drei Einrichtungen.\r\nDie Buchungen werden für DATEV aufbereitet."},
    {7, u"Eine Brandenburger Zentrale mit mehreren Einrichtungen;\r\nzu jeder Einrichtung gehört eine Schule."},
    {8, u"Eine Hamburger Einrichtung mit Gutscheinsystem.\r\nVerträge wechseln sich wochenweise ab."},
    {9, u"Eine Hamburger Zentrale mit mehreren Einrichtungen,\r\nGutscheinen und Verträgen."},
    {10, u"Eine Hamburger Zentrale ohne Kinder,\r\ndie Daten der Einrichtungen über den Posteingang übernimmt."},
    {11, u"Eine Einrichtung in Mecklenburg-Vorpommern mit Kindern und Mitarbeitern.\r\n"
         u"Es werden die Werte des Meldebogens für das Statistische Bundesamt erzeugt."},
    {14, u"Eine Zentrale in Mecklenburg-Vorpommern ohne Kinder.\r\n"
         u"Sie übernimmt die Daten der Einrichtungen 1 und 2 über den Posteingang."},
    {15, u"Eine Zentrale in Mecklenburg-Vorpommern mit Einrichtungen,\r\nKindern, Verträgen und Beiträgen."},
    {16, u"Eine Einrichtung in Mecklenburg-Vorpommern.\r\nEs werden die Werte des Meldebogens 2015 erzeugt."},
    {17, u"Eine Zentrale in Mecklenburg-Vorpommern ohne Kinder\r\nzum Test der Verlegung von Kindern."},
    {18, u"Eine Einrichtung in Mecklenburg-Vorpommern mit Kindern,\r\n"
         u"von der Kinder in eine andere Einrichtung verlegt werden."},
    {19, u"Eine Einrichtung in Mecklenburg-Vorpommern ohne Kinder,\r\n"
         u"in die Kinder aus einer anderen Einrichtung verlegt werden."},
    {20, u"Eine Einrichtung in Mecklenburg-Vorpommern,\r\n"
         u"deren Essengeld nach Preiskategorien berechnet wird."},
    {21, u"Eine Zentrale in Mecklenburg-Vorpommern,\r\n"
         u"deren Essengeld nach Preiskategorien berechnet wird."},
    {24, u"Eine Einrichtung in Nordrhein-Westfalen\r\nmit den Buchungszeiten und Pauschalen nach KiBiz."},
    {25, u"Eine Einrichtung in Nordrhein-Westfalen.\r\nEs werden die Werte des Meldebogens erzeugt."},
    {26, u"Eine Zentrale in Nordrhein-Westfalen\r\nmit mehreren Einrichtungen, Kindern und Verträgen."},
    {27, u"Eine Einrichtung in Sachsen-Anhalt.\r\nDie Beiträge für Geschwister werden nach der 60-%-Regel berechnet."},
    {30, u"Eine sächsische Einrichtung,\r\nin der Verträge zur Monatsmitte beginnen und enden."},
    {32, u"Die erste Einrichtung eines sächsischen Verbunds\r\nmit Kindern, Verträgen und Beiträgen."},
    {33, u"Die zweite Einrichtung eines sächsischen Verbunds\r\nmit Kindern, Verträgen und Beiträgen."},
    {34, u"Die Zentrale eines sächsischen Verbunds\r\nmit zwei Einrichtungen ohne Kinder."},
    {35, u"Die Zentrale eines sächsischen Verbunds\r\nmit drei Einrichtungen, Kindern und weiteren Verträgen."},
    {36, u"Eine sächsische Einrichtung,\r\nin der bedürftige Kinder Essengeld erstattet bekommen."},
    {37, u"Ein Jugendamt in Schleswig-Holstein mit neun Einrichtungen,\r\n"
         u"ihren Gruppen, Mitarbeitern und Kindern."},
    {38, u"Ein Jugendamt in Schleswig-Holstein ohne Kinder,\r\n"
         u"das die Daten der Einrichtungen über den Posteingang übernimmt."},
    {39, u"Eine Einrichtung in Schleswig-Holstein\r\nmit Kindern, Verträgen und Beiträgen."},
    {40, u"Ein Träger in Schleswig-Holstein\r\nmit mehreren Einrichtungen, Kindern und Verträgen."},
    {41, u"Einrichtungen in Schleswig-Holstein,\r\nderen Beiträge nach Stundenpreisen berechnet werden."},
    {42, u"Eine Thüringer Einrichtung.\r\nDie Beiträge werden an das Finanzwesen MPS-BTSN übergeben."},
    {43, u"Eine Thüringer Zentrale mit mehreren Einrichtungen.\r\n"
         u"Die Beiträge werden an das Finanzwesen MPS-BTSN übergeben."},
    {44, u"Eine Thüringer Einrichtung,\r\nin der das Essengeld mit einem Bonus berechnet wird."},
    {45, u"Eine Thüringer Zentrale,\r\nin der das Essengeld mit einem Bonus berechnet wird."},
    {46, u"Eine Thüringer Einrichtung\r\nmit einer Beitragstabelle nach Einkommen und Betreuungszeit."},
    {47, u"Eine Thüringer Zentrale\r\nmit einer Beitragstabelle nach Einkommen und Betreuungszeit."},
    {50, u"Testfall: ein SEPA-Lauf, in dem Beiträge erstattet werden.\r\n"
         u"Namen mit Umlauten und Sonderzeichen prüfen die SEPA-Datei."},
    {51, u"Testfall: zwei Einrichtungen mit je fünf Familien\r\nund ein SEPA-Lauf im Verfahren 2in1."},
    {53, u"Testfall: Familien mit Zahlungen in verschiedener Höhe;\r\ndie Bezahlung wird korrigiert."},
    {55, u"Testfall: Beiträge werden rückwirkend erstattet\r\nund mit einem späteren Lauf verrechnet."},
    {58, u"Testfall: sieben kinderreiche Familien\r\nmit Kindern unterschiedlichen Alters."},
    {59, u"Testfall: 72 Familien, eine für jeden Geburtsmonat,\r\nfür die Prognose der Belegung."},
    {60, u"Testfall: Essengeld, das aus der Eingabe berechnet wird."},
    {61, u"Testfall: zwölf Familien mit Angaben zu Staatsangehörigkeit,\r\n"
         u"Herkunft und Sprache für die Statistik zum Migrationshintergrund."},
    {62, u"Testfall: eine Einrichtung mit Mitarbeitern,\r\nSchichten und Dienstplan."},
    {63, u"Testfall: eine Zentrale mit Einrichtungen, Mitarbeitern,\r\nSchichten und Dienstplan."},
    {64, u"Testfall: Essengeld aus der Eingabe mit Beitragsverwaltung\r\n"
         u"und Leistungen für Bildung und Teilhabe."},
    {65, u"Testfall: Essengeld aus der Anwesenheit mit Beitragsverwaltung\r\n"
         u"und Leistungen für Bildung und Teilhabe."},
    {70, u"Testfall: Essengeld aus der Anwesenheit\r\nohne Beitragsverwaltung."},
    {71, u"Es werden Testdaten zur Überprüfung \r\ndes Postausgangs und des Posteingangs erzeugt.\r\n\r\n"
         u"Dabei werden für alle zu überprüfenden Tabellen\r\nDatensätze angelegt."},
    {74, u"Ein Kind wurde zum 15. des Vormonats in eine andere Einrichtung verlegt.\r\n"
         u"Ein Kind wird zum 15. des nächsten Monats in eine andere Einrichtung verlegt."},
    {78, u"Testfall: ein MICOS-Lauf,\r\nnach dem sich die Anschrift eines Zahlers ändert."},
};

}  // namespace

QString DemodatenBeschreibung(int SetNr)
{
    // Bit 7 and everything above it are dropped, so 140 (0x8C) gives 12 and 128 gives 0, the
    // Berlin text. A negative number lands in range as well: -1 becomes 127, which has no entry
    // and ends in the empty string. Switch and loop must both use nr, or a number carrying higher
    // bits would find nothing.
    const int nr = SetNr & 0x7F;
    switch (nr) {
    case 12:
        // arg() replaces the %1 of the shared template, so the first line reads "Es werden Daten
        // für die Einrichtung 1 erzeugt." The inserted words bring their own article, because the
        // template has none.
        return QString::fromUtf16(DemoMVPostausgang).arg(QStringLiteral("die Einrichtung 1"));
    case 13:
        return QString::fromUtf16(DemoMVPostausgang).arg(QStringLiteral("die Einrichtung 2"));
    case 79:
        // The shared notice ends without a line break. The two leading CR LF pairs therefore end
        // its last line and add one blank line before the list.
        return QString::fromUtf16(DemoKassenbuchHinweis)
            + QStringLiteral("\r\n\r\nEs werden angelegt:\r\n- zwei Kassenbücher und zwei Bankkonten\r\n"
                             "- Kategorien und Budgets\r\n- ein Benutzer mit allen Rechten für das Kassenbuch\r\n"
                             "- ein Benutzer für jedes Kassenbuch");
    case 80:
        return QString::fromUtf16(DemoKassenbuchHinweis)
            + QStringLiteral("\r\n\r\nEs werden angelegt:\r\n- ein Kassenbuch\r\n- Kategorien und Budgets\r\n"
                             "- ein Benutzer mit allen Rechten für das Kassenbuch\r\n- Einnahmen und Ausgaben");
    default:
        break;
    }
    // The loop variable is a reference, so no entry is copied. fromUtf16 copies the characters,
    // which leaves the returned string independent of the table.
    for (const TDemoBeschreibung &b : DemoBeschreibungen)
        if (b.Nr == nr)
            return QString::fromUtf16(b.Text);
    // Reached for a number without a description, such as 3. QString() is null and so also
    // isEmpty(), the test with which WriteHeader skips the text block.
    return QString();
}
