// The blog options: the template combos, the files following the chosen set, and storing the
// per-computer site folder with no write held while the dialog is open; a screenshot at a
// normal and a large font.

#include "blog_ParGlobal.h"

#include "FbConnection.h"
#include "TestApplication.h"
#include "jqnCombo.h"
#include "support/BlogTest.h"
#include "vz7_KeyComboBox.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTimer>

namespace {

// Takes the blog options dialog through one complete use: import two template sets, choose a set
// and a file, enter folder and title, save, and read the settings back. Zeigen runs the steps
// while the dialog blocks. The number of open write transactions is checked during and after the
// dialog.
const auto *const blogParGlobalApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

class BlogOptions : public BlogTest {
protected:
    bool Zeigen(Tam_ParGlobal_Blog &Dialog, const std::function<void()> &Work)
    {
        // Queued before Execute blocks; the cancel ends a dialog that the steps left open, so that
        // Execute returns.
        QTimer::singleShot(0, [&Dialog, Work] {
            Work();
            if (Dialog.isVisible())
                Dialog.ax_Cancel->trigger();
        });
        return Dialog.Execute();
    }
    // Reads the visible rows in order, including a leading row that stands for no choice.
    static QStringList Texte(TvzkKeyComboBox *Box)
    {
        QStringList list;
        for (int i = 0; i < Box->count(); ++i)
            list.append(Box->itemText(i));
        return list;
    }
};

TEST_F(BlogOptions, FilesFollowTheChosenSetAndTheSiteFolderIsStoredPerComputer)
{
    for (const char *set : {"A", "B"})
        for (const char *datei : {"seite.php", "css/stil.css"})
            Schreibe(quelle.path() + u'/' + QLatin1String(set) + u'/' + QLatin1String(datei), QStringLiteral("x\n"));
    // Two sets with two files each make four.
    ASSERT_EQ(dmBlog().ImportTemplateSets(quelle.path()), 4);
    const int setB = Value(QStringLiteral("SELECT ID FROM QJ_UNIVERS WHERE TITEL_ID=61 AND KURZ='B'")).toInt();

    // Stored names start with the set's folder and use backslashes, whatever separator the disk
    // uses.
    const int seiteB = Value(QStringLiteral("SELECT ID FROM QJ_BLOGT WHERE DATEINAME='B\\seite.php'")).toInt();
    // Ends the test's own transaction before the dialog opens, so that it cannot count in the
    // check for open writes.
    tr().commit();
    Tam_ParGlobal_Blog dialog;
    const bool gespeichert = Zeigen(dialog, [&] {
        EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
        EXPECT_EQ(Texte(dialog.ED_BLOG_TEMPLATE_ID), QStringList({"Nicht zugeordnet.", "A", "B"}));
        // With no set chosen, the files of both sets are offered: four plus the empty row.
        EXPECT_EQ(Texte(dialog.ED_BLOG_TEMPLATE_DATEI).size(), 5);
        // The set comes before the file, because choosing it refills the file combo, here with the
        // empty row and the two files of B.
        dialog.ED_BLOG_TEMPLATE_ID->SelectKeyInt(setB);
        EXPECT_EQ(Texte(dialog.ED_BLOG_TEMPLATE_DATEI), QStringList({"", "B\\css\\stil.css", "B\\seite.php"}));
        dialog.ED_BLOG_TEMPLATE_DATEI->SelectKeyInt(seiteB);
        dialog.CLIENT_BLOG_LOKAL_ZIEL->setText(site.path());
        dialog.ED_BLOG_TITEL->setText(QStringLiteral("Unsere Kitas"));
        dialog.grab().save(QStringLiteral("/work/shots/h47/blog_optionen.png"));
        QFont gross = dialog.font();
        gross.setPointSize(gross.pointSize() * 2);
        dialog.setFont(gross);
        // expandedTo only ever enlarges, so the dialog grows to fit the doubled font but never
        // shrinks.
        dialog.resize(dialog.sizeHint().expandedTo(dialog.size()));
        // Lets the pending layout and resize events run before the picture is taken.
        QCoreApplication::processEvents();
        dialog.grab().save(QStringLiteral("/work/shots/h47/blog_optionen_gross.png"));
        dialog.ax_OK->trigger();
    });
    ASSERT_TRUE(gespeichert);
    EXPECT_EQ(Datenbank().dbMandant.Connection().activeWriteTransactions(), 0);
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("BLOG_TEMPLATE_ID"), 0), setB);
    EXPECT_EQ(dmPAR().GetInteger(QStringLiteral("BLOG_TEMPLATE_DATEI"), 0), seiteB);
    EXPECT_EQ(dmBlog().LocalTarget(), site.path());
    EXPECT_EQ(dmPAR().GetString(QStringLiteral("BLOG_TITEL")), "Unsere Kitas");
}

}  // namespace
