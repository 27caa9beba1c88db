#pragma once

#include "JqnForm.h"
#include "TDateTime.h"

#include <QString>

class HttpsDownload;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class TjqnWizard;
class TjqnWizardPage;

// The online update: a newer version of the program is fetched from the maker's update
// server and started once the program has ended.
//
// The servers of the three channels are named in the program's ini file, section
// "Online-Update", as https base addresses: "Update-Server" (release), "Erprober-Server"
// (test version) and "Entwickler-Server" (developer version); there is no built-in server. A
// private server's CA certificate (PEM) can be named there as "CA-Datei". Proxy settings:
// "Proxy", "HTTP-Proxy", "Proxy-Port"; the chosen channel: "Update Typ".
//
// The file list (an XML document despite its ".log" name) holds in its element "Files" one
// "File" per offered file with "Name", "Size" (bytes), "Date" ("yyyy/MM/dd hh:nn:ss") and
// "Version" (dotted). The installer is fetched over verified HTTPS only, kept only when its
// size equals the list's, made executable and started when the program ends.

// "update.exe" for 0, else "update.<N>.exe".
QString UpdateExeName(int N);
// "update.log" for 0, else "update.<N>.log".
QString UpdateListName(int N);
// The program's fixed build date, 10.07.2023.
TDateTime ProgramDate();
// 2 when the offered version is newer (or equal and offered on a later day), 0 when it is
// older (or equal and offered on an earlier day), 1 for the same version of the same day.
int CompareUpdate(const QString &LocalVersion, const QString &OfferedVersion, TDateTime LocalDate,
                  TDateTime OfferedDate);
// The address of FileName in Folder on the channel's server (0 release, 1 test, 2
// developer): server + "/" + Folder + "/" + FileName, on the release server without the
// folder when Folder is empty. Raises a German message naming the ini entry when the channel
// has no server.
QString UpdateURL(const QString &Folder, const QString &FileName, int Channel);
// The installer that a completed download left to be started at the program's end (empty:
// none).
QString PendingUpdateInstaller();

// The update window "Onlineupdate": a wizard of the proxy page (connection and channel),
// the info page (the offered file against the running program) and the download page.
class TfmSimlpeUpload : public TJqnForm {
    Q_OBJECT
public:
    // ChannelChoice: 0 release channel only (the list hidden), 1 release and test, 2 all
    // three. The proxy settings and the stored channel are read from the ini file.
    TfmSimlpeUpload(const QString &Caption, const QString &Folder, int ChannelChoice, const QString &ListFileName,
                    const QString &UpdateFileName, const QString &LocalVersion);
    ~TfmSimlpeUpload() override;

    // Checks for an update: stores the settings, fetches the file list and shows the offered
    // file with the verdict of CompareUpdate. False (after an error box) for incomplete proxy
    // settings; network, server and XML failures raise.
    bool Check();
    // Fetches the installer into the temporary folder; true when it is complete (its size
    // equals the list's), which leaves it to be started at the program's end. Otherwise
    // "Es ist ein Fehler beim Laden des Updates aufgetreten" is shown and the file deleted.
    bool Download();
    // Shows the window application-modal until it closes.
    void ShowModal();

    TjqnWizard *Wizard;
    TjqnWizardPage *tsProxy;
    TjqnWizardPage *tsInfo;
    TjqnWizardPage *tsDownload;
    QRadioButton *rbDirekt;
    QRadioButton *rbProxy;
    QLineEdit *edProxy;
    QLineEdit *edPort;
    QComboBox *cbTyp;
    QLabel *lbServer;
    QLabel *lbDatum;
    QLabel *lbVersion;
    QLabel *lbGroesse;
    QLabel *lbErgebnis;
    QCheckBox *cbUpdate;
    QProgressBar *Progress;

    // The channel chosen (0 when the list is hidden).
    int Channel() const;
    // The installer was downloaded completely.
    bool Downloaded() const { return FDownloaded; }
    // The help keyword of the window (empty: none).
    QString HelpKeyword;

protected:
    bool WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result) override;
    bool CloseQuery() override;

private:
    void BuildProxyPage();
    void BuildInfoPage();
    void ReadSettings();
    void ShowServer();
    void ProxyChoiceChanged();
    // The downloader with the channel's CA file, the proxy and the server's credentials.
    HttpsDownload Downloader() const;

    QString FFolder;
    QString FListFileName;
    QString FUpdateFileName;
    QString FLocalVersion;
    qint64 FExpectedSize = -1;
    bool FTransferRunning = false;
    bool FCancel = false;
    bool FDownloaded = false;
};

// Shows the update window (Caption, HelpKeyword as its help keyword when given); with
// CheckAtOnce the check runs at once and a successful check skips the proxy page. True when
// an installer was downloaded completely: it is started when the program ends.
bool ShowOnlineUpdate(const QString &Caption, const QString &Folder, int ChannelChoice, const QString &ListFileName,
                      const QString &UpdateFileName, bool CheckAtOnce, const QString &HelpKeyword,
                      const QString &LocalVersion);
