// Zip archives (backups, downloaded updates, mailed exports): the first entry extracted as the
// program does, then every entry. Whatever the archive holds, nothing is made outside the
// target folder, not even through a link to elsewhere that already lies in it.

#include "FuzzSupport.h"

#include "ZipArchive.h"
#include "jqn_Zip.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString root = FuzzScratchFolder();
    const QString archive = root + QStringLiteral("/archiv.zip");
    const QString target = root + QStringLiteral("/ziel");
    const QString outside = root + QStringLiteral("/outside");
    QDir().mkpath(target);
    QDir().mkpath(outside);
    QFile::link(QStringLiteral("../outside"), target + QStringLiteral("/link"));
    {
        QFile out(archive);
        if (!out.open(QIODevice::WriteOnly) || out.write(FuzzBytes(data, size)) != qint64(size))
            FuzzFail(__FILE__, __LINE__, "write", archive);
    }

    QString written;
    FuzzExpected([&] { ExtractFirstZipEntry(archive, target, QStringLiteral("geheim"), written); });
    FuzzExpected([&] {
        ZipArchive zip(archive);
        zip.extractAll(target);
    });

    const QStringList left = QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    FUZZ_CHECK(left.isEmpty(), left.join(u'\n'));
    const QStringList top = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                 QDir::Name);
    FUZZ_CHECK(top == (QStringList{QStringLiteral("archiv.zip"), QStringLiteral("outside"), QStringLiteral("ziel")}),
               top.join(u'\n'));
    return 0;
}
