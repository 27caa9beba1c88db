/*
 * Decides whether a confirmed dialog or question really left its result in the database, the
 * backup file, the mail server or the printer. Before takes a snapshot for the key of a step, and
 * After compares the state with it once the step has ended, so both need the same key and must run
 * in that order. Patterns on the key choose the check: tables serve the plain cases of added and
 * deleted rows, while the year's entries, backup, mail, print and sample set have checks of their
 * own. Each database read runs in a short read-only transaction that starts afresh, and so sees
 * what the program has committed by then.
 */
#include "WalkReadBack.h"

#include "FbConnection.h"
#include "FbQuery.h"
#include "FbServices.h"
#include "FbTransaction.h"
#include "Patience.h"

#include <QDate>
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
    // Becomes part of the WHERE clause as it stands, so it must be valid SQL for Table.
    const char *Condition;
    const char *Missing;
};

// The values come from the import files and from what the walk types, so a row of the sample data
// does not pass for the expected one. The cash entry is compared by its absolute amount, since it
// may be booked as income or expense.
const NewRows Added[] = {
    {"am_AdrImportVCard\\|.*", "QJ_ADR",
     "NAM='Grün' AND VOR='Gisela' AND EXISTS (SELECT 1 FROM QJ_ADR_G G WHERE G.ADR_ID=QJ_ADR.ID AND G.ADRGRP_ID<>0)",
     "die Adresse aus Karte.vcf fehlt in einer Adressgruppe"},
    {"Datei\\|Termine importieren", "QJ_TERMIN", "KURZ='Sommerfest'", "der Termin aus Termine.ics fehlt"},
    {"Datei\\|Kategorien importieren", "QJ_KUBKAT", "KURZ='Walk-Spende'", "die Kategorie aus der Exportdatei fehlt"},
    {"am_kubKassenbuchEingabe\\|Eintrag anlegen.*", "QJ_KUBEA", "ABS(BETRAG)=12.5", "die Buchung über 12,50 fehlt"},
    {"am_KUBImportUmsaetze\\|.*", "QJ_KUBEA", "GEGENINHABER='Walk-Baeckerei' AND BETRAG=-12.5",
     "der Umsatz aus umsaetze_walk.csv ist nicht gebucht"},
};

// Rows a confirmed delete takes from Table: as many of the rows there before as the key's
// first number says.
struct TakenRows {
    // Must capture the number of rows in its first group, which After reads: "alle 7 angezeigten
    // Termine" gives 7.
    const char *Key;
    const char *Table;
    const char *Missing;  // with the number to go and the number gone
};

const TakenRows Taken[] = {
    {"\\?.*\\|Wollen Sie alle (\\d+) angezeigten Termine löschen\\?", "QJ_TERMIN",
     "von %1 angezeigten Terminen sind %2 gelöscht"},
};

// Anchored at both ends, so a pattern that fits only part of a key does not match. The patterns
// contain umlauts and are therefore read as UTF-8.
QRegularExpressionMatch Match(const char *Pattern, const QString &Key)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromUtf8(Pattern))).match(Key);
}

template <class Rows, std::size_t N>
const Rows *For(const Rows (&Table)[N], const QString &Key)
{
    // The first matching row wins, so a narrower pattern would have to stand before a wider one.
    for (const Rows &rows : Table)
        if (Match(rows.Key, Key).hasMatch())
            return &rows;
    return nullptr;
}

// A year's entries: the amount the walk typed (Walker::FilledIn) once in every month of the
// year after the account's closing (the months up to it are closed), in no other.
const char *const YearsEntries = "am_kubKassenbuchEingabe12x\\|.*";
const char *const BackupDialog = "am_Backup_2\\|.*";
const char *const MailSettings = "am_ParGlobalEmail\\|.*";
const char *const SampleChooser = "am_Demo2\\|.*";
const char *const RunPrint = "am_DTADruck\\|.*";
// A category that only the test writes: every sample set wipes the cash book, the sets of
// additional cash-book data as well as the whole ones.
const QString Marke = QStringLiteral("Walk-Marke");

}  // namespace

// Mails must return file names, because Mail opens them. Printed must return only what was printed
// since its last call, because Before uses one call to drop the earlier output.
WalkReadBack::WalkReadBack(FbConnection &Connection, std::function<QStringList()> Mails,
                           std::function<QString()> Printed)
    : FConnection(Connection), FMails(std::move(Mails)), FPrinted(std::move(Printed))
{
}

void WalkReadBack::Before(const QString &Key)
{
    // The largest id marks the border between old and new rows, and COALESCE makes it 0 for an
    // empty table. The key of the twelve-month entry does not land here: the pattern for the
    // single entry wants the bar directly after "Eingabe", where that key has "12x".
    if (const NewRows *rows = For(Added, Key))
        FBefore[Key] = Number(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM ") + QLatin1String(rows->Table));
    else if (Match(YearsEntries, Key).hasMatch())
        FBefore[Key] = Number(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM QJ_KUBEA"));
    else if (const TakenRows *rows = For(Taken, Key))
        FIds[Key] = Ids(QLatin1String(rows->Table));
    else if (Match(MailSettings, Key).hasMatch()) {
        const QStringList mails = FMails();
        // Names are enough to tell old mails from new ones, as long as the server does not use a
        // name twice.
        FMailsBefore = QSet<QString>(mails.begin(), mails.end());
    } else if (Match(SampleChooser, Key).hasMatch())
        Execute(QStringLiteral("INSERT INTO QJ_KUBKAT (ID, KURZ, BEZ, ERFASSTVON, ERFASSTAM) SELECT "
                               "(SELECT COALESCE(MAX(ID), 0) + 1 FROM QJ_KUBKAT), '%1', '%1', MIN(ID), CURRENT_TIMESTAMP "
                               "FROM QJ_ADR WHERE ART='B'")
                    .arg(Marke));
    else if (Match(RunPrint, Key).hasMatch()) {
        // For a newest run that ends on 31.03.2026 the heading to look for becomes "AllForOne für
        // 03/2026"; LPAD supplies the leading zero.
        FPrinted();  // what was printed before is not this print
        // The dialog offers the newest run first; the AllForOne print heads it with its month.
        FRunHeading = QStringLiteral("AllForOne für ")
                      + Text(QStringLiteral("SELECT FIRST 1 LPAD(EXTRACT(MONTH FROM BIS), 2, '0') || '/' || "
                                            "EXTRACT(YEAR FROM BIS) FROM QJ_DTA ORDER BY DATUM DESC, ID DESC"));
    }
}

// No value means that there is nothing to check for this key, an empty text that the result was
// found, and any other text is the finding. Without an earlier Before for the same key the border
// is 0, and old rows would count as new.
std::optional<QString> WalkReadBack::After(const QString &Key)
{
    if (const TakenRows *rows = For(Taken, Key)) {
        const int shown = Match(rows->Key, Key).captured(1).toInt();
        // Ids there before minus ids there now: from {1, 2, 3, 4} and {1, 4, 9} remain {2, 3}, so
        // two are gone and the new row 9 plays no part. The subtraction works on a copy, and the
        // snapshot stays as it was.
        const qsizetype gone = FIds.value(Key).subtract(Ids(QLatin1String(rows->Table))).size();
        if (shown == 0)
            return std::nullopt;  // nothing shown, nothing to read back
        // Equality is required, so a delete that takes more rows than were shown fails as well.
        return gone == shown ? QString() : QString::fromUtf8(rows->Missing).arg(shown).arg(gone);
    }
    if (const NewRows *rows = For(Added, Key)) {
        // The parentheses keep an OR inside Condition from reaching past the test for new ids. One
        // new row that fits is enough.
        const int found = Number(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID > %2 AND (%3)")
                                     .arg(QLatin1String(rows->Table))
                                     .arg(FBefore.value(Key))
                                     .arg(QString::fromUtf8(rows->Condition)));
        return found > 0 ? QString() : QString::fromUtf8(rows->Missing);
    }
    if (Match(YearsEntries, Key).hasMatch())
        return Year(FBefore.value(Key));
    if (Match(BackupDialog, Key).hasMatch())
        return Backup();
    if (Match(MailSettings, Key).hasMatch())
        return Mail();
    if (Match(RunPrint, Key).hasMatch())
        return FPrinted().contains(FRunHeading) ? QString()
                                                : QStringLiteral("kein Druck mit \"") + FRunHeading
                                                      + QStringLiteral("\" auf dem Drucker der Tests");
    if (Match(SampleChooser, Key).hasMatch()) {
        // The category written by Before must be gone; if it is still there, the old cash book was
        // not wiped.
        if (Number(QStringLiteral("SELECT COUNT(*) FROM QJ_KUBKAT WHERE KURZ='%1'").arg(Marke)) > 0)
            return QStringLiteral("die Demodaten haben die bisherigen Daten nicht ersetzt");
        // Parameter gives an empty text both for a missing row and for a blank value, so the mark
        // for a begun installation may be deleted or emptied, while the mark for the finished one
        // must have content.
        if (Parameter(QStringLiteral("DEMODATEN")).isEmpty() || !Parameter(QStringLiteral("DEMODATENBEGONNEN")).isEmpty())
            return QStringLiteral("die Demodaten sind nicht als installiert vermerkt");
        return QString();
    }
    return std::nullopt;
}

// The account and the year are taken from the new rows themselves, and the account's closing date
// then says how many months had to be filled. With a closing on 31.03.2026 the months April to
// December begin after it, so nine rows in nine different months are expected.
QString WalkReadBack::Year(int Before) const
{
    const QString rows = QStringLiteral(" FROM QJ_KUBEA WHERE ID > %1 AND BETRAG=12.5").arg(Before);
    // rows, months, account, first and last year
    const QList<int> found = Numbers(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT EXTRACT(MONTH FROM DATUM)), MIN(KUB_ID), "
                                                    "MIN(EXTRACT(YEAR FROM DATUM)), MAX(EXTRACT(YEAR FROM DATUM))")
                                     + rows);
    const QList<int> closing = Numbers(QStringLiteral("SELECT EXTRACT(YEAR FROM KABSCHLUSS), EXTRACT(MONTH FROM KABSCHLUSS), "
                                                      "EXTRACT(DAY FROM KABSCHLUSS) FROM QJ_KUB WHERE ID=%1")
                                           .arg(found.value(2)));
    // If the account query gives no row, the missing values become 0, the date is invalid and all
    // twelve months count as open.
    const QDate closed(closing.value(0), closing.value(1), closing.value(2));
    int open = 0;
    // A month is open only if its first day lies after the closing: a closing on 15.03. closes
    // March too.
    for (int month = 1; month <= 12; ++month)
        open += !closed.isValid() || QDate(found.value(3), month, 1) > closed ? 1 : 0;
    // Rows and distinct months must both equal the open months, which rules out a month booked
    // twice in place of another. The test for more than 0 keeps a fully closed year without rows
    // from passing as 0 equals 0.
    if (found.value(0) > 0 && found.value(3) == found.value(4) && found.value(0) == open && found.value(1) == open)
        return {};
    return QStringLiteral("nicht eine Buchung über 12,50 in jedem der %1 offenen Monate: %2 Buchungen in %3 Monaten")
        .arg(open)
        .arg(found.value(0))
        .arg(found.value(1));
}

// Gives 0 when the query returns no row.
int WalkReadBack::Number(const QString &Sql) const
{
    return Numbers(Sql).value(0);
}

QList<int> WalkReadBack::Numbers(const QString &Sql) const
{
    FbTransaction read(FConnection, FbIsolation::ReadCommitted, FbLockWait::Default, FbAccess::ReadOnly);
    FbQuery query(read);
    query.setSql(Sql);
    query.execute();
    QList<int> numbers;
    // Reads the columns of the first row only. Without a row the list stays empty, which is why
    // callers use value() with its default of 0 instead of an index.
    for (int i = 0; !query.eof() && i < query.fieldCount(); ++i)
        numbers << query.field(i).asInt();
    query.close();
    read.commit();
    return numbers;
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

// The name is bound as a parameter, not joined into the SQL. Trimming makes a value of blanks
// count as empty.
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
    // Committed at once, so that the program's own transactions can see the row and the sample set
    // can delete it.
    write.commit();
}

// The file the backup names as its last, in the database's folder, restored by Firebird's own
// gbak into a database beside it.
QString WalkReadBack::Backup() const
{
    const QString file = Parameter(QStringLiteral("DATENSICHERUNG_ZIEL"));
    const QString database = FbServices(FConnection.params()).databasePath();
    const QString folder = QFileInfo(database).absolutePath();
    // The folders are compared as absolute paths, so a backup in a sub-folder is refused too.
    if (file.isEmpty() || !QFileInfo(file).isFile() || QFileInfo(file).absolutePath() != folder)
        return QStringLiteral("keine Sicherung im Ordner der Datenbank: ") + file;
    const QString copy = QDir(folder).filePath(QStringLiteral("Rueckgesichert.fdb"));
    // gbak -c does not overwrite an existing database, so a copy left by an earlier attempt would
    // make a good backup look broken.
    QFile::remove(copy);
    QProcess gbak;
    // Error output joins the normal output, so the finding can quote whatever gbak said.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral("/usr/bin/gbak"), {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), file, copy});
    gbak.closeWriteChannel();  // a broken file makes gbak ask for the next volume
    // False when the time runs out and also when gbak could not be started; then there may be no
    // output, and the finding falls back on the process's own error text.
    const bool ended = gbak.waitForFinished(PatienceMs);
    const QString output = QString::fromLocal8Bit(gbak.readAll()).trimmed();
    // Removed before the result is judged, so the copy does not stay behind when the restore
    // fails.
    QFile::remove(copy);
    // The exit code means something only after a normal exit, so the exit status is tested first.
    if (!ended || gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0)
        return QStringLiteral("gbak liest die Sicherung nicht: ") + (output.isEmpty() ? gbak.errorString() : output);
    return {};
}

// A mail the server did not have before the mail settings opened, to the test address.
QString WalkReadBack::Mail() const
{
    for (const QString &name : FMails()) {
        // Known names are skipped before the file is opened. The address may stand anywhere in the
        // raw mail, and a new mail to someone else does not end the search.
        QFile mail(name);
        if (!FMailsBefore.contains(name) && mail.open(QIODevice::ReadOnly) && mail.readAll().contains("test@kita.example"))
            return {};
    }
    return QStringLiteral("keine neue Test-Email an test@kita.example beim SMTP-Server");
}
