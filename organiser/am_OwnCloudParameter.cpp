/*
 * Edits the calendar subscription of the current user and lets him fetch the calendar by hand. The
 * base class runs the dialog; this class adds one page of fields, the choices of the interval box
 * and a button in the button bar. After OK the running subscription is stopped and started again.
 * Download works directly on what the fields contain, whether it has been stored or not.
 */
#include "am_OwnCloudParameter.h"

#include "EventGuard.h"
#include "FormKit.h"
#include "JQN_Str.h"
#include "SingleInstances.h"
#include "TIniFile.h"
#include "TcxColorComboBox.h"
#include "dm_Datenbank.h"
#include "dm_OwnCloud.h"
#include "dm_Termin.h"
#include "vz7_KeyComboBox.h"
#include "vz7_str_scramble.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using FormKit::Gruppe;
using FormKit::Named;

Tam_OwnCloudParameter::Tam_OwnCloudParameter(QWidget *parent) : Td_ParAdrGlobal(parent)
{
    setObjectName(QStringLiteral("am_OwnCloudParameter"));
    setWindowTitle(QStringLiteral("OwnCloud"));
    ts_OwnCloud = FormKit::Seite(pc, "ts_OwnCloud", QStringLiteral("OwnCloud"));
    QLayout *seite = ts_OwnCloud->layout();

    ED_OWNCLOUD_USERNAME = Named(new QLineEdit, "ED_OWNCLOUD_USERNAME");
    gb_Username = Gruppe(seite, "gb_Username", QStringLiteral("Owncloud-Username"), {ED_OWNCLOUD_USERNAME});
    XX_OWNCLOUD_PW_VERSCHLUESSELT = Named(new QLineEdit, "XX_OWNCLOUD_PW_VERSCHLUESSELT");
    gb_Passwort = Gruppe(seite, "gb_Passwort", QStringLiteral("Owncloud-Passwort"), {XX_OWNCLOUD_PW_VERSCHLUESSELT});
    ED_OWNCLOUD_URL = Named(new QLineEdit, "ED_OWNCLOUD_URL");
    gb_URL = Gruppe(seite, "gb_URL", QStringLiteral("URL für Owncloud-Kalender"), {ED_OWNCLOUD_URL});
    ED_OWNCLOUD_INTERVALL = Named(new TvzkKeyComboBox, "ED_OWNCLOUD_INTERVALL");
    gb_Intervall = Gruppe(seite, "gb_Intervall", QStringLiteral("Abfrage beim Programmstart und danach alle "),
                          {ED_OWNCLOUD_INTERVALL});
    ED_OWNCLOUD_FARBE = Named(new TcxColorComboBox, "ED_OWNCLOUD_FARBE");
    gb_Farbe = Gruppe(seite, "gb_Farbe", QStringLiteral("Farbe für Termine aus dem Kalender"), {ED_OWNCLOUD_FARBE});

    ax_Download = new QAction(QStringLiteral("Download Termine "), this);
    ax_Download->setObjectName(QStringLiteral("ax_Download"));
    connect(ax_Download, &QAction::triggered, this, guarded([this](bool) { ax_DownloadExecute(); }));
    bb_Download = new QPushButton(ax_Download->text(), ts_OwnCloud);
    bb_Download->setObjectName(QStringLiteral("bb_Download"));
    // The button only triggers the action, so both ways lead through the same guarded handler.
    connect(bb_Download, &QPushButton::clicked, ax_Download, &QAction::trigger);
    ts_OwnCloud->layout()->addWidget(bb_Download);
    // The stretch takes up the spare height, so that the groups stay together at the top. The cast
    // relies on the page having a vertical box layout.
    static_cast<QVBoxLayout *>(ts_OwnCloud->layout())->addStretch();

    ax_Demodaten = new QAction(QStringLiteral("Demodaten"), this);
    ax_Demodaten->setObjectName(QStringLiteral("ax_Demodaten"));
    connect(ax_Demodaten, &QAction::triggered, this, guarded([this](bool) { ax_DemodatenExecute(); }));
    bb_Demodaten = new QPushButton(ax_Demodaten->text(), pa_button);
    bb_Demodaten->setObjectName(QStringLiteral("bb_Demodaten"));
    connect(bb_Demodaten, &QPushButton::clicked, ax_Demodaten, &QAction::trigger);
    resize(460, 420);
}

void Tam_OwnCloudParameter::DoBeforeLoad()
{
    Td_ParAdrGlobal::DoBeforeLoad();
    // The dialog object is reused, so the list is emptied first; otherwise each load would add the
    // four choices again. The keys are minutes, and 0 stands for no polling.
    ED_OWNCLOUD_INTERVALL->Clear();
    ED_OWNCLOUD_INTERVALL->AddKeyInt(0, QStringLiteral("Abfrage deaktiviert"));
    ED_OWNCLOUD_INTERVALL->AddKeyInt(15, QStringLiteral("15 Minuten"));
    ED_OWNCLOUD_INTERVALL->AddKeyInt(30, QStringLiteral("30 Minuten"));
    ED_OWNCLOUD_INTERVALL->AddKeyInt(60, QStringLiteral("60 Minuten"));
}

void Tam_OwnCloudParameter::ResizeButtons()
{
    Td_ParAdrGlobal::ResizeButtons();
    const QSize hint = bb_Demodaten->sizeHint();
    // Centres the button vertically in the bar: with a bar 40 high and a button 26 high, y is 7.
    // If the button is higher than the bar, y stays at 0. The width is at least 90.
    bb_Demodaten->setGeometry(8, qMax(0, (pa_button->height() - hint.height()) / 2), qMax(90, hint.width()), hint.height());
}

// Opens the parameters under the current user's number. On cancel it returns before the
// subscription is touched; on OK the stop has to come before the start, so that the new values are
// used.
bool Tam_OwnCloudParameter::Execute()
{
    if (!Td_ParAdrGlobal::Execute(QStringLiteral("OwnCloud"), Datenbank().BearbeiterID()))
        return false;
    dmOwnCloud().Stop();
    dmOwnCloud().Start();
    return true;
}

void Tam_OwnCloudParameter::ax_DownloadExecute()
{
    if (ED_OWNCLOUD_URL->text().trimmed().isEmpty()) {
        InfoDlg(QStringLiteral("Es ist keine URL für den Owncloud-Kalender eingetragen."));
        return;
    }
    dmOwnCloud().Stop();
    // The arguments come from the controls and not from the stored parameters, so new entries can
    // be tried before OK.
    dmTermin().DownloadICS(ED_OWNCLOUD_URL->text(), ED_OWNCLOUD_USERNAME->text(), XX_OWNCLOUD_PW_VERSCHLUESSELT->text(),
                           ED_OWNCLOUD_FARBE->ColorValue(), true);
}

QString Tam_OwnCloudParameter::DemodatenDatei()
{
    return QDir::homePath() + QStringLiteral("/.config/Quarzlicht/__owncloud.ini");
}

// Overwrites address, user name and password in the dialog; nothing is stored until OK. An entry
// absent from the file, or a file that does not exist, gives an empty field. Interval and colour
// keep their values.
void Tam_OwnCloudParameter::ax_DemodatenExecute()
{
    const TIniFile ini(DemodatenDatei());
    const QString section = QStringLiteral("OWNCLOUD");
    ED_OWNCLOUD_URL->setText(ini.ReadString(section, QStringLiteral("OWNCLOUD_URL"), QString()));
    ED_OWNCLOUD_USERNAME->setText(ini.ReadString(section, QStringLiteral("OWNCLOUD_USER"), QString()));
    // Unlike the other two entries, the password passes through DecodeHexXorText, with the name of
    // its entry as the second argument.
    XX_OWNCLOUD_PW_VERSCHLUESSELT->setText(
        DecodeHexXorText(ini.ReadString(section, QStringLiteral("OWNCLOUD_PW_VERSCHLUESSELT"), QString()),
                         QStringLiteral("OWNCLOUD_PW_VERSCHLUESSELT")));
}

Tam_OwnCloudParameter *am_OwnCloudParameter()
{
    return &SingleInstance<Tam_OwnCloudParameter>::get();
}
