// The bank-code lookup of the shared tools, on the German central bank's bank-code file.

#include "qj_Tools.h"

#include "Exceptions.h"
#include "vz7_str.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

const QString kDefaultFolder = QStringLiteral("/usr/share/ktoblzcheck");

// Field positions (0-based) of a record of the central bank's bank-code file.
constexpr int kBlzPos = 0, kBlzLen = 8;
constexpr int kBicPos = 139, kBicLen = 11;

struct BLZTable {
    QString path;  // the file the table was read from
    QHash<QString, QString> bics;  // every code listed, empty when none of its records has a BIC
};

QString &ChosenFile()
{
    static QString file;
    return file;
}

// Bank code -> BIC of the first record of the code that carries a BIC (branches often
// carry none), empty for a code none of whose records has one.
QHash<QString, QString> ReadBLZFile(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Die Bankleitzahlendatei\r") + Path +
                        QStringLiteral("\rkann nicht gelesen werden. Ohne sie können Bankleitzahlen weder geprüft noch BICs ermittelt werden."));
    QHash<QString, QString> bics;
    while (!file.atEnd()) {
        // Latin-1 records; the two fields read here are ASCII.
        const QString line = QString::fromLatin1(file.readLine());
        const QString blz = line.mid(kBlzPos, kBlzLen);
        if (blz.size() < kBlzLen || !IsDigitsOnly(blz))
            continue;
        const QString bic = line.mid(kBicPos, kBicLen).trimmed();
        QString &eingetragen = bics[blz];
        if (eingetragen.isEmpty())
            eingetragen = bic;
    }
    return bics;
}

}  // namespace

QString BLZDatei()
{
    if (!ChosenFile().isEmpty())
        return ChosenFile();
    const QStringList files = QDir(kDefaultFolder).entryList({QStringLiteral("blz_*.txt")}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QString() : kDefaultFolder + u'/' + files.last();
}

void SetBLZDatei(const QString &Path)
{
    ChosenFile() = Path;
}

namespace {

// The table of the current file, read when the file changed.
const QHash<QString, QString> &BLZTabelle()
{
    static BLZTable table;
    const QString path = BLZDatei();
    if (path.isEmpty())
        throw Exception(QStringLiteral("Es ist keine Bankleitzahlendatei installiert (") + kDefaultFolder +
                        QStringLiteral("/blz_*.txt). Ohne sie können Bankleitzahlen weder geprüft noch BICs ermittelt werden."));
    if (table.path != path) {
        table.bics = ReadBLZFile(path);
        table.path = path;
    }
    return table.bics;
}

}  // namespace

void BLZToBIC(const QString &Blz, QString &Bic)
{
    Bic = BLZTabelle().value(Blz);
}

bool BLZBekannt(const QString &Blz)
{
    return BLZTabelle().contains(Blz);
}
