/*
 * Builds the settings dialog in code: three pages for backup, to-do list and other options. The
 * base class loads and saves the values, and it finds them by the control names, so the quoted ED_
 * names are the link to the stored parameters and not mere labels. The constructor ends by filling
 * the address group box, because a stored key can be selected just when the list already holds it.
 */
#include "am_KontaktParGlobal.h"

#include "FormKit.h"
#include "SingleInstances.h"
#include "dm_Fast.h"
#include "jqnCombo.h"
#include "vz7_Groupbox.h"
#include "vz7_KeyComboBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using FormKit::Kasten;
using FormKit::Named;

Tam_KontaktParGlobal::Tam_KontaktParGlobal()
{
    setObjectName(QStringLiteral("am_KontaktParGlobal"));
    setWindowTitle(QStringLiteral("Einstellungen"));

    pc_BackUp = FormKit::Seite(pc, "pc_BackUp", QStringLiteral("Backup"));
    gb_Datensicherung = FormKit::Gruppe(pc_BackUp->layout(), "gb_Datensicherung", QStringLiteral("Datensicherung"));
    la_Datensicherung = Named(
        new QLabel(QStringLiteral(
                       "Das Programm arbeitet mit einem Datenbankserver. Dieser sichert seine Daten immer lokal zu sich "
                       "selbst. Wenn Sie von Ihrem Rechner Zugriff auf das Verzeichnis haben, in dem der Datenbankserver "
                       "seine Datensicherung ablegt, dann können Sie hier festlegen, wohin die Datensicherung kopiert "
                       "werden soll."),
                   gb_Datensicherung),
        "la_Datensicherung");
    la_Datensicherung->setWordWrap(true);
    gb_Datensicherung->layout()->addWidget(la_Datensicherung);
    // Renaming this control would cut it off from its stored parameter, as the key is the name
    // without "ED_".
    ED_DATENSICHERUNG_BEIM_BEENDEN =
        Kasten(gb_Datensicherung, "ED_DATENSICHERUNG_BEIM_BEENDEN",
               QStringLiteral("Beim Beenden des Programms zur Datensicherung auffordern (nur für Bearbeiter, die das "
                              "Recht dazu haben.)"));
    // The group box carries a parameter name of its own and the directory field inside it another,
    // so this one frame holds two settings: whether a copy is made and where it goes.
    ED_DATENSICHERUNG_KOPIE_ENABLED = Named(new Tvzk_Groupbox(gb_Datensicherung), "ED_DATENSICHERUNG_KOPIE_ENABLED");
    ED_DATENSICHERUNG_KOPIE_ENABLED->SetCaption(QStringLiteral("nach der Datensicherung Kopie erstellen nach:"));
    // The directory field is placed by fixed coordinates and not by a layout, so the frame must
    // keep room for it: the field ends at 24 + 22 = 46, inside the 56 reserved here.
    ED_DATENSICHERUNG_KOPIE_ENABLED->setMinimumHeight(56);
    gb_Datensicherung->layout()->addWidget(ED_DATENSICHERUNG_KOPIE_ENABLED);
    ED_DATENSICHERUNG_KOPIE = Named(new TDirectoryEdit(ED_DATENSICHERUNG_KOPIE_ENABLED), "ED_DATENSICHERUNG_KOPIE");
    ED_DATENSICHERUNG_KOPIE->setGeometry(10, 24, 520, 22);
    ED_DATENSICHERUNG_KOPIE_ENABLED->SetAllEnabled(false);

    gb_Adressen = FormKit::Gruppe(pc_BackUp->layout(), "gb_Adressen",
                                  QStringLiteral("nach der Datensicherung die Adressen ausgeben"));
    // Tam_Main::AdressKopien reads this setting and the next one under their keys without "ED_" to
    // decide which files it writes.
    ED_DATENSICHERUNG_CSVKOPIE_ENABLED =
        Kasten(gb_Adressen, "ED_DATENSICHERUNG_CSVKOPIE_ENABLED",
               QStringLiteral("als CSV-Datei nach Eigene Dateien\\Orgadesk\\OrgadeskAdressen.csv"));
    ED_DATENSICHERUNG_HTMLKOPIE_ENABLED =
        Kasten(gb_Adressen, "ED_DATENSICHERUNG_HTMLKOPIE_ENABLED",
               QStringLiteral("als HTML-Datei nach Eigene Dateien\\Orgadesk\\OrgadeskAdressen.html"));
    // The stretch takes the spare height, so the groups stay together at the top. The static_cast
    // checks nothing at run time and relies on FormKit::Seite giving the page a QVBoxLayout.
    static_cast<QVBoxLayout *>(pc_BackUp->layout())->addStretch(1);

    pc_ToDoListe = FormKit::Seite(pc, "pc_ToDoListe", QStringLiteral("ToDo-Liste"));
    gb_ToDo = FormKit::Gruppe(pc_ToDoListe->layout(), "gb_ToDo",
                              QStringLiteral("Adressgruppe für Ansprechpartner in der ToDo-Liste"));
    ED_TODO_ANSPRECHPARTNER = Named(new TvzkKeyComboBox(gb_ToDo), "ED_TODO_ANSPRECHPARTNER");
    gb_ToDo->layout()->addWidget(ED_TODO_ANSPRECHPARTNER);
    static_cast<QVBoxLayout *>(pc_ToDoListe->layout())->addStretch(1);

    pc_Weiteres = FormKit::Seite(pc, "pc_Weiteres", QStringLiteral("Weiteres"));
    gb_Dateien =
        FormKit::Gruppe(pc_Weiteres->layout(), "gb_Dateien",
                        QStringLiteral("Dateien mit folgenden Erweiterungen werden bei zusätzlichen Dateien mit "
                                       "angezeigt:"));
    // The masks stand in one text, separated by semicolons.
    ED_LISTVIEWJOKER = Named(new QLineEdit(QStringLiteral("*.doc;*.xls;*.ppt;*.mdb;*.pdf;"), gb_Dateien),
                             "ED_LISTVIEWJOKER");
    gb_Dateien->layout()->addWidget(ED_LISTVIEWJOKER);
    gb_Beenden = FormKit::Gruppe(pc_Weiteres->layout(), "gb_Beenden", QStringLiteral("beim Beenden des Programms"));
    // Tam_Main::CloseQuery reads this setting when appointments have changed during the session.
    ED_TERMINETODESKTOPKALENDER = Kasten(gb_Beenden, "ED_TERMINETODESKTOPKALENDER",
                                         QStringLiteral("geänderte Termine in vzkDesktopkalender.ini speichern"));
    static_cast<QVBoxLayout *>(pc_Weiteres->layout())->addStretch(1);

    pc->setCurrentWidget(pc_BackUp);
    // The list must be there before the stored key is put into the box.
    PARBeforeLaden();
}

Tam_KontaktParGlobal::~Tam_KontaktParGlobal() = default;

void Tam_KontaktParGlobal::PARBeforeLaden()
{
    ED_TODO_ANSPRECHPARTNER->Fill(dmFast().FillUniversComboMitText(26, QStringLiteral("[alle Adressgruppen]")));
}

Tam_KontaktParGlobal &am_KontaktParGlobal()
{
    return SingleInstance<Tam_KontaktParGlobal>::get();
}

// References obtained earlier from am_KontaktParGlobal() are invalid after this call.
void am_KontaktParGlobalFree()
{
    SingleInstance<Tam_KontaktParGlobal>::release();
}
