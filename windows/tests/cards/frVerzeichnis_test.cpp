// The folder view: no folder or no mask, files by mask with their folders, sorting, the node
// limit and the icon sizes.

#include "am_frVerzeichnis.h"

#include "QtPrinters.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

const auto *const frVerzeichnisApplication = ::testing::AddGlobalTestEnvironment(new TestApplication::Environment);

// Opening a file for writing does not create its directories, so the path is made first. A failed
// assertion leaves just this helper; the calling test goes on.
void Touch(const QString &Path)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
}

// The tree as indented lines ("  " per level).
QStringList Lines(QTreeWidget *Tree)
{
    QStringList lines;
    // The iterator visits a parent before its children, and the depth is the number of ancestors:
    // "z.txt" below "unter/" below the root has two, which gives four spaces.
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        lines.append(QString(2 * depth, u' ') + (*it)->text(0));
    }
    return lines;
}

TEST(FolderView, NoFolderNoMaskOrAMissingFolderShowNothing)
{
    QTemporaryDir dir;
    // The folder holds a matching file, so an empty tree in the first two cases comes from the
    // missing folder or mask and not from a lack of files.
    Touch(dir.filePath(QStringLiteral("a.txt")));
    const struct {
        QString folder;
        QString mask;
    } cases[] = {
        {QString(), QStringLiteral("*.txt")},
        {dir.path(), QString()},
        {dir.filePath(QStringLiteral("fehlt")), QStringLiteral("*.txt")},
    };
    for (const auto &c : cases) {
        Tam_frVerzeichnis frame(nullptr);
        frame.SetMaske(c.mask);
        frame.SetVerzeichnis(c.folder);
        EXPECT_EQ(frame.la_caption->text(), QStringLiteral("Kein Verzeichnis zugeordnet.")) << c.folder.toStdString();
        EXPECT_EQ(frame.Baum->topLevelItemCount(), 0) << c.folder.toStdString();
    }
}

TEST(FolderView, FilesOfTheMasksUnderTheirFoldersSortedByName)
{
    QTemporaryDir dir;
    // "A.PDF" must match "*.pdf" despite its case, "d.txtx" must not match "*.txt", and "leer"
    // holds no matching file, so that folder must not appear.
    for (const char *name : {"b.txt", "A.PDF", "c.doc", "unter/z.txt", "unter/tief/y.pdf", "leer/x.doc", "d.txtx"})
        Touch(dir.filePath(QString::fromUtf8(name)));
    Tam_frVerzeichnis frame(nullptr);
    frame.SetMaske(QStringLiteral("*.txt;*.pdf"));
    frame.SetVerzeichnis(dir.path());
    EXPECT_EQ(frame.la_caption->text(), dir.path());
    const QString root = QDir::cleanPath(dir.path()) + u'/';
    // Folders and files are sorted together: "unter/" follows "b.txt", but "tief/" precedes
    // "z.txt".
    EXPECT_EQ(Lines(frame.Baum), QStringList({root, QStringLiteral("  A.PDF"), QStringLiteral("  b.txt"),
                                              QStringLiteral("  unter/"), QStringLiteral("    tief/"),
                                              QStringLiteral("      y.pdf"), QStringLiteral("    z.txt")}));
}

TEST(FolderView, StopsAtTheNodeLimit)
{
    QTemporaryDir dir;
    // With 50 files more than the limit, the tree can't end at the right size merely because the
    // files ran out.
    for (int i = 0; i < Tam_frVerzeichnis::MaxKnoten + 50; ++i)
        Touch(dir.filePath(QStringLiteral("datei%1.txt").arg(i, 4, 10, QLatin1Char('0'))));
    Tam_frVerzeichnis frame(nullptr);
    frame.SetMaske(QStringLiteral("*.txt"));
    frame.SetVerzeichnis(dir.path());
    // Lines includes the root, so the limit counts that node too and leaves room for MaxKnoten - 1
    // files.
    EXPECT_EQ(Lines(frame.Baum).size(), Tam_frVerzeichnis::MaxKnoten);
}

TEST(FolderView, IconSizesAreExclusive)
{
    Tam_frVerzeichnis frame(nullptr);
    EXPECT_TRUE(frame.ax_Big->isChecked()) << "large icons at creation";
    // Each trigger must set the size and also uncheck the other action. Going there and back tests
    // both directions.
    frame.ax_Small->trigger();
    EXPECT_EQ(frame.Baum->iconSize(), QSize(16, 16));
    EXPECT_FALSE(frame.ax_Big->isChecked());
    frame.ax_Big->trigger();
    EXPECT_EQ(frame.Baum->iconSize(), QSize(32, 32));
    EXPECT_FALSE(frame.ax_Small->isChecked());
}

}  // namespace
