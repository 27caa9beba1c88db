#include "AttachmentPaths.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void Anlegen(const QString &Path)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
}

// A message with thousands of attachments of one name, into a folder that already holds that
// name and its first numbers (one as a dangling link): each gets its own free name, and the
// names looked at grow with the attachments, not with their square.
TEST(AttachmentPathsTest, ManyAttachmentsOfOneNameAreNumberedInOnePass)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    Anlegen(folder + "Rechnung.pdf");
    Anlegen(folder + "Rechnung (1).pdf");
    ASSERT_TRUE(QFile::link(folder + "fehlt", folder + "Rechnung (2).pdf"));
    AttachmentPaths paths(folder);
    constexpr int anzahl = 5000;
    QSet<QString> gegeben;
    for (int i = 0; i < anzahl; ++i) {
        const QString path = paths.Next(i == 10 ? QStringLiteral("../Brief.docx") : QStringLiteral("Rechnung.pdf"));
        ASSERT_FALSE(gegeben.contains(path)) << path.toStdString();
        gegeben.insert(path);
    }
    EXPECT_TRUE(gegeben.contains(folder + "Rechnung (3).pdf"));
    EXPECT_TRUE(gegeben.contains(folder + "Brief.docx"));
    EXPECT_TRUE(gegeben.contains(folder + QStringLiteral("Rechnung (%1).pdf").arg(anzahl + 1)));
    // Each attachment: its plain name and the next number; the three taken ones once more.
    EXPECT_LE(paths.Tried(), 2 * anzahl + 3);
    EXPECT_EQ(paths.Next(".."), QString()) << "nothing usable of the name";
}

}  // namespace
