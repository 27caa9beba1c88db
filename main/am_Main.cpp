/*
 * Sets up the main window: it creates the program's actions, arranges them in the menus and opens
 * the module windows they stand for. Menu entries, navigation codes and start switches largely end
 * in the same actions or in ShowChild, which takes a window together with the function that frees
 * it. Messages from other modules arrive in WindowMessage, where two flags remember changed data
 * and changed appointments. CloseQuery reads these flags at the end to decide on the calendar
 * export and the backup. The database must be open before the window is created.
 */
#include "am_Main.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "OwnerOnlyFile.h"
#include "SingleInstances.h"
#include "TextFile.h"
#include "UserInteraction.h"
#include "am_Adr.h"
#include "am_DruckQL570.h"
#include "am_DTADruck.h"
#include "am_DTARueckbuchung.h"
#include "am_MahnlaufProtokoll.h"
#include "am_kubAnfang.h"
#include "am_kubKassenbuch_2012.h"
#include "am_kubKasseBrowser.h"
#include "am_kubKategorieBrowser.h"
#include "am_Mailingliste.h"
#include "am_ParGlobalEmail.h"
#include "am_AdressenZelkBrowser.h"
#include "am_AdressenZuGruppenZuweisen.h"
#include "am_Univers.h"
#include "UnattendedRun.h"
#include "am_AdrExport.h"
#include "am_Backup_2.h"
#include "am_Bearbeiter_2012.h"
#include "am_Restore.h"
#include "am_UrlaubsBrowser.h"
#include "am_Entwickler.h"
#include "am_Anfang.h"
#include "am_OwnCloudParameter.h"
#include "am_NotizBrowser.h"
#include "am_TagebuchBrowser.h"
#include "blog_Baum.h"
#include "blog_EintraegeBrowser.h"
#include "blog_ParGlobal.h"
#include "blog_Templates.h"
#include "am_TerminBrowser.h"
#include "dm_Termin.h"
#include "am_ToDoBrowser.h"
#include "am_KontaktParGlobal.h"
#include "am_ProgStatusDeluxe.h"
#include "am_Splash.h"
#include "dFormSL.h"
#include "dm_Datenbank.h"
#include "dm_Demo.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "dm_Recht.h"
#include "Repaint.h"
#include "vz7_Parameter.h"
#include "vz7_str_params.h"
#include "vz7_sys.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace {

// "Daten sichern (Backup)" and "Daten wiederherstellen (Restore)".
constexpr int kRechtBackup = 901;
constexpr int kRechtRestore = 902;
// "Mahn-Lauf anzeigen", "Kassen-Lauf anzeigen" and "Kassen-Lauf zurücknehmen / Sammelbezahlung
// löschen" (a returned debit takes a payer's part of a run back).
constexpr int kRechtMahnlaufAnzeigen = 500;
constexpr int kRechtKassenlaufAnzeigen = 600;
constexpr int kRechtKassenlaufZuruecknehmen = 602;

// An entry's work only with the right (or in administrator mode); a refusal names the right.
std::function<void()> MitRecht(int Recht, std::function<void()> Work)
{
    // The right is checked when the entry is chosen, not when the menu is built, so the entry
    // stays visible and a refusal can be explained. Work is moved into the closure because the
    // action outlives this call.
    return [Recht, Work = std::move(Work)] {
        if (dmRecht().CheckRecht(Recht, true))
            Work();
    };
}

// An administration entry's work: with rights management on, only in administrator mode.
std::function<void()> NurAlsAdmin(std::function<void()> Work)
{
    return [Work = std::move(Work)] {
        if (dmRecht().CheckAdminModus())
            Work();
    };
}

}  // namespace

// The first match wins, so the order of the tests is a ranking: "/HALT /Termine" gives Halt, and
// "/Termine /Adressen" gives Termine. Without a switch a developer machine starts as if
// "/Mailingliste" had been given.
TStartSchalter StartSchalter()
{
    if (ParamExists(QStringLiteral("/HALT")))
        return TStartSchalter::Halt;
    if (ParamExists(QStringLiteral("/Mailingliste")))
        return TStartSchalter::Mailingliste;
    if (ParamExists(QStringLiteral("/Termine")))
        return TStartSchalter::Termine;
    if (ParamExists(QStringLiteral("/Adressen")))
        return TStartSchalter::Adressen;
    return IsDeveloperMachine() ? TStartSchalter::Mailingliste : TStartSchalter::Keiner;
}

Tam_Main::Tam_Main(QWidget *parent) : Td_MDIMain(parent)
{
    setObjectName(QStringLiteral("am_Main"));
    PAR->FormPosSizeSave = false;

    // The program's own actions stand between "Refresh der Anzeige" and "Schriftgröße ändern".
    FActions.removeOne(ax_FontSize);
    // The window is looked up inside the lambda, thus when the entry is chosen and not while the
    // main window is being built.
    ax_Adr = NewAction(QStringLiteral("ax_Adr"), QStringLiteral("&Adressen"), [this] { ShowChild(&am_Adr(), FreeAm_Adr); });
    // Code 17 opens a code list and 26 is the list's number, the same list that fills the contact
    // group box in Tam_KontaktParGlobal.
    ax_AdrGruppen = NewAction(QStringLiteral("ax_AdrGruppen"), QStringLiteral("&Adressgruppen"), [this] { Navigate(17, 26); });
    ax_Info = NewAction(QStringLiteral("ax_Info"), QStringLiteral("&Info"), [this] { ax_InfoExecute(); });
    ax_Backup = NewAction(QStringLiteral("ax_Backup"), QStringLiteral("&Backup"), [this] {
        // The right is tested before the child windows are closed, so a refused user keeps the
        // windows as they are.
        if (!dmRecht().CheckRecht(kRechtBackup, true))
            return;
        CloseChilds();
        am_Backup_2().Execute([this] { AdressKopien(); });
    });
    ax_ParGlobal = NewAction(QStringLiteral("ax_ParGlobal"), QStringLiteral("&Einstellungen"),
                             NurAlsAdmin([this] { ax_ParGlobalExecute(); }));
    ax_Restore = NewAction(QStringLiteral("ax_Restore"), QStringLiteral("&Restore"), [this] {
        if (!dmRecht().CheckRecht(kRechtRestore, true))
            return;
        CloseChilds();
        // The restored database is used after a new start.
        if (am_Restore().Execute())
            QCoreApplication::exit(0);
    });
    ax_Mailingliste = NewAction(QStringLiteral("ax_Mailingliste"), QStringLiteral("&Mailingliste"),
                                [this] { ShowChild(&am_Mailingliste(), FreeAm_Mailingliste); });
    ax_Emaileinrichten = NewAction(QStringLiteral("ax_Emaileinrichten"), QStringLiteral("E&mail einrichten"),
                                   NurAlsAdmin(ParGlobalEmailAusfuehren));
    ax_ToDo = NewAction(QStringLiteral("ax_ToDo"), QStringLiteral("T&oDo"), [this] { ShowChild(&am_ToDoBrowser(), FreeAm_ToDoBrowser); });
    ax_Tagebuch = NewAction(QStringLiteral("ax_Tagebuch"), QStringLiteral("Ta&gebuch"),
                            [this] { ShowChild(&am_TagebuchBrowser(), FreeAm_TagebuchBrowser); });
    ax_Bezirk = NewAction(QStringLiteral("ax_Bezirk"), QStringLiteral("Statistische &Bezirke"), [this] { Navigate(17, 13); });
    ax_ZelkAdressen = NewAction(QStringLiteral("ax_ZelkAdressen"), QStringLiteral("&Alle Adressen (Bearbeiter,Eigene)"),
                                [this] { ShowChild(&am_AdressenZelkBrowser(), FreeAm_AdressenZelkBrowser); });
    ax_kub_Kassenbuch = NewAction(QStringLiteral("ax_kub_Kassenbuch"), QStringLiteral("&Kassenbuch"),
                                  [this] { ShowChild(&am_kubAnfang(), FreeAm_kubAnfang); });
    ax_AdressenZurAdressgruppeZuweisen =
        NewAction(QStringLiteral("ax_AdressenZurAdressgruppeZuweisen"), QStringLiteral("Adressen &zur Adressgruppe zuweisen"),
                  [] { am_AdressenZuGruppenZuweisen().Execute(); });
    ax_Termine = NewAction(QStringLiteral("ax_Termine"), QStringLiteral("&Termine"),
                           [this] { ShowChild(&am_TerminBrowser(), FreeAm_TerminBrowser); });
    ax_Blogkategorien = NewAction(QStringLiteral("ax_Blogkategorien"), QStringLiteral("Blog&kategorien"),
                                  [this] { ShowChild(&am_BlogBaum(), FreeAm_BlogBaum); });
    ax_BlogTemplates = NewAction(QStringLiteral("ax_BlogTemplates"), QStringLiteral("Blog&Templates"),
                                 [this] { ShowChild(&am_BlogTemplates(), FreeAm_BlogTemplates); });
    ax_BlogPar = NewAction(QStringLiteral("ax_BlogPar"), QStringLiteral("Blog Ein&stellungen"),
                           NurAlsAdmin(ParGlobalBlogAusfuehren));
    ax_BlogEintraege = NewAction(QStringLiteral("ax_BlogEintraege"), QStringLiteral("Blog&Einträge"),
                                 [this] { ShowChild(&am_BlogEintraegeBrowser(), FreeAm_BlogEintraegeBrowser); });
    ax_Urlaubsplanung = NewAction(QStringLiteral("ax_Urlaubsplanung"), QStringLiteral("&Urlaubsplanung"),
                                  [this] { ShowChild(&am_UrlaubsBrowser(), FreeAm_UrlaubsBrowser); });
    ax_IBConf = NewAction(QStringLiteral("ax_IBConf"), QStringLiteral("&IBConf bearbeiten"),
                          NurAlsAdmin([this] { ax_IBConfExecute(); }));
    ax_Bearbeiter = NewAction(QStringLiteral("ax_Bearbeiter"), QStringLiteral("Bea&rbeiter"),
                              [this] { ShowChild(&am_Bearbeiter_2012(), FreeAm_Bearbeiter_2012); });
    ax_Entwickler = NewAction(QStringLiteral("ax_Entwickler"), QStringLiteral("&Entwickler"),
                              NurAlsAdmin([this] { ShowChild(&am_Entwickler(), FreeAm_Entwickler); }));
    ax_Notizen = NewAction(QStringLiteral("ax_Notizen"), QStringLiteral("&Notizen"),
                           [this] { ShowChild(&am_NotizBrowser(), FreeAm_NotizBrowser); });
    ax_OwnCloud = NewAction(QStringLiteral("ax_OwnCloud"), QStringLiteral("Verbindung zu &OwnCloud einrichten"),
                            [] { am_OwnCloudParameter()->Execute(); });
    ax_QL570 = NewAction(QStringLiteral("ax_QL570"), QStringLiteral("E&tikettendrucker einrichten"),
                         [] { am_DruckQL570().Configure(); });
    // Navigate triggers entries of FActions by their position (code 15), so the order of this list
    // matters: an action inserted in the middle shifts the index of those behind it.
    FActions.append(ax_FontSize);

    // The menus are built from the action pointers set above, so this call has to follow them.
    BuildMenu();
    // The title takes its text from the database module, which RunOrgadesk has opened by then.
    setWindowTitle(Datenbank().GetProgrammTitel() + QStringLiteral(" - ") + Datenbank().GetDBName());
}

Tam_Main::~Tam_Main() = default;

// New entries are inserted in front of fixed anchors: "Ende" in the file menu, the font size entry
// in the help menu and the help menu itself in the menu bar. Entries with the same anchor
// therefore appear in the order of the calls, and the anchor stays behind them.
void Tam_Main::BuildMenu()
{
    mm_Datei->insertActions(ax_Ende, {ax_ZelkAdressen, ax_AdressenZurAdressgruppeZuweisen});
    // This entry and the next two have no member pointer; they are created right where they enter
    // the menu.
    mm_Datei->insertAction(ax_Ende, NewAction(QStringLiteral("ax_DTARueckbuchung"), QStringLiteral("&Rückbuchung"),
                                              MitRecht(kRechtKassenlaufZuruecknehmen, [] { am_DTARueckbuchung().Execute(); })));
    mm_Datei->insertAction(ax_Ende, NewAction(QStringLiteral("ax_Mahnlaufprotokoll"), QStringLiteral("Mahn&laufprotokoll"),
                                              MitRecht(kRechtMahnlaufAnzeigen, [] { am_MahnlaufProtokoll().Zeigen(); })));
    mm_Datei->insertAction(ax_Ende, NewAction(QStringLiteral("ax_DTADruck"), QStringLiteral("&Kassenschnittstelle drucken"),
                                              MitRecht(kRechtKassenlaufAnzeigen, [] { am_DTADruck().Execute(0); })));
    mm_Hilfe->insertAction(ax_FontSize, ax_Info);

    QAction *hilfe = mm_Hilfe->menuAction();
    // These actions sit directly in the menu bar, so a click opens the window at once without a
    // drop-down menu.
    for (QAction *action : {ax_Adr, ax_Mailingliste, ax_ToDo, ax_Tagebuch, ax_Termine, ax_Notizen, ax_kub_Kassenbuch})
        mm->insertAction(hilfe, action);

    auto *blog = new QMenu(QStringLiteral("&Blog"), mm);
    blog->setObjectName(QStringLiteral("mm_Blog"));
    blog->addActions({ax_BlogEintraege, ax_Blogkategorien, ax_BlogTemplates, ax_BlogPar});
    mm->insertMenu(hilfe, blog);
    // Hiding the menu's own action takes the whole "Blog" menu off the bar. The four actions
    // inside are not disabled by this and can still be triggered in code.
    blog->menuAction()->setVisible(false);

    mm->insertAction(hilfe, ax_Urlaubsplanung);

    auto *optionen = new QMenu(QStringLiteral("O&ptionen"), mm);
    optionen->setObjectName(QStringLiteral("mm_Optionen"));
    optionen->addActions({ax_ParGlobal, ax_AdrGruppen, ax_Bezirk, ax_Emaileinrichten, ax_Bearbeiter, ax_QL570, ax_OwnCloud});
    optionen->addSeparator();
    QMenu *sicherung = optionen->addMenu(QStringLiteral("&Datensicherung"));
    sicherung->setObjectName(QStringLiteral("mm_Datensicherung"));
    sicherung->addActions({ax_Backup, ax_Restore});
    optionen->addAction(ax_IBConf);
    mm->insertMenu(hilfe, optionen);

    mm->insertAction(hilfe, ax_Entwickler);
}

// The base class sees the code first, then the switch adds this program's windows. Index changes
// its meaning with the code: an address, a list number, an account, an appointment or a position
// in FActions.
void Tam_Main::Navigate(int Code, int Index)
{
    Td_MDIMain::Navigate(Code, Index);
    switch (Code) {
    // Listed so that it does not reach the default branch, which would beep after the base class
    // has had its turn.
    case 1:
        return;
    case 15:
        // An index outside the list is ignored without a beep; with 30 actions the valid positions
        // are 0 to 29.
        if (Index >= 0 && Index < FActions.size())
            FActions.at(Index)->trigger();
        return;
    case 29:  // one address
        ShowChild(&am_Adr(), FreeAm_Adr);
        am_Adr().ShowRecord(Index);
        return;
    case 17:  // a code list
        // "Statistische Bezirke" (17, 13) and "Adressgruppen" (17, 26) both arrive here and differ
        // just in the list set afterwards.
        ShowChild(&am_Univers(), FreeAm_Univers);
        am_Univers().SetListIndex(Index);
        return;
    case 21:  // the cash book of one account
        ShowChild(&am_kubKassenbuch_2012(), FreeAm_kubKassenbuch_2012);
        am_kubKassenbuch_2012().SetKassenbuch(Index);
        return;
    case 20:  // the cash book's accounts
        ShowChild(&am_kubKasseBrowser(), FreeAm_kubKasseBrowser);
        return;
    case 22:  // the cash book's categories
        ShowChild(&am_kubKategorieBrowser(), FreeAm_kubKategorieBrowser);
        return;
    case 45:  // one appointment
        ShowChild(&am_TerminBrowser(), FreeAm_TerminBrowser);
        am_TerminBrowser().ShowRecord(Index);
        return;
    default:
        UserInteraction::current().beep();
    }
}

void Tam_Main::SettingsChanged(bool Initial)
{
    Td_MDIMain::SettingsChanged(Initial);
    // The first call comes from JqnFormAfterCreate and skips the reload. After a confirmed
    // settings dialog the data held by dmFast are loaded again.
    if (!Initial)
        dmFast().LoadAll();
}

void Tam_Main::ax_ParGlobalExecute()
{
    // The dialog reloads the settings cache and the rights itself; the window re-reads its own.
    if (am_KontaktParGlobal().ExecuteOhneMeldung())
        SettingsChanged(false);
}

void Tam_Main::ax_InfoExecute()
{
    am_ProgStatusDeluxe().Execute();
}

// Edits the configuration file as text. When the user does not confirm, nothing is written. When
// saving throws, the restart message and the exit are skipped and the program runs on.
void Tam_Main::ax_IBConfExecute()
{
    const QString fileName = Datenbank().GetIBConfFileName();
    Td_FormSL &window = d_FormSL();
    if (!window.ShowText(fileName, fileName))
        return;
    IBConfSpeichern(fileName, window.Lines());
    ShowInfoBox(QStringLiteral("Das Programm muss neu gestartet werden."));
    // exit makes the event loop in RunOrgadesk return 0 without itself sending the window a close
    // event, unlike the way through closeEvent.
    QCoreApplication::exit(0);
}

void Tam_Main::IBConfSpeichern(const QString &FileName, const QStringList &Lines)
{
    // The new text starts from the encoding of the existing file, and the lines themselves have a
    // say in whether it can be used.
    const QByteArray bytes = TextFile::encode(Lines, TextFile::writableEncoding(Lines, TextFile::encodingOf(FileName)));
    OwnerOnlySaveFile neu(FileName);
    // Comparing the byte count catches a partial write, and flush brings out errors still hidden
    // in the buffer, such as a full disk. Both happen before the old backup copy is touched.
    if (!neu.open(QIODevice::WriteOnly) || neu.write(bytes) != bytes.size() || !neu.flush())
        throw EFileError(QStringLiteral("Die Datei ") + FileName + QStringLiteral(" kann nicht geschrieben werden."));
    // The copy of the old file is made only once the new text is safely written.
    QFile alt(FileName);
    // Until the commit below, FileName still holds the old text, which is what gets copied. If
    // there is no old file to open, the copy is skipped and saving goes on.
    if (alt.open(QIODevice::ReadOnly))
        WriteOwnerOnlyFile(FileName + QStringLiteral(".bak"), alt.readAll());
    // By now the ".bak" file has been rewritten, so an error here comes after the backup copy and
    // not before it.
    if (!neu.commit())
        throw EFileError(QStringLiteral("Die Datei ") + FileName + QStringLiteral(" kann nicht geschrieben werden."));
}

// Returns true for the messages handled here and leaves the others to the base class.
// DatenGeaendert and TermineGeaendert are just set here; their effect comes later, in CloseQuery.
bool Tam_Main::WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result)
{
    switch (Msg) {
    case WM_DATACHANGED:
        Result = 0;
        DatenGeaendert = true;
        // The open windows show what was changed, the cash book's start page its balances.
        RefreshChilds();
        ProcessPaintEvents();
        return true;
    case WM_CASHBOOKSTART:
        // Going through the action opens the cash book in the same way as the menu entry does.
        ax_kub_Kassenbuch->trigger();
        return true;
    case WM_APPOINTMENTSCHANGED:
        Result = 0;
        TermineGeaendert = true;
        ProcessPaintEvents();
        return true;
    case WM_ORGANISERCOLORS:
        Result = 0;
        am_Anfang().RedrawDesktopCalendar();
        return true;
    case WM_CALENDARIMPORTED:
        UserInteraction::current().beep();
        am_Anfang().ReloadDesktopCalendar();
        // find gives a null pointer when the appointment window does not exist, so an import
        // refreshes an existing window but does not create one. am_Anfang() above, in contrast,
        // creates the start page if needed.
        if (Tam_TerminBrowser *termine = SingleInstance<Tam_TerminBrowser>::find())
            termine->Refresh();
        return true;
    default:
        return Td_MDIMain::WindowMessage(Msg, WParam, LParam, Result);
    }
}

// The order matters: the splash screen goes first, so that it cannot cover the question about
// unfinished demo data, and that question comes before any switch is obeyed. The settings are
// applied before the start page appears, and the window asked for by a switch opens last, on top
// of the start page.
void Tam_Main::JqnFormAfterCreate()
{
    am_SplashFree();
    Td_MDIMain::JqnFormAfterCreate();
    SetMainFormSize(this);
    // Asked also in an unattended run, which the question then ends: the data are incomplete.
    UnfertigeDemodatenAnbieten();
    const TStartSchalter schalter = StartSchalter();
    if (schalter == TStartSchalter::Halt) {
        // With "/HALT" the program closes before the settings and the start page are loaded. The
        // close still passes through closeEvent, which ends the event loop once the close is
        // accepted.
        close();
        return;
    }
    SettingsChanged(true);
    SetStartPage(&am_Anfang());
    ShowStartPage();
    switch (schalter) {
    case TStartSchalter::Mailingliste:
        ax_Mailingliste->trigger();
        break;
    case TStartSchalter::Termine:
        ax_Termine->trigger();
        break;
    case TStartSchalter::Adressen:
        ax_Adr->trigger();
        break;
    // Reached without a switch; Halt has already returned above.
    default:
        break;
    }
}

// The return value of the base class is not used; ChildrenAgreed decides whether closing may go
// on. Export and backup come after that test, so a child window that refuses leaves them undone.
// The calendar is exported when appointments changed and the setting is on, except in an
// unattended run without a chosen file.
bool Tam_Main::CloseQuery()
{
    Td_MDIMain::CloseQuery();
    if (!ChildrenAgreed())
        return false;
    // Unattended, nobody could choose the calendar file when none was chosen yet.
    if (TermineGeaendert && dmPAR().GetBool(QStringLiteral("TERMINETODESKTOPKALENDER"), false)
        && !(IsUnattendedRun() && TdmTermin::DesktopKalenderDatei().isEmpty()))
        dmTermin().ExportDesktopKalender(false);
    // The wish for a backup is stored before the next test asks whether one is due, so changes of
    // this session are already recorded. It is stored in unattended runs too; there just the
    // backup itself is left out.
    if (DatenGeaendert)
        dmPAR().SetBackupGewuenscht();
    if (!IsUnattendedRun() && dmPAR().BackupBeimBeendenFaellig())
        am_Backup_2().Execute();
    return true;
}

// Writes the address list as CSV, HTML, both or neither, as the two independent settings say.
// Tam_Main hands it to the backup window as a callback.
void Tam_Main::AdressKopien()
{
    const QString ordner = Datenbank().DokumentenOrdner();
    // mkpath also creates missing parent folders and succeeds when the folder already exists. The
    // file names are appended below without a separator, so the folder has to end with one.
    QDir().mkpath(ordner);
    if (dmPAR().GetBool(QStringLiteral("DATENSICHERUNG_CSVKOPIE_ENABLED"), false))
        am_AdrExport().ExportAllCSV(ordner + QStringLiteral("OrgadeskAdressen.csv"));
    if (dmPAR().GetBool(QStringLiteral("DATENSICHERUNG_HTMLKOPIE_ENABLED"), false))
        am_AdrExport().ExportAllHTML(ordner + QStringLiteral("OrgadeskAdressen.html"));
}

void Tam_Main::closeEvent(QCloseEvent *e)
{
    Td_MDIMain::closeEvent(e);
    // A refused close must leave the event loop running; an accepted one makes exec in RunOrgadesk
    // return.
    if (e->isAccepted())
        QCoreApplication::quit();
}

// The first call creates the window, whose constructor already asks the database module for its
// title, so it must come after OpenMandant has succeeded.
Tam_Main &am_Main()
{
    return SingleInstance<Tam_Main>::get();
}
