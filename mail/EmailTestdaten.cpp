/*
 * Loads a set of mail parameters from an ini file into the database. LoadEmailTestSettings takes
 * the path from EmailTestdatenDatei and the keys from EmailTestdatenNamen, writes the values in
 * one action and then has dmPAR and dmFast load afresh. The same names serve as ini keys and as
 * parameter names, so a name added to the list is both read and stored.
 */
#include "EmailTestdaten.h"

#include "ParameterDienst.h"
#include "SchreibAktion.h"
#include "TIniFile.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_PAR.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"

#include <QFileInfo>
#include <QStringList>

QString EmailTestdatenDatei()
{
    return QFileInfo(DeveloperMarkerFileName()).path() + QStringLiteral("/__lumo_emailtest.ini");
}

const QStringList &EmailTestdatenNamen()
{
    static const QStringList namen{
        QStringLiteral("POPHOST"),      QStringLiteral("POPPORT"),       QStringLiteral("POPUSERID"),
        QStringLiteral("POPPASSWORT"),  QStringLiteral("SMTPHOST"),      QStringLiteral("SMTPPORT"),
        QStringLiteral("SMTPUSERID"),   QStringLiteral("SMTPPASSWORT"),  QStringLiteral("SMTPTESTEMPFAENGER"),
        QStringLiteral("SMTPANMELDUNG"), QStringLiteral("SMTPALSMAPI"),  QStringLiteral("EMAIL_BV"),
        QStringLiteral("EMAIL_FB"),     QStringLiteral("EMAIL_AN_FB"),   QStringLiteral("EMAIL_AN_BV"),
    };
    return namen;
}

bool LoadEmailTestSettings()
{
    QString datei = EmailTestdatenDatei();
    // The dialog opens only when the file is missing; cancelling it returns before anything is
    // written.
    if (!FileExistsMsg(datei, true) && !OpenFileDialog(QStringLiteral("Email-Daten laden"), datei, QStringLiteral(".ini")))
        return false;
    const TIniFile ini(datei);
    const QString abschnitt = Datenbank().Zentrale() ? QStringLiteral("zentrale") : QStringLiteral("kita_01");
    {
        // The block ends the write action before the reloads below, which need the committed
        // values.
        TSchreibAktion aktion(Datenbank().dbMandant.Connection());
        ParameterDienst::SpeichereEigeneEmail(aktion, ini.ReadString(abschnitt, QStringLiteral("EMAIL"), QString()).left(80));
        for (const QString &name : EmailTestdatenNamen())
            ParameterDienst::SpeichereGlobal(aktion, name, ini.ReadString(abschnitt, name, QString()));
        aktion.Commit();
    }
    dmPAR().Neuladen();
    dmFast().LoadAll();
    ShowInfoBox(QStringLiteral("Email-Daten gelesen aus \r") + datei);
    return true;
}
