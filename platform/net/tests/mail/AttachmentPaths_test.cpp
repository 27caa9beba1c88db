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

// Distinct long names that agree up to where a number's room cuts their stem, each sent twice:
// the second of each needs a number, and all of them share the numbered names. The search for
// a number goes on where the last one of these names stopped.
TEST(AttachmentPathsTest, LongNamesCutToTheSameNumberedNamesAreNumberedInOnePass)
{
    const struct {
        qsizetype gleich;  // bytes all names share
        QString endung;
    } faelle[] = {
        {112, QStringLiteral(".pdf")},  // "… (1).pdf" leaves 112 bytes of the stem
        {116, QString()},               // "… (1)" leaves 116
    };
    constexpr int anzahl = 1000;
    for (const auto &f : faelle) {
        QTemporaryDir dir;
        const QString folder = dir.path() + u'/';
        AttachmentPaths paths(folder);
        QSet<QString> gegeben;
        for (int i = 0; i < 2 * anzahl; ++i) {
            const QString name = QString(f.gleich, u'r') + QString::number(1000 + i / 2) + QString(20, u'z') + f.endung;
            const QString path = paths.Next(name);
            ASSERT_FALSE(gegeben.contains(path)) << path.toStdString();
            ASSERT_LE(path.mid(folder.size()).toUtf8().size(), 120);
            gegeben.insert(path);
        }
        EXPECT_TRUE(gegeben.contains(folder + QString(f.gleich, u'r') + QStringLiteral(" (1)") + f.endung));
        // Each attachment: its plain name, and for the second of a name its number.
        EXPECT_LE(paths.Tried(), 3 * anzahl) << f.gleich;
    }
}

}  // namespace
