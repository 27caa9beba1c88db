/*
 * Supplies the fixture that blog tests derive from or alias. SetUp prepares the database and the
 * date, and the small helpers then insert rows or write files, committing each inserted row and
 * returning its id for use in later calls. VorlagenSatz and KleinerBlog build on these helpers to
 * create a complete template set and a complete blog. They are not run by SetUp, so a test calls
 * the ones it needs. KleinerBlog leaves its ids in the members, where the test reads them.
 */
#pragma once

// The blog's tests on a copy of the program's database: a small blog (four categories, five
// entries, one author) and a template set imported from files the test writes, with a fixed
// working date and headless messages.

#include "../../../database/modules/tests/startup/support/ProgramDatabaseTest.h"
#include "Clocks.h"
#include "ScopedHeadless.h"
#include "Win1252.h"
#include "dm_Blog.h"
#include "dm_OT.h"
#include "dm_PAR.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class BlogTest : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because Exec and tr() below need its database.
        ProgramDatabaseTest::SetUp();
        Clocks::setWorkingDate(TDateTime::encodeDate(2026, 5, 4));
        // Categories in the copied database would mix with those of a test, so the table is
        // emptied. The other blog tables are left as they come.
        Exec(QStringLiteral("DELETE FROM QJ_BLOGK"));
        tr().commit();
    }
    void TearDown() override
    {
        ProgramDatabaseTest::TearDown();
        // The working date outlives the fixture, so it is reset to an empty value for the tests
        // that follow.
        Clocks::setWorkingDate(TDateTime());
    }
    // Runs one statement with positional values. It does not commit, so the caller has to. Params
    // needs a value for each question mark, in the same order.
    void Exec(const QString &SQL, const QVariantList &Params = {})
    {
        FbQuery query(tr());
        QString sql = SQL;
        // Each question mark becomes a numbered name, so "VALUES (?, ?)" turns into "VALUES (:P0,
        // :P1)". Quotes are not looked at: a question mark inside an SQL string would be replaced
        // as well, so such text has to be passed as a parameter.
        for (int i = 0, at = 0; (at = int(sql.indexOf(u'?', at))) >= 0; ++i)
            sql.replace(at, 1, QStringLiteral(":P%1").arg(i));
        query.setSql(sql);
        for (int i = 0; i < Params.size(); ++i)
            query.param(i).setVariant(Params[i]);
        query.execute();
    }
    // A category; the id.
    int Kategorie(const QString &Kurz, int Vater, int Ebene, int LfdNr, const QString &Url, const QString &Pfad,
                  const QString &Unterebene = QString())
    {
        // The id is drawn before the insert because the path contains it. Pfad is a pattern whose
        // %1 is filled with the new id: "%1;" with id 12 is stored as "12;". Empty Url and
        // Unterebene are passed as an empty QVariant, not as an empty string.
        const int id = Datenbank().GenID(QStringLiteral("QJ_BLOGK"));
        Exec(QStringLiteral("INSERT INTO QJ_BLOGK (ID, KURZ, VATER_ID, EBENE, LFDNR, URL, PFAD, UNTEREBENE) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, Kurz, Vater, Ebene, LfdNr, Url.isEmpty() ? QVariant() : QVariant(Url), Pfad.arg(id),
              Unterebene.isEmpty() ? QVariant() : QVariant(Unterebene)});
        tr().commit();
        return id;
    }
    // An entry; the id.
    int Eintrag(const QString &Titel, QDate Datum, const QString &Aufmacher, const QString &Text, int Autor = 0,
                const QString &Gesperrt = QStringLiteral("N"), QDate Bis = QDate())
    {
        // An Autor of 0 means no author, and an invalid Bis means no end date. BETRIFFT takes the
        // first 60 characters of the title. The creation time is a constant, so output showing it
        // does not depend on the clock.
        const int id = Datenbank().GenID(QStringLiteral("QJ_BLOG"));
        Exec(QStringLiteral("INSERT INTO QJ_BLOG (ID, ERSTELLTVON, ERSTELLTAM, BETRIFFT, TITEL, AUFMACHER, TEXT, DATUM, DATBIS, "
                            "GESPERRT, FRONTPAGE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'J')"),
             {id, Autor ? QVariant(Autor) : QVariant(), QDateTime(QDate(2026, 5, 1), QTime(8, 0)), Titel.left(60), Titel,
              Aufmacher.isEmpty() ? QVariant() : QVariant(Aufmacher), Text.isEmpty() ? QVariant() : QVariant(Text), Datum,
              Bis.isValid() ? QVariant(Bis) : QVariant(), Gesperrt});
        tr().commit();
        return id;
    }
    // Goes through the module instead of a direct insert, so prepared assignments follow the same
    // rules as those under test.
    void Zuordnen(int EntryId, int CategoryId) { dmBlog().AssignCategory(EntryId, CategoryId); }

    // Text is given with plain \n, which is turned into \r\n here; passing \r\n would double the
    // \r. Missing folders such as css are created. A failed ASSERT_TRUE ends just this function,
    // not the test that called it.
    static void Schreibe(const QString &Path, const QString &Text)
    {
        QDir().mkpath(QFileInfo(Path).path());
        QFile f(Path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Win1252::encode(QString(Text).replace(u'\n', QStringLiteral("\r\n"))));
    }
    // Undoes the encoding and line ends of Schreibe, so both sides of a comparison can be written
    // with \n. A file that cannot be opened yields "<fehlt>", which differs from an empty file.
    static QString Lies(const QString &Path)
    {
        QFile f(Path);
        return f.open(QIODevice::ReadOnly) ? Win1252::decode(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                           : QStringLiteral("<fehlt>");
    }

    // The template set "Vorlage" with its main template "seite.php" chosen.
    void VorlagenSatz()
    {
        const QString set = quelle.path() + QStringLiteral("/Vorlage/");
        // The title placeholder occurs in capitals and in small letters, so a page made from this
        // template shows how both spellings are treated.
        Schreibe(set + QStringLiteral("seite.php"),
                 QStringLiteral("<html><head><title>_DOKUMENT.TITEL_: _ZWEIG.TITEL_</title>"
                                "<link rel=\"stylesheet\" href=\"css/stil.css\"></head><body>\n"
                                "<?php include \"topnavitems.php\"; ?>\n"
                                "<?php include \"linkeseitemenu12.php\"; ?>\n"
                                "<?php include \"linkeseitearchiv.php\"; ?>\n"
                                "<?php include \"linkeseitetermine.php\"; ?>\n"
                                "<div>_ZWEIG.PFAD_</div>\n"
                                "<div>_ZWEIG.UNTEREBENE_</div>\n"
                                "<div>_ZWEIG.KOPFTEXT_</div>\n"
                                ".ZWEIG.EINTRAEGE\n"
                                "<div>_ZWEIG.KATEGORIEN_</div>\n"
                                "<p>_zweig.titel_</p>\n"
                                "</body></html>\n"));
        // The menu patterns cover levels 0 and 1, the two levels that KleinerBlog creates.
        Schreibe(set + QStringLiteral("seite.ini"), QStringLiteral("[MUSTER]\nMENUEBENE0V=<a href=\"_URL_\">_BEZ_</a>\n"
                                                                    "MENUEBENE1V=<a href=\"_URL_\">_BEZ_</a>\n"
                                                                    "NEWSVORSPANN=<div class=\"news\">\n"));
        Schreibe(set + QStringLiteral("impressum.php"), QStringLiteral("<html><body><p>Impressum</p></body></html>\n"));
        Schreibe(set + QStringLiteral("css/stil.css"), QStringLiteral("body { color: black; }\n"));
        // The count is that of the four files written above, so a test must not have put other
        // sets into quelle before.
        ASSERT_EQ(dmBlog().ImportTemplateSets(quelle.path()), 4);
        const int setId = Value(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=61 AND KURZ='Vorlage'")).toInt();
        const int dateiId = Value(QStringLiteral("SELECT ID FROM QJ_BLOGT WHERE DATEINAME='Vorlage\\seite.php'")).toInt();
        // Both settings hold row ids, which exist only after the import.
        dmPAR().SetInteger(QStringLiteral("BLOG_TEMPLATE_ID"), setId);
        dmPAR().SetInteger(QStringLiteral("BLOG_TEMPLATE_DATEI"), dateiId);
        dmPAR().SetString(QStringLiteral("BLOG_TITEL"), QStringLiteral("Kitas & mehr"));
    }

    // The small blog: Start (home) with "Über uns & mehr" and "Aktuelles" below it, and a
    // second top-level category "Intern".
    void KleinerBlog()
    {
        Start = Kategorie(QStringLiteral("Start"), -1, 0, 1, QStringLiteral("start"), QStringLiteral("%1;"));
        // The parent's id is filled in here and the second %1 is left for Kategorie. With Start as
        // 10 and the new category as 11, the pattern "10;%1;" becomes the path "10;11;".
        Ueber = Kategorie(QStringLiteral("Über uns & mehr"), Start, 1, 2, QString(), QStringLiteral("%1;").arg(Start) + QStringLiteral("%1;"));
        Aktuell = Kategorie(QStringLiteral("Aktuelles"), Start, 1, 3, QStringLiteral("aktuelles"),
                            QStringLiteral("%1;").arg(Start) + QStringLiteral("%1;"));
        Intern = Kategorie(QStringLiteral("Intern"), -1, 0, 4, QStringLiteral("intern"), QStringLiteral("%1;"));
        // Start has to exist before its children, so its list of children can be written only now.
        // Children 11 and 12 give "11;12;".
        Exec(QStringLiteral("UPDATE QJ_BLOGK SET UNTEREBENE=? WHERE ID=?"),
             {QStringLiteral("%1;%2;").arg(Ueber).arg(Aktuell), Start});
        tr().commit();
        FbQuery query(tr());
        Autor = dmOT().NeueAdresse(query, QStringLiteral("U"), QStringLiteral("Eva Presse"));
        Exec(QStringLiteral("UPDATE QJ_ADR SET ARBEIT='Tageblatt', URL='https://tageblatt.example' WHERE ID=?"), {Autor});
        tr().commit();
        // The entries are spread around the working date of 4 May 2026: Fest three days before,
        // Laterne in the previous year, Fahrt ahead and lasting three days, Heute on the day
        // itself. Geheim is marked as blocked. The angle brackets in the first title show whether
        // output is escaped.
        Fest = Eintrag(QStringLiteral("Fest <Sommer>"), QDate(2026, 5, 1), QStringLiteral("Alle kommen"),
                       QStringLiteral("Mit Musik"), Autor);
        Laterne = Eintrag(QStringLiteral("Laternenumzug"), QDate(2025, 11, 3), QStringLiteral("Mit Laternen"), QString());
        Geheim = Eintrag(QStringLiteral("Geheim"), QDate(2026, 4, 1), QStringLiteral("Nicht zeigen"), QStringLiteral("x"), 0,
                         QStringLiteral("J"));
        Fahrt = Eintrag(QStringLiteral("Ferienfahrt"), QDate(2026, 6, 3), QString(), QString(), 0, QStringLiteral("N"),
                        QDate(2026, 6, 5));
        Heute = Eintrag(QStringLiteral("Heute"), QDate(2026, 5, 4), QString(), QStringLiteral("Tagestext"));
        // Fest is in two categories, while Fahrt and Heute are in none.
        Zuordnen(Fest, Aktuell);
        Zuordnen(Fest, Ueber);
        Zuordnen(Laterne, Aktuell);
        Zuordnen(Geheim, Aktuell);
    }

    // Ends in a slash, so a file name can be appended directly.
    QString Ziel() const { return site.path() + u'/'; }

    // googletest builds a new fixture for each test, so the messages and both folders start out
    // empty. The folders are deleted with the fixture.
    ScopedHeadless ui;
    QTemporaryDir quelle;
    QTemporaryDir site;
    // These stay 0 until KleinerBlog has run.
    int Start = 0, Ueber = 0, Aktuell = 0, Intern = 0, Autor = 0;
    int Fest = 0, Laterne = 0, Geheim = 0, Fahrt = 0, Heute = 0;
};
