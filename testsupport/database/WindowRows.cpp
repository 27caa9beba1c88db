/*
 * Fills a started database with a small set of linked rows, all in the caller's transaction. A
 * local helper turns lists of column and value pairs into parameterised inserts and draws the ids,
 * while the main function runs from top to bottom and keeps the ids that later rows or the tests
 * need. The order matters: the user and the attendance kind are looked up first, and a row that
 * others refer to is inserted before them. All dates derive from one reading of today's date, so
 * the rows agree with each other.
 */
#include "WindowRows.h"

#include "FbConnection.h"
#include "FbQuery.h"
#include "FbTransaction.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace {

using Values = QList<std::pair<QString, QVariant>>;

// Runs every statement through one query object that is given new SQL each time. It keeps only a
// reference to the transaction, which must therefore outlive it.
class Writer {
public:
    explicit Writer(FbTransaction &transaction) : m_transaction(transaction), m_query(transaction) {}

    // A new id from the table's generator.
    int newId(const QString &table) { return int(m_transaction.connection().genId(table)); }

    void insert(const QString &table, const Values &values)
    {
        // Each column name doubles as its parameter name: ID and KURZ give "INSERT INTO T
        // (ID,KURZ) VALUES (:ID,:KURZ)". A column may therefore appear only once in the list, and
        // table and column names go into the SQL unescaped, so they must be plain identifiers.
        QStringList names, params;
        for (const auto &[name, value] : values) {
            names << name;
            params << u':' + name;
        }
        m_query.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), params.join(u',')));
        for (const auto &[name, value] : values)
            m_query.param(name).setVariant(value);
        m_query.execute();
    }

    // The first column of the first row of a select with one bound text; 0 when there is none.
    int id(const QString &sql, const QString &text)
    {
        m_query.setSql(sql);
        m_query.param(0).setText(text);
        m_query.execute();
        const int value = m_query.eof() ? 0 : m_query.field(0).asInt();
        // Only the first row is read, so the cursor may still be open here; it is closed before
        // the shared query takes its next statement.
        m_query.close();
        return value;
    }

private:
    FbTransaction &m_transaction;
    FbQuery m_query;
};

// A short remark in the RTF the program stores.
const QByteArray Bemerkung("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 R\\'fcckruf erbeten.\\par}");

}  // namespace

WindowRows WindowRows::insert(FbTransaction &transaction)
{
    Writer w(transaction);
    WindowRows r;
    const QDate heute = QDate::currentDate();
    // A fixed 10:00 instead of the current time keeps the time of day the same on every run; only
    // the date moves.
    const QDateTime jetzt(heute, QTime(10, 0));
    // Both lookups rely on rows that the program's start-up has stored. MIN picks the lowest id,
    // so the result does not depend on the order in which the engine returns rows.
    r.bearbeiter = w.id(QStringLiteral("SELECT MIN(ID) FROM QJ_ADR WHERE ART=:ART"), QStringLiteral("B"));
    r.anwesenheitsart = w.id(QStringLiteral("SELECT MIN(ID) FROM QJ_KALSTA WHERE ART=:ART"), QStringLiteral("M"));

    // The id is drawn before the insert because later rows refer to it. Firebird generators stand
    // outside transaction control, so a rollback removes the rows but does not give the numbers
    // back.
    r.adresse = w.newId(QStringLiteral("QJ_ADR"));
    w.insert(QStringLiteral("QJ_ADR"),
             {{"ID", r.adresse}, {"ART", "A"}, {"KURZ", "Berger, Anna"}, {"NAM", "Berger"}, {"VOR", "Anna"},
              {"STR", "Lindenweg 4"}, {"PLZ", "50667"}, {"ORT", "Köln"}, {"TEL1", "0221 123456"},
              {"EMAIL", "anna.berger@example.org"}, {"GESCHL", "W"}, {"BEM", Bemerkung}, {"TOP10", 3},
              {"ARCHIVIERT", 0}, {"ERLASSZAHLER", "N"}});
    // Staff share QJ_ADR with the other addresses and are told apart by ART: 'M' here, 'A' above
    // and 'B' for the user looked up at the start.
    r.mitarbeiter = w.newId(QStringLiteral("QJ_ADR"));
    w.insert(QStringLiteral("QJ_ADR"), {{"ID", r.mitarbeiter}, {"ART", "M"}, {"KURZ", "Krause, Max"}, {"NAM", "Krause"},
                                        {"VOR", "Max"}, {"MITAKTIV", "J"}, {"ARCHIVIERT", 0}, {"ERLASSZAHLER", "N"}});

    // QJ_UNIVERS holds several lists separated by TITEL_ID: the group goes in under 26, the blog
    // template set further down under 61.
    r.adressgruppe = w.newId(QStringLiteral("QJ_UNIVERS"));
    w.insert(QStringLiteral("QJ_UNIVERS"), {{"ID", r.adressgruppe}, {"TITEL_ID", 26}, {"KURZ", "Verein"}, {"BEZ", "Vereinsmitglieder"}});
    // Makes the person a member of the group, which the mailing below is addressed to.
    w.insert(QStringLiteral("QJ_ADR_G"), {{"ADR_ID", r.adresse}, {"ADRGRP_ID", r.adressgruppe}});

    r.termin = w.newId(QStringLiteral("QJ_TERMIN"));
    // Starts tomorrow at 10:00 and ends 7200 seconds later, at 12:00.
    w.insert(QStringLiteral("QJ_TERMIN"), {{"ID", r.termin}, {"BEARB_ID", r.bearbeiter}, {"KURZ", "Elternabend"},
                                           {"VON", jetzt.addDays(1)}, {"BIS", jetzt.addDays(1).addSecs(7200)},
                                           {"WIEDERH", 0}, {"ZEITRAUMGILT", 0}, {"FARBE", 0xFFFFFF}, {"PRIVAT", 0}});
    r.todo = w.newId(QStringLiteral("QJ_TODO"));
    w.insert(QStringLiteral("QJ_TODO"), {{"ID", r.todo}, {"BEARB_ID", r.bearbeiter}, {"PRIO", 1}, {"ERLEDIGT", "N"},
                                         {"KURZ", "Angebot einholen"}, {"ADR_ID", r.adresse}, {"ANGELEGT_AM", jetzt},
                                         {"ERFASST_AM", jetzt}, {"PRIVAT", 0}});
    r.notiz = w.newId(QStringLiteral("QJ_NOTIZ"));
    w.insert(QStringLiteral("QJ_NOTIZ"), {{"ID", r.notiz}, {"ART_ID", 1}, {"KURZ", "Telefonliste"}, {"RTF", Bemerkung},
                                          {"BEARB_ID", r.bearbeiter}, {"ERFASST_AM", jetzt}, {"ERFASST_VON", r.bearbeiter}});
    // An id that nothing refers to later is drawn inside the value list. This does not disturb the
    // insert, since newId goes through the connection and not through the shared query.
    w.insert(QStringLiteral("QJ_TAGEBUCH"), {{"ID", w.newId(QStringLiteral("QJ_TAGEBUCH"))}, {"DATUM", heute}, {"ZEIT", jetzt},
                                             {"KURZ", "Heizung gewartet"}, {"ERFASSTAM", jetzt}, {"ERFASSTVON", r.bearbeiter}});

    r.kasse = w.newId(QStringLiteral("QJ_KUB"));
    w.insert(QStringLiteral("QJ_KUB"), {{"ID", r.kasse}, {"KURZ", "Handkasse"}, {"ART", "K"}, {"BEARBEITER", r.bearbeiter},
                                        {"ERFASSTVON", r.bearbeiter}, {"ERFASSTAM", jetzt}});
    // Category and cost centre ids stay local: the cash entry needs them, but they are not handed
    // to the tests.
    const int kategorie = w.newId(QStringLiteral("QJ_KUBKAT"));
    w.insert(QStringLiteral("QJ_KUBKAT"), {{"ID", kategorie}, {"KURZ", "Porto"}, {"BEZ", "Briefmarken"},
                                           {"ERFASSTVON", r.bearbeiter}, {"ERFASSTAM", jetzt}});
    const int kostenstelle = w.newId(QStringLiteral("QJ_KUBKST"));
    w.insert(QStringLiteral("QJ_KUBKST"), {{"ID", kostenstelle}, {"KURZ", "Büro"}, {"BEZ", "Geschäftsstelle"}});
    // The budget spans the whole current year, so the cash entry below, dated today and in the
    // same category, falls within it.
    w.insert(QStringLiteral("QJ_KUBUDGET"), {{"ID", w.newId(QStringLiteral("QJ_KUBUDGET"))}, {"KAT_ID", kategorie},
                                             {"BUDGET", 120.0}, {"VON", QDate(heute.year(), 1, 1)},
                                             {"BIS", QDate(heute.year(), 12, 31)}});
    w.insert(QStringLiteral("QJ_KUBEA"), {{"ID", w.newId(QStringLiteral("QJ_KUBEA"))}, {"KUB_ID", r.kasse},
                                          {"KAT_ID", kategorie}, {"KST_ID", kostenstelle}, {"BELEG", "B-1"},
                                          {"BETRAG", -8.5}, {"KURZ", "Briefmarken"}, {"DATUM", heute},
                                          {"IGNORIEREN", 0}, {"ERFASSTVON", r.bearbeiter}, {"ERFASSTAM", jetzt}});

    r.blogkategorie = w.newId(QStringLiteral("QJ_BLOGK"));
    w.insert(QStringLiteral("QJ_BLOGK"), {{"ID", r.blogkategorie}, {"KURZ", "Neuigkeiten"}, {"TITEL", "Neuigkeiten"},
                                          {"LFDNR", 1}, {"EBENE", 0}, {"URL", "neuigkeiten"}, {"DATUM", heute}});
    r.blogeintrag = w.newId(QStringLiteral("QJ_BLOG"));
    w.insert(QStringLiteral("QJ_BLOG"), {{"ID", r.blogeintrag}, {"ERSTELLTVON", r.bearbeiter}, {"ERSTELLTAM", jetzt},
                                         {"BETRIFFT", "Sommerfest"}, {"TITEL", "Sommerfest"},
                                         {"TEXT", "Am Samstag feiern wir."}, {"DATUM", heute}, {"GESPERRT", "N"}});
    // Entry and category are joined only by this row, so both must have their ids by now.
    w.insert(QStringLiteral("QJ_BLOGG"), {{"BLOG_ID", r.blogeintrag}, {"BLOGK_ID", r.blogkategorie}});
    r.templatesatz = w.newId(QStringLiteral("QJ_UNIVERS"));
    w.insert(QStringLiteral("QJ_UNIVERS"), {{"ID", r.templatesatz}, {"TITEL_ID", 61}, {"KURZ", "Standard"}, {"BEZ", "Standard"}});
    // The file's content is passed as a QByteArray, as bytes and not as text.
    w.insert(QStringLiteral("QJ_BLOGT"), {{"ID", w.newId(QStringLiteral("QJ_BLOGT"))}, {"TEMPLATE_ID", r.templatesatz},
                                          {"DATEINAME", "index.php"}, {"DATEI", QByteArray("<html><body></body></html>")}});

    r.mail = w.newId(QStringLiteral("QJ_MAIL"));
    w.insert(QStringLiteral("QJ_MAIL"), {{"ID", r.mail}, {"ADRGRP_ID", r.adressgruppe}, {"BETRIFFT", "Einladung"},
                                         {"INHALT", "Liebe Mitglieder,"}, {"ERSTELLT_AM", jetzt},
                                         {"ERSTELLT_VON", r.bearbeiter}, {"ART", 0}});
    // One recipient of the mailing: the person who belongs to its group, with the same e-mail
    // address as in the QJ_ADR row.
    w.insert(QStringLiteral("QJ_MAILX"), {{"MAIL_ID", r.mail}, {"ADR_ID", r.adresse}, {"EMAIL", "anna.berger@example.org"},
                                          {"BETRIFFT", "Einladung"}, {"INHALT", "Liebe Anna,"}});

    // The history starts on 1 January of last year (a run in 2024 gives 01.01.2023) and names no
    // end, so it begins before this year's holiday and planner rows.
    w.insert(QStringLiteral("QJ_MITHIS"), {{"ID", w.newId(QStringLiteral("QJ_MITHIS"))}, {"KITA_ID", 1},
                                           {"MIT_ID", r.mitarbeiter}, {"VONDAT", QDate(heute.year() - 1, 1, 1)}});
    w.insert(QStringLiteral("QJ_MITURLAUB"), {{"ID", w.newId(QStringLiteral("QJ_MITURLAUB"))}, {"MIT_ID", r.mitarbeiter},
                                              {"JAHR", heute.year()}, {"URLAUB", 30}, {"ALTERURLAUB", 0}, {"ZEITKONTO", 0}});
    // Needs the attendance kind found at the start; the row is for today and for the staff member,
    // with ART 'M' matching the lookup.
    w.insert(QStringLiteral("QJ_PLANER"), {{"ID", w.newId(QStringLiteral("QJ_PLANER"))}, {"DATUM", heute},
                                           {"STATUS_ID", r.anwesenheitsart}, {"PERSON_ID", r.mitarbeiter}, {"ART", "M"}});
    // Stands alone: it refers to none of the ids drawn above.
    w.insert(QStringLiteral("QJ_PREISE"), {{"ID", w.newId(QStringLiteral("QJ_PREISE"))}, {"KURZ", "M1"},
                                           {"BEZ1", "Mittagessen Mitarbeiter"}, {"VPREIS", 4.2}, {"WOFUER", 4},
                                           {"AKTIV", "J"}, {"UPOSART", 0}});
    w.insert(QStringLiteral("QJ_LOGBUCH"), {{"ID", w.newId(QStringLiteral("QJ_LOGBUCH"))}, {"KATEGORIE", 1},
                                            {"HOSTNAME", "arbeitsplatz1"}, {"USERNAME", "anna"}, {"ZEITPUNKT", jetzt},
                                            {"MELDUNG", "Datensicherung erstellt"}, {"BEARBEITER_ID", r.bearbeiter}});
    // The rows are still uncommitted, so other transactions, such as one a window opens for
    // itself, see them only after the caller commits.
    return r;
}
