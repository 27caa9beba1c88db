/*
 * Replaces a database file with the content of a backup and runs the dialog that asks for the
 * backup. Control passes from Execute, which proposes a file, through the OK action to
 * Ruecksichern, then RestoreQuelle and RunRestore. RunRestore builds the new database beside the
 * old one, tests it and exchanges the two by renaming. Ruecksichern has to close the program's own
 * connection first, because RunRestore refuses to work while any attachment but its own exists.
 */
#include "am_Restore.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbServices.h"
#include "FbTransaction.h"
#include "FirebirdConnect.h"
#include "NameValueLines.h"
#include "SingleInstances.h"
#include "ZipArchive.h"
#include "dm_Datenbank.h"
#include "dm_PAR.h"
#include "vz7_sys.h"
#include "vz7_sys_shell.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "/d/orga.fdb" -> "/d/orga" + Zusatz + ".fdb"
QString MitZusatz(const QString &Pfad, const QString &Zusatz)
{
    // Only the last suffix is split off: "/d/orga.2.fdb" with ".alt" gives "/d/orga.2.alt.fdb",
    // and a name without suffix just gets the addition. The result stays in the same folder, so
    // the later renames never cross a drive.
    const QFileInfo info(Pfad);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.dir().filePath(info.completeBaseName() + Zusatz + suffix);
}

// A missing file counts as done; only a file that exists and resists deletion raises.
void Entfernen(const QString &Datei)
{
    if (QFileInfo::exists(Datei) && !QFile::remove(Datei))
        throw EFileError(QStringLiteral("Die Datei\r") + Datei + QStringLiteral("\rkann nicht gelöscht werden."));
}

// The new database must open and hold the program's parameters: the restore mark goes into
// them in one statement (a new row draws its id, an existing one keeps it).
void PruefenUndMarkieren(const FbConnectionParams &Params, const QString &Kennung)
{
    // The locals die in reverse order, query before transaction before connection, so none of them
    // outlives this function when the caller renames the file.
    FbConnection connection(Params);
    connection.attach();
    FbTransaction transaction(connection);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("UPDATE OR INSERT INTO QJ_PAR (ID, NAME, WERT) VALUES (COALESCE((SELECT ID FROM QJ_PAR "
                                "WHERE NAME = 'DATENSICHERUNG_RESTORE'), GEN_ID(QJ_PAR, 1)), 'DATENSICHERUNG_RESTORE', "
                                ":WERT) MATCHING (NAME)"));
    query.param(QStringLiteral("WERT")).setText(Kennung);
    // This doubles as the test of the restored file: without a usable QJ_PAR the statement fails,
    // and RunRestore discards the new database.
    query.execute();
    transaction.commit();
}

}  // namespace

QStringList AndereArbeitsplaetze(FbConnection &Verbindung)
{
    // A transaction of its own: the engine's monitoring snapshot is taken once per transaction.
    FbTransaction transaction(Verbindung);
    FbQuery query(transaction);
    query.setSql(QStringLiteral("SELECT MON$REMOTE_HOST, MON$USER, MON$REMOTE_PROCESS FROM MON$ATTACHMENTS "
                                "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0 "
                                "ORDER BY MON$ATTACHMENT_ID"));
    query.execute();
    QStringList arbeitsplaetze;
    for (; !query.eof(); query.next()) {
        QStringList teile;
        for (int i = 0; i < 3; ++i) {
            if (const QString teil = query.field(i).asText().trimmed(); !teil.isEmpty())
                teile << teil;
        }
        // Parts that are null or blank are dropped, so an attachment without a known host reads
        // "user / process". One with no known part still adds an empty line, which keeps the count
        // right.
        arbeitsplaetze << teile.join(QStringLiteral(" / "));
    }
    return arbeitsplaetze;
}

void KeineAnderenArbeitsplaetze(FbConnection &Verbindung)
{
    const QStringList andere = AndereArbeitsplaetze(Verbindung);
    if (andere.isEmpty())
        return;
    const QString anzahl = andere.size() == 1 ? QStringLiteral("1 Arbeitsplatz")
                                              : QString::number(andere.size()) + QStringLiteral(" Arbeitsplätzen");
    throw Exception(QStringLiteral("Die Datenbank wird noch von ") + anzahl + QStringLiteral(" benutzt:\r")
                    + andere.join(u'\r'));
}

QString LokaleDatei(const QString &Database)
{
    FbConnectionParams params;
    params.database = Database;
    const QString pfad = FbServices(params).databasePath();
    // An embedded database is opened by this process itself, so only strings that name a server
    // have to pass the host test.
    if (!IsEmbeddedConnectString(Database)) {
        // For "localhost/3050:/d/orga.fdb" the text before the first colon is "localhost/3050",
        // and the part before the slash is "localhost".
        const QString server = Database.left(Database.indexOf(u':')).section(u'/', 0, 0).toLower();
        if (server != u"localhost" && server != u"127.0.0.1" && server != u"::1")
            return QString();
    }
    // A relative path or an alias does not tell which file to rename, so it counts as not local.
    return QDir::isAbsolutePath(pfad) ? pfad : QString();
}

QString RestoreQuelle(const QString &Datei, bool &Extrahiert)
{
    // Cleared before anything can throw, so the caller never takes a file of its own for an
    // extracted one.
    Extrahiert = false;
    const QString datei = Datei.trimmed();
    // Any other name is returned as typed, without the outer blanks; whether it exists is tested
    // in RunRestore.
    if (!datei.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        return datei;
    ZipArchive archiv(datei);
    if (archiv.entryCount() == 0)
        throw EFileError(QStringLiteral("Das Archiv\r") + datei + QStringLiteral("\rist leer."));
    const QString quelle = archiv.extractEntry(0, QFileInfo(datei).absolutePath());
    Extrahiert = true;
    return quelle;
}

void RunRestore(const FbConnectionParams &Params, const QString &Backup, const QString &Kennung,
                const std::function<void(const QString &)> &Protokoll)
{
    // The swap renames files directly, which works only where this process sees the database under
    // the same path as the server.
    const QString ziel = LokaleDatei(Params.database);
    if (ziel.isEmpty())
        throw Exception(QStringLiteral("Die Datenbank\r") + Params.database
                        + QStringLiteral("\rliegt nicht auf diesem Rechner und kann hier nicht rückgesichert werden."));
    if (!QFileInfo::exists(Backup))
        throw EFileError(QStringLiteral("Die Datensicherung\r") + Backup + QStringLiteral("\rexistiert nicht."));
    // Whoever stays attached would go on writing into the file that is renamed away. One
    // attachment asks before the restore and again before the swap, and is gone before it.
    FbConnection bisherige(Params);
    bisherige.attach();
    KeineAnderenArbeitsplaetze(bisherige);
    const QString neu = MitZusatz(ziel, QStringLiteral(".rueck"));
    const QString alt = MitZusatz(ziel, QStringLiteral(".alt"));
    FbConnectionParams neuParams = Params;
    // Keeps the server part of the string and exchanges the path behind it:
    // "localhost:/d/orga.fdb" without its last 11 characters leaves "localhost:", which becomes
    // "localhost:/d/orga.rueck.fdb". This relies on ziel being the exact end of the string.
    neuParams.database = Params.database.left(Params.database.size() - ziel.size()) + neu;
    // Removes what an interrupted run may have left, so that the file tested and renamed below
    // stems from this backup.
    Entfernen(neu);
    try {
        FbServices services(neuParams);
        services.onOutput = Protokoll;
        const QStringList fehler = services.restoreWhole(Backup, false);
        // Errors can also come back as lines instead of an exception; a single one is enough to
        // reject the new file.
        if (!fehler.isEmpty())
            throw Exception(QStringLiteral("Die Datensicherung\r") + Backup
                            + QStringLiteral("\rist unvollständig oder beschädigt:\r") + fehler.join(u'\r'));
        PruefenUndMarkieren(neuParams, Kennung);
        // A restore can take long, and somebody may have logged in since the first check.
        KeineAnderenArbeitsplaetze(bisherige);
        bisherige.detach();
    } catch (...) {
        // Up to here the old file has not been touched, so dropping the new one undoes everything.
        // The bare throw passes the original exception on with its type.
        QFile::remove(neu);
        throw;
    }
    // The copy kept from the previous restore goes only now that the new database has passed its
    // test. It has to go, because QFile::rename does not overwrite an existing file.
    Entfernen(alt);
    if (QFileInfo::exists(ziel) && !QFile::rename(ziel, alt)) {
        QFile::remove(neu);
        throw EFileError(QStringLiteral("Die Datenbank\r") + ziel + QStringLiteral("\rkann nicht umbenannt werden."));
    }
    // Between the two renames no file bears the database's name. If the second one fails, the old
    // file gets its name back before the new one is deleted.
    if (!QFile::rename(neu, ziel)) {
        QFile::rename(alt, ziel);
        QFile::remove(neu);
        throw EFileError(QStringLiteral("Die rückgesicherte Datenbank kann nicht nach\r") + ziel
                         + QStringLiteral("\rgebracht werden."));
    }
}

Tam_Restore &am_Restore()
{
    return SingleInstance<Tam_Restore>::get();
}

Tam_Restore::Tam_Restore(QWidget *parent) : Td_FormF2(parent)
{
    setObjectName(QStringLiteral("am_Restore"));
    setWindowTitle(QStringLiteral("Rücksichern der Datenbank (Restore)"));
    ax_OK->setText(QStringLiteral("Rücksichern"));
    bb_OK->setText(QStringLiteral("Rücksichern"));
    // Drops the connections from the OK action to this form, so that only the handler below
    // reacts. The dialog then closes with mrOk only after a successful restore and otherwise stays
    // open for another try.
    QObject::disconnect(ax_OK, &QAction::triggered, this, nullptr);
    connect(ax_OK, &QAction::triggered, this, [this] {
        // Ruecksichern can throw, for example on an empty archive, and an exception must not
        // travel through Qt's event loop.
        runGuarded([this] {
            if (Ruecksichern())
                SetModalResult(mrOk);
        });
    });

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->addWidget(new QLabel(QStringLiteral("Rücksichern von"), client));
    auto *zeile = new QHBoxLayout;
    ed_Restore = new QLineEdit(client);
    ed_Restore->setObjectName(QStringLiteral("ed_Restore"));
    ax_Select = new QToolButton(client);
    ax_Select->setObjectName(QStringLiteral("ax_Select"));
    ax_Select->setText(QStringLiteral("..."));
    ax_Select->setToolTip(QStringLiteral("Datei auswählen"));
    connect(ax_Select, &QToolButton::clicked, this, [this] {
        runGuarded([this] {
            QString datei = ed_Restore->text();
            if (OpenFileDialog2(QStringLiteral("Gewünschte Datensicherung auswählen"), datei, QStringLiteral("*.gbk"),
                                QStringLiteral("Quendel_*.zip")))
                ed_Restore->setText(datei);
        });
    });
    zeile->addWidget(ed_Restore, 1);
    zeile->addWidget(ax_Select);
    layout->addLayout(zeile);
    layout->addStretch(1);
    InsertClient(client);
}

void Tam_Restore::Log(const QString &Label, const QString &Wert)
{
    // Pads or cuts the label to 20 characters, so the values line up: "Serverversion:" has 14 and
    // gets 6 blanks, then the separating one.
    sl_Meldung << Label.leftJustified(20, u' ', true) + u' ' + Wert;
}

bool Tam_Restore::Execute()
{
    // The dialog object is reused, so the result of an earlier call has to be cleared.
    FOk = false;
    const QString conf = Datenbank().GetIBConfFileName();
    if (!FileExistsMsg(conf, true))
        return false;
    const QString datenbank = NameValueGet(Datenbank().sl_IBConf, QStringLiteral("DATABASE"));
    // "/d/orga.fdb" gives "/d/orga.gbk", the proposal when neither a stored target nor BACKUPDIR
    // is set.
    const QString standard = QFileInfo(datenbank).path() + u'/' + QFileInfo(datenbank).completeBaseName() + QStringLiteral(".gbk");
    const QString backupDir = NameValueGet(Datenbank().sl_IBConf, QStringLiteral("BACKUPDIR")).trimmed();
    QString vorschlag = dmPAR().GetString(QStringLiteral("DATENSICHERUNG_ZIEL"), standard);
    // BACKUPDIR wins over the stored target and takes just the file name from the default: "/b"
    // gives "/b/orga.gbk". The separator follows the database path, a slash if it starts with one
    // and otherwise a backslash.
    if (!backupDir.isEmpty()) {
        const QChar separator = datenbank.startsWith(u'/') ? u'/' : u'\\';
        vorschlag = backupDir + (backupDir.endsWith(separator) ? QString() : QString(separator))
                    + standard.mid(standard.lastIndexOf(u'/') + 1);
    }
    ed_Restore->setText(vorschlag);
    return ShowModal() == mrOk && FOk;
}

bool Tam_Restore::Ruecksichern()
{
    sl_Meldung.clear();
    Log(QStringLiteral("Restore beginnt..."), QString());
    bool extrahiert = false;
    const QString angegeben = ed_Restore->text().trimmed();
    // Unpacked while the program is still connected: if the archive is unusable, the exception
    // leaves its connection as it was.
    const QString quelle = RestoreQuelle(angegeben, extrahiert);
    TDatenbank &db = Datenbank();
    // A copy, since the values are needed after the connection is closed.
    const FbConnectionParams params = db.dbMandant.Connection().params();
    Log(QStringLiteral("Serverversion:"), db.GetServerVersion());
    Log(QStringLiteral("Restore von:"), u'"' + quelle + u'"');
    Log(QStringLiteral("Restore nach:"), u'"' + params.database + u'"');
    // Left open, this connection would be counted as another workplace and RunRestore would
    // refuse.
    db.dbMandant.Close();
    QString fehler;
    try {
        RunRestore(params, quelle, angegeben, [this](const QString &zeile) { sl_Meldung << zeile; });
    } catch (const std::exception &e) {
        fehler = QString::fromUtf8(e.what());
    }
    // The extracted file is deleted only while the archive it came from still exists, so the
    // backup is not lost with it.
    if (extrahiert && QFileInfo::exists(angegeben))
        QFile::remove(quelle);
    if (!fehler.isEmpty()) {
        // The old database is untouched: the program goes on with it.
        db.ConnectAndCheck(false);
        ShowErrorBox(QStringLiteral("Die Datenbank wurde NICHT rückgesichert.\rDas Programm arbeitet mit der "
                                    "bisherigen Datenbank weiter.\r\r")
                     + fehler);
        return false;
    }
    // There is no reconnect on success: the program stays without its database until it is
    // restarted.
    FOk = true;
    ShowInfoBox(QStringLiteral("Die Datenbank wurde rückgesichert.\rDas Programm wird beendet und muss neu gestartet "
                               "werden."));
    return true;
}
