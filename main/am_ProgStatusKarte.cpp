/*
 * Collects the facts support asks for and writes them as label and value rows into the card of the
 * base class. WriteHeader runs the five sections in a fixed order, and each reads its values
 * afresh from the database, the parameters, the rights module or Qt. Rows whose fact does not
 * apply are left out, so the number of rows varies between machines and users. The sections set
 * their own blank lines, so moving one also changes the spacing around it.
 */
#include "am_ProgStatusKarte.h"

#include "GermanFormat.h"
#include "MainForm.h"
#include "NameValueLines.h"
#include "TextFile.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "dm_Recht.h"
#include "jqnIniFile.h"
#include "jqnShellFolder.h"
#include "vz7_date.h"
#include "vz7_sys.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QWidget>

namespace {

// The kind passed with each link row of this card; the number passed beside it tells the links
// apart.
constexpr int LinkArt = 52;

QString JaNein(bool Value)
{
    return Value ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

// Width first, so a size of 1920 by 1080 gives "1920x1080".
QString Groesse(const QSize &Size)
{
    return QString::number(Size.width()) + u'x' + QString::number(Size.height());
}

}  // namespace

Tam_ProgStatusKarte::Tam_ProgStatusKarte(QWidget *Parent) : Tam_rvVorlage(Parent)
{
    setObjectName(QStringLiteral("am_ProgStatusKarte"));
    SetSpalte1Breite(180);
    SetSpalte2Breite(450);
}

// The footer's time is read here, separately from the "Programmstatus vom" row, which takes the
// time anew whenever the rows are written. The two can therefore differ.
void Tam_ProgStatusKarte::jqnFrameAfterCreate()
{
    Tam_rvVorlage::jqnFrameAfterCreate();
    SetFussLinks(Datenbank().GetProgrammTitel());
    SetFussMitte(GermanFormat::formatDateTime(AktDatumZeit()));
    SetFussRechts(QStringLiteral("Quarzlicht Software – Programmstatus für den Support"));
}

void Tam_ProgStatusKarte::AddLink(const QString &Label, const QString &Text, int Nummer)
{
    AddLinkZeile(Label, Text, Nummer, LinkArt);
}

void Tam_ProgStatusKarte::WriteHeader()
{
    Tam_rvVorlage::WriteHeader();
    WriteProgramm();
    WriteSystem();
    WriteDatenbank();
    WriteBearbeiter();
    WriteBildschirm();
}

void Tam_ProgStatusKarte::WriteProgramm()
{
    const QString build = QString::number(TDatenbank::ProgrammBuild);
    AddUeberschriftZeile(QStringLiteral("Programm"), Datenbank().ProgrammName());
    AddZeile(QStringLiteral("Programmbuild"), build);
    AddZeile(QStringLiteral("erstellt am"), ErstelltAm);
    AddZeile(QStringLiteral("Installiert am"), dmPAR().GetString(QStringLiteral("PROJEKTINSTALLIERTAM")));
    const QString datenbankBuild = dmPAR().GetString(QStringLiteral("PROJEKTBUILD"));
    // The database's build gets a row only when it differs from the program's. With program build
    // 120, a stored "120" adds nothing and "119" adds a row. The comparison is between texts, so
    // an empty parameter also counts as different.
    if (datenbankBuild != build)
        AddZeile(QStringLiteral("Datenbankversion"), datenbankBuild);
    AddBreak();
    AddZeile(QStringLiteral("Programmstatus vom"), GermanFormat::formatDateTime(AktDatumZeit()));
    AddBreak();
}

void Tam_ProgStatusKarte::WriteSystem()
{
    AddZeile(QStringLiteral("Betriebssystem"), WindowsVersionText());
    if (IsRemoteSession())
        AddZeile(QStringLiteral("Windowsterminalserver WTS"), QStringLiteral("Ja"));
    // The system the program runs on names the row ("Linux"), with its word width.
    const QString system = QSysInfo::kernelType();
    // Only the first letter is raised: "linux" becomes "Linux". The width comes from the
    // processor's name: "x86_64" and "arm64" contain "64" and give "64bit", "i386" gives "32bit".
    AddZeile(system.left(1).toUpper() + system.mid(1),
             QSysInfo::currentCpuArchitecture().contains(QStringLiteral("64")) ? QStringLiteral("64bit")
                                                                               : QStringLiteral("32bit"));
    if (isRoamingAppData())
        AddZeile(QStringLiteral("isRoamingAppData (jqn)"), QStringLiteral("Ja"));
    // The real host name (GetLocalHostName always says "localhost").
    AddZeile(QStringLiteral("Computername"), GetComputerNameStr());
    AddZeile(QStringLiteral("Username"), GetWindowsUserName());
    AddZeile(QStringLiteral("Exe-Datei"), GetExeFileName());
    QString iniFolder;
    GetIniFolder(iniFolder);
    // The last argument identifies the link and is not its position: the rows run 3, 1, 2 here and
    // continue with 6 and 7 in the database section. Reordering rows must leave the numbers with
    // their rows.
    AddLink(QStringLiteral("Temporärer Pfad"), GetProgTempDir(), 3);
    AddLink(QStringLiteral("Eigene Dateien"), Datenbank().DatenPfad(), 1);
    AddLink(QStringLiteral("Anwendungsdaten"), iniFolder, 2);
}

void Tam_ProgStatusKarte::WriteDatenbank()
{
    TDatenbank &db = Datenbank();
    AddBreak();
    const QString ibConf = db.GetIBConfFileName();
    AddZeile(QStringLiteral("IBCONF-Datei"), ibConf);
    AddZeile(QStringLiteral("Datenbank"), db.GetDBName());
    AddLink(QStringLiteral("Datenbankserver"), db.GetServerVersion(), 6);
    AddLink(QStringLiteral("Datenbankzugriff "), db.GetDBName(), 7);
    // Cleared before the file test, so that a connection file that has disappeared leaves an empty
    // list and not the lines of the previous refresh.
    sl_IBConf.clear();
    if (QFileInfo::exists(ibConf)) {
        TextFile::Content content;
        TextFile::read(ibConf, content);
        sl_IBConf = content.lines;
        // These rows show what the file says, next to the name and server version reported by the
        // database object above, so that a difference between the two can be seen.
        AddZeile(QStringLiteral("IBCONF-Database"), NameValueGet(sl_IBConf, QStringLiteral("DATABASE")));
        AddZeile(QStringLiteral("IBCONF-Server"), NameValueGet(sl_IBConf, QStringLiteral("SERVER")));
        AddZeileWennWert(QStringLiteral("IBCONF-Instance"), NameValueGet(sl_IBConf, QStringLiteral("INSTANCE")));
    }
    AddBreak();
    // The backup rows repeat what the parameters recorded; the backup file itself is not looked
    // for.
    AddZeile(QStringLiteral("Letzte Datensicherung"), dmPAR().GetString(QStringLiteral("DATENSICHERUNG_ZIEL")));
    AddZeile(QStringLiteral("  am "), dmPAR().GetString(QStringLiteral("DATENSICHERUNG_AM")));
    AddZeile(QStringLiteral("  von "), dmPAR().GetString(QStringLiteral("DATENSICHERUNG_VON")));
    AddBreak();
}

void Tam_ProgStatusKarte::WriteBearbeiter()
{
    AddZeile(QStringLiteral("Bundesland"), dmFast().Land().Name());
    // This row shows the stored parameter, while the list of rights below depends on
    // RechteverwaltungAktiv.
    AddZeile(QStringLiteral("Rechteverwaltung aktiv"),
             JaNein(dmPAR().GetBool(QStringLiteral("MITRECHTEVERWALTUNG"), false)));
    TdmRecht &recht = dmRecht();
    const bool aktiv = recht.RechteverwaltungAktiv();
    AddZeile(QStringLiteral("Anzahl aktive Bearbeiter"), QString::number(recht.ZaehleAktiveBearbeiter()));
    QString bearbeiter;
    dmFast().GetBearbeiterKurz(Datenbank().BearbeiterID(), bearbeiter);
    AddZeile(QStringLiteral("Aktueller Bearbeiter"), bearbeiter);
    // A filter of 0 means no restriction to one facility, and the row is left out.
    if (const int kita = Datenbank().KitaFilterID()) {
        QString name;
        dmFast().GetKitaKurzAlle(kita, name);
        AddZeile(QStringLiteral("Nur Einrichtung:"), name);
        AddBreak();
    }
    // Without active rights management the user group and the single rights are skipped. Only this
    // section ends; the screen section still follows.
    if (!aktiv)
        return;
    AddBreak();
    if (recht.GetRolleID() != 0) {
        QString rolle;
        recht.GetRolleKurz(rolle);
        AddZeile(QStringLiteral("Rechte aus Benutzergruppe:"), rolle);
        AddBreak();
    }
    // One row for each entry of Rechte, granted or not, so a right added to that table appears
    // here without further work.
    for (const TRecht_Record &r : Rechte)
        AddZeile(QStringLiteral("Recht ") + r.Text.toString(), JaNein(recht.HatRecht(r.Nr)));
}

void Tam_ProgStatusKarte::WriteBildschirm()
{
    AddBreak();
    // Qt returns null when no screen is connected; the two screen rows are then left out, as are
    // the four rows below without a main window.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        AddZeile(QStringLiteral("Bildschirmauflösung"), Groesse(screen->size()));
        AddZeile(QStringLiteral("- ohne Taskbar"), Groesse(screen->availableSize()));
    }
    if (const QWidget *main = mainForm()) {
        AddZeile(QStringLiteral("- davon Programm"), Groesse(main->size()));
        AddZeile(QStringLiteral("Font"), main->font().family());
        // Qt reports -1 here when the font was set in pixels instead of points.
        AddZeile(QStringLiteral("Fontsize"), QString::number(main->font().pointSize()));
        AddZeile(QStringLiteral("PixelsPerInch"), QString::number(main->logicalDpiY()));
    }
}
