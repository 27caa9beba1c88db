/*
 * Extends the connection dialog with a row that chooses which connection file is edited, and adds
 * a lookup for command-line switches. The edit in that row holds the file name, and ConfigFileName
 * turns it into the path that the inherited saving writes to. IBConfAuswahl hands a picked file to
 * LoadIBConf, which updates both the edit and the dialog's values.
 */
#include "lumo_ibe_main.h"

#include "TextFile.h"

#include "EventGuard.h"
#include "Exceptions.h"
#include "vz7_str.h"
#include "vz7_str_params.h"
#include "vz7_sys.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Both separators count, so "Daten\x.fdb" and "Daten/x.fdb" each give "x.fdb".
QString FileNamePart(const QString &Path)
{
    return TextAfterLastDelimiter(Path, QStringLiteral("/\\"));
}

}  // namespace

Tam_ConfwerkMain::Tam_ConfwerkMain(QWidget *parent) : TfmMain(parent)
{
    setObjectName(QStringLiteral("am_Main"));
    setWindowTitle(QStringLiteral("Lumo-IBConf-Editor"));
    QGuiApplication::setApplicationDisplayName(windowTitle());

    edIBConf = new QLineEdit;
    edIBConf->setObjectName(QStringLiteral("edIBConf"));
    btIBConfAuswahl = new QPushButton(QStringLiteral("Dateiauswahl"));
    btIBConfAuswahl->setObjectName(QStringLiteral("btIBConfAuswahl"));
    btIBConfHistory = new QPushButton(QStringLiteral("History"));
    btIBConfHistory->setObjectName(QStringLiteral("btIBConfHistory"));
    for (QPushButton *button : {btIBConfAuswahl, btIBConfHistory})
        button->setAutoDefault(false);

    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("IBConfdatei"));
    label->setBuddy(edIBConf);
    row->addWidget(label);
    row->addWidget(edIBConf, 1);
    row->addWidget(btIBConfAuswahl);
    row->addWidget(btIBConfHistory);
    // Index 0 places the row above those the base constructor has already put into FLayout.
    FLayout->insertLayout(0, row);

    connect(btIBConfAuswahl, &QPushButton::clicked, this, guarded([this](bool) { IBConfAuswahl(); }));
    // Only puts the definition's file name back; no file is read, so the other fields keep what
    // they show.
    connect(btIBConfHistory, &QPushButton::clicked, this,
            guarded([this](bool) { edIBConf->setText(FileNamePart(IbConfDatei(XML()))); }));

    // The base constructor has already filled the values, so just the name is missing. Until
    // edIBConf exists, ConfigFileName of this class must not be called.
    edIBConf->setText(FileNamePart(IbConfDatei(XML())));
}

void Tam_ConfwerkMain::IBConfAuswahl()
{
    // The variable serves both ways: it passes the starting path to the dialog and brings back the
    // chosen one.
    QString name = ProgramFolder() + edIBConf->text();
    if (OpenFileDialog(QStringLiteral("IBConf-Datei auswählen"), name, QStringLiteral("*.IBConf")))
        LoadIBConf(name);
}

void Tam_ConfwerkMain::LoadIBConf(const QString &FileName)
{
    TextFile::Content content;
    // Reading comes first, so a file that cannot be opened leaves the name and the values
    // untouched.
    if (!TextFile::read(FileName, content))
        throw EFileError(QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(FileName));
    edIBConf->setText(FileNamePart(FileName));
    // Comes last because a malformed password raises here; by then the name and the other values
    // already belong to the new file.
    ShowValues(content.lines);
}

QString Tam_ConfwerkMain::ConfigFileName() const
{
    return ProgramPath(edIBConf->text());
}

void Tam_ConfwerkMain::DatenbankAuswahl()
{
    QString name = edDatenbank->text();
    // A false result leaves the edit as it was.
    if (OpenFileDialog(QStringLiteral("Datenbank-Datei auswählen"), name, QStringLiteral("*.fdb")))
        edDatenbank->setText(name);
}

bool FindCmdLineSwitch(const QString &Switch)
{
    const QStringList arguments = ProgramArguments();
    // Index 0 is skipped because the program's own path stands there, and on Unix it may begin
    // with "/" like a switch.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The whole rest of the argument must match: for the switch "i", "-I" and "/i" are found,
        // "--i" and "-info" are not.
        if ((argument.startsWith(u'-') || argument.startsWith(u'/')) &&
            argument.mid(1).compare(Switch, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
