// The connection file (".ibconf"): read as the programs read it, then saved as the setup tool
// saves it (one key set, one removed). The saved file must read back as written: the keys
// with the values saved, every other line as it was. Before and after are read as the programs
// read the file (a file without a mark whose bytes are UTF-8 is UTF-8), not as plain text files.

#include "FuzzSupport.h"

#include "NameValueLines.h"
#include "TextFile.h"
#include "jqnIBConfigFile.h"

#include <QFile>
#include <QObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzBegin();
    const QString file = FuzzScratchFolder() + QStringLiteral("/orga.ibconf");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(FuzzBytes(data, size)) != qint64(size))
            FuzzFail(__FILE__, __LINE__, "write", file);
    }
    QObject owner;
    TjqnIBConfigFile config(&owner);
    config.Options = cfoUseUser | cfoUsePassword;
    config.ConfigFile = file;
    FuzzExpected([&] { config.LoadFromFile(); });

    const TextFile::Content before = ReadConnectionFile(file);
    // The last line of the file gives the new server name, as a user would type it (one line).
    const QString server = before.lines.isEmpty() ? QStringLiteral("db8") : before.lines.last();
    const QStringList keys{QStringLiteral("SERVER"), QStringLiteral("USER_NAME")};
    if (!FuzzExpected([&] { TjqnIBConfigFile::SaveKeys(file, {QStringLiteral("SERVER=") + server}, keys); }))
        return 0;

    QStringList expected = before.lines;
    NameValueSet(expected, QStringLiteral("SERVER"), server);
    NameValueSet(expected, QStringLiteral("USER_NAME"), QString());
    const TextFile::Content after = ReadConnectionFile(file);
    FUZZ_CHECK(after.lines == expected, after.lines.join(QStringLiteral("|")) + QStringLiteral("\nexpected\n") +
                                            expected.join(QStringLiteral("|")));
    FuzzExpected([&] { config.LoadFromFile(); });
    return 0;
}
