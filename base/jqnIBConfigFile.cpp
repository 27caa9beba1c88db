/*
 * Reads, checks and writes the Name=Value file that says which database to open, and turns it into
 * server, port, database, user and client library. LoadFromFile resolves the path with FileName,
 * reads or creates the lines and passes them to LoadFromList, which fills the fields; DB_URL,
 * DBServer_URL and SetParams then hand them on for the connection. ReadCommandParameter changes
 * ConfigFile, so it has to run before LoadFromFile. The free functions locate the local Firebird
 * installation and convert passwords between plain and encoded form.
 */
#include "jqnIBConfigFile.h"

#include "FirebirdConnect.h"
#include "NameValueLines.h"
#include "OwnerOnlyFile.h"
#include "TextFile.h"

#include "CaseMap.h"
#include "Exceptions.h"
#include "GermanFormat.h"
#include "jqn_tools.h"
#include "vz7_str.h"
#include "vz7_sys_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QString DefaultInstanceName = QStringLiteral("DefaultInstance");
const QString ClientLibraryName = QStringLiteral("libfbclient.so.2");
const QString InterBaseLibraryName = QStringLiteral("gds32.dll");

// The fixed key of the password scrambling, used cyclically from its first character.
constexpr char16_t PasswordKey[] = u"Hx3vPw8Rn2Q";
// Leaves out the terminating zero of the array. Changing the key or its length makes passwords
// already stored in files undecodable.
constexpr int PasswordKeyLength = 11;

// The root of the local Firebird installation with a trailing "/", empty when none is found.
// FIREBIRD is the variable through which Firebird itself finds its root.
QString FirebirdRootDir()
{
    // A set variable wins without a look at the disk; the search below runs only when it is
    // missing or blank.
    const QString variable = qEnvironmentVariable("FIREBIRD").trimmed();
    if (!variable.isEmpty())
        return IncludeTrailingDelimiter(variable);

    QStringList candidates{QStringLiteral("/opt/firebird")};
    // Debian keeps the root in the multiarch library folder, e.g. /usr/lib/x86_64-linux-gnu/.
    const QDir usrLib(QStringLiteral("/usr/lib"));
    // Sorted by name, so with several architectures the folders are tried in a fixed order.
    for (const QString &arch : usrLib.entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs, QDir::Name))
        candidates << usrLib.filePath(arch + QStringLiteral("/firebird/3.0"));
    candidates << QStringLiteral("/usr/lib64/firebird") << QStringLiteral("/usr/lib/firebird/3.0")
               << QStringLiteral("/etc/firebird/3.0");
    // The first folder that holds firebird.conf wins, so the order of the list is the order of
    // preference.
    for (const QString &dir : candidates) {
        if (QFileInfo::exists(dir + QStringLiteral("/firebird.conf")))
            return IncludeTrailingDelimiter(dir);
    }
    return QString();
}

QString TwoHexDigits(int value)
{
    // Padded to two digits, e.g. 10 becomes "0A", because HexPairAt reads fixed pairs.
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// The number of the (up to) two hexadecimal digits at the 1-based Position, as the platform's
// "$" integer conversion reads them.
int HexPairAt(const QString &S, qsizetype Position)
{
    return GermanFormat::parseInt(u'$' + S.mid(Position - 1, 2));
}

int NextKeyIndex(int i)
{
    // Counts from 1 to 11 and wraps to 1. The callers start at 0, so their first step gives 1, and
    // i - 1 indexes the key from 0 to 10.
    return i == PasswordKeyLength ? 1 : i + 1;
}

// The lines of an existing file with the encoding it was read in; raises EFileError.
TextFile::Content ReadConfigLines(const QString &FileName)
{
    return ReadConnectionFile(FileName);
}

// Writes the lines in the given encoding; a text that Windows-1252 cannot hold, or whose
// bytes would begin like a byte-order mark, goes out as UTF-8 with its mark, so that the file
// reads back as written. The old file stays as it was when writing fails.
void WriteConfigLines(const QString &FileName, const QStringList &Lines, TextFile::Encoding Encoding)
{
    WriteConnectionFile(FileName, Lines, Encoding);
}

}  // namespace

TextFile::Content ReadConnectionFile(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(FileName));
    const QByteArray bytes = file.readAll();
    TextFile::Content content = TextFile::decode(bytes);
    if (content.encoding != TextFile::Encoding::Windows1252)
        return content;
    // Without a mark, bytes that are valid UTF-8 (and not plain ASCII) are UTF-8: read as
    // Windows-1252 a "ü" of a path would name another file.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Plain ASCII reads the same in both encodings, so the first result stands.
    if (ascii)
        return content;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // One invalid sequence is enough to stay with Windows-1252: there "ü" is the single byte FC,
    // which never occurs in valid UTF-8.
    if (utf8.hasError())
        return content;
    // Decoding again with the mark in front lets TextFile::decode split the lines and report the
    // encoding, which SaveKeys uses when it writes the file back.
    TextFile::Content asUtf8 = TextFile::decode(QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8());
    return asUtf8;
}

void WriteConnectionFile(const QString &FileName, const QStringList &Lines, TextFile::Encoding Encoding)
{
    WriteOwnerOnlyFile(FileName, TextFile::encode(Lines, TextFile::writableEncoding(Lines, Encoding)));
}

// Returns the message for the first fault found, or an empty string when the lines pass.
QString ConnectionFileFault(const QString &FileName, const QStringList &Lines)
{
    const QString file = QStringLiteral("Die Verbindungsdatei\r") + FileName + QStringLiteral("\rist nicht brauchbar: ");
    QStringList used;
    for (const QString &line : Lines) {
        if (!line.trimmed().isEmpty())
            used << line;
    }
    if (used.isEmpty())
        return file + QStringLiteral("sie ist leer.");
    for (const QString &line : used) {
        // A "#" line may lack the "=", but a zero character is refused even there.
        if (line.contains(QChar(0)) || (!line.contains(u'=') && !line.trimmed().startsWith(u'#')))
            return file + QStringLiteral("die Zeile „%1“ ist keine Einstellung (Name=Wert).").arg(line.left(40));
    }
    // The first DATABASE line decides, and its name must start the line: " DATABASE=x" passes the
    // loop above but is not found here.
    if (NameValueGet(Lines, QStringLiteral("DATABASE")).trimmed().isEmpty())
        return file + QStringLiteral("sie nennt keine Datenbank (DATABASE=...).");
    return QString();
}

TjqnIBConfigFile::TjqnIBConfigFile(QObject *aOwner) : FOwner(aOwner)
{
    // No object is built without an owner.
    if (!aOwner)
        throw EInternalError(QStringLiteral("Interner Fehler im Modul [jqnIBConfigFile]"));
}

void TjqnIBConfigFile::SetCharSet(const QString &Value)
{
    // SetParams hands this on as lc_ctype, in upper case whatever the caller wrote.
    FCharSet = UpperChars(Value);
}

QString TjqnIBConfigFile::DBServer_URL() const
{
    return FirebirdServerName(DBServer, DBPort);
}

QString TjqnIBConfigFile::DB_URL() const
{
    return FirebirdConnectString(DBServer, DBPort, DBName);
}

QString TjqnIBConfigFile::FileName() const
{
    const QString name = TrimControlChars(ConfigFile);
    if (name.isEmpty())
        return QString();
    QString path;
    // With cfoApplicationDir any folder in ConfigFile is dropped, so "conf/a.ibconf" means
    // a.ibconf in the program folder; otherwise environment variables in the path are expanded.
    if (Options.testFlag(cfoApplicationDir))
        path = GetProgramDir() + TextAfterLastDelimiter(name, QStringLiteral("/\\"));
    else
        path = NativePath(ExpandEnvStr(name));
    return ResolvePathCase(path);
}

// An existing file takes precedence over the defaults. False means that there was no path or no
// line; an EFileError from reading passes through to the caller.
bool TjqnIBConfigFile::LoadFromFile()
{
    const QString path = FileName();
    if (path.isEmpty())
        return false;

    QStringList lines;
    if (QFileInfo(path).isFile()) {
        lines = ReadConfigLines(path).lines;
    } else if (CreateDefaultFile) {
        lines = DefaultLines();
        // The defaults serve this run even when the target folder is missing and nothing is
        // written.
        if (QFileInfo(QFileInfo(path).absolutePath()).isDir())
            WriteConfigLines(path, lines, TextFile::Encoding::Windows1252);
    }
    // Reached with no file and no defaults, or with an empty file; the fields keep their old
    // values.
    if (lines.isEmpty())
        return false;
    LoadFromList(lines);
    // LoadFromList has just set UseCache to true, so this must follow the call.
    UseCache = false;
    return true;
}

void TjqnIBConfigFile::LoadFromList(const QStringList &L)
{
    DBServer = NameValueGet(L, QStringLiteral("SERVER"));
    DBName = NameValueGet(L, QStringLiteral("DATABASE"));
    const QString instance = NameValueGet(L, QStringLiteral("INSTANCE"));
    // Empty without an INSTANCE line, since GetFirebirdInstancePort does not fall back to the
    // default instance.
    DBPort = GetFirebirdInstancePort(instance);

    if (Options.testFlag(cfoUseUser)) {
        UserName = NameValueGet(L, QStringLiteral("USER_NAME"));
        // Without cfoUsePassword, a Password set before stays as it is.
        if (Options.testFlag(cfoUsePassword)) {
            const QString password = NameValueGet(L, QStringLiteral("PASSWORD"));
            // "ja" marks PASSWORD as encoded; another value or a missing line means plain text.
            if (NameValueGet(L, QStringLiteral("isKey")).compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0)
                Password = DecodeConfigPassword(password);
            else
                Password = password;
        }
    } else {
        UserName.clear();
        Password.clear();
    }

    // Anything but JA selects the InterBase library name. Unlike the port lookup,
    // GetFirebirdClientLibrary takes an empty instance as the default one.
    if (NameValueGet(L, QStringLiteral("FIREBIRD")).compare(QLatin1String("JA"), Qt::CaseInsensitive) == 0)
        LibraryName = GetFirebirdClientLibrary(instance);
    else
        LibraryName = InterBaseLibraryName;
    UseCache = true;
}

// An empty field removes its line from Params, because NameValueSet treats an empty value as a
// deletion; parameters with other names stay.
void TjqnIBConfigFile::SetParams(QStringList &Params) const
{
    NameValueSet(Params, QStringLiteral("user_name"), UserName);
    NameValueSet(Params, QStringLiteral("lc_ctype"), FCharSet);
    NameValueSet(Params, QStringLiteral("password"), Password);
}

bool TjqnIBConfigFile::ReadCommandParameter()
{
    return ReadCommandParameter(QCoreApplication::arguments());
}

bool TjqnIBConfigFile::ReadCommandParameter(const QStringList &Arguments)
{
    if (!Options.testFlag(cfoCommandParameter) || ConfigFile.isEmpty())
        return false;
    // Starts at 1 because argument 0 is the program itself; the first -ibConf wins.
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        if (Arguments.at(i).compare(QLatin1String("-ibConf"), Qt::CaseInsensitive) != 0)
            continue;
        const QString next = i + 1 < Arguments.size() ? Arguments.at(i + 1) : QString();
        // Keeps the folder of ConfigFile and swaps the file name: "-ibConf test" selects
        // test.ibconf there.
        ConfigFile = FilePathOf(ConfigFile) + ChangeFileExtTo(next, QStringLiteral(".ibconf"));
        return true;
    }
    return false;
}

// A leading "#" makes another name for NameValueGet, so such a line has no effect. When the client
// library is not found, the Firebird line is written that way and LoadFromList takes the InterBase
// library name. There is no isKey line, so the password is read as plain text.
QStringList TjqnIBConfigFile::DefaultLines()
{
    const bool clientFound = QFileInfo(GetFirebirdClientLibrary(QString())).isFile();
    return {
        QStringLiteral("SERVER=127.0.0.1"),
        QStringLiteral("#Instance=jqn"),
        QStringLiteral("DATABASE=") + ChangeFileExtTo(GetExeFileName(), QStringLiteral(".fdb")),
        QStringLiteral("USER_NAME=sysdba"),
        QStringLiteral("PASSWORD=vogelhaus"),
        clientFound ? QStringLiteral("Firebird=JA") : QStringLiteral("#Firebird=JA"),
    };
}

// Changes only the lines named in Keys; the others, "#" lines included, are written back. A key
// that is missing or empty in Values loses its line.
void TjqnIBConfigFile::SaveKeys(const QString &FileName, const QStringList &Values, const QStringList &Keys)
{
    TextFile::Content content;
    if (QFileInfo(FileName).isFile())
        content = ReadConfigLines(FileName);
    for (const QString &key : Keys)
        NameValueSet(content.lines, key, NameValueGet(Values, key));
    WriteConfigLines(FileName, content.lines, content.encoding);
}

void GetFirebirdInstances(QStringList &List)
{
    List.clear();
    // Gives at most one entry, since only the default instance is known here.
    if (!FirebirdRootDir().isEmpty())
        List.append(DefaultInstanceName);
}

QString GetFirebirdInstancePath(const QString &Instance)
{
    QString name = TrimControlChars(Instance);
    if (name.isEmpty())
        name = DefaultInstanceName;
    // For other names the port lookup comes out empty and the client library lookup ends without
    // an installation folder.
    if (name.compare(DefaultInstanceName, Qt::CaseInsensitive) != 0)
        return QString();
    return FirebirdRootDir();
}

QString GetFirebirdClientLibrary(const QString &Instance)
{
    // A copy beside the program wins over an installed one, whatever the instance.
    const QString beside = GetProgramDir() + ClientLibraryName;
    if (QFileInfo(beside).isFile())
        return beside;
    const QString root = GetFirebirdInstancePath(Instance);
    if (!root.isEmpty() && QFileInfo(root + QStringLiteral("lib")).isDir())
        return root + QStringLiteral("lib/") + ClientLibraryName;
    // With an empty root this is the bare file name.
    return root + ClientLibraryName;
}

QString GetFirebirdInstancePort(const QString &Instance)
{
    if (Instance.isEmpty())
        return QString();
    const QString root = GetFirebirdInstancePath(Instance);
    if (root.isEmpty())
        return QString();
    const QString conf = root + QStringLiteral("firebird.conf");
    if (!QFileInfo(conf).isFile())
        return QString();
    TextFile::Content content;
    // A read failure gives the same empty result as an absent entry, so callers cannot tell them
    // apart.
    if (!TextFile::read(conf, content))
        return QString();
    return NameValueGet(content.lines, QStringLiteral("RemoteServicePort"));
}

// Each character is chained to the byte before it, beginning with a random one, so the same
// password usually encodes differently each time. A text of n characters gives 2 + 2n hexadecimal
// digits.
QString EncodeConfigPassword(const QString &Plain)
{
    if (Plain.isEmpty())
        return QString();
    for (QChar c : Plain) {
        // The sum below is taken modulo 255, where 0 and 255 coincide, so only 1 to 254 can be
        // decoded unambiguously.
        if (c.unicode() < 1 || c.unicode() > 254) {
            const QString shown = c.isPrint() ? QStringLiteral("„%1“").arg(c) : QStringLiteral("#%1").arg(c.unicode());
            throw EConvertError(QStringLiteral("Das Paßwort enthält das Zeichen %1, das in der Verbindungsdatei "
                                               "nicht gespeichert werden kann.\rErlaubt sind Buchstaben, Ziffern "
                                               "und die Zeichen des westeuropäischen Zeichensatzes.")
                                    .arg(shown));
        }
    }
    int v = static_cast<int>(QRandomGenerator::global()->bounded(256));
    QString result = TwoHexDigits(v);
    int i = 0;
    for (QChar c : Plain) {
        // With v = 200 and character 100 the sum 300 leaves 45; the key is then applied, and that
        // result feeds the next round.
        v = (v + c.unicode()) % 255;
        i = NextKeyIndex(i);
        v ^= PasswordKey[i - 1];
        result += TwoHexDigits(v);
    }
    return result;
}

QString DecodeConfigPassword(const QString &S)
{
    if (S.isEmpty())
        return QString();
    // The first pair is the random start value, which serves as predecessor of the first character
    // and yields none itself.
    int p = HexPairAt(S, 1);
    int i = 0;
    qsizetype position = 3;
    QString result;
    do {
        const int b = HexPairAt(S, position);
        i = NextKeyIndex(i);
        const int c = b ^ PasswordKey[i - 1];
        // Undoes the sum modulo 255: p = 200 and c = 45 give 45 - 200 + 255 = 100, while p = 10
        // and c = 75 give 65.
        result += QChar(static_cast<char16_t>(p < c ? c - p : c - p + 255));
        // The predecessor is the byte as stored, not c, because the encoder also carries on with
        // the value after the XOR.
        p = b;
        // The loop ends once position reaches the length, so of five characters the fifth is not
        // read.
        position += 2;
    } while (position < S.size());
    return result;
}
