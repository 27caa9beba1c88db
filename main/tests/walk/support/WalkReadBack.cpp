#include "WalkReadBack.h"

#include "FbConnection.h"
#include "FbQuery.h"
#include "FbServices.h"
#include "FbTransaction.h"
#include "Patience.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <cstddef>

namespace {

// Rows a confirmed key's work adds to Table, meeting Condition: newer than the largest id
// before it (the generators only count up).
struct NewRows {
    const char *Key;  // a regular expression matching the whole key
    const char *Table;
    const char *Condition;
    const char *Missing;
};

const NewRows Added[] = {
    {"am_AdrImportVCard\\|.*", "QJ_ADR",
     "NAM='Grün' AND VOR='Gisela' AND EXISTS (SELECT 1 FROM QJ_ADR_G G WHERE G.ADR_ID=QJ_ADR.ID AND G.ADRGRP_ID<>0)",
     "die Adresse aus Karte.vcf fehlt in einer Adressgruppe"},
    {"Datei\\|Termine importieren", "QJ_TERMIN", "KURZ='Sommerfest'", "der Termin aus Termine.ics fehlt"},
    {"Datei\\|Kategorien importieren", "QJ_KUBKAT", "KURZ='Walk-Spende'", "die Kategorie aus der Exportdatei fehlt"},
    {"am_kubKassenbuchEingabe12x\\|.*", "QJ_KUBEA", "1=1", "die Buchungen des Jahres fehlen"},
    {"am_kubKassenbuchEingabe\\|Eintrag anlegen.*", "QJ_KUBEA", "ABS(BETRAG)=12.5", "die Buchung über 12,50 fehlt"},
    {"am_KUBImportUmsaetze\\|.*", "QJ_KUBEA", "GEGENINHABER='Walk-Baeckerei' AND BETRAG=-12.5",
     "der Umsatz aus umsaetze_walk.csv ist nicht gebucht"},
};

// Rows a confirmed delete takes from Table: one of the rows there before is gone.
struct TakenRows {
    const char *Key;
    const char *Table;
    const char *Missing;
};

const TakenRows Taken[] = {
    {"\\?.*\\|Wollen Sie alle \\d+ angezeigten Termine löschen\\?", "QJ_TERMIN", "die gelöschten Termine sind noch da"},
};

// The object name of a dialog's key (name, '|', title).
QString DialogOf(const QString &Key)
{
    return Key.section(u'|', 0, 0);
}

template <class Rows, std::size_t N>
const Rows *For(const Rows (&Table)[N], const QString &Key)
{
    for (const Rows &rows : Table)
        if (QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(rows.Key))).match(Key).hasMatch())
            return &rows;
    return nullptr;
}

const QString BackupDialog = QStringLiteral("am_Backup_2");
const QString MailSettings = QStringLiteral("am_ParGlobalEmail");
const QString SampleChooser = QStringLiteral("am_Demo2");
const QString RunPrint = QStringLiteral("am_DTADruck");
// A category that only the test writes: every sample set wipes the cash book, the sets of
// additional cash-book data as well as the whole ones.
const QString Marke = QStringLiteral("Walk-Marke");

}  // namespace

WalkReadBack::WalkReadBack(FbConnection &Connection, std::function<QStringList()> Mails,
                           std::function<QString()> Printed)
    : FConnection(Connection), FMails(std::move(Mails)), FPrinted(std::move(Printed))
{
}

void WalkReadBack::Before(const QString &Key)
{
    const QString dialog = DialogOf(Key);
    if (const NewRows *rows = For(Added, Key))
        FBefore[Key] = Number(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM ") + QLatin1String(rows->Table));
    else if (const TakenRows *rows = For(Taken, Key))
        FIds[Key] = Ids(QLatin1String(rows->Table));
    else if (dialog == SampleChooser)
        Execute(QStringLiteral("INSERT INTO QJ_KUBKAT (ID, KURZ, BEZ, ERFASSTVON, ERFASSTAM) SELECT "
                               "(SELECT COALESCE(MAX(ID), 0) + 1 FROM QJ_KUBKAT), '%1', '%1', MIN(ID), CURRENT_TIMESTAMP "
                               "FROM QJ_ADR WHERE ART='B'")
                    .arg(Marke));
    else if (dialog == RunPrint) {
        FPrinted();  // what was printed before is not this print
        // The dialog offers the newest run first; the AllForOne print heads it with its month.
        FRunHeading = QStringLiteral("AllForOne für ")
                      + Text(QStringLiteral("SELECT FIRST 1 LPAD(EXTRACT(MONTH FROM BIS), 2, '0') || '/' || "
                                            "EXTRACT(YEAR FROM BIS) FROM QJ_DTA ORDER BY DATUM DESC, ID DESC"));
    }
}

QString WalkReadBack::After(const QString &Key)
{
    const QString dialog = DialogOf(Key);
    if (const TakenRows *rows = For(Taken, Key))
        return FIds.value(Key).subtract(Ids(QLatin1String(rows->Table))).isEmpty() ? QString::fromUtf8(rows->Missing)
                                                                                   : QString();
    if (const NewRows *rows = For(Added, Key)) {
        const int found = Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID > %2 AND (%3)")
                                     .arg(QLatin1String(rows->Table))
                                     .arg(FBefore.value(Key))
                                     .arg(QString::fromUtf8(rows->Condition)));
        return found > 0 ? QString() : QString::fromUtf8(rows->Missing);
    }
    if (dialog == BackupDialog)
        return Backup();
    if (dialog == MailSettings)
        return Mail();
    if (dialog == RunPrint)
        return FPrinted().contains(FRunHeading) ? QString()
                                                : QStringLiteral("kein Druck mit \"") + FRunHeading
                                                      + QStringLiteral("\" auf dem Drucker der Tests");
    if (dialog == SampleChooser) {
        if (Number(QStringLiteral("SELECT COUNT(*) FROM QJ_KUBKAT WHERE KURZ='%1'").arg(Marke)) > 0)
            return QStringLiteral("die Demodaten haben die bisherigen Daten nicht ersetzt");
        if (Parameter(QStringLiteral("DEMODATEN")).isEmpty() || !Parameter(QStringLiteral("DEMODATENBEGONNEN")).isEmpty())
            return QStringLiteral("die Demodaten sind nicht als installiert vermerkt");
    }
    return {};
}

int WalkReadBack::Number(const QString &Sql) const
{
    return Text(Sql).toInt();
}

QString WalkReadBack::Text(const QString &Sql) const
{
    FbTransaction read(FConnection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
    FbQuery query(read);
    query.setSql(Sql);
    query.execute();
    const QString text = query.eof() ? QString() : query.field(0).asText();
    query.close();
    read.commit();
    return text;
}

QSet<int> WalkReadBack::Ids(const QString &Table) const
{
    FbTransaction read(FConnection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
    FbQuery query(read);
    query.setSql(QStringLiteral("SELECT ID FROM ") + Table);
    query.execute();
    QSet<int> ids;
    for (; !query.eof(); query.next())
        ids.insert(query.field(0).asInt());
    query.close();
    read.commit();
    return ids;
}

QString WalkReadBack::Parameter(const QString &Name) const
{
    FbTransaction read(FConnection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
    FbQuery query(read);
    query.setSql(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME=:NAME"));
    query.param(QStringLiteral("NAME")).setText(Name);
    query.execute();
    const QString value = query.eof() ? QString() : query.field(0).asText().trimmed();
    query.close();
    read.commit();
    return value;
}

void WalkReadBack::Execute(const QString &Sql)
{
    FbTransaction write(FConnection);
    FbQuery query(write);
    query.setSql(Sql);
    query.execute();
    write.commit();
}

// The file the backup names as its last, in the database's folder, restored by Firebird's own
// gbak into a database beside it.
QString WalkReadBack::Backup() const
{
    const QString file = Parameter(QStringLiteral("DATENSICHERUNG_ZIEL"));
    const QString database = FbServices(FConnection.params()).databasePath();
    const QString folder = QFileInfo(database).absolutePath();
    if (file.isEmpty() || !QFileInfo(file).isFile() || QFileInfo(file).absolutePath() != folder)
        return QStringLiteral("keine Sicherung im Ordner der Datenbank: ") + file;
    const QString copy = QDir(folder).filePath(QStringLiteral("Rueckgesichert.fdb"));
    QFile::remove(copy);
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral("/usr/bin/gbak"), {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), file, copy});
    gbak.closeWriteChannel();  // a broken file makes gbak ask for the next volume
    const bool ended = gbak.waitForFinished(PatienceMs);
    const QString output = QString::fromLocal8Bit(gbak.readAll()).trimmed();
    QFile::remove(copy);
    if (!ended || gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
        return QStringLiteral("gbak liest die Sicherung nicht: ") + (output.isEmpty() ? gbak.errorString() : output);
    return {};
}

QString WalkReadBack::Mail() const
{
    for (const QString &name : FMails()) {
        QFile mail(name);
        if (mail.open(QIODevice::ReadOnly) && mail.readAll().contains("test@kita.example"))
            return {};
    }
    return QStringLiteral("keine Test-Email an test@kita.example beim SMTP-Server");
}
