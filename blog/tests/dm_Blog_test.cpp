// The blog data module: the template-set import, the appointment import, the category-tree
// rules, keyword assignment and showing a page.

#include "dm_Blog.h"

#include "TestApplication.h"
#include "support/BlogTest.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

namespace {

// googletest takes ownership of the registered environment, so it has to come from new and must
// not be deleted here. The variable is there so that the registration runs during static
// initialization, before the tests are started.
const auto *const dmBlogApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

using BlogModule = BlogTest;

// A second import replaces the rows of the first instead of adding to them. Two sets of three
// files give 6. With one more file that fits, the next import returns 7 and the table holds 7
// rows, not 13.
TEST_F(BlogModule, TemplateSetImportReplacesFilesAndReportsOversizedOnes)
{
    for (const char *set : {"A", "B"})
        for (const char *datei : {"seite.php", "seite.ini", "css/stil.css"})
            Schreibe(quelle.path() + u'/' + QLatin1String(set) + u'/' + QLatin1String(datei), QStringLiteral("x\n"));
    ASSERT_EQ(dmBlog().ImportTemplateSets(quelle.path()), 6);
    // DATEINAME holds the set, a backslash and the file name, whatever separator the disk uses.
    // The doubled backslash is C++ escaping, so the SQL contains a single one.
    const int seite = Value(QStringLiteral("SELECT ID FROM QJ_BLOGT WHERE DATEINAME='A\\seite.php'")).toInt();
    dmPAR().SetInteger(QStringLiteral("BLOG_TEMPLATE_DATEI"), seite);

    // The two files lie on either side of the size limit. Without line ends and in a one-byte
    // encoding, the length of the string is the size of the file, so 51201 bytes are skipped and
    // 51200 bytes are still imported.
    Schreibe(quelle.path() + QStringLiteral("/A/gross.jpg"), QString(51201, u'x'));
    Schreibe(quelle.path() + QStringLiteral("/A/grenze.jpg"), QString(51200, u'x'));
    EXPECT_EQ(dmBlog().ImportTemplateSets(quelle.path()), 7);
    // Rows with TITEL_ID=61 stand for the sets, one for A and one for B, and the second import
    // leaves their number at 2.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=61")).toInt(), 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOGT")).toInt(), 7);
    EXPECT_EQ(dmBlog().SkippedFiles, QStringList({"A\\gross.jpg"}));
    ASSERT_FALSE(ui->messages.isEmpty());
    EXPECT_TRUE(ui->messages.last().text.contains(QStringLiteral("A\\gross.jpg")));
    // The chosen main file follows its name to the new row.
    const int neu = Value(QStringLiteral("SELECT ID FROM QJ_BLOGT WHERE DATEINAME='A\\seite.php'")).toInt();
    // The id has to differ, or the next check would also pass if the import had left the setting
    // untouched.
    EXPECT_NE(neu, seite);
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("BLOG_TEMPLATE_DATEI"), -1), neu);

    // Once the chosen file is gone from the folder there is no name left to follow, and the
    // setting falls back to 0. The default of -1 in the call tells a stored 0 from a setting that
    // is absent.
    QFile::remove(quelle.path() + QStringLiteral("/A/seite.php"));
    dmBlog().ImportTemplateSets(quelle.path());
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("BLOG_TEMPLATE_DATEI"), -1), 0);
    // A source folder that does not exist gives -1, which keeps it apart from a count of imported
    // files.
    EXPECT_EQ(dmBlog().ImportTemplateSets(quelle.path() + QStringLiteral("/fehlt")), -1);
}

TEST_F(BlogModule, DeletingTheSetInUseAsksFirst)
{
    for (const char *set : {"A", "B"})
        Schreibe(quelle.path() + u'/' + QLatin1String(set) + QStringLiteral("/seite.php"), QStringLiteral("x\n"));
    dmBlog().ImportTemplateSets(quelle.path());
    const int a = Value(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=61 AND KURZ='A'")).toInt();
    const int b = Value(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=61 AND KURZ='B'")).toInt();
    dmPAR().SetInteger(QStringLiteral("BLOG_TEMPLATE_ID"), a);
    // The import may have left messages, so the list is cleared to let the indexes 0 and 1 below
    // stand for the two questions.
    ui->messages.clear();

    // Answers are queued before the call that asks for them. With No the call returns false and
    // both file rows stay.
    ui->queueAnswer(UserInteraction::Button::No);
    EXPECT_FALSE(dmBlog().DeleteTemplateSet(a));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].text.contains(QStringLiteral("zurzeit")));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOGT")).toInt(), 2);

    ui->queueAnswer(UserInteraction::Button::Yes);
    EXPECT_TRUE(dmBlog().DeleteTemplateSet(b));
    // Set B is not the chosen one, so the ordinary delete question appears. It is at index 1
    // because the list still holds the question about A. Deleting B takes its file row along with
    // its set row, leaving one of each.
    EXPECT_EQ(ui->messages[1].text, "Soll der Datensatz gelöscht werden ?");
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOGT")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_UNIVERS WHERE TITEL_ID=61")).toInt(), 1);
}

TEST_F(BlogModule, AppointmentImport)
{
    Eintrag(QStringLiteral("Elternabend"), QDate(2026, 6, 1), QString(), QString());
    const QString datei = quelle.path() + QStringLiteral("/termine.txt");
    // Five lines lead to three reports. The first matches the stored entry in date and title and
    // is ignored, while Sommerfest shares just the date and is inserted. The line without a date
    // and the impossible date 32.13.26 leave no report, and a date alone is enough for an entry.
    Schreibe(datei, QStringLiteral("01.06.26 Elternabend;Aula\n"       // the same appointment
                                   "01.06.26 Sommerfest;Garten;ab 15 Uhr\n"  // another one of that date
                                   "kein Datum hier\n"
                                   "32.13.26 Falsch\n"
                                   "02.06.26\n"));
    EXPECT_EQ(dmBlog().ImportAppointmentsFrom(datei),
              QStringList({"Ignoriert 01.06.2026", "Eingefügt 01.06.2026", "Eingefügt 02.06.2026"}));
    // The fields after the title are joined with a line break, so "Garten;ab 15 Uhr" becomes two
    // lines.
    EXPECT_EQ(Value(QStringLiteral("SELECT AUFMACHER FROM QJ_BLOG WHERE TITEL='Sommerfest'")).toString(),
              "Garten\r\nab 15 Uhr");
    // COALESCE makes a NULL title and an empty one compare alike.
    EXPECT_EQ(Value(QStringLiteral("SELECT COALESCE(TITEL, '') FROM QJ_BLOG WHERE DATUM='2026-06-02'")).toString(), "");
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM QJ_BLOG")).toInt(), 3);
}

TEST_F(BlogModule, ParentCyclesOfAnyDepthAreRefused)
{
    // The chain is A over B over C, with D apart from it. ParentAllowed takes the category first
    // and its intended parent second: A below C would close a ring, while C directly below A just
    // shortens the chain.
    const int a = Kategorie(QStringLiteral("A"), -1, 0, 1, QString(), QStringLiteral("%1;"));
    const int b = Kategorie(QStringLiteral("B"), a, 1, 2, QString(), QStringLiteral("%1;"));
    const int c = Kategorie(QStringLiteral("C"), b, 2, 3, QString(), QStringLiteral("%1;"));
    const int d = Kategorie(QStringLiteral("D"), 0, 0, 4, QString(), QStringLiteral("%1;"));
    EXPECT_FALSE(dmBlog().ParentAllowed(a, a));
    EXPECT_FALSE(dmBlog().ParentAllowed(a, b));
    EXPECT_FALSE(dmBlog().ParentAllowed(a, c));
    EXPECT_TRUE(dmBlog().ParentAllowed(c, a));
    EXPECT_TRUE(dmBlog().ParentAllowed(a, d));
    EXPECT_TRUE(dmBlog().ParentAllowed(d, 0));
    // A cycle already stored does not hang the check.
    Exec(QStringLiteral("UPDATE QJ_BLOGK SET VATER_ID=? WHERE ID=?"), {c, a});
    tr().commit();
    // A, C and B now form a ring, and D is outside it. Going up from B never reaches a top-level
    // category, so the check has to notice the repetition and refuse.
    EXPECT_FALSE(dmBlog().ParentAllowed(d, b));
}

TEST_F(BlogModule, KeywordAssignmentIgnoresCaseAndAssignsOnce)
{
    const int k = Kategorie(QStringLiteral("Feste"), -1, 0, 1, QString(), QStringLiteral("%1;"));
    const int a = Eintrag(QStringLiteral("Sommerfest"), QDate(2026, 6, 1), QString(), QString());
    const int b = Eintrag(QStringLiteral("Ausflug"), QDate(2026, 6, 2), QString(), QStringLiteral("Mit FEST am Ende"));
    Eintrag(QStringLiteral("Elternabend"), QDate(2026, 6, 3), QString(), QString());
    // Sommerfest is assigned by hand first. The word search finds it again, and a second row for
    // it would turn the expected list "a,b" into "a,a,b".
    dmBlog().AssignCategory(a, k);
    dmBlog().AssignCategoryByWord(QStringLiteral("fest"), k);
    EXPECT_EQ(Value(QStringLiteral("SELECT LIST(BLOG_ID) FROM (SELECT BLOG_ID FROM QJ_BLOGG ORDER BY BLOG_ID)")).toString(),
              QStringLiteral("%1,%2").arg(a).arg(b));
}

TEST_F(BlogModule, ShowPageWithoutInternalDisplayCopiesTheAddress)
{
    // The key ends in the host name, so the address is stored for the machine the test runs on.
    dmPAR().SetString(QStringLiteral("BLOG_LOKAL_URL_") + dmPAR().HostName(), QStringLiteral("http://localhost/blog/"));
    dmPAR().Neuladen();
    dmBlog().ShowPage(QStringLiteral("index.php"));
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(ui->messages[0].text, "Die interne Anzeige ist deaktiviert.\rDie URL wurde in die Zwischenablage kopiert.\r"
                                    "http://localhost/blog/index.php");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://localhost/blog/index.php");
}

TEST_F(BlogModule, MarkupHtmlDropsLineBreakTags)
{
    // The input has a line break and a picture, two places where a break tag could come from. The
    // umlaut has to come through as a character, not as an entity.
    const QString html = dmBlog().MarkupHtml(QStringLiteral("  Zeile ä\n[@bild.jpg:100x100]  "));
    EXPECT_FALSE(html.contains(QStringLiteral("<br />")));
    EXPECT_TRUE(html.contains(QStringLiteral("files/bild.jpg")));
    EXPECT_TRUE(html.contains(QStringLiteral("ä")));
}

// A picture below the folder keeps its subfolder, as in 2026/fest.jpg, and one from elsewhere is
// cut to its bare name. The last case shows that backslash paths are split too, that the folder
// may be empty, and that the placeholder is replaced at both of its places.
TEST(PictureLink, BelowThePictureFolderOrTheBareName)
{
    const QString maske = QStringLiteral("[@./bilder/_DATEINAME_:400x400b5]");
    EXPECT_EQ(TdmBlog::PictureLink(maske, QStringLiteral("/home/eva/Fotos/fest.jpg"), QStringLiteral("/srv/site/bilder")),
              "[@./bilder/fest.jpg:400x400b5]");
    EXPECT_EQ(TdmBlog::PictureLink(maske, QStringLiteral("/srv/site/bilder/2026/fest.jpg"), QStringLiteral("/srv/site/bilder")),
              "[@./bilder/2026/fest.jpg:400x400b5]");
    EXPECT_EQ(TdmBlog::PictureLink(QStringLiteral("_DATEINAME_ _DATEINAME_"), QStringLiteral("C:\\Bilder\\a.jpg"), QString()),
              "a.jpg a.jpg");
}

}  // namespace
