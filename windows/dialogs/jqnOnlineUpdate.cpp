/*
 * Runs the online update as a three-page wizard that compares an offered file with the running
 * program and downloads the installer. Leaving the proxy page calls Check, which stores the
 * settings, reads the XML list and fills the info page. Leaving the info page posts WM_USER, and
 * WindowMessage then runs Download and closes the window. Download depends on Check, which sets
 * FExpectedSize. The finished installer's path is kept outside the window in Installer(), because
 * the routine that starts it runs long after the window is gone.
 */
#include "jqnOnlineUpdate.h"

#include "FbFieldText.h"
#include "HttpsDownload.h"
#include "JQN_Str.h"
#include "WindowMessage.h"
#include "jqnIniFile.h"
#include "jqnWizard.h"
#include "jqn_XMLFile.h"
#include "jqn_tools.h"
#include "vz7_sys_files.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString Section = QStringLiteral("Online-Update");
// The channel number indexes both this list and Channels, and it is also the value stored as
// "Update Typ". The two lists must keep the same order, and reordering them would change the
// meaning of settings already saved.
const QStringList ServerKeys{QStringLiteral("Update-Server"), QStringLiteral("Erprober-Server"),
                             QStringLiteral("Entwickler-Server")};
const QStringList Channels{QStringLiteral("Update installieren"), QStringLiteral("Erproberversion installieren"),
                           QStringLiteral("Entwicklerversion installieren")};

// Returned by reference, so Download assigns the path through it while StartInstallerAtExit and
// PendingUpdateInstaller read it. An empty path means that no installer is pending.
QString &Installer()
{
    static QString path;
    return path;
}

// Started once the application object goes, so the installer can replace the program.
void StartInstallerAtExit()
{
    // The file lies in the temporary folder and may have been removed since the download, in which
    // case nothing is started. A detached process outlives this program.
    if (!Installer().isEmpty() && QFile::exists(Installer()))
        QProcess::startDetached(Installer(), {});
}

QLabel *Label(const QString &Text, QWidget *Parent, const QString &Name = QString())
{
    auto *label = new QLabel(Text, Parent);
    label->setObjectName(Name);
    return label;
}

}  // namespace

QString UpdateExeName(int N)
{
    return N == 0 ? QStringLiteral("update.exe") : QStringLiteral("update.%1.exe").arg(N);
}

QString UpdateListName(int N)
{
    return N == 0 ? QStringLiteral("update.log") : QStringLiteral("update.%1.log").arg(N);
}

TDateTime ProgramDate()
{
    return TDateTime::encodeDate(2023, 7, 10);
}

int CompareUpdate(const QString &LocalVersion, const QString &OfferedVersion, TDateTime LocalDate,
                  TDateTime OfferedDate)
{
    const int versions = CompareVersionText(LocalVersion, OfferedVersion);
    if (versions > 0)
        return 2;
    if (versions < 0)
        return 0;
    // Reached only when the versions tie. Flooring drops the time of day, so only calendar days
    // count: 45117.3 and 45117.7 both become 45117 and give 1, while a local 45117 against an
    // offered 45118 gives 2.
    const double local = std::floor(LocalDate.value()), offered = std::floor(OfferedDate.value());
    return local < offered ? 2 : local > offered ? 0 : 1;
}

QString UpdateURL(const QString &Folder, const QString &FileName, int Channel)
{
    // A channel number outside the list falls back to the release entry instead of failing.
    const QString key = ServerKeys.value(Channel, ServerKeys.first());
    QString server = GlobalIniFile().ReadString(Section, key, QString()).trimmed();
    if (server.isEmpty())
        throw Exception(QStringLiteral("Für den Kanal \"%1\" ist kein Update-Server eingetragen.\r"
                                       "Bitte in der Datei \"%2\" im Abschnitt [%3] den Eintrag \"%4\" "
                                       "mit der https-Adresse des Servers ergänzen.")
                            .arg(Channels.value(Channel, Channels.first()), GlobalIniFile().FileName(), Section, key));
    // The entry may be written with or without closing slashes. All of them are removed, since the
    // joins below add their own.
    while (server.endsWith(u'/'))
        server.chop(1);
    if (Channel == 0 && Folder.isEmpty())
        return server + u'/' + FileName;
    return server + u'/' + Folder + u'/' + FileName;
}

QString PendingUpdateInstaller()
{
    return Installer();
}

// --- The window ----------------------------------------------------------------------------

TfmSimlpeUpload::TfmSimlpeUpload(const QString &Caption, const QString &Folder, int ChannelChoice,
                                 const QString &ListFileName, const QString &UpdateFileName,
                                 const QString &LocalVersion)
    : TJqnForm(nullptr, Qt::Dialog),
      FFolder(Folder),
      FListFileName(ListFileName),
      FUpdateFileName(UpdateFileName),
      FLocalVersion(LocalVersion)
{
    setObjectName(QStringLiteral("fmSimlpeUpload"));
    setWindowTitle(Caption.isEmpty() ? QStringLiteral("Onlineupdate") : Caption);
    resize(470, 300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Wizard = new TjqnWizard(this);
    layout->addWidget(Wizard);
    tsProxy = new TjqnWizardPage(Wizard);
    tsInfo = new TjqnWizardPage(Wizard);
    tsDownload = new TjqnWizardPage(Wizard);
    BuildProxyPage();
    BuildInfoPage();

    auto *column = new QVBoxLayout(tsDownload);
    column->addWidget(Label(QStringLiteral("Update wird aus dem Internet geladen"), tsDownload));
    Progress = new QProgressBar(tsDownload);
    Progress->setObjectName(QStringLiteral("Progress"));
    column->addWidget(Progress);
    column->addStretch();
    // cbUpdate starts unticked and so sends no toggled signal at first, which is why the page has
    // to be taken out by hand here. Later the handler in BuildInfoPage brings it in and out with
    // the tick.
    tsDownload->SetRuntimeVisible(false);
    // The transfer starts as soon as the page shows; it is stopped by closing the window.
    tsDownload->SetEnableBack(false);

    // The first entries of Channels are offered: a ChannelChoice of 0 gives one, 1 gives two, and
    // 2 or more gives all three. The items must be in cbTyp before ReadSettings runs, because that
    // derives the highest permitted index from their count.
    const int channels = ChannelChoice <= 0 ? 1 : ChannelChoice == 1 ? 2 : 3;
    cbTyp->addItems(Channels.mid(0, channels));
    cbTyp->setVisible(ChannelChoice > 0);
    ReadSettings();
    Wizard->Loaded();
}

TfmSimlpeUpload::~TfmSimlpeUpload() = default;

void TfmSimlpeUpload::BuildProxyPage()
{
    auto *column = new QVBoxLayout(tsProxy);
    auto *box = new QGroupBox(QStringLiteral(" Proxy für den Zugriff auf das Internet konfigurieren "), tsProxy);
    auto *grid = new QGridLayout(box);
    rbDirekt = new QRadioButton(QStringLiteral("Direkte Verbindung zum Internet"), box);
    rbDirekt->setObjectName(QStringLiteral("rbDirekt"));
    rbProxy = new QRadioButton(QStringLiteral("Proxy-Konfiguration"), box);
    rbProxy->setObjectName(QStringLiteral("rbProxy"));
    edProxy = new QLineEdit(box);
    edProxy->setObjectName(QStringLiteral("edProxy"));
    edPort = new QLineEdit(box);
    edPort->setObjectName(QStringLiteral("edPort"));
    // The validator treats an empty field as unfinished input, not as an error, so Check tests for
    // it separately.
    edPort->setValidator(new QIntValidator(0, 32000, edPort));
    edPort->setMaximumWidth(70);
    QLabel *proxyLabel = Label(QStringLiteral("HTTP-Proxy"), box);
    proxyLabel->setBuddy(edProxy);
    QLabel *portLabel = Label(QStringLiteral("Port"), box);
    portLabel->setBuddy(edPort);
    grid->addWidget(rbDirekt, 0, 0, 1, 3);
    grid->addWidget(rbProxy, 1, 0, 1, 3);
    grid->addWidget(proxyLabel, 2, 0);
    grid->addWidget(edProxy, 2, 1);
    grid->addWidget(portLabel, 3, 0);
    grid->addWidget(edPort, 3, 1, Qt::AlignLeft);
    grid->setColumnMinimumWidth(0, 90);
    column->addWidget(box);
    cbTyp = new QComboBox(tsProxy);
    cbTyp->setObjectName(QStringLiteral("cbTyp"));
    column->addWidget(cbTyp);
    lbServer = Label(QString(), tsProxy, QStringLiteral("lbServer"));
    lbServer->setWordWrap(true);
    lbServer->setStyleSheet(QStringLiteral("color: #b00000"));
    column->addWidget(lbServer);
    column->addStretch();

    connect(rbProxy, &QRadioButton::toggled, this, [this] { ProxyChoiceChanged(); });
    connect(cbTyp, &QComboBox::currentIndexChanged, this, [this] { ShowServer(); });
    // Check decides whether the page may be left: false keeps the user here to complete the proxy
    // fields.
    tsProxy->OnChanging = [this](QObject *, bool &AllowChange) { AllowChange = Check(); };
}

void TfmSimlpeUpload::BuildInfoPage()
{
    auto *grid = new QGridLayout(tsInfo);
    lbDatum = Label(QStringLiteral("vom"), tsInfo, QStringLiteral("lbDatum"));
    lbVersion = Label(QStringLiteral("Programmversion"), tsInfo, QStringLiteral("lbVersion"));
    lbGroesse = Label(QStringLiteral("Größe"), tsInfo, QStringLiteral("lbGroesse"));
    lbErgebnis = Label(QStringLiteral("kein Update vorhanden"), tsInfo, QStringLiteral("lbErgebnis"));
    QFont bold = lbErgebnis->font();
    bold.setBold(true);
    lbErgebnis->setFont(bold);
    cbUpdate = new QCheckBox(QStringLiteral("Update durchführen"), tsInfo);
    cbUpdate->setObjectName(QStringLiteral("cbUpdate"));
    cbUpdate->setEnabled(false);
    grid->addWidget(lbDatum, 0, 0, 1, 2);
    grid->addWidget(lbVersion, 1, 0, 1, 2);
    grid->addWidget(lbGroesse, 2, 0, 1, 2);
    grid->addWidget(Label(QStringLiteral("Ergebnis"), tsInfo), 3, 0);
    grid->addWidget(lbErgebnis, 3, 1);
    grid->addWidget(cbUpdate, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);

    tsInfo->SetEnableBack(false);
    connect(cbUpdate, &QCheckBox::toggled, this, [this](bool On) { tsDownload->SetRuntimeVisible(On); });
    // The transfer is posted, not called, so this handler returns and the wizard can finish
    // changing the page before Download occupies the thread.
    tsInfo->OnChanging = [this](QObject *, bool &) {
        Progress->setValue(0);
        PostWindowMessage(this, WM_USER);
    };
}

void TfmSimlpeUpload::ReadSettings()
{
    const TjqnIniFile &ini = GlobalIniFile();
    const bool proxy = ini.ReadBool(Section, QStringLiteral("Proxy"), false);
    rbProxy->setChecked(proxy);
    rbDirekt->setChecked(!proxy);
    edProxy->setText(ini.ReadString(Section, QStringLiteral("HTTP-Proxy"), QString()));
    edPort->setText(QString::number(ini.ReadInteger(Section, QStringLiteral("Proxy-Port"), 80)));
    cbTyp->setCurrentIndex(ini.ReadIntegerMax(Section, QStringLiteral("Update Typ"), 0, cbTyp->count() - 1));
    // Both calls are needed although signals are connected: setting a button or list to the state
    // it already has emits nothing, so with no proxy and the first channel stored, the fields and
    // the server hint would otherwise stay unset.
    ProxyChoiceChanged();
    ShowServer();
}

void TfmSimlpeUpload::ProxyChoiceChanged()
{
    EnableEditWithLabel(edProxy, rbProxy->isChecked());
    EnableEditWithLabel(edPort, rbProxy->isChecked());
}

void TfmSimlpeUpload::ShowServer()
{
    // UpdateURL serves purely as a probe here. Its result is dropped, and the exception it raises
    // for a missing ini entry becomes the hint.
    try {
        UpdateURL(FFolder, FListFileName, Channel());
        lbServer->clear();
    } catch (const Exception &) {
        lbServer->setText(QStringLiteral("Für diesen Kanal ist kein Update-Server eingetragen."));
    }
}

int TfmSimlpeUpload::Channel() const
{
    // isVisibleTo(this) does not require the window itself to be on screen, so this also works
    // when ShowOnlineUpdate checks before showing it. A list without a selection has index -1,
    // which is raised to 0.
    return cbTyp->isVisibleTo(this) ? std::max(cbTyp->currentIndex(), 0) : 0;
}

// Built anew for each request from the current inputs, so the list and the installer are fetched
// with the same kind of connection.
HttpsDownload TfmSimlpeUpload::Downloader() const
{
    HttpsDownload download;
    download.CaFile = GlobalIniFile().ReadString(Section, QStringLiteral("CA-Datei"), QString()).trimmed();
    download.UserName = QStringLiteral("updateserver");
    download.Password = QStringLiteral("vink47");
    download.ConnectTimeoutMs = 1000;
    if (rbProxy->isChecked()) {
        download.ProxyHost = edProxy->text().trimmed();
        download.ProxyPort = edPort->text().toInt();
    }
    return download;
}

bool TfmSimlpeUpload::Check()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString localVersion = FLocalVersion.isEmpty() ? GetFileVersionText(program) : FLocalVersion;
    const TDateTime localDate = FileDateOf(program);
    if (rbProxy->isChecked()) {
        if (edProxy->text().trimmed().isEmpty()) {
            ErrorDlg(QStringLiteral("Bitte ein Wert für den HTTP-Proxy eingeben"));
            return false;
        }
        if (edPort->text().trimmed().isEmpty()) {
            ErrorDlg(QStringLiteral("Bitte einen Wert für den Proxy-Port eingeben"));
            return false;
        }
    }
    // Saved after the proxy fields have passed but before the request, so incomplete settings are
    // never stored, while complete ones are kept even if the server cannot be reached.
    TjqnIniFile &ini = GlobalIniFile();
    ini.WriteBool(Section, QStringLiteral("Proxy"), rbProxy->isChecked());
    ini.WriteString(Section, QStringLiteral("HTTP-Proxy"), edProxy->text().trimmed());
    ini.WriteInteger(Section, QStringLiteral("Proxy-Port"), edPort->text().toInt());
    // With the list hidden Channel() is 0, and writing that would overwrite a channel chosen
    // earlier.
    if (cbTyp->isVisibleTo(this))
        ini.WriteInteger(Section, QStringLiteral("Update Typ"), Channel());

    QByteArray list = Downloader().Get(UpdateURL(FFolder, FListFileName, Channel()));
    // The buffer reads directly from list and does not copy it, so list must live until the XML
    // has been loaded.
    QBuffer buffer(&list);
    buffer.open(QIODevice::ReadOnly);
    TjqnXMLFile xml(QStringLiteral("Update"));
    xml.LoadFromStream(buffer);
    const TjqnXMLElementFile *files = xml.ElementByName(QStringLiteral("Files"));
    const TjqnXmlElement *file =
        files ? const_cast<TjqnXMLElementFile *>(files)->FindChild(QStringLiteral("File"), QStringLiteral("Name"),
                                                                      FUpdateFileName, false)
              : nullptr;
    // No entry for this file is not an error. The info page opens with the texts from
    // BuildInfoPage, "kein Update vorhanden" and a disabled cbUpdate.
    if (!file)
        return true;
    // Download passes this size to GetFile as the expected length of the installer.
    FExpectedSize = file->GetAttrInt(QStringLiteral("Size"));
    const TDateTime offeredDate = file->GetAttrDateTime(QStringLiteral("Date"));
    const QString offeredVersion = file->GetAttr(QStringLiteral("Version"));
    lbDatum->setText(QStringLiteral("vom ") + offeredDate.toDateTime().toString(QStringLiteral("dd.MM.yyyy")));
    lbVersion->setText(QStringLiteral("Programmversion ") + offeredVersion);
    lbGroesse->setText(QStringLiteral("Größe ") +
                       FbFieldText::numberText(static_cast<double>(FExpectedSize) / 1024, QStringLiteral(",0 KB")));
    // The verdict sets cbUpdate and through its toggled signal the download page: 0 blocks the
    // update, 1 leaves it to the user to tick the box, and 2 ticks it in advance.
    switch (CompareUpdate(localVersion, offeredVersion, localDate, offeredDate)) {
    case 0:
        cbUpdate->setEnabled(false);
        cbUpdate->setChecked(false);
        lbErgebnis->setText(QStringLiteral("Kein Update möglich"));
        break;
    case 1:
        cbUpdate->setEnabled(true);
        cbUpdate->setChecked(false);
        lbErgebnis->setText(QStringLiteral("Kein Update notwendig"));
        break;
    default:
        cbUpdate->setEnabled(true);
        cbUpdate->setChecked(true);
        lbErgebnis->setText(QStringLiteral("Neues Update vorhanden"));
    }
    return true;
}

bool TfmSimlpeUpload::Download()
{
    // Lets the newly opened page paint before the transfer starts.
    QCoreApplication::processEvents();
    const QString target = GetTempPathStr() + FUpdateFileName;
    HttpsDownload download = Downloader();
    // The bar counts in KB because its range is an int: a total of 5242880 bytes gives a maximum
    // of 5120. An unknown total leaves the maximum as it is. Processing events here keeps the
    // window responsive and lets a click on close reach CloseQuery, whose FCancel then makes this
    // callback return false.
    download.OnProgress = [this](qint64 Received, qint64 Total) {
        if (Total > 0 && Progress->maximum() != static_cast<int>(Total / 1024))
            Progress->setMaximum(static_cast<int>(Total / 1024));
        Progress->setValue(static_cast<int>(Received / 1024));
        QCoreApplication::processEvents();
        return !FCancel;
    };
    // While this is set CloseQuery refuses to close. It must be cleared on every way out, also
    // before an exception is passed on, or the close() calls in WindowMessage would have no
    // effect.
    FTransferRunning = true;
    FCancel = false;
    bool complete = false;
    try {
        complete = download.GetFile(UpdateURL(FFolder, FUpdateFileName, Channel()), target, FExpectedSize);
    } catch (...) {
        FTransferRunning = false;
        throw;
    }
    FTransferRunning = false;
    if (!complete) {
        InfoDlg(QStringLiteral("Es ist ein Fehler beim Laden des Updates aufgetreten"));
        return false;
    }
    QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeUser);
    // The exit routine is registered with the first completed download only. The test must come
    // before the path is assigned; a later download just replaces the path, so a single installer
    // is started.
    if (Installer().isEmpty())
        qAddPostRoutine(StartInstallerAtExit);
    Installer() = target;
    FDownloaded = true;
    return true;
}

bool TfmSimlpeUpload::WindowMessage(int Msg, qintptr WParam, qintptr LParam, qintptr &Result)
{
    if (Msg != WM_USER)
        return TJqnForm::WindowMessage(Msg, WParam, LParam, Result);
    // The whole transfer runs inside this message. An EAbort ends it silently, while any other
    // exception closes the window first, which lets ShowModal finish, and is then passed on.
    Result = 1;
    try {
        Download();
    } catch (const EAbort &) {
    } catch (...) {
        close();
        throw;
    }
    close();
    return true;
}

bool TfmSimlpeUpload::CloseQuery()
{
    if (!FTransferRunning)
        return true;
    // Only requests the stop: the progress callback sees FCancel at its next call, and
    // WindowMessage closes the window after Download has returned. Answering no lets the transfer
    // continue.
    if (!cbUpdate->isChecked() || YesNoDlg(QStringLiteral("Download abbrechen ?"), true))
        FCancel = true;
    // The window closes once the transfer has stopped.
    return false;
}

void TfmSimlpeUpload::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    // Sleeps until events arrive and ends once the window is hidden, so the caller's form on the
    // stack outlives its own display.
    while (isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

bool ShowOnlineUpdate(const QString &Caption, const QString &Folder, int ChannelChoice, const QString &ListFileName,
                      const QString &UpdateFileName, bool CheckAtOnce, const QString &HelpKeyword,
                      const QString &LocalVersion)
{
    TfmSimlpeUpload form(Caption, Folder, ChannelChoice, ListFileName, UpdateFileName, LocalVersion);
    form.HelpKeyword = HelpKeyword;
    // A failed check is reported here and the window still opens, without the jump to the info
    // page, so the user can correct the settings and try again.
    if (CheckAtOnce) {
        bool checked = false;
        try {
            checked = form.Check();
        } catch (const EAbort &) {
        } catch (const Exception &e) {
            ErrorDlg(e.message());
        }
        if (checked)
            form.Wizard->SetActivePage(form.tsInfo);
    }
    form.ShowModal();
    return form.Downloaded();
}
