#include "UpdateKopie.h"

#include "Exceptions.h"
#include "FbError.h"
#include "FbQuery.h"
#include "FbServices.h"
#include "FbTransaction.h"
#include "FileErrors.h"
#include "FirebirdConnect.h"
#include "ProgramExit.h"
#include "UpdateSicherung.h"
#include "UpdateSperre.h"
#include "UserInteraction.h"
#include "jqnFIBDatabase.h"
#include "vz7_fib.h"
#include "vz7_str_numbers.h"
#include "vz7_sys.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>
#include <utility>

#include <unistd.h>

namespace {

// Writes the file Von into Ziel; false with the reason in Fehler.
bool Uebertragen(const QString &Von, QFileDevice &Ziel, QString &Fehler)
{
    QFile quelle(Von);
    if (!quelle.open(QIODevice::ReadOnly)) {
        Fehler = quelle.errorString();
        return false;
    }
    for (QByteArray block = quelle.read(1 << 20); !block.isEmpty(); block = quelle.read(1 << 20)) {
        // A write that found room for part of the block says so only when it is asked for the rest.
        for (qint64 geschrieben = 0, n = 0; geschrieben < block.size(); geschrieben += n) {
            n = Ziel.write(block.constData() + geschrieben, block.size() - geschrieben);
            if (n <= 0) {
                Fehler = FileErrors::isDiskFull(Ziel) ? FileErrors::diskFullCause() : Ziel.errorString();
                return false;
            }
        }
    }
    if (quelle.error() != QFileDevice::NoError) {
        Fehler = quelle.errorString();
        return false;
    }
    return true;
}

// Copies Von to Nach through a file beside Nach that takes its name only once it is whole, with
// the permissions of Von; false with the reason in Fehler.
bool Kopieren(const QString &Von, const QString &Nach, QString &Fehler)
{
    QSaveFile ziel(Nach);
    if (!ziel.open(QIODevice::WriteOnly)) {
        Fehler = ziel.errorString();
        return false;
    }
    if (!Uebertragen(Von, ziel, Fehler)) {
        ziel.cancelWriting();
        return false;
    }
    if (!ziel.commit()) {
        Fehler = FileErrors::isDiskFull(ziel) ? FileErrors::diskFullCause() : ziel.errorString();
        return false;
    }
    QFile::setPermissions(Nach, QFile::permissions(Von));
    return true;
}

// Writes the copy Von over the database Nach in its place, so that a disk without room for a
// second file takes it (a database file never shrinks); the marker, removed only afterwards,
// has the next start do it again when this is ended.
bool Zurueckschreiben(const QString &Von, const QString &Nach, QString &Fehler)
{
    QFile ziel(Nach);
    if (!ziel.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Fehler = ziel.errorString();
        return false;
    }
    if (!Uebertragen(Von, ziel, Fehler))
        return false;
    if (!ziel.flush() || ::fsync(ziel.handle()) != 0) {
        Fehler = FileErrors::isDiskFull(ziel) ? FileErrors::diskFullCause() : ziel.errorString();
        return false;
    }
    return true;
}

// The build the database names (PROJEKTBUILD), 0 when it names none.
int GespeicherterBuild(FbTransaction &Transaction)
{
    FbQuery query(Transaction);
    if (!TableExists(query, QStringLiteral("QJ_PAR")))
        return 0;
    query.setSql(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='PROJEKTBUILD'"));
    query.execute();
    const int build = query.eof() ? 0 : query.field(0).asText().trimmed().toInt();
    query.close();
    return build;
}

// "Orgadesk_Build2536_vor_Update_auf_2539.fdb" beside the database, with "_2", "_3" ... when
// the name is taken.
QString KopieName(const QString &Datei, int Gespeichert, int Programm)
{
    const QFileInfo info(Datei);
    const QString stamm = info.dir().filePath(info.completeBaseName())
                          + QStringLiteral("_Build%1_vor_Update_auf_%2").arg(Gespeichert).arg(Programm);
    const QString endung = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QString name = stamm + endung;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stamm + u'_' + QString::number(n) + endung;
    return name;
}

QString MarkeZu(const QString &Datei)
{
    return Datei + QStringLiteral(".update");
}

// Some other program has the database open.
bool AndereAngemeldet(TjqnFIBDatabase &Database)
{
    FbTransaction transaction(Database.Connection());
    FbQuery query(transaction);
    return ExecSelectInteger(query, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE "
                                                   "MON$ATTACHMENT_ID<>CURRENT_CONNECTION AND MON$SYSTEM_FLAG=0"))
           > 0;
}

// A file of this machine with its size, where it is there: "…/a.fdb (661,00 MB)".
QString MitGroesse(const QString &Pfad)
{
    const QFileInfo info(Pfad);
    return info.isFile() ? QStringLiteral("%1 (%2)").arg(Pfad, ByteSizeText(info.size())) : Pfad;
}

// Where the copy Kopie of the database Datei lies.
QString KopieOrt(const QString &Datei, const QString &Kopie)
{
    return IsEmbeddedConnectString(Datei) ? Kopie : UpdateSicherung::Ort(Datei, Kopie);
}

// The copy as the messages name it: where it lies, with its size when it is a file of this machine.
QString KopieGenannt(const QString &Datei, const QString &Kopie)
{
    return IsEmbeddedConnectString(Datei) ? MitGroesse(Kopie) : KopieOrt(Datei, Kopie);
}

// The copies of earlier starts that still lie beside the embedded database Datei, each with its
// size, as a paragraph after the copy Kopie is named; nothing when there are none.
QString FruehereKopien(const QString &Datei, const QString &Kopie)
{
    if (!IsEmbeddedConnectString(Datei))
        return QString();
    const QFileInfo info(Datei);
    QStringList kopien;
    const QString endung = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (const QFileInfo &datei :
         info.dir().entryInfoList({info.completeBaseName() + QStringLiteral("_Build*_vor_Update_auf_*") + endung},
                                  QDir::Files, QDir::Name))
        if (datei.absoluteFilePath() != QFileInfo(Kopie).absoluteFilePath())
            kopien << MitGroesse(datei.filePath());
    if (kopien.isEmpty())
        return QString();
    return QStringLiteral("\rKopien der Datenbank von früheren Starts liegen unter\r") + kopien.join(u'\r');
}

// Attaches from now on past the hold (the database must be closed) or, Vorbei false, as usual.
void AnDerSperreVorbei(TjqnFIBDatabase &Database, bool Vorbei)
{
    FbConnectionParams params = Database.Connection().params();
    params.noDbTriggers = Vorbei;
    Database.Connection().setParams(params);
}

// The copy that the marker names at Kopie; one of its name beside the database Datei where it is
// not there any more (the folder was moved, or is reached under another drive letter).
QString KopieFinden(const QString &Datei, const QString &Kopie)
{
    if (Kopie.isEmpty() || QFileInfo(Kopie).isFile())
        return Kopie;
    const QString name = Kopie.mid(std::max(Kopie.lastIndexOf(u'/'), Kopie.lastIndexOf(u'\\')) + 1);
    const QString daneben = QFileInfo(Datei).dir().filePath(name);
    return QFileInfo(daneben).isFile() ? daneben : Kopie;
}

void Schliessen(TjqnFIBDatabase &Database)
{
    try {
        Database.Close();
    } catch (const std::exception &) {
        // The engine has let the database go all the same.
    }
}

// Lifts the hold that the copy put back holds (it was made while the hold stood) and closes the
// database; false with the reason in Grund.
bool SperreAufheben(TjqnFIBDatabase &Database, QString &Grund)
{
    try {
        AnDerSperreVorbei(Database, true);
        Database.Open();
        UpdateSperre::Aufheben(Database.Connection());
    } catch (const std::exception &e) {
        Grund = QString::fromUtf8(e.what());
        Schliessen(Database);
        return false;
    }
    Schliessen(Database);
    AnDerSperreVorbei(Database, false);
    return true;
}

// The backup at Ort could not be read back (Grund): what it means and what to do (Start: "diesem"
// or "jenem" Start).
QString KopieUnbrauchbar(const QString &Ort, const QString &Grund, const QString &Start)
{
    return QStringLiteral("Die Kopie\r%1\rist unvollständig oder beschädigt; die Datenbank wurde nicht aus ihr "
                          "zurückgeholt (%2).\rDie Datenbank selbst blieb dabei unberührt: Sie enthält alle Daten, ist "
                          "aber nur zum Teil an diese Programmversion angepasst und bleibt für andere Programme gesperrt. "
                          "Bitte bewahren Sie die Kopie auf und wenden Sie sich an den Support oder holen Sie die "
                          "Datenbank aus einer Datensicherung von vor %3 Start zurück.")
        .arg(Ort, Grund, Start);
}

// Holds the database of a server, put back from its backup Kopie, on to this start, which
// upgrades it again with that backup as its copy (TUpdateKopie::Anlegen): nobody writes between
// the put back and the upgrade. The database stays open; false with the reason in Grund.
bool WeiterHalten(TjqnFIBDatabase &Database, const QString &Kopie, int Build, QString &Grund)
{
    try {
        FbConnectionParams params = Database.Connection().params();
        params.noDbTriggers = false;
        params.role = UpdateSperre::Rolle();
        Database.Connection().setParams(params);
        Database.Open();
        UpdateSperre::Setzen(Database.Connection(), Kopie, Build);
        return true;
    } catch (const std::exception &e) {
        Grund = QString::fromUtf8(e.what());
        Schliessen(Database);
        return false;
    }
}

// Puts the hold that the copy put back holds (made while it stood) on this start and attaches
// from now on through it, so that nothing can be written by another program until this start
// keeps the copy as its own or lifts the hold; false with the reason in Grund.
bool SperreBehalten(TjqnFIBDatabase &Database, const QString &Kopie, int Build, QString &Grund)
{
    try {
        AnDerSperreVorbei(Database, true);
        Database.Open();
        UpdateSperre::Setzen(Database.Connection(), Kopie, Build);
    } catch (const std::exception &e) {
        Grund = QString::fromUtf8(e.what());
        Schliessen(Database);
        AnDerSperreVorbei(Database, false);
        return false;
    }
    Schliessen(Database);
    FbConnectionParams params = Database.Connection().params();
    params.noDbTriggers = false;
    params.role = UpdateSperre::Rolle();
    Database.Connection().setParams(params);
    return true;
}

// The copy this start has put back: the database holds its bytes, and the hold has stood ever
// since, so it is the database as before this start.
struct Zurueckgeholt {
    QString Datei;
    QString Kopie;
    QDateTime Geschrieben;  // an embedded copy's, which nobody may have changed since
    std::unique_ptr<BeforeProgramEnd> AmEnde;  // lifts the hold when the start ends without the copy
};
std::optional<Zurueckgeholt> Wiederverwendbar;

// The copy put back is not this start's: the hold and the marker go, the copy stays.
void NichtUebernehmen(TjqnFIBDatabase &Database)
{
    if (!Wiederverwendbar || Wiederverwendbar->Datei.isEmpty())
        return;
    const QString marke = MarkeZu(std::exchange(Wiederverwendbar->Datei, QString()));
    QString grund;
    if (Database.Connected()) {
        UpdateSperre::Aufheben(Database.Connection());
    } else if (!SperreAufheben(Database, grund)) {
        throw Exception(grund);
    }
    QFile::remove(marke);
}

}  // namespace

// The copy whose upgrade runs now.
static TUpdateKopie *Laufend = nullptr;

// Holds boxes that only tell back while the database is upgraded: an error for the message of a
// put back, and every such box for Fertig. Questions go to the user.
class TUpdateKopie::Sammler : public UserInteraction {
public:
    Sammler(QStringList &Fehler, QList<std::function<void()>> &Nachher) : m_fehler(Fehler), m_nachher(Nachher) {}

    Button ask(const Message &message) override
    {
        const bool nurOk = message.buttons.isEmpty() || message.buttons == QList<Button>{Button::Ok};
        if (!nurOk || message.kind == Kind::Confirmation)
            return inner->ask(message);
        if (message.kind == Kind::Error)
            m_fehler << message.text;
        m_nachher << [message] { UserInteraction::current().ask(message); };
        return Button::Ok;
    }
    bool inputText(const QString &caption, const QString &prompt, QString &value, bool password) override
    {
        return inner->inputText(caption, prompt, value, password);
    }
    bool chooseItem(const QString &caption, const QString &prompt, const QStringList &items, int &index) override
    {
        return inner->chooseItem(caption, prompt, items, index);
    }
    void beep() override { inner->beep(); }
    void beginProgress(const QString &caption, const QString &text, int steps) override
    {
        inner->beginProgress(caption, text, steps);
    }
    void stepProgress(const QString &text) override { inner->stepProgress(text); }
    void showProgressText(const QString &text) override { inner->showProgressText(text); }
    bool progressCancelled() override { return inner->progressCancelled(); }
    void endProgress() override { inner->endProgress(); }

    std::unique_ptr<UserInteraction> inner;

private:
    QStringList &m_fehler;
    QList<std::function<void()>> &m_nachher;
};

std::unique_ptr<TUpdateKopie> TUpdateKopie::Anlegen(TjqnFIBDatabase &Database, FbTransaction &Transaction,
                                                    int ProgrammBuild)
{
    const QString datei = Database.Connection().params().database;
    const bool eingebettet = IsEmbeddedConnectString(datei);
    if (eingebettet && !QFileInfo(datei).isFile())
        return nullptr;
    const int gespeichert = GespeicherterBuild(Transaction);
    if (gespeichert > ProgrammBuild)
        return nullptr;
    CommitIfActive(Transaction);
    // A database this start put back from its backup on a server is still held to it: that backup
    // is its copy, and the same bytes are not backed up a second time.
    if (const UpdateSperre::Stand sperre = UpdateSperre::Lesen(Database.Connection());
        !eingebettet && sperre.Gesetzt && sperre.Eigen) {
        // From now on, an end of the program puts the backup back: the hold is not simply lifted.
        Wiederverwendbar.reset();
        return std::unique_ptr<TUpdateKopie>(new TUpdateKopie(
            Database, datei, UpdateSicherung::Daneben(Database.Connection().params(), sperre.Kopie), QString()));
    }
    // The copy this start put back is the database as it is: it is not made again.
    const bool wieder = eingebettet && Wiederverwendbar && Wiederverwendbar->Datei == datei
                        && QFileInfo(Wiederverwendbar->Kopie).isFile()
                        && QFileInfo(Wiederverwendbar->Kopie).lastModified() == Wiederverwendbar->Geschrieben;
    const QString kopie = wieder ? Wiederverwendbar->Kopie
                          : eingebettet
                              ? KopieName(datei, gespeichert, ProgrammBuild)
                              : UpdateSicherung::Name(FbServices(Database.Connection().params()).databasePath(),
                                                      gespeichert, ProgrammBuild);
    const QString marke = eingebettet ? MarkeZu(datei) : QString();
    const auto keineKopie = [&](const QString &Fehler) {
        return Exception(QStringLiteral("Vor der Anpassung der Datenbank an diese Programmversion (%1) konnte keine Kopie "
                                        "von ihr angelegt werden:\r%2\r%3\r"
                                        "Die Datenbank wurde nicht verändert.")
                             .arg(QString::number(ProgrammBuild), KopieGenannt(datei, kopie), Fehler)
                         + FruehereKopien(datei, kopie));
    };
    // Held first, so that nothing another program writes can be missing from the copy; programs
    // attached before are waited for by nobody: the upgrade is left for a start without them.
    try {
        UpdateSperre::Setzen(Database.Connection(), kopie, ProgrammBuild);
    } catch (const std::exception &e) {
        throw keineKopie(QString::fromUtf8(e.what()));
    }
    QString fehler;
    bool kopiert = false;
    if (AndereAngemeldet(Database)) {
        fehler = QStringLiteral("Die Datenbank wird noch an anderen Arbeitsplätzen oder von einem anderen Programm benutzt. "
                                "Bitte beenden Sie das Programm dort und starten Sie es hier erneut.");
    } else if (eingebettet) {
        // Closed, the file holds every page the engine wrote.
        Database.Close();
        FbConnectionParams params = Database.Connection().params();
        params.role = UpdateSperre::Rolle();
        Database.Connection().setParams(params);
        kopiert = wieder || Kopieren(datei, kopie, fehler);
        if (kopiert) {
            QSaveFile datei_marke(marke);
            kopiert = datei_marke.open(QIODevice::WriteOnly)
                      && datei_marke.write((kopie + u'\n').toUtf8()) > 0 && datei_marke.commit();
            if (!kopiert)
                fehler = FileErrors::isDiskFull(datei_marke) ? FileErrors::diskFullCause() : datei_marke.errorString();
        }
        Database.Open();
    } else {
        kopiert = UpdateSicherung::Anlegen(Database, kopie, fehler);
    }
    if (!kopiert) {
        UpdateSperre::Aufheben(Database.Connection());
        throw keineKopie(fehler);
    }
    if (wieder)
        Wiederverwendbar.reset();
    return std::unique_ptr<TUpdateKopie>(new TUpdateKopie(Database, datei, kopie, marke));
}

TUpdateKopie::TUpdateKopie(TjqnFIBDatabase &Database, QString Datei, QString Kopie, QString Marke)
    : m_database(Database), m_datei(std::move(Datei)), m_kopie(std::move(Kopie)), m_marke(std::move(Marke))
{
    Laufend = this;
    auto sammler = std::make_unique<Sammler>(m_fehler, m_nachher);
    m_sammler = sammler.get();
    m_sammler->inner = UserInteraction::exchange(std::move(sammler));
    // A question nobody can answer ends an unattended run in the middle of the step.
    m_amEnde = std::make_unique<BeforeProgramEnd>([this] {
        if (m_offen)
            ShowErrorBox(Zurueckholen(QStringLiteral("Das Programm wurde während der Anpassung beendet.")));
    });
}

TUpdateKopie::~TUpdateKopie()
{
    if (Laufend == this)
        Laufend = nullptr;
    FehlerZeigen();
}

void TUpdateKopie::ProtokollGeschrieben(const QString &Pfad)
{
    if (Laufend && !Laufend->m_protokolle.contains(Pfad))
        Laufend->m_protokolle << Pfad;
}

void TUpdateKopie::FehlerZeigen()
{
    if (!m_sammler)
        return;
    if (&UserInteraction::current() == m_sammler)
        UserInteraction::exchange(std::move(m_sammler->inner));
    m_sammler = nullptr;
}

QString TUpdateKopie::Ort() const
{
    return KopieOrt(m_datei, m_kopie);
}

void TUpdateKopie::Fertig()
{
    m_offen = false;
    Laufend = nullptr;
    try {
        // The marker first: a hold left without it is lifted by the next start, which finds the
        // build written.
        if (!m_marke.isEmpty() && !QFile::remove(m_marke) && QFileInfo::exists(m_marke))
            throw Exception(QStringLiteral("Die Markierung der Anpassung\r%1\rkonnte nicht gelöscht werden. Bitte "
                                           "löschen Sie diese Datei, bevor Sie das Programm erneut starten: Sonst holt "
                                           "der nächste Start die Datenbank aus der Kopie von vor der Anpassung zurück.")
                                .arg(m_marke));
        UpdateSperre::Aufheben(m_database.Connection());
    } catch (...) {
        FehlerZeigen();
        throw;
    }
    FehlerZeigen();
    for (const std::function<void()> &arbeit : std::exchange(m_nachher, {}))
        arbeit();
}

UpdateSicherung::Rueckgabe TUpdateKopie::Zurueckbringen(QString &Grund)
{
    using UpdateSicherung::Rueckgabe;
    if (IsEmbeddedConnectString(m_datei)) {
        Schliessen(m_database);
        if (!Zurueckschreiben(m_kopie, m_datei, Grund))
            return Rueckgabe::Abgebrochen;
        return SperreAufheben(m_database, Grund) && (QFile::remove(m_marke) || !QFileInfo::exists(m_marke))
                   ? Rueckgabe::Zurueck
                   : Rueckgabe::Abgebrochen;
    }
    bool andere = false;
    try {
        andere = m_database.Connected() && AndereAngemeldet(m_database);
    } catch (const std::exception &) {
        // The restore refuses a database in use all the same.
    }
    if (andere) {
        Schliessen(m_database);
        Grund = QStringLiteral("sie wird noch an anderen Arbeitsplätzen benutzt");
        return Rueckgabe::Abgebrochen;
    }
    const Rueckgabe rueckgabe = UpdateSicherung::Zurueckspielen(m_database.Connection().params(), m_kopie, false, Grund,
                                                                [this] { Schliessen(m_database); });
    Schliessen(m_database);
    if (rueckgabe != Rueckgabe::Zurueck)
        return rueckgabe;
    return SperreAufheben(m_database, Grund) ? Rueckgabe::Zurueck : Rueckgabe::Abgebrochen;
}

QString TUpdateKopie::Zurueckholen(const QString &Fehler)
{
    const bool offen = std::exchange(m_offen, false);
    FehlerZeigen();
    m_nachher.clear();
    Laufend = nullptr;
    for (const QString &protokoll : std::exchange(m_protokolle, {}))
        QFile::remove(protokoll);
    QStringList details = m_fehler;
    // An error a step showed before it raised it again is said once.
    if (!Fehler.isEmpty() && std::none_of(details.begin(), details.end(), [&](const QString &d) { return d.contains(Fehler); }))
        details << Fehler;
    const QString was = QStringLiteral("Die Datenbank konnte nicht an diese Programmversion angepasst werden.\r");
    QString grund;
    UpdateSicherung::Rueckgabe zurueck = UpdateSicherung::Rueckgabe::Abgebrochen;
    if (offen)
        zurueck = Zurueckbringen(grund);
    else
        Schliessen(m_database);
    const QString ort = KopieGenannt(m_datei, m_kopie);
    const QString frueher = FruehereKopien(m_datei, m_kopie) + QStringLiteral("\r\r");
    if (zurueck == UpdateSicherung::Rueckgabe::Unbrauchbar)
        return was + KopieUnbrauchbar(ort, grund, QStringLiteral("diesem")) + frueher + details.join(QStringLiteral("\r"));
    if (zurueck != UpdateSicherung::Rueckgabe::Zurueck)
        return was
               + QStringLiteral("Die Datenbank konnte nicht aus der Kopie\r%1\rzurückgeholt werden%2.\r"
                                "Der nächste Start holt sie zurück, bevor er sie erneut anpasst.")
                     .arg(ort, grund.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(grund))
               + frueher + details.join(QStringLiteral("\r"));
    return was
           + QStringLiteral("Die Datenbank wurde nicht verändert: Sie ist wieder so, wie sie vor diesem Start war.\r"
                            "Die Kopie der Datenbank von vor diesem Start liegt unter\r%1")
                 .arg(ort)
           + frueher + details.join(QStringLiteral("\r"));
}

void TUpdateKopie::NachAbbruchZurueckholen(TjqnFIBDatabase &Database, int ProgrammBuild)
{
    Database.ApplyConfigFile();
    const QString datei = Database.Connection().params().database;
    const bool eingebettet = IsEmbeddedConnectString(datei);
    const QString marke = MarkeZu(datei);
    const QString abgebrochen = QStringLiteral("Ein früherer Start hat die Anpassung der Datenbank\r%1\r"
                                               "an diese Programmversion nicht beendet.\r")
                                    .arg(datei);
    QString kopie;
    if (eingebettet && QFileInfo::exists(marke)) {
        QFile datei_marke(marke);
        if (datei_marke.open(QIODevice::ReadOnly))
            kopie = KopieFinden(datei, QString::fromUtf8(datei_marke.readLine()).trimmed());
        if (kopie.isEmpty() || !QFileInfo(kopie).isFile())
            throw Exception(abgebrochen
                            + QStringLiteral("Die Kopie von vor jenem Start, aus der sie zurückgeholt werden müsste, fehlt:\r%1\r"
                                             "Bitte holen Sie die Datenbank aus einer Datensicherung zurück.")
                                  .arg(kopie.isEmpty() ? marke : kopie));
    }
    UpdateSperre::Stand sperre;
    bool andere = false;
    bool fertig = false;  // the upgrade had written its build: only its marker is left
    AnDerSperreVorbei(Database, true);
    try {
        Database.Open();
        sperre = UpdateSperre::Lesen(Database.Connection());
        if (sperre.Gesetzt && kopie.isEmpty())
            kopie = eingebettet ? KopieFinden(datei, QFileInfo(datei).dir().filePath(sperre.Kopie))
                                : UpdateSicherung::Daneben(Database.Connection().params(), sperre.Kopie);
        FbTransaction transaction(Database.Connection());
        fertig = sperre.Gesetzt && !sperre.Laeuft && GespeicherterBuild(transaction) == ProgrammBuild;
        andere = !kopie.isEmpty() && AndereAngemeldet(Database);
    } catch (const std::exception &e) {
        const auto *fehler = dynamic_cast<const FbError *>(&e);
        Schliessen(Database);
        AnDerSperreVorbei(Database, false);
        // Another program's engine holds the file while the marker stands: the upgrade of another
        // start, which is waited for.
        if (eingebettet && fehler && fehler->isDatabaseInUse() && !kopie.isEmpty())
            sperre.Laeuft = true;
        // A server that cannot be reached is said once, not waited for again by the check. A
        // database the engine cannot open any more (one shut down by a restore that broke off
        // too) is what the copy is for; on a server, the check that follows names why it does
        // not open.
        else if (!eingebettet && fehler && (fehler->isNetworkError() || fehler->isLoginError()))
            throw;
    }
    // A put back over the database of a server names the start that runs it in the hold of the
    // database beside while the database is replaced, and one that broke off the backup it proved
    // whole, where the database does not open or holds no hold any more.
    bool geprueft = false;
    if (!eingebettet && !sperre.Laeuft) {
        const UpdateSperre::Stand beiseite = UpdateSicherung::Unterbrochen(Database.Connection().params());
        if (beiseite.Laeuft) {
            sperre = beiseite;
        } else if (!sperre.Gesetzt && beiseite.Gesetzt) {
            kopie = beiseite.Kopie;
            geprueft = true;
        }
    }
    if (sperre.Laeuft) {
        Schliessen(Database);
        AnDerSperreVorbei(Database, false);
        throw Exception(QStringLiteral("Die Datenbank\r%1\rwird gerade von einem anderen Start an eine neue "
                                       "Programmversion angepasst%2.\r"
                                       "Bitte warten Sie, bis die Anpassung beendet ist, und starten Sie das Programm "
                                       "dann erneut.")
                            .arg(datei, sperre.Seit.isValid()
                                            ? sperre.Seit.toString(QStringLiteral(" (seit dem dd.MM.yyyy um HH:mm)"))
                                            : QString()));
    }
    if (fertig) {
        QFile::remove(marke);
        UpdateSperre::Aufheben(Database.Connection());
    }
    const auto schliessen = [&] {
        Schliessen(Database);
        AnDerSperreVorbei(Database, false);
    };
    // The hold of a server's database names this start while it puts the backup back beside it,
    // so that other starts are told to wait; it closes the database once it is to be replaced.
    bool offenGehalten = false;
    if (!eingebettet && sperre.Gesetzt && !fertig && !andere && Database.Connected()) {
        try {
            UpdateSperre::Setzen(Database.Connection(), kopie, ProgrammBuild);
            offenGehalten = true;
        } catch (const std::exception &) {
            // The hold of the killed start stands as it was.
        }
    }
    if (!offenGehalten)
        schliessen();
    if (kopie.isEmpty() || fertig)
        return;
    const QString ort = KopieGenannt(datei, kopie);
    if (andere)
        throw Exception(abgebrochen
                        + QStringLiteral("Sie wird aus der Kopie\r%1\rzurückgeholt, sobald kein anderes Programm sie "
                                         "benutzt. Bitte beenden Sie das Programm an den anderen Arbeitsplätzen und "
                                         "starten Sie es erneut.")
                              .arg(ort)
                        + FruehereKopien(datei, kopie));
    QString grund;
    using UpdateSicherung::Rueckgabe;
    Rueckgabe zurueck = Rueckgabe::Abgebrochen;
    if (eingebettet) {
        // An embedded database keeps the hold and the marker: the copy it now equals is this start's.
        if (Zurueckschreiben(kopie, datei, grund) && SperreBehalten(Database, kopie, ProgrammBuild, grund))
            zurueck = Rueckgabe::Zurueck;
    } else {
        zurueck = UpdateSicherung::Zurueckspielen(Database.Connection().params(), kopie, geprueft, grund, schliessen,
                                                  [&](QString &Grund) {
                                                      return WeiterHalten(Database, kopie, ProgrammBuild, Grund);
                                                  });
        if (zurueck != Rueckgabe::Zurueck)
            schliessen();
    }
    if (zurueck == Rueckgabe::Unbrauchbar)
        throw Exception(abgebrochen + KopieUnbrauchbar(ort, grund, QStringLiteral("jenem")) + FruehereKopien(datei, kopie));
    if (zurueck != Rueckgabe::Zurueck)
        throw Exception(abgebrochen
                        + QStringLiteral("Sie konnte nicht aus der Kopie\r%1\rzurückgeholt werden (%2).\r"
                                         "Der nächste Start holt sie zurück. Bitte löschen Sie die Kopie nicht.")
                              .arg(ort, grund)
                        + FruehereKopien(datei, kopie));
    // A start that ends before it upgrades with the copy as its own lifts the hold: the database
    // is the one from before the killed start, whole, for every program again.
    Wiederverwendbar.emplace(Zurueckgeholt{datei, kopie, eingebettet ? QFileInfo(kopie).lastModified() : QDateTime(),
                                           std::make_unique<BeforeProgramEnd>([&Database] {
                                               // The end takes it from its list; it is not freed in its own call.
                                               (void)Wiederverwendbar->AmEnde.release();
                                               Schliessen(Database);
                                               NichtUebernehmen(Database);
                                           })});
    if (!eingebettet)
        QFile::remove(marke);
    ShowInfoBox(abgebrochen
                + QStringLiteral("Sie wurde aus der Kopie\r%1\rzurückgeholt: Sie ist wieder so, wie sie vor jenem Start "
                                 "war, und wird nun erneut angepasst.")
                      .arg(ort)
                + FruehereKopien(datei, kopie));
}

void TUpdateKopie::OhneAnpassung(TjqnFIBDatabase &Database)
{
    NichtUebernehmen(Database);
    Wiederverwendbar.reset();
}
