/*
 * Edits the settings with which the program reaches its Firebird database: server, instance,
 * database file, user and password. An XML definition beside the program names the connection file
 * and supplies defaults; an existing connection file takes their place. ShowValues spreads a list
 * of name=value lines over the controls and CollectValues gathers them again, so the two must stay
 * mirror images. The server and database tests run on the collected values without saving them.
 * The defaults can also be written without opening the dialog.
 */
#include "ibce_main.h"

#include "ibce_ping.h"
#include "jqnIBConfigFile.h"
#include "jqnIBDACConnection.h"
#include "jqn_XMLFile.h"
#include "NameValueLines.h"
#include "TextFile.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "jqnShellFolder.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Used when the definition has no password, and entered by the button btPasswortDefault. It is
// plain text, so it must not be combined with isKey.
const QString DefaultPassword = QStringLiteral("vogelhaus");
// Doubles as a marker: CollectValues writes it for the local network choice, and ShowValues
// recognises that choice by it.
const QString LocalServer = QStringLiteral("127.0.0.1");

// An empty text means that no other folder was set and the program's own one applies. As a static
// inside the function it is created on first use, independent of the order of other globals.
QString &ProgramFolderOverride()
{
    static QString folder;
    return folder;
}

template <class T>
T *Named(T *widget, const char *name)
{
    // Returns the widget itself, so that naming fits into the expression that creates it.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton *Button(const char *name, const QString &text, const QString &hint = QString())
{
    auto *button = Named(new QPushButton(text), name);
    // In a QDialog push buttons are auto-default, and Return in an edit could then click one of
    // them.
    button->setAutoDefault(false);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    return button;
}

// The widget at stretchIndex, counted from 0, takes the spare width; the others keep their
// preferred size.
QHBoxLayout *Row(std::initializer_list<QWidget *> widgets, int stretchIndex)
{
    auto *row = new QHBoxLayout;
    int i = 0;
    for (QWidget *widget : widgets)
        row->addWidget(widget, i++ == stretchIndex ? 1 : 0);
    return row;
}

}  // namespace

// --- Without a window -------------------------------------------------------------------

QString TfmMain::ProgramFolder()
{
    const QString &folder = ProgramFolderOverride();
    return folder.isEmpty() ? GetProgramDir() : folder;
}

void TfmMain::SetProgramFolder(const QString &Folder)
{
    // ProgramPath joins folder and name without a separator of its own, so the delimiter has to be
    // stored with the folder.
    ProgramFolderOverride() = IncludeTrailingDelimiter(Folder);
}

QString TfmMain::ProgramPath(const QString &Name)
{
    const QString name = NativePath(Name);
    // An absolute name is kept, and a relative one is taken from the program folder, not from the
    // current directory.
    return ResolvePathCase(QDir::isAbsolutePath(name) ? name : ProgramFolder() + name);
}

QString TfmMain::DatDatei()
{
    return ProgramPath(QStringLiteral("jqnROZidiDovavi.dat"));
}

QString TfmMain::IbConfDatei(const TjqnXMLFile &XML)
{
    // The definition must be loaded first, since the name of the connection file is an attribute
    // of its root element.
    return ProgramPath(XML.Root()->GetAttr(QStringLiteral("Name")));
}

QStringList TfmMain::FillDefaults(const TjqnXMLFile &XML)
{
    const TjqnXmlElement *element = XML.Root()->FindChild(QStringLiteral("Default"));
    // A definition without a Default element behaves like one with empty attributes, so the
    // fallbacks below cover both cases.
    auto attr = [element](const char *name) {
        return element ? element->GetAttr(QString::fromLatin1(name)) : QString();
    };

    // Where the fallback does not apply, the server stays empty, which ShowValues presents as the
    // choice without network.
    QString server = attr("SERVER");
    if (server.isEmpty() && IsWindowsVistaOrLater())
        server = LocalServer;
    const QString instance = attr("INSTANCE");
    QString database = attr("DATABASE");
    // Without an entry the database lies beside the connection file under the same name: a file
    // "kita.cfg" would lead to "kita.fdb".
    database = database.isEmpty() ? ChangeFileExtTo(IbConfDatei(XML), QStringLiteral(".fdb")) : ProgramPath(database);
    QString user = attr("USER_NAME");
    if (user.isEmpty())
        user = QStringLiteral("sysdba");
    QString password = attr("PASSWORD");
    // Only a password of the definition can be scrambled; the server's default never is.
    const bool scrambled = !password.isEmpty() && element && element->GetAttrBool(QStringLiteral("isKey"));
    // This has to come after scrambled is determined. Filled in earlier, the plain default could
    // be marked as scrambled and would be decoded when shown.
    if (password.isEmpty())
        password = DefaultPassword;
    // A value in the definition wins; otherwise JA depends on the client library of the instance
    // being present as a file.
    QString firebird = attr("FIREBIRD");
    if (firebird.isEmpty() && QFileInfo(GetFirebirdClientLibrary(instance)).isFile())
        firebird = QStringLiteral("JA");

    QStringList list;
    NameValueSet(list, QStringLiteral("SERVER"), server);
    NameValueSet(list, QStringLiteral("INSTANCE"), instance);
    NameValueSet(list, QStringLiteral("DATABASE"), database);
    NameValueSet(list, QStringLiteral("USER_NAME"), user);
    if (scrambled)
        NameValueSet(list, QStringLiteral("isKey"), QStringLiteral("JA"));
    NameValueSet(list, QStringLiteral("PASSWORD"), password);
    NameValueSet(list, QStringLiteral("FIREBIRD"), firebird);
    return list;
}

void TfmMain::ErstellenDefaultDefDatei()
{
    TjqnXMLFile xml(QStringLiteral("jqnROZidiDovavi"));
    xml.LoadFromFile(DatDatei(), true);
    const QStringList defaults = FillDefaults(xml);
    // A new file gets the defaults in their order; in an existing one every key of the
    // dialog takes its default value or goes.
    QStringList keys;
    // The names of the defaults come first to set the order, then the dialog's keys, so some occur
    // twice. The second group matters for keys without a default, such as an isKey left in an old
    // file: kept beside a plain password, it would cause that password to be decoded.
    for (const QString &line : defaults)
        keys.append(NameValueLineName(line));
    keys.append(DialogKeys());
    TjqnIBConfigFile::SaveKeys(IbConfDatei(xml), defaults, keys);
}

// The keys the dialog is responsible for in the connection file. A key that CollectValues writes
// belongs here too: some are left out depending on the choice, and only through this list does
// saving learn that their old lines have to go.
const QStringList &TfmMain::DialogKeys()
{
    static const QStringList keys{
        QStringLiteral("INSTANCE"),  QStringLiteral("FIREBIRD"),  QStringLiteral("SERVER"),
        QStringLiteral("_SERVER"),   QStringLiteral("DATABASE"),  QStringLiteral("USER_NAME"),
        QStringLiteral("PASSWORD"),  QStringLiteral("isKey"),
    };
    return keys;
}

// --- The dialog -------------------------------------------------------------------------

TfmMain::TfmMain(QWidget *parent)
    : TJqnForm(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FXML(std::make_unique<TjqnXMLFile>(QStringLiteral("jqnROZidiDovavi")))
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Einstellungen Datenbank"));
    QGuiApplication::setApplicationDisplayName(windowTitle());
    setMinimumSize(580, 470);

    rbKeinNetzwerk = Named(new QRadioButton(QStringLiteral("lokaler Datenbankserver (kein Netzwerk)")), "rbKeinNetzwerk");
    rbNetzwerkrechner =
        Named(new QRadioButton(QStringLiteral("lokaler Datenbankserver (Netzwerkrechner)")), "rbNetzwerkrechner");
    rbServer = Named(new QRadioButton(QStringLiteral("Server ...")), "rbServer");
    // Set before the signals are connected, so UpdateControls does not run on a half-built dialog.
    rbNetzwerkrechner->setChecked(true);
    edServer = Named(new QLineEdit, "edServer");
    btPing = Button("btPing", QStringLiteral("Test"), QStringLiteral("Ping an Server senden"));
    cbInstanz = Named(new QComboBox, "cbInstanz");
    edServerURL = Named(new QLineEdit, "edServerURL");
    // Output only: ServerInfo fills it with the address it is about to use.
    edServerURL->setReadOnly(true);

    edNutzer = Named(new QLineEdit, "edNutzer");
    btNutzerDefault = Button("btNutzerDefault", QStringLiteral("Vorgabe"), QStringLiteral("Vorgegebenen Nutzer eintragen"));
    edPasswort = Named(new QLineEdit, "edPasswort");
    edPasswort->setEchoMode(QLineEdit::Password);
    btPasswortDefault = Button("btPasswortDefault", QStringLiteral("Standard"),
                               QStringLiteral("Standardpaßwort des Servers eintragen"));
    btPasswortZeigen = Button("btPasswortZeigen", QStringLiteral("Anzeigen"), QStringLiteral("Paßwort anzeigen oder verbergen"));
    btServerInfo = Button("btServerInfo", QStringLiteral("Test"), QStringLiteral("Serverinformation abfragen"));

    edDatenbank = Named(new QLineEdit, "edDatenbank");
    btDatenbankAuswahl = Button("btDatenbankAuswahl", QStringLiteral("Dateiauswahl"));
    btDatenbankHistory = Button("btDatenbankHistory", QStringLiteral("History"));
    btDatenbankTest = Button("btDatenbankTest", QStringLiteral("Test"), QStringLiteral("Verbindung zur Datenbank testen"));

    btSpeichern = Button("btSpeichern", QStringLiteral("Speichern"));
    btAbbrechen = Button("btAbbrechen", QStringLiteral("Abbrechen"));

    fbServer = Named(new TjqnServerProperties(this), "fbServer");
    db = Named(new TjqnIBCConnection(this), "db");
    db->ConfigFile().Options = TConfigFileOptions(cfoApplicationDir) | cfoUseUser | cfoUsePassword;

    auto *serverBox = Named(new QGroupBox(QStringLiteral("Server")), "grServer");
    auto *serverLayout = new QVBoxLayout(serverBox);
    serverLayout->addWidget(rbKeinNetzwerk);
    serverLayout->addWidget(rbNetzwerkrechner);
    serverLayout->addLayout(Row({rbServer, edServer, btPing}, 1));
    serverLayout->addLayout(Row({new QLabel(QStringLiteral("Instanz")), cbInstanz}, 1));
    serverLayout->addLayout(Row({new QLabel(QStringLiteral("Datenbankserver-URL")), edServerURL}, 1));

    auto *userBox = Named(new QGroupBox(QStringLiteral("Anmeldung")), "grNutzer");
    auto *userLayout = new QVBoxLayout(userBox);
    auto *nutzerLabel = new QLabel(QStringLiteral("Nutzer"));
    auto *passwortLabel = new QLabel(QStringLiteral("Paßwort"));
    nutzerLabel->setBuddy(edNutzer);
    passwortLabel->setBuddy(edPasswort);
    passwortLabel->setMinimumWidth(nutzerLabel->sizeHint().width());
    userLayout->addLayout(Row({nutzerLabel, edNutzer, btNutzerDefault}, 1));
    userLayout->addLayout(Row({passwortLabel, edPasswort, btPasswortDefault, btPasswortZeigen}, 1));
    userLayout->addLayout(Row({new QLabel(QStringLiteral("Serverinformation")), btServerInfo}, 0));

    auto *databaseBox = Named(new QGroupBox(QStringLiteral("Datenbank")), "grDatenbank");
    auto *databaseLayout = new QVBoxLayout(databaseBox);
    databaseLayout->addLayout(Row({edDatenbank, btDatenbankAuswahl, btDatenbankHistory}, 0));
    databaseLayout->addLayout(Row({new QLabel(QStringLiteral("Verbindung zur Datenbank")), btDatenbankTest}, 0));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btSpeichern);
    buttons->addWidget(btAbbrechen);

    // The widgets were mostly created without a parent. Installing this layout on the dialog and
    // adding the boxes to it makes the dialog their owner, which deletes them with itself.
    FLayout = new QVBoxLayout(this);
    FLayout->addWidget(serverBox);
    FLayout->addWidget(userBox);
    FLayout->addWidget(databaseBox);
    FLayout->addStretch(1);
    FLayout->addLayout(buttons);

    // Changing the choice emits toggled twice, for the button going off and the one going on.
    // UpdateControls derives its result from the current state, so the second run does no harm.
    for (QRadioButton *kind : {rbKeinNetzwerk, rbNetzwerkrechner, rbServer})
        connect(kind, &QRadioButton::toggled, this, guarded([this](bool) { UpdateControls(); }));
    // The instance box is missing here because UpdateControls looks at its number of entries, not
    // at the selected one.
    for (QLineEdit *edit : {edServer, edNutzer, edPasswort, edDatenbank})
        connect(edit, &QLineEdit::textChanged, this, guarded([this](const QString &) { UpdateControls(); }));
    connect(btPing, &QPushButton::clicked, this, guarded([this](bool) { PingServer(); }));
    connect(btServerInfo, &QPushButton::clicked, this, guarded([this](bool) { ServerInfo(); }));
    connect(btDatenbankTest, &QPushButton::clicked, this, guarded([this](bool) { DatenbankTest(); }));
    connect(btNutzerDefault, &QPushButton::clicked, this,
            guarded([this](bool) { edNutzer->setText(DefaultValue(QStringLiteral("USER_NAME"))); }));
    // Taken from the constant and not from the definition like the user, whose password might be
    // scrambled and would appear in the edit undecoded.
    connect(btPasswortDefault, &QPushButton::clicked, this, guarded([this](bool) { edPasswort->setText(DefaultPassword); }));
    connect(btPasswortZeigen, &QPushButton::clicked, this, guarded([this](bool) { PasswortZeigen(); }));
    connect(btDatenbankAuswahl, &QPushButton::clicked, this, guarded([this](bool) { DatenbankAuswahl(); }));
    // Enters the default database again; despite its caption, the button shows no list of earlier
    // files.
    connect(btDatenbankHistory, &QPushButton::clicked, this,
            guarded([this](bool) { edDatenbank->setText(DefaultValue(QStringLiteral("DATABASE"))); }));
    connect(btSpeichern, &QPushButton::clicked, this, guarded([this](bool) { Speichern(); }));
    connect(btAbbrechen, &QPushButton::clicked, this, guarded([this](bool) { close(); }));

    // Opening: the instances, the definition, then the connection file or the defaults.
    QStringList instances;
    GetFirebirdInstances(instances);
    cbInstanz->addItems(instances);
    if (!instances.isEmpty())
        cbInstanz->setCurrentIndex(0);
    // With fewer than two instances there is nothing to choose. UpdateControls applies the same
    // limit and adds the network choice.
    cbInstanz->setEnabled(instances.size() >= 2);

    // FXML has to be loaded before the lines below, and later DefaultValue and ConfigFileName, can
    // read from it.
    FXML->LoadFromFile(DatDatei(), true);
    QStringList values = FillDefaults(*FXML);
    const QString configFile = IbConfDatei(*FXML);
    if (QFileInfo(configFile).isFile()) {
        TextFile::Content content;
        // An existing file that cannot be read stops the dialog from opening. Showing the defaults
        // instead would invite the user to save them over the real settings.
        if (!TextFile::read(configFile, content))
            throw EFileError(QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(configFile));
        // The file replaces the defaults as a whole; they are not merged. A key missing from the
        // file is therefore shown empty, not with its default.
        values = content.lines;
    }
    // A broken password in the file is reported, but the dialog stays usable to mend it.
    runGuarded([&] { ShowValues(values); });
    // Called explicitly because setting a text or a choice that is already there emits no signal,
    // and because ShowValues may have ended early.
    UpdateControls();

    resize(minimumSize().expandedTo(sizeHint()));
    // Runs after the resize, since centring needs the final size. Without a screen the position is
    // left to the system.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfmMain::~TfmMain() = default;

QString TfmMain::DefaultValue(const QString &Key) const
{
    // Works the defaults out anew on each call, so the buttons give the definition's value
    // whatever has been typed or loaded.
    return NameValueGet(FillDefaults(*FXML), Key);
}

void TfmMain::ShowValues(const QStringList &List)
{
    QString instance = NameValueGet(List, QStringLiteral("INSTANCE"));
    if (instance.isEmpty())
        instance = QStringLiteral("DefaultInstance");
    // The search ignores case. An instance that is not installed gives -1, which leaves the box
    // without a selection.
    cbInstanz->setCurrentIndex(cbInstanz->findText(instance, Qt::MatchFixedString));

    // Three cases: no server means no network, the local address or "localhost" means this
    // computer as a network host, and everything else is a remote server.
    const QString server = NameValueGet(List, QStringLiteral("SERVER"));
    if (server.isEmpty()) {
        rbKeinNetzwerk->setChecked(true);
    } else if (server == LocalServer || server.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        rbNetzwerkrechner->setChecked(true);
    } else {
        rbServer->setChecked(true);
        edServer->setText(server);
    }
    // For a local choice the edit shows the remote server remembered under _SERVER, so that it is
    // still there when the user switches back.
    if (!rbServer->isChecked())
        edServer->setText(NameValueGet(List, QStringLiteral("_SERVER")));

    edDatenbank->setText(NameValueGet(List, QStringLiteral("DATABASE")));
    edNutzer->setText(NameValueGet(List, QStringLiteral("USER_NAME")));
    // Cleared first and filled last: if decoding fails, the other fields are already shown and no
    // old password remains in this one.
    edPasswort->clear();
    QString password = NameValueGet(List, QStringLiteral("PASSWORD"));
    if (NameValueGet(List, QStringLiteral("isKey")).compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0)
        password = DecodeConfigPassword(password);
    edPasswort->setText(password);
}

QStringList TfmMain::CollectValues() const
{
    QStringList list;
    const QString instance = cbInstanz->currentText();
    NameValueSet(list, QStringLiteral("INSTANCE"), instance);
    // Left out when the library is missing; saving with DialogKeys then removes an old FIREBIRD
    // line.
    if (QFileInfo(GetFirebirdClientLibrary(instance)).isFile())
        NameValueSet(list, QStringLiteral("FIREBIRD"), QStringLiteral("JA"));
    // The choice without network writes no SERVER line, and exactly this absence restores the
    // choice on the next start.
    if (rbNetzwerkrechner->isChecked())
        NameValueSet(list, QStringLiteral("SERVER"), LocalServer);
    else if (rbServer->isChecked())
        NameValueSet(list, QStringLiteral("SERVER"), edServer->text());
    // Keeps a typed server name under a key of its own while a local choice is active, without it
    // taking effect as SERVER.
    if (!rbServer->isChecked())
        NameValueSet(list, QStringLiteral("_SERVER"), edServer->text());
    NameValueSet(list, QStringLiteral("DATABASE"), edDatenbank->text());
    NameValueSet(list, QStringLiteral("USER_NAME"), edNutzer->text());
    // Password and isKey belong together: ShowValues decodes the password only if the marker says
    // JA. Encoding may refuse a password with an exception, which then ends the test or the saving
    // that asked for the values.
    NameValueSet(list, QStringLiteral("PASSWORD"), EncodeConfigPassword(edPasswort->text()));
    NameValueSet(list, QStringLiteral("isKey"), QStringLiteral("JA"));
    return list;
}

void TfmMain::UpdateControls()
{
    const bool remote = rbServer->isChecked();
    // Without network the instance cannot be changed, even if several are installed.
    cbInstanz->setEnabled(cbInstanz->count() >= 2 && !rbKeinNetzwerk->isChecked());
    edServer->setEnabled(remote);
    btDatenbankAuswahl->setVisible(!remote);  // a remote server's files cannot be browsed
    // The edits stand for the collected values: the scrambled password is empty exactly when
    // the typed one is, and the edits cannot fail on a password the scrambling refuses.
    btDatenbankTest->setEnabled(!edDatenbank->text().isEmpty() && !edNutzer->text().isEmpty() &&
                                !edPasswort->text().isEmpty() && (!remote || !edServer->text().isEmpty()));
}

// Makes an empty remote server testable by entering the local address. DatenbankTest gets by
// without it, as its button is disabled while that edit is empty.
void TfmMain::FixEmptyServer()
{
    if (rbServer->isChecked() && edServer->text().isEmpty())
        edServer->setText(LocalServer);
}

void TfmMain::PingServer()
{
    FixEmptyServer();
    // The collected SERVER, without scrambling a password the ping does not need.
    const QString host = rbNetzwerkrechner->isChecked() ? LocalServer : rbServer->isChecked() ? edServer->text() : QString();
    // The choice without network passes an empty host. ShowModal returns when the ping window is
    // closed, so the local object lives long enough.
    TfmPing ping(host, this);
    ping.ShowModal();
}

void TfmMain::ServerInfo()
{
    // Must precede CollectValues, which would otherwise pick up the empty server name.
    FixEmptyServer();
    TjqnIBConfigFile &file = db->ConfigFile();
    // Uses the list that Speichern would write, scrambled password included, so the test covers
    // the way through the file format as well.
    file.LoadFromList(CollectValues());
    fbServer->Server = file.DBServer;
    fbServer->Username = file.UserName;
    fbServer->Password = file.Password;
    fbServer->Port = file.DBPort;
    fbServer->ClientLibrary = file.LibraryName;
    // Shown before the query, so that the address tried stays visible when the server does not
    // answer.
    edServerURL->setText(file.DBServer_URL());
    HourGlassOn();
    // The wait cursor has to be reset on both paths. On failure the exception is passed on to the
    // guarded click handler, and on success the cursor is back before the message box opens.
    try {
        fbServer->FetchServerVersion();
    } catch (...) {
        HourGlassOff();
        throw;
    }
    HourGlassOff();
    ShowInfoBox(QStringLiteral("Einstellungen ok (Serverversion: %1)").arg(fbServer->ServerVersion));
}

void TfmMain::DatenbankTest()
{
    // Nothing is saved here; the values go into the connection object alone, so a failed test
    // leaves the file as it was.
    db->ConfigFile().LoadFromList(CollectValues());
    HourGlassOn();
    try {
        db->Open();
        // Opening is the whole test, and the connection is released at once instead of staying
        // open behind the dialog.
        db->Close();
    } catch (...) {
        HourGlassOff();
        throw;
    }
    HourGlassOff();
    ShowInfoBox(QStringLiteral("Einstellungen ok"));
}

void TfmMain::Speichern()
{
    // If collecting or writing fails, the exception skips close() and the dialog stays open with
    // the input. No connection test is required before saving.
    TjqnIBConfigFile::SaveKeys(ConfigFileName(), CollectValues(), DialogKeys());
    close();
}

void TfmMain::PasswortZeigen()
{
    // Showing the password asks first, hiding it does not. The text in the edit is the same in
    // both modes.
    if (edPasswort->echoMode() == QLineEdit::Password) {
        if (ConfirmBox(QStringLiteral("Paßwort wirklich anzeigen?")))
            edPasswort->setEchoMode(QLineEdit::Normal);
    } else {
        edPasswort->setEchoMode(QLineEdit::Password);
    }
}

QString TfmMain::ConfigFileName() const
{
    return IbConfDatei(*FXML);
}

void TfmMain::DatenbankAuswahl()
{
    QString name = edDatenbank->text();
    // The name typed so far is offered as the starting value. A cancelled dialog or a name that is
    // not an existing file leaves the edit unchanged, without a message.
    if (OpenFileDialog(QStringLiteral("Datenbank auswählen"), name, QStringLiteral("*")) && QFileInfo(name).isFile())
        edDatenbank->setText(name);
}
