/*
 * Gives each test a temporary program folder, which SetUp sets and TearDown clears, and reads and
 * writes files in it by their bare names.
 */
#include "SetupTest.h"

#include "TestApplication.h"
#include "ibce_main.h"

#include <QFile>

void SetupTest::SetUp()
{
    TestApplication::instance();
    ASSERT_TRUE(dir.isValid());
    TfmMain::SetProgramFolder(dir.path());
}

void SetupTest::TearDown()
{
    TfmMain::SetProgramFolder(QString());
}

void SetupTest::WriteDefinition(const QString &ConfigName, const QString &DefaultAttributes) const
{
    WriteBytes(QStringLiteral("jqnROZidiDovavi.dat"),
               QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Confwerk Name=\"%1\">\r\n"
                              "  <Default %2/>\r\n</Confwerk>\r\n")
                   .arg(ConfigName, DefaultAttributes)
                   .toUtf8());
}

QByteArray SetupTest::Bytes(const QString &Name) const
{
    QFile file(Path(Name));
    // A file that cannot be opened looks the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList SetupTest::Lines(const QString &Name) const
{
    QStringList lines = QString::fromLatin1(Bytes(Name)).split(QStringLiteral("\r\n"));
    // The CR LF after the last line leaves an empty piece: "a", "b" and "" for two lines. Only
    // that one is dropped, so an empty file gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void SetupTest::WriteBytes(const QString &Name, const QByteArray &Bytes) const
{
    QFile file(Path(Name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}
