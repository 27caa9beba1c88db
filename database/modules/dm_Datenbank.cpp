/*
 * Opens the program's main database and takes the start from finding the connection file to a
 * logged-in user. OpenMandant wraps OpenSteps, so that the splash and an unfinished new database
 * are cleared up on success and on failure. OpenSteps prepares paths and the temporary folder,
 * connects and checks the structure in ConnectAndCheck, compares builds in CheckProgrammVersion,
 * and then installs, updates and logs in. This order matters, because the later steps work on
 * tables that the structure check has brought up to date. The update copy from that check is held
 * until the new build is stored, so a failed upgrade can be taken back. The queries share the
 * transaction trMandant, so a commit or rollback covers the writes of all of them.
 */
#include "dm_Datenbank.h"

#include "Beispieldaten.h"
#include "Clocks.h"
#include "Exceptions.h"
#include "FileErrors.h"
#include "Generatoren.h"
#include "GermanFormat.h"
#include "NameValueLines.h"
#include "ProgramDefinition.h"
#include "ProgramExit.h"
#include "StartAnzeige.h"
#include "TLand.h"
#include "TextFile.h"
#include "UpdateKopie.h"
#include "UserInteraction.h"
#include "dm_Fast.h"
#include "dm_Init.h"
#include "dm_Korrektur.h"
#include "vz7_sys_files.h"
#include "qj_Tools.h"
#include "dm_OT.h"
#include "dm_Recht.h"
#include "jqnFIBDef.h"
#include "jqnIBConfigFile.h"
#include "qj_admin.h"
#include "vz7_fib.h"
#include "vz7_str.h"
#include "vz7_str_colors.h"
#include "vz7_str_params.h"
#include "vz7_sys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <unistd.h>

namespace {

constexpr int Edition3 = 3;
const QString SplashCaption = QStringLiteral("Programmstart");

// Firebird's version text "LI-V3.0.11.33637 Firebird 3.0": the four numbers after the
// platform prefix.
QList<int> VersionNumbers(const QString &Text)
{
    QList<int> numbers;
    // In the example above the V stands at index 3, and the text up to the next space,
    // "3.0.11.33637", gives 3, 0, 11 and 33637. Without a V the index is -1 and reading starts at
    // the first character.
    const qsizetype start = Text.indexOf(u'V');
    const QString digits = Text.mid(start + 1).section(u' ', 0, 0);
    for (const QString &part : digits.split(u'.'))
        numbers << part.toInt();
    // ReadServerVersion takes the indexes 0 to 3 unchecked, so a short or empty version text is
    // filled up with zeros.
    while (numbers.size() < 4)
        numbers << 0;
    return numbers;
}

// The working date with the current time of day: the time stamp of logbook rows and of the
// parameters written at start-up.
TDateTime Jetzt()
{
    // The date part counts whole days and the time is a fraction of a day, so 18:00 adds 0.75 to
    // the working date.
    return TDateTime(Clocks::workingDate().datePart().value() + Clocks::now().timeFraction());
}

}  // namespace

TDatenbank &Datenbank()
{
    return SingleInstance<TDatenbank>::get();
}

// The transaction needs the connection and the queries need the transaction, so the members must
// also be declared in this order.
TDatenbank::TDatenbank()
    : dbMandant(this), trMandant(dbMandant.Connection()), qu(trMandant), dt(trMandant), dt2(trMandant)
{
    setObjectName(QStringLiteral("Datenbank"));
    dbMandant.ConfigFile().Options = cfoApplicationDir | cfoNotConfigFile;
    // UTF8 in place of ISO8859_1: names such as "Şahin" must be storable.
    dbMandant.ConfigFile().SetCharSet(QStringLiteral("UTF8"));
    // Gives dbMandantBeforeConnect the chance to replace the configured database name before the
    // connection is made.
    dbMandant.OnChangeDatabaseName = [this](QObject *, QString &DatabaseName) { dbMandantBeforeConnect(DatabaseName); };
    // A server that takes the connection but never answers must not hold the start for the
    // engine's three minutes.
    FbConnectionParams params = dbMandant.Connection().params();
    params.connectTimeout = VerbindungsWartezeit;
    dbMandant.Connection().setParams(params);
    qu.setSql(QStringLiteral("select * from RDB$DATABASE"));
}

TDatenbank::~TDatenbank()
{
    // An exception leaving a destructor would terminate the program, so a connection that fails to
    // close is only logged.
    try {
        dbMandant.Close();
    } catch (const std::exception &e) {
        qWarning("Datenbankverbindung beim Beenden verloren: %s", e.what());
    }
    if (!FTempPfad.isEmpty()) {
        // PrepareTempFolder made the temporary folder the working directory. The process steps out
        // of it before it is deleted, but a directory set by someone else in the meantime is left
        // alone.
        if (QDir::currentPath() == QDir(FTempPfad).absolutePath())
            QDir::setCurrent(FPreviousCurrentDir);
        DeleteDirTree(FTempPfad);
    }
}

QString TDatenbank::ProgramFile() const
{
    // A name set in ProgrammDatei takes precedence over the running executable. The program
    // folder, the documents folder, the temporary folder and the default connection file all
    // follow from it.
    return ProgrammDatei.isEmpty() ? GetExeFileName() : ProgrammDatei;
}

QString TDatenbank::DokumentenOrdner() const
{
    return IncludeTrailingDelimiter(GetDocumentsDir()) + ExtractFileNameOnly(ProgramFile()) + u'/';
}

void TDatenbank::Splash(const QString &Text)
{
    if (StartAnzeige *anzeige = StartAnzeige::installed()) {
        // The second argument is true only for the first text since the splash was last closed.
        // FSplashOpen serves both ways of display, so SplashEnd makes the next text open a new
        // one.
        anzeige->Schritt(Text, !FSplashOpen);
        FSplashOpen = true;
        return;
    }
    if (!FSplashOpen) {
        UserInteraction::current().beginProgress(SplashCaption, Text, 0);
        FSplashOpen = true;
        return;
    }
    UserInteraction::current().stepProgress(Text);
}

// The program's own temporary folder, per user and per process, so that the wipe never
// reaches another user's or another running program's files.
void TDatenbank::PrepareTempFolder()
{
    const QString temp = IncludeTrailingDelimiter(QDir::tempPath());
    // For a program Lumo with user 1000 and process 4242 the folder is Lumo-1000-4242 below the
    // system's temporary directory.
    FTempPfad = temp + ExtractFileNameOnly(ProgramFile()) + u'-' + QString::number(::getuid()) + u'-'
                + QString::number(::getpid()) + u'/';
    // Process numbers are reused, so a folder left by an earlier run may carry the same name; its
    // contents must not mix with those of this run.
    DeleteDirTree(FTempPfad);
    if (!QDir().mkpath(FTempPfad))
        throw EFileError(QStringLiteral("Das Verzeichnis\r") + FTempPfad + QStringLiteral("\rkonnte nicht erstellt werden."));
    QFile::setPermissions(FTempPfad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Has to be read before the change of directory below, as the destructor returns to it.
    FPreviousCurrentDir = QDir::currentPath();
    if (!QDir::setCurrent(FTempPfad))
        throw EFileError(QStringLiteral("Das Verzeichnis\r") + FTempPfad + QStringLiteral("\rkann nicht geöffnet werden."));
}

void TDatenbank::SplashEnd()
{
    if (StartAnzeige *anzeige = StartAnzeige::installed()) {
        anzeige->Ende();
    } else if (FSplashOpen) {
        UserInteraction::current().endProgress();
    }
    FSplashOpen = false;
}

bool TDatenbank::OpenMandant(int Edition)
{
    // A new database not in place when the start ends is removed, also when the program ends
    // in the middle (a question nobody can answer).
    const BeforeProgramEnd verwerfen([this] { NeueDatenbankVerwerfen(); });
    bool result = false;
    try {
        result = OpenSteps(Edition);
    } catch (...) {
        // Runs ahead of the caller's handlers, so the splash no longer stands in front of whatever
        // they show.
        SplashEnd();
        NeueDatenbankVerwerfen();
        throw;
    }
    SplashEnd();
    NeueDatenbankVerwerfen();
    return result;
}

bool TDatenbank::OpenSteps(int Edition)
{
    FEdition = Edition;
    SetGermanFormats();
    const QString programFile = ProgramFile();
    FProgrammPfad = IncludeTrailingDelimiter(QFileInfo(programFile).absolutePath());
    PrepareTempFolder();

    // Reset here because several returns below leave early, and a second opening must not inherit
    // the state of the first.
    FOpenOk = false;
    FGeneratorenGehoben.clear();
    FVersion = ProgrammVersion + u'.' + QString::number(ProgrammBuild);
    // If the built-in date text cannot be parsed, the working date stands in for it.
    if (!GermanFormat::tryParseDate(ProgrammDatumText, FProgrammDatum))
        FProgrammDatum = Clocks::workingDate();
    const QString name = ExtractFileNameOnly(programFile);
    if (Edition == Edition3) {
        FDatenPfad = DokumentenOrdner();
        FProgrammName = name;
        FVersion = ProgrammVersion;
        FBuild = ProgrammBuild;
        FStandardDatenbank = FProgrammPfad + name + QStringLiteral(".fdb");
        FKitaEdition = false;
        FZentrale = false;
    }
    FBearbeiterID = 0;
    ForceDirMsg(FDatenPfad, true);

    Splash(QStringLiteral("Mit der Datenbank verbinden"));
    QString confFile = GetIBConfFileName();
    if (!QFileInfo::exists(confFile)) {
        // A local client library beside the program: the server line stays off (embedded).
        const bool localClient = QFileInfo::exists(FProgrammPfad + QStringLiteral("libfbclient.so.2"));
        try {
            WriteConnectionFile(ChangeFileExtTo(confFile, QStringLiteral(".IBConf")),
                                DefaultConnectionFileLines(FStandardDatenbank, localClient),
                                TextFile::Encoding::Windows1252);
        } catch (const EFileError &) {
            // Said below: the file does not exist.
        }
        // The name is resolved again because the file was written with the extension ".IBConf",
        // while the first lookup may have returned ".ibconf". Where case matters, the old name
        // would still not be found.
        confFile = GetIBConfFileName();
    }
    if (!QFileInfo::exists(confFile)) {
        ShowInfoBox(QStringLiteral("Die Datei ") + confFile + QStringLiteral(" existiert nicht.\r")
                    + QStringLiteral("Bitte führen Sie Programme/Lumo/Tools/LumoIBConfCreator aus.\r")
                    + QStringLiteral("Oder installieren Sie das Programm neu."));
        return false;
    }
    Splash(confFile);
    // These lines are kept for the rest of the start: the connection text, the database name and
    // the background colour are read from them.
    sl_IBConf = ReadConnectionFile(confFile).lines;
    if (const QString fault = ConnectionFileFault(confFile, sl_IBConf); !fault.isEmpty()) {
        ShowInfoBox(fault);
        return false;
    }
    const QString label = GetVerbindungsText();
    Splash(label);

    if (!NeueDatenbankBeginnen())
        return false;
    const TibDBOpenResult openResult = ConnectAndCheck(true);
    SplashEnd();  // hidden until the build comparison is done

    FOpenOk = dbMandant.Connected();
    if (!FOpenOk)
        return false;
    Splash(label + QStringLiteral(" verbunden"));
    int versionResult = 0;
    // The handlers below cover everything from the first log entry to the commit of the new build.
    // With an update copy a failure puts the old database back, without one the error goes on to
    // the caller.
    try {
        // The structure of an older database was changed: its generators come before the log's row.
        if (openResult != iboNone && ReadParameter(QStringLiteral("PROJEKTBUILD")).trimmed().toInt() < ProgrammBuild)
            GeneratorenVorDemUpdate();
        LogOpenResult(openResult, label);
        Splash(QStringLiteral("Programmversion überprüfen"));
        // Returns 0 for an equal build, 1 after an upgrade and 2 for a database of a newer
        // program. Only 2 ends the start here.
        versionResult = CheckProgrammVersion();
        CommitIfActive(trMandant);
    } catch (const EProgramEnded &) {
        // The end of the program is already decided at this point, so it must not be treated as a
        // failed upgrade.
        throw;
    } catch (const std::exception &e) {
        if (!FUpdateKopie) {
            // Without a copy the structure stays changed: the user is told what it left out.
            FUpdateProtokoll.Zeigen();
            throw;
        }
        // The copy covers everything the upgrade changes until its build is written.
        RollbackIfActive(trMandant);
        // Moved into a local so that the member is empty from here on and the same copy cannot be
        // finished or brought back a second time.
        const std::unique_ptr<TUpdateKopie> kopie = std::move(FUpdateKopie);
        ShowErrorBoxClipboard(kopie->Zurueckholen(UpdateFehlerText(e)));
        EndProgram(1);
    }
    // Comes after the commit above, because from here on the old state can no longer be brought
    // back.
    UpdateAbschliessen();
    // One box about the upgrade, once its structure change and its corrections are through.
    FUpdateProtokoll.Zeigen();
    if (versionResult == 2)
        return false;

    Splash(QStringLiteral("Datenbank initialisieren"));
    // Installing comes before the daily update, which already needs the region from dmFast() and
    // tables filled with their basic data.
    InitDatenbank();
    Splash(QStringLiteral("Datenbank Parameter lesen"));
    dmFast();
    Splash(QStringLiteral("Datenbank aktualisieren"));
    TaeglicheAktualisierung();
    CommitIfActive(trMandant);
    // A new database gets its first updates still without synchronous writes.
    NeueDatenbankAbschliessen();

    if (FOpenOk) {
        SetDemodatenFlag();
        if (dmRecht().RechteverwaltungAktiv()) {
            // The login window asks for the user; without it (tests, tools) nobody logs in
            // beyond "/BEARB_ID=".
            if (!LoginByBearbID() && StartAnzeige::installed()) {
                SplashEnd();
                // A login that is refused or cancelled makes the whole start return false.
                FOpenOk = StartAnzeige::installed()->Anmelden();
            }
        } else {
            Splash(QStringLiteral("Rechteverwaltung ist nicht aktiv"));
            // The result is not needed here: without a valid "/BEARB_ID=" the default user set by
            // InitDatenbank stays in place.
            LoginByBearbID();
        }
    }
    const bool result = FOpenOk;
    CommitIfActive(trMandant);
    FKitaMaxID = FEineKita ? SelectInteger(QStringLiteral("SELECT MAX(ID) FROM QJ_KITA")) : 0;
    ReadHintergrundfarbe();
    dmFast().LoadAll();
    return result;
}

void TDatenbank::UpdateAbschliessen()
{
    // The copy exists only if the structure check made one, so an ordinary start has nothing to
    // finish.
    if (!FUpdateKopie)
        return;
    const std::unique_ptr<TUpdateKopie> kopie = std::move(FUpdateKopie);
    try {
        kopie->Fertig();
    } catch (const std::exception &e) {
        ShowErrorBoxClipboard(QString::fromUtf8(e.what()));
        EndProgram(1);
    }
}

void TDatenbank::LogOpenResult(TibDBOpenResult Result, const QString &Label)
{
    // iboNone writes no row, and results without a case of their own are logged with the
    // connection text. The row goes through qu and becomes permanent with the commit in OpenSteps.
    QString text;
    switch (Result) {
    case iboNone:
        return;
    case iboNewFile:
        text = QStringLiteral("Datenbank erzeugt.");
        break;
    case iboChange:
        text = QStringLiteral("Datenbankstruktur angepasst.");
        break;
    case iboOldExe:
        text = QStringLiteral("TibDBOpenResult = Old Exe.");
        break;
    default:
        text = Label;
    }
    Logbuch(qu, 1, Jetzt(), text);
}

QString TDatenbank::GetIBConfFileName() const
{
    // The spelling without a slash is tried first. A relative value is taken from the program's
    // folder and not from the working directory, which is the temporary folder by then; without a
    // value the file is named after the program.
    QString value = GetParamValue(QStringLiteral("Datenbank="));
    if (value.isEmpty())
        value = GetParamValue(QStringLiteral("/Datenbank="));
    QString path;
    if (!value.isEmpty())
        path = QDir::isAbsolutePath(value) ? value : FilePathOf(QFileInfo(ProgramFile()).absoluteFilePath()) + value;
    else
        path = ChangeFileExtTo(ProgramFile(), QStringLiteral(".ibconf"));
    const QStringList arguments = ProgramArguments();
    // The loop skips the program name and stops one short of the end, because the switch needs a
    // following argument. Only the file name is exchanged: /opt/lumo/Lumo.ibconf with "-ibConf
    // Test" becomes /opt/lumo/Test.ibconf. The first match counts.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i).compare(QLatin1String("-ibConf"), Qt::CaseInsensitive) == 0) {
            path = FilePathOf(path) + ChangeFileExtTo(arguments.at(i + 1), QStringLiteral(".ibconf"));
            break;
        }
    }
    // ".ibconf" and ".IBConf" name the same file.
    return ResolvePathCase(path);
}

QString TDatenbank::KundeDatabase(const QString &DatabasePath)
{
    const QString kunde = GetParamValue(QStringLiteral("/Kunde="));
    if (kunde.isEmpty())
        return DatabasePath;
    // A value with a folder is used as it is. A bare name replaces only the file's base name:
    // /data/Lumo.fdb with "/Kunde=Nord" becomes /data/Nord.fdb. Applying this twice changes
    // nothing more, which GetDatabaseFile and dbMandantBeforeConnect rely on.
    if (!FilePathOf(kunde).isEmpty())
        return kunde;
    return FilePathOf(DatabasePath) + kunde + FileExtOf(DatabasePath);
}

QString TDatenbank::GetDatabaseFile()
{
    const QString database = KundeDatabase(NameValueGet(sl_IBConf, QStringLiteral("DATABASE")));
    // Written back so that later readers of the lines see the database really used and not the one
    // from the file.
    NameValueSet(sl_IBConf, QStringLiteral("DATABASE"), database);
    return database;
}

QString TDatenbank::GetVerbindungsText()
{
    const QString server = NameValueGet(sl_IBConf, QStringLiteral("SERVER")).trimmed();
    const QString database = GetDatabaseFile().trimmed();
    // Server and file are joined as "server:file". Without a server line only the file is named,
    // as with an embedded engine.
    if (!server.isEmpty() && !database.isEmpty())
        return server + u':' + database;
    return server.isEmpty() ? database : server;
}

void TDatenbank::dbMandantBeforeConnect(QString &DatabaseName)
{
    // While a new database is being created, its file goes before both the configured name and
    // "/Kunde=".
    DatabaseName = FNeuAnlage.isEmpty() ? KundeDatabase(DatabaseName) : FNeuAnlage;
    // UTF8 in place of ISO8859_1: names such as "Şahin" must be storable.
    dbMandant.ConfigFile().SetCharSet(QStringLiteral("UTF8"));
}

TibDBOpenResult TDatenbank::ConnectAndCheck(bool CheckStructure)
{
    TibDBOpenResult result = iboNone;
    // With a connection already open, only the server version is read again and the result stays
    // iboNone.
    if (!dbMandant.Connected()) {
        TjqnIBConfigFile &config = dbMandant.ConfigFile();
        config.Options = cfoUseUser | cfoUsePassword;
        QString path;
        try {
            path = GetIBConfFileName();
            if (!FileExistsMsg(path, true))
                throw EAbort();
            config.ConfigFile = path;
            if (CheckStructure) {
                // The table is dropped over a connection of its own, which is committed and closed
                // again, so that the structure check starts without the table and from a closed
                // database.
                if (ParamExists(QStringLiteral("/REORG"))) {
                    dbMandant.Open();
                    DropTableIfExists(qu, QStringLiteral("JQN$UPDATE"));
                    qu.close();
                    trMandant.commit();
                    dbMandant.Close();
                }
                // The check fills FUpdateKopie and FUpdateProtokoll. They outlive this call, since
                // OpenSteps decides later whether the copy is finished or brought back.
                result = CheckDatabaseAtStartup(dbMandant, IsDeveloperMachine(), &sl_TableDescription, &FUpdateKopie,
                                                &FUpdateProtokoll);
                // The check reports these two without an error of its own.
                if (result == iboConfigError)
                    throw Exception(QStringLiteral("Der Datenbankserver ist nicht erreichbar oder hat nicht innerhalb "
                                                   "von %1 Sekunden geantwortet.")
                                        .arg(VerbindungsWartezeit));
                if (result == iboUserPassword)
                    throw Exception(QStringLiteral("Der Datenbankserver hat Nutzer oder Paßwort nicht angenommen."));
            } else {
                dbMandant.Open();
            }
        } catch (const EProgramEnded &) {
            throw;
        } catch (const std::exception &e) {
            ShowErrorBoxClipboard(QStringLiteral("Datenbank \r\rIBConf-Datei: ") + path + u'\r'
                                  + QStringLiteral("Datenbank: ") + config.DBServer + u':' + config.DBName
                                  + QStringLiteral("\r\r") + QStringLiteral("konnte nicht geöffnet werden.\r\r")
                                  + QString::fromUtf8(e.what()));
            try {
                dbMandant.Close();
            } catch (const std::exception &) {
                // the program ends anyway
            }
            EndProgram(1);
        }
    }
    ReadServerVersion();
    return result;
}

void TDatenbank::ReadServerVersion()
{
    const QList<int> numbers = VersionNumbers(GetServerVersion());
    FServerMajor = numbers.at(0);
    FServerMinor = numbers.at(1);
    FServerRelease = numbers.at(2);
    FServerBuild = numbers.at(3);
}

QString TDatenbank::ReadParameter(const QString &Name)
{
    // The name is passed as a parameter value and not pasted into the SQL text. A missing row
    // gives an empty string, which callers reading a number see as 0.
    TSqlWerte werte;
    OpenSQL(dt, QStringLiteral("SELECT * FROM QJ_PAR WHERE NAME=") + werte.Platzhalter(QStringLiteral("NAME"), Name), werte);
    const QString value = dt.eof() ? QString() : dt.field(QStringLiteral("WERT")).asText();
    // dt is shared with other steps, so it is closed before the value is returned.
    dt.close();
    return value;
}

int TDatenbank::SelectInteger(const QString &SQL)
{
    return ExecSelectInteger(qu, SQL);
}

int TDatenbank::CheckProgrammVersion()
{
    const int own = ProgrammBuild;
    bool ok = false;
    int stored = ReadParameter(QStringLiteral("PROJEKTBUILD")).trimmed().toInt(&ok);
    // A missing entry, an unreadable one and a 0 are treated alike: the build is then worked out
    // from the contents of the database.
    const bool told = !ok || stored == 0;
    if (told) {
        // No build named (the build gate names it before a structure change): told from what
        // the database holds, or the start ends here with nothing changed.
        try {
            stored = dmKorrektur().BuildWithoutEntry();
            CommitIfActive(dmKorrektur().tr);
        } catch (const std::exception &e) {
            RollbackIfActive(dmKorrektur().tr);
            ShowFIBError(e, QString());
            throw;
        }
    }
    // An upgrade raises the generators before it writes its first row.
    if (stored < own)
        GeneratorenVorDemUpdate();
    // Only a build worked out just now is stored, and only if it is above 0. A database not yet
    // installed stays without an entry.
    if (told && stored > 0)
        WriteParDirect(QStringLiteral("PROJEKTBUILD"), QString::number(stored));
    // With an own build of 500, a stored 500 ends here with 0, a stored 501 is refused with 2, and
    // a stored 499 goes on to the corrections.
    if (stored == own) {
        Splash(QStringLiteral("Keine neue Programmversion ") + QString::number(own));
        return 0;
    }
    if (stored > own) {
        ShowInfoBox(QStringLiteral("Die Datenbank wurde bereits mit einer neueren Programmversion (")
                    + QString::number(stored) + QStringLiteral(") benutzt\r")
                    + QStringLiteral("und darf deshalb mit diesem Programm (") + QString::number(own)
                    + QStringLiteral(") nicht benutzt werden."));
        return 2;
    }
    // The initialisation and the corrections show their own errors; each error is shown once.
    bool shownBelow = false;
    try {
        const TLand land = TLand::AusParameter(ReadParameter(QStringLiteral("BUNDESLAND")));
        // A stored build below 1 means that nothing is installed yet; InitDatenbank sees to that
        // later. The commit keeps the initialisation apart from the corrections, so a rollback
        // after a failed correction does not undo it.
        if (stored >= 1) {
            shownBelow = true;
            dmInit().InitDatabase(trMandant, land);
            shownBelow = false;
            trMandant.commit();
        }
        const QString text = QStringLiteral("Neue Programmversion: Update von ") + QString::number(stored)
                             + QStringLiteral(" nach ") + QString::number(own);
        Splash(text);
        Logbuch(qu, 2, Jetzt(), text);
        // The build is stored only once every correction has run, so that a failed one
        // leaves the old build and the chain runs again at the next start.
        shownBelow = true;
        const bool corrected = dmKorrektur().RunBuildCorrections(stored, land);
        shownBelow = false;
        // A database not installed yet gets its build with its install, so that a start that
        // stops before (at the region question) leaves it as it was.
        if (corrected && stored > 0) {
            // The address keys that the structure upgrade left out while corrections still
            // wrote their columns.
            dmKorrektur().AddAddressKeys();
            WriteParDirect(QStringLiteral("PROJEKTBUILD"), QString::number(own));
            WriteParDirect(QStringLiteral("PROJEKTINSTALLIERTAM"),
                           GermanFormat::formatDateTime(Jetzt()));
        }
    } catch (const EProgramEnded &) {
        throw;
    } catch (const std::exception &e) {
        // What the failed step wrote must not be committed by a later write through qu.
        RollbackIfActive(trMandant);
        // A full disk gets a message of its own. In both cases shownBelow decides whether the
        // error itself still has to be logged or shown, or whether only the state of the
        // corrections is added.
        if (const auto *failure = dynamic_cast<const Exception *>(&e); failure && FileErrors::isDiskFull(*failure)) {
            if (!shownBelow)
                FehlerProtokollieren(e, QString());
            ShowErrorBox(dmKorrektur().Stand.Text());
        } else if (!shownBelow) {
            ShowFIBError(e, dmKorrektur().Stand.Unfertig());
        } else {
            ShowErrorBox(dmKorrektur().Stand.Unfertig());
        }
        // Passed on so that OpenSteps can bring back the update copy or stop the start.
        throw;
    }
    return 1;
}

void TDatenbank::GeneratorenVorDemUpdate()
{
    Splash(QStringLiteral("Datenbankupdate wegen neuer Programmversion"));
    GeneratorenHeben(qu, FGeneratorenGehoben);
}

void TDatenbank::InitDatenbank()
{
    int bundesland = 0;
    const bool neu = dmInit().InstallNewDatabase(trMandant, bundesland);
    // This user is a fallback; a "/BEARB_ID=" or the login window may replace it later in the
    // start.
    FBearbeiterID = dmInit().EnsureDefaultUser(trMandant);
    // A database just created counts as backed up now.
    if (neu)
        WriteParDirect(QStringLiteral("DATENSICHERUNG_AM"),
                       GermanFormat::formatDateTime(Jetzt()));
    // The installation is committed before the templates are imported, because a failed import
    // rolls back trMandant and would otherwise take the installation with it.
    CommitIfActive(trMandant);
    if (neu && !OhneErsteSchritte())
        ImportShippedTemplates();
    // Sample data goes only into a database installed in this start, except on a developer
    // machine, where an existing one is accepted too.
    if (!neu && !IsDeveloperMachine())
        return;
    if (ParamExists(QStringLiteral("/InstallDemo")))
        InstallBeispieldaten([&] {
            // A region chosen during the installation is kept. With 0, the code after
            // "/InstallDemo=" is used, and TLand::Standard if that code is unknown.
            if (bundesland == 0)
                bundesland = TLand::AusKuerzel(GetParamValueUpper(QStringLiteral("/InstallDemo="))).value_or(TLand::Standard).Nr();
            Beispieldaten::InstallDemodaten(bundesland, Zentrale());
        });
    else if (ParamExists(QStringLiteral("/InstallTest")))
        InstallBeispieldaten([] { Beispieldaten::InstallTestdaten(GetParamValueUpper(QStringLiteral("/InstallTest="))); });
}

void TDatenbank::InstallBeispieldaten(const std::function<void()> &Install)
{
    // The permission holds only while the sample data is being installed. Afterwards
    // SetDemodatenFlag works it out afresh, also after an exception, and so takes account of a
    // parameter the installation may have written.
    FDemodatenErlaubt = true;
    try {
        Install();
    } catch (...) {
        SetDemodatenFlag();
        throw;
    }
    SetDemodatenFlag();
}

void TDatenbank::ImportShippedTemplates()
{
    const QString folder = dmOT().DruckvorlagenImportordner(qu);
    // A missing folder or a missing rd_manu.dat is no error; the database then simply starts
    // without these templates.
    if (folder.isEmpty() || !QFileInfo(ResolvePathCase(folder + QStringLiteral("rd_manu.dat"))).isFile())
        return;
    try {
        dmOT().ImportDruckvorlagen(dt, qu, folder, QString(), false);
        CommitIfActive(trMandant);
    } catch (...) {
        // The query is closed before the rollback ends the transaction it reads in.
        dt.close();
        RollbackIfActive(trMandant);
        throw;
    }
}

void TDatenbank::TaeglicheAktualisierung()
{
    dmInit().RunDueUpdates(trMandant, true, dmFast().Land());
    CommitIfActive(trMandant);
}

void TDatenbank::SetDemodatenFlag()
{
    // The start parameter is enough by itself; otherwise the value stored in the database decides.
    FDemodatenErlaubt = ParamExists(QStringLiteral("/Demodaten"))
                        || IsJaText(ReadParameter(QStringLiteral("DEMODATENENABLED")));
}

bool TDatenbank::LoginByBearbID()
{
    const QString prefix = QStringLiteral("/BEARB_ID=");
    const QString value = GetParamValue(prefix);
    // No parameter and an unknown user both return false and leave FBearbeiterID as it was. A
    // value that is not a number, or a query that fails, is reported as a wrong start parameter.
    if (value.isEmpty())
        return false;
    bool ok = false;
    const int id = value.toInt(&ok);
    if (!ok)
        WrongStartParameter(prefix);
    int found = 0;
    try {
        // Only addresses of the kind B can log in. The ID of another kind of address finds no row
        // and gives 0.
        found = ExecSelectInteger(qu, QStringLiteral("SELECT ID FROM QJ_ADR WHERE ART =\"B\" AND ID=") + QString::number(id));
    } catch (const std::exception &) {
        WrongStartParameter(prefix);
    }
    if (found == 0)
        return false;
    FBearbeiterID = found;
    return true;
}

void TDatenbank::ReadHintergrundfarbe()
{
    // Needs the connection lines that OpenSteps has read. The flag tells a colour that was set
    // from the fallback 0xFF, which could also be a colour chosen in the file.
    const QString text = NameValueGet(sl_IBConf, QStringLiteral("HINTERGRUNDFARBE")).trimmed();
    FHatHintergrundfarbe = !text.isEmpty();
    FHintergrundfarbe = FHatHintergrundfarbe ? HtmlColorToColor(text) : 0xFF;
}
