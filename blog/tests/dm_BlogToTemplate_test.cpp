// The generated site of a small blog against a copy made by hand, unchanged runs, URL names,
// paths that would leave the site folder, the home page among several top-level categories and
// the publication stamp.

#include "dm_BlogToTemplate.h"

#include "FbConnection.h"
#include "TestApplication.h"
#include "support/BlogTest.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QThread>

namespace {

const auto *const dmBlogToTemplateApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class SiteTest : public BlogTest {
protected:
    void SetUp() override
    {
        BlogTest::SetUp();
        VorlagenSatz();
        KleinerBlog();
    }
    QStringList Dateien() const
    {
        QStringList list;
        QDirIterator it(site.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            list.append(QDir(site.path()).relativeFilePath(it.next()));
        list.sort();
        return list;
    }
    // The page around the part between the PFAD and the category links.
    static QString Seite(const QString &Titel, const QString &Mitte)
    {
        return QStringLiteral("<html><head><title>Kitas &amp; mehr: ") + Titel
               + QStringLiteral("</title><link rel=\"stylesheet\" href=\"css/stil.css\"></head><body>\n"
                                "<?php include \"topnavitems.php\"; ?>\n"
                                "<?php include \"linkeseitemenu12.php\"; ?>\n"
                                "<?php include \"linkeseitearchiv.php\"; ?>\n"
                                "<?php include \"linkeseitetermine.php\"; ?>\n")
               + Mitte + QStringLiteral("<p>_zweig.titel_</p>\n</body></html>\n");
    }
    static QString News(const QString &Kopf, const QString &Aufmacher, const QString &Weiter)
    {
        return QStringLiteral("<div class=\"news\">\n\n<p>\n<h2>") + Kopf + QStringLiteral("</h2>\n\n</p>\n<span>\n\n<p>\n")
               + Aufmacher + QStringLiteral("\n\n</p>\n") + Weiter + QStringLiteral("\n</span>\n</div>\n");
    }
};

TEST_F(SiteTest, GeneratedSiteMatchesTheCopyMadeByHand)
{
    dmBlogToTemplate().PublishNew(Ziel());

    EXPECT_EQ(Dateien(), QStringList({"aktuelles.php", "archiv_2025.php", "archiv_2026.php", "css/stil.css", "impressum.php",
                                      "index.php", "intern.php", "linkeseitearchiv.php", "linkeseitemenu1.php",
                                      "linkeseitemenu12.php", "linkeseitetermine.php", "news_0001.php", "news_0002.php",
                                      "news_0004.php", "news_0005.php", "seite.ini", "topnavitems.php",
                                      "ueber_uns___mehr.php"}));
    const QString menu = QStringLiteral("<a href=\"index.php\">Start</a><a href=\"ueber_uns___mehr.php\">&Uuml;ber uns &amp; "
                                        "mehr</a><a href=\"aktuelles.php\">Aktuelles</a><a href=\"intern.php\">Intern</a>\n");
    EXPECT_EQ(Lies(Ziel() + "linkeseitemenu12.php"), menu);
    EXPECT_EQ(Lies(Ziel() + "linkeseitemenu1.php"), menu);
    EXPECT_EQ(Lies(Ziel() + "topnavitems.php"),
              "<a href=\"./index.php\">Home</a><br /><a href=\"./impressum.php\">Impressum</a><br />\n");
    EXPECT_EQ(Lies(Ziel() + "linkeseitearchiv.php"),
              "<a href=\"./archiv_2026.php\">Archiv 2026</a><br /><a href=\"./archiv_2025.php\">Archiv 2025</a><br />\n");
    // An event of three days without teaser or text: both dates, the title as text.
    EXPECT_EQ(Lies(Ziel() + "linkeseitetermine.php"), "<b>03.06.2026 - 05.06.2026</b><br />Ferienfahrt<br><hr />\n\n");

    const QString leererKopf = QStringLiteral("<div>\n<p>\n\n</p>\n</div>\n");
    const QString fest = News(QStringLiteral("01.05.2026 Fest &lt;Sommer&gt;"), QStringLiteral("Alle kommen"),
                              QStringLiteral(" <a href=\"./news_0001.php\">weiter...</a>"));
    // The home page: only the front-page entry with a teaser inside the news window.
    EXPECT_EQ(Lies(Ziel() + "index.php"),
              Seite(QStringLiteral("Start"), QStringLiteral("<div><a href=\"index.php\">Start</a>|</div>\n<div></div>\n")
                                                 + leererKopf + fest + QStringLiteral("<div></div>\n")));
    // A category page: all its unblocked entries up to the working date; no "weiter..." without text.
    EXPECT_EQ(Lies(Ziel() + "aktuelles.php"),
              Seite(QStringLiteral("Aktuelles"),
                    QStringLiteral("<div><a href=\"index.php\">Start</a>|<a href=\"aktuelles.php\">Aktuelles</a>|</div>\n"
                                   "<div></div>\n")
                        + leererKopf + fest
                        + News(QStringLiteral("03.11.2025 Laternenumzug"), QStringLiteral("Mit Laternen"), QString())
                        + QStringLiteral("<div></div>\n")));
    // The archive of the current year: past entries only (not today's, not the blocked one).
    EXPECT_EQ(Lies(Ziel() + "archiv_2026.php"),
              Seite(QStringLiteral("Archiv 2026"),
                    QStringLiteral("<div>_ZWEIG.PFAD_</div>\n<div></div>\n<div><table><tr><td>01.05.2026</td><td><a "
                                   "href=\"./news_0001.php\">Fest &lt;Sommer&gt;</a></td></tr>\n</table>\n</div>\n"
                                   "<div></div>\n")));
    // An entry in two categories lists both in tree order.
    EXPECT_TRUE(Lies(Ziel() + "news_0001.php")
                    .contains("<div><a href=\"ueber_uns___mehr.php\">&Uuml;ber uns &amp; mehr</a> "
                              "<a href=\"aktuelles.php\">Aktuelles</a> </div>"));
    // The main template itself is not copied.
    EXPECT_FALSE(QFileInfo::exists(Ziel() + "seite.php"));
}

TEST_F(SiteTest, UnchangedContentKeepsFileAndDate)
{
    dmBlogToTemplate().PublishAll(Ziel());
    const QDateTime frueher = QDateTime::currentDateTime().addSecs(-3600);
    QStringList dateien = Dateien();
    for (const QString &f : dateien) {
        QFile file(Ziel() + f);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(frueher, QFileDevice::FileModificationTime));
    }
    const QVariant stempel = Value(QStringLiteral("SELECT MAX(PUBLISHED) FROM QJ_BLOG"));
    dmBlogToTemplate().PublishNew(Ziel());
    EXPECT_EQ(Dateien(), dateien);
    for (const QString &f : dateien)
        EXPECT_EQ(QFileInfo(Ziel() + f).lastModified().toSecsSinceEpoch(), frueher.toSecsSinceEpoch()) << qPrintable(f);
    EXPECT_EQ(Value(QStringLiteral("SELECT MAX(PUBLISHED) FROM QJ_BLOG")), stempel);

    // A changed category rewrites its page and the menus naming it, nothing else.
    Exec(QStringLiteral("UPDATE QJ_BLOGK SET KURZ='Neues' WHERE ID=?"), {Aktuell});
    tr().commit();
    dmBlogToTemplate().WriteTree(Ziel());
    EXPECT_GT(QFileInfo(Ziel() + "aktuelles.php").lastModified(), frueher);
    EXPECT_GT(QFileInfo(Ziel() + "linkeseitemenu12.php").lastModified(), frueher);
    EXPECT_EQ(QFileInfo(Ziel() + "intern.php").lastModified().toSecsSinceEpoch(), frueher.toSecsSinceEpoch());
}

// A page that cannot be written ends the run with the file error instead of being reported
// as written.
TEST_F(SiteTest, APageThatCannotBeWrittenEndsTheRunWithTheFileError)
{
    ASSERT_TRUE(QDir().mkpath(Ziel() + QStringLiteral("aktuelles.php")));
    try {
        dmBlogToTemplate().WriteTree(Ziel());
        ADD_FAILURE() << "the run reported a page as written that is a folder";
    } catch (const EFileError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("aktuelles.php kann nicht geschrieben werden"))) << e.what();
    }
}

// The stamp and the editor's save time use the real clock: with a working date months before
// today, a saved entry is published once, and one saved afterwards is new again.
TEST_F(SiteTest, PublishedEntriesAreNotRepublishedWhateverTheWorkingDate)
{
    Exec(QStringLiteral("UPDATE QJ_BLOG SET ERSTELLTAM=?"), {Clocks::now().toDateTime()});
    tr().commit();
    dmBlogToTemplate().PublishNew(Ziel());
    const QString neu = QStringLiteral("SELECT COUNT(*) FROM QJ_BLOG WHERE ERSTELLTAM>PUBLISHED OR PUBLISHED IS NULL");
    EXPECT_EQ(Value(neu).toInt(), 0);
    Exec(QStringLiteral("UPDATE QJ_BLOG SET ERSTELLTAM=? WHERE ID=?"), {Clocks::now().toDateTime().addSecs(60), Fest});
    tr().commit();
    EXPECT_EQ(Value(neu).toInt(), 1);
}

// The stamp is the run's one write, an action of its own: after a run no write transaction
// stays open, and a stamp that fails stamps nothing and leaves nothing open either.
TEST_F(SiteTest, ThePublicationStampIsOneActionThatLeavesNothingOpen)
{
    FbConnection &connection = Datenbank().dbMandant.Connection();
    const QString offen = QStringLiteral("SELECT COUNT(*) FROM QJ_BLOG WHERE PUBLISHED IS NULL");
    const int vorher = Value(offen).toInt();
    ASSERT_GT(vorher, 0);
    Exec(QStringLiteral("CREATE TRIGGER TEST_STEMPEL_SPERRE FOR QJ_BLOG BEFORE UPDATE AS BEGIN "
                        "IF (NEW.PUBLISHED IS DISTINCT FROM OLD.PUBLISHED) THEN NEW.ID = 1 / 0; END"));
    tr().commit();
    EXPECT_THROW(dmBlogToTemplate().PublishAll(Ziel()), std::exception);
    EXPECT_EQ(connection.activeWriteTransactions(), 0);
    EXPECT_EQ(Value(offen).toInt(), vorher);
    Exec(QStringLiteral("DROP TRIGGER TEST_STEMPEL_SPERRE"));
    tr().commit();

    dmBlogToTemplate().PublishNew(Ziel());
    EXPECT_EQ(connection.activeWriteTransactions(), 0);
    EXPECT_EQ(Value(offen).toInt(), 0);
}

// Texts are read as their stored bytes, a long one apart from the short ones: umlauts come
// through either way.
TEST_F(SiteTest, ShortAndLongTextsKeepTheirUmlauts)
{
    const QString lang = QStringLiteral("Groß und Klein ").repeated(200);
    Exec(QStringLiteral("UPDATE QJ_BLOG SET AUFMACHER=? WHERE ID=?"), {lang, Fest});
    Exec(QStringLiteral("UPDATE QJ_BLOG SET AUFMACHER=? WHERE ID=?"), {QStringLiteral("Für Ältere"), Laterne});
    tr().commit();
    dmBlogToTemplate().PublishAll(Ziel());
    EXPECT_EQ(Lies(Ziel() + "news_0001.php").count(QStringLiteral("Gro&szlig; und Klein")), 200);
    EXPECT_TRUE(Lies(Ziel() + "aktuelles.php").contains(QStringLiteral("F&uuml;r &Auml;ltere")));
}

// In the page title an entry's title is plain text; in the page itself it stays converted.
TEST_F(SiteTest, AnEntryTitleInThePageTitleIsPlainText)
{
    Exec(QStringLiteral("UPDATE QJ_BLOGT SET DATEI=? WHERE DATEINAME='Vorlage\\seite.php'"),
         {QByteArray("<html><head><TITLE>_ZWEIG.TITEL_ | _DOKUMENT.TITEL_</TITLE></head>\r\n"
                     "<body><div>_ZWEIG.TITEL_</div></body></html>\r\n")});
    tr().commit();
    ASSERT_EQ(dmBlogToTemplate().WriteOneEntry(Fest, Ziel()), "news_0001.php");
    EXPECT_EQ(Lies(Ziel() + "news_0001.php"),
              "<html><head><TITLE>Fest &lt;Sommer&gt; | Kitas &amp; mehr</TITLE></head>\n"
              "<body><div>\n<p>\nFest &lt;Sommer&gt;\n\n</p></div></body></html>\n");
}

// The main template decides the encoding of the whole set: one in UTF-8 gets every page and
// include in UTF-8 (its settings read as UTF-8 too), any other stays Windows-1252.
TEST_F(SiteTest, AUtf8TemplateSetIsWrittenInUtf8)
{
    const QString rumpf = QStringLiteral("<title>_ZWEIG.TITEL_</title>\r\n.ZWEIG.EINTRAEGE\r\n");
    const QString gruss = QStringLiteral("<!-- Grüße -->\r\n");
    const struct {
        const char *name;
        QByteArray vorlage;
        bool utf8;
    } faelle[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + (gruss + rumpf).toUtf8(), true},
        {"valid UTF-8", (gruss + rumpf).toUtf8(), true},
        {"charset meta, ASCII only", "<meta http-equiv=\"content-type\" content=\"text/html; Charset=UTF-8\">\r\n" + rumpf.toLatin1(),
         true},
        {"Windows-1252", Win1252::encode(gruss + rumpf), false},
    };
    Exec(QStringLiteral("UPDATE QJ_BLOGK SET KURZ=? WHERE ID=?"), {QStringLiteral("Łódź €"), Aktuell});
    Exec(QStringLiteral("UPDATE QJ_BLOG SET TITEL=? WHERE ID=?"), {QStringLiteral("Fest in Łódź"), Fest});
    tr().commit();
    const auto bytes = [this](const char *Name) {
        QFile datei(Ziel() + Name);
        return datei.open(QIODevice::ReadOnly) ? datei.readAll() : QByteArray("<fehlt>");
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        const auto kodiert = [&f](const QString &Text) { return f.utf8 ? Text.toUtf8() : Win1252::encode(Text); };
        // Windows-1252 has no "Ł" and no "ź".
        const QString stadt = f.utf8 ? QStringLiteral("Łódź") : QStringLiteral("?ód?");
        Exec(QStringLiteral("UPDATE QJ_BLOGT SET DATEI=? WHERE DATEINAME='Vorlage\\seite.php'"), {f.vorlage});
        Exec(QStringLiteral("UPDATE QJ_BLOGT SET DATEI=? WHERE DATEINAME='Vorlage\\seite.ini'"),
             {kodiert(QStringLiteral("[MUSTER]\r\nNEWSVORSPANN=<div title=\"Übersicht\">\r\n"
                                     "MENUEBENE1V=<a href=\"_URL_\">Ä _BEZ_</a>\r\n"))});
        tr().commit();
        dmBlogToTemplate().PublishAll(Ziel());

        const QByteArray seite = bytes("aktuelles.php");
        EXPECT_TRUE(seite.contains(kodiert(QStringLiteral("<title>") + stadt + QStringLiteral(" €</title>\r\n")))) << seite.constData();
        EXPECT_TRUE(seite.contains(kodiert(QStringLiteral("<div title=\"Übersicht\">\r\n")))) << seite.constData();
        EXPECT_EQ(seite.contains(kodiert(gruss)), !f.vorlage.startsWith("<meta")) << seite.constData();
        EXPECT_FALSE(seite.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes("linkeseitemenu12.php").contains(kodiert(QStringLiteral("\">Ä ") + stadt + QStringLiteral(" €</a>"))));
        EXPECT_TRUE(bytes("news_0001.php").contains(kodiert(QStringLiteral("<title>Fest in ") + stadt + QStringLiteral("</title>\r\n"))));
    }
}

TEST(UrlName, Cases)
{
    const struct {
        const char16_t *text;
        const char16_t *url;
    } cases[] = {
        {u"aktuelles", u"aktuelles"},
        {u"Über uns & mehr", u"ueber_uns___mehr"},
        {u"Straße Öl ärger", u"strasse_oel_aerger"},
        {u"Kita-Fest 2026!", u"kita_fest_2026_"},
        {u"../etc/passwd", u"___etc_passwd"},
        {u"Ελλάδα", u"ελλάδα"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TdmBlogToTemplate::UrlName(QString::fromUtf16(c.text)), QString::fromUtf16(c.url));
    EXPECT_EQ(TdmBlogToTemplate::EntryFileName(7), "news_0007.php");
    EXPECT_EQ(TdmBlogToTemplate::EntryFileName(10807), "news_10807.php");
}

TEST(SafeRelativePath, Cases)
{
    const struct {
        const char *stored;
        const char *path;
    } cases[] = {
        {"Vorlage\\css\\stil.css", "Vorlage/css/stil.css"},
        {"css/./stil.css", "css/stil.css"},
        {"..\\boese.php", ""},
        {"Vorlage\\..\\..\\boese.php", ""},
        {"/etc/passwd", ""},
        {"\\\\server\\share\\x.php", ""},
        {"C:\\boese.php", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TdmBlogToTemplate::SafeRelativePath(QString::fromLatin1(c.stored)), QString::fromLatin1(c.path)) << c.stored;
}

// Stored names of the template set, a category's URL and its own template never reach outside
// the site folder.
TEST_F(SiteTest, NothingIsWrittenOutsideTheSite)
{
    const int setId = dmPAR().GetInteger(QStringLiteral("BLOG_TEMPLATE_ID"), 0);
    for (const char *name : {"Vorlage\\..\\..\\boese.php", "Vorlage\\..\\boese2.php", "/tmp/boese3.php"})
        Exec(QStringLiteral("INSERT INTO QJ_BLOGT (ID, TEMPLATE_ID, DATEINAME, DATEI) VALUES (GEN_ID(QJ_BLOGT, 1), ?, ?, ?)"),
             {setId, QString::fromLatin1(name), QByteArray("<?php echo 1; ?>")});
    Exec(QStringLiteral("UPDATE QJ_BLOGK SET URL='../../draussen', TEMPLATE='../../../etc/hostname' WHERE ID=?"), {Aktuell});
    tr().commit();
    QDir(site.path()).mkdir(QStringLiteral("ziel"));
    dmBlogToTemplate().WriteTree(Ziel() + "ziel");
    EXPECT_TRUE(QFileInfo::exists(Ziel() + "ziel/______draussen.php"));
    QDirIterator it(site.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        EXPECT_TRUE(it.next().startsWith(Ziel() + "ziel/"));
    EXPECT_FALSE(QFileInfo::exists(quelle.path() + "/boese.php"));
    EXPECT_FALSE(QFileInfo::exists("/tmp/boese3.php"));
}

// Only the first root in tree order is the home page; every other top-level category keeps a
// page of its own, and the home page is never overwritten.
TEST_F(SiteTest, SeveralTopLevelCategoriesKeepTheirOwnPages)
{
    dmBlogToTemplate().WriteTree(Ziel());
    EXPECT_TRUE(Lies(Ziel() + "index.php").contains("<title>Kitas &amp; mehr: Start</title>"));
    EXPECT_TRUE(Lies(Ziel() + "intern.php").contains("<title>Kitas &amp; mehr: Intern</title>"));
    EXPECT_EQ(dmBlogToTemplate().WriteOneCategory(Intern, Ziel()), "intern.php");
    EXPECT_EQ(dmBlogToTemplate().WriteOneCategory(Start, Ziel()), "index.php");
    EXPECT_EQ(dmBlogToTemplate().WriteOneEntry(Geheim, Ziel()), "news_0003.php");
    EXPECT_EQ(dmBlogToTemplate().WriteOneCategory(999, Ziel()), "");
}

TEST_F(SiteTest, NoMainTemplateWritesNothing)
{
    dmPAR().SetInteger(QStringLiteral("BLOG_TEMPLATE_DATEI"), 0);
    dmBlogToTemplate().PublishAll(Ziel());
    EXPECT_TRUE(Dateien().isEmpty());
}

}  // namespace
