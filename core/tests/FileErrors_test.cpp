// A write that finds the disk full says so in German before naming the file; any other write
// failure names the file alone.

#include "FileErrors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FileErrors, AFullDiskIsSaidFirstInGerman)
{
    const QString voll = QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei; es wurde nichts gespeichert. "
                                        "Bitte schaffen Sie Platz auf dem Datenträger und wiederholen Sie den Vorgang.");
    // /dev/full takes the file but no byte of it: every write fails as on a full disk.
    QFile platt(QStringLiteral("/dev/full"));
    ASSERT_TRUE(platt.open(QIODevice::WriteOnly));
    platt.write("Lauf");
    EXPECT_FALSE(platt.flush());
    EXPECT_EQ(FileErrors::writeFailed(QStringLiteral("/daten/lauf.xml"), platt).message(),
              voll + QStringLiteral("\rDie Datei /daten/lauf.xml kann nicht geschrieben werden."));

    // Written through a file opened for reading only: no room is missing.
    QTemporaryDir ordner;
    QFile lesen(ordner.filePath(QStringLiteral("lauf.xml")));
    ASSERT_TRUE(lesen.open(QIODevice::WriteOnly));
    lesen.close();
    ASSERT_TRUE(lesen.open(QIODevice::ReadOnly));
    EXPECT_EQ(lesen.write("Lauf"), -1);
    EXPECT_EQ(FileErrors::writeFailed(QStringLiteral("lauf.xml"), lesen).message(),
              QStringLiteral("Die Datei lauf.xml kann nicht geschrieben werden."));
    EXPECT_EQ(FileErrors::diskFullMessage(), voll);
}
