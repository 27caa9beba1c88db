/*
 * Collects small helpers that keep no state between calls. PathToEnvironmentStrings turns a folder
 * path back into its variable form with the help of ExpandEnvStr and TrimIncludePathDelimiter,
 * CompareVersionText eats up its own copies through NextVersionNumber, and the string-list helpers
 * share one search that ignores case. The others ask Qt or the socket library about the program,
 * its widgets and the host.
 */
#include "jqn_tools.h"

#include "jqnShellFolder.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include "GermanFormat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProcessEnvironment>
#include <QWidget>

#include <netdb.h>
#include <arpa/inet.h>
#include <unistd.h>

namespace {

// Strips code units up to 32 at both ends; unlike QString::trimmed it leaves a no-break space
// (160) in place.
QString trimControl(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

int indexIgnoringCase(const QStringList &list, const QString &s)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(s, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

}  // namespace

QString GetFileVersionText(const QString &FileName)
{
    const QString program = QCoreApplication::applicationFilePath();
    // canonicalFilePath resolves symbolic links, so a link to the program counts as the program
    // itself.
    if (program.isEmpty() || QFileInfo(FileName).canonicalFilePath() != QFileInfo(program).canonicalFilePath())
        return QString();
    QStringList parts = QCoreApplication::applicationVersion().split(u'.');
    if (parts.size() > 4 || parts.first().isEmpty())
        return QString();
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    QStringList numbers;
    for (const QString &part : parts)
        numbers.append(QString::number(part.toInt()));
    return numbers.join(u'.');
}

QString TrimIncludePathDelimiter(const QString &Path)
{
    const QString trimmed = trimControl(Path);
    return trimmed.isEmpty() ? QStringLiteral("/") : IncludeTrailingDelimiter(trimmed);
}

void EnableEditWithLabel(QWidget *Edit, bool Enabled)
{
    if (!Edit)
        return;
    Edit->setEnabled(Enabled);
    if (!Edit->parentWidget())
        return;
    // Only direct children of the edit's parent are searched, so a buddy label sitting in another
    // container keeps its state.
    for (QLabel *label : Edit->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == Edit)
            label->setEnabled(Enabled);
    }
}

QString GetTempPathStr()
{
    QString path;
    GetTempFolder(path);
    return path;
}

// Scans once from left to right and does not expand inserted values again. With FOO unknown and
// HOME set to "/home/u", "%FOO%HOME%" first yields "%FOO"; the second "%" then opens "%HOME%", and
// the result is "%FOO/home/u".
QString ExpandEnvStr(const QString &Text)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList names = environment.keys();
    QString result;
    qsizetype pos = 0;
    while (pos < Text.size()) {
        const qsizetype open = Text.indexOf(u'%', pos);
        const qsizetype close = open < 0 ? -1 : Text.indexOf(u'%', open + 1);
        if (close < 0) {
            result += Text.mid(pos);
            break;
        }
        result += Text.mid(pos, open - pos);
        const QString name = Text.mid(open + 1, close - open - 1);
        // match holds the variable's name, not its value, so a variable set to an empty text is
        // replaced by nothing instead of staying as a reference.
        QString match = environment.contains(name) ? name : QString();
        if (match.isEmpty() && !name.isEmpty()) {
            const int index = indexIgnoringCase(names, name);
            if (index >= 0)
                match = names.at(index);
        }
        if (match.isEmpty()) {
            // An unknown name stays; its closing "%" may open the next reference.
            result += Text.mid(open, close - open);
            pos = close;
        } else {
            result += environment.value(match);
            pos = close + 1;
        }
    }
    return result;
}

QString PathToEnvironmentStrings(const QString &Path)
{
    // The order decides between nested folders: with %LOCALAPPDATA% inside %USERPROFILE%, the
    // former comes first and wins. After a replacement the path begins with "%", which no later
    // value starting with "/" matches.
    static const char16_t *const Variables[] = {
        u"%ALLUSERSPROFILE%", u"%APPDATA%", u"%CommonProgramFiles%", u"%CommonProgramFiles(x86)%",
        u"%CommonProgramW6432%", u"%LOCALAPPDATA%", u"%ProgramData%", u"%ProgramFiles%",
        u"%ProgramFiles(x86)%", u"%ProgramW6432%", u"%TEMP%", u"%USERPROFILE%",
    };
    QString result = Path;
    for (const char16_t *variable : Variables) {
        const QString name = QString::fromUtf16(variable);
        const QString value = ExpandEnvStr(name);
        // An unset variable stays unexpanded: skip it like an empty one.
        if (value.isEmpty() || value == name)
            continue;
        if (TrimIncludePathDelimiter(result).toLower().startsWith(value.toLower())) {
            // The test above uses the path with its trailing "/", the search here the path as
            // given. For the value "/data/" and the path "/data" the test succeeds but the search
            // gives -1, and the path stays unchanged.
            const qsizetype at = result.indexOf(value, 0, Qt::CaseInsensitive);
            if (at >= 0)
                result.replace(at, value.size(), name);
        }
    }
    return result;
}

int NextVersionNumber(QString &Text)
{
    const qsizetype dot = Text.indexOf(u'.');
    QString number;
    // Covers a missing dot (-1) as well as a leading one (0). Otherwise "1.2.1" returns 1 and
    // leaves "2.1" in Text.
    if (dot < 1) {
        number = Text;
        Text.clear();
    } else {
        number = Text.left(dot);
        Text.remove(0, dot + 1);
    }
    int value = 0;
    return GermanFormat::tryParseInt(number, value) ? value : 0;
}

// Parts are compared as numbers, so "1.10" is higher than "1.9". The loop ends because each
// NextVersionNumber call shortens a text that is not yet empty.
int CompareVersionText(const QString &A, const QString &B)
{
    if (A == B)
        return 0;
    QString a = A;
    QString b = B;
    // A text that runs out counts its missing parts as 0, so "1.2.1" is newer than "1.2".
    while (!a.isEmpty() || !b.isEmpty()) {
        const int na = a.isEmpty() ? 0 : NextVersionNumber(a);
        const int nb = b.isEmpty() ? 0 : NextVersionNumber(b);
        if (na < nb)
            return 1;
        if (na > nb)
            return -1;
    }
    return 0;
}

bool GetLocalIPAddresses(QStringList &List)
{
    List.clear();
    char host[256] = {};
    // The last byte is held back, so the zeroed buffer stays terminated even when the host name is
    // cut.
    if (gethostname(host, sizeof host - 1) != 0)
        return true;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    // Without a fixed socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0)
        return true;
    for (addrinfo *entry = found; entry; entry = entry->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto *address = reinterpret_cast<const sockaddr_in *>(entry->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            List.append(QString::fromLatin1(text));
    }
    freeaddrinfo(found);
    return true;
}

int StringListAddUnique(QStringList &List, const QString &S)
{
    const int index = indexIgnoringCase(List, S);
    if (index >= 0)
        return index;
    List.append(S);
    return int(List.size() - 1);
}

// Removes the first match only; further entries that differ just in case remain.
void StringListRemove(QStringList &List, const QString &S)
{
    const int index = indexIgnoringCase(List, S);
    if (index >= 0)
        List.removeAt(index);
}

bool IsWow64()
{
    return false;
}
