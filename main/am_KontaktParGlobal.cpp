#include "am_KontaktParGlobal.h"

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

namespace {

template <class T>
T *Named(T *Control, const char *Name)
{
    Control->setObjectName(QString::fromLatin1(Name));
    return Control;
}

QGroupBox *NewGroup(QWidget *Page, const char *Name, const QString &Title)
{
    auto *box = Named(new QGroupBox(Title, Page), Name);
    new QVBoxLayout(box);
    Page->layout()->addWidget(box);
    return box;
}

QWidget *NewPage(QTabWidget *Pages, const char *Name, const QString &Caption)
{
    auto *page = Named(new QWidget(), Name);
    new QVBoxLayout(page);
    Pages->addTab(page, Caption);
    return page;
}

QCheckBox *NewCheckBox(QWidget *Group, const char *Name, const QString &Caption)
{
    auto *box = Named(new QCheckBox(Caption, Group), Name);
    Group->layout()->addWidget(box);
    return box;
}

}  // namespace

Tam_KontaktParGlobal::Tam_KontaktParGlobal()
{
    setObjectName(QStringLiteral("am_KontaktParGlobal"));
    setWindowTitle(QStringLiteral("Einstellungen"));

    pc_BackUp = NewPage(pc, "pc_BackUp", QStringLiteral("Backup"));
    gb_Datensicherung = NewGroup(pc_BackUp, "gb_Datensicherung", QStringLiteral("Datensicherung"));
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
    ED_DATENSICHERUNG_BEIM_BEENDEN =
        NewCheckBox(gb_Datensicherung, "ED_DATENSICHERUNG_BEIM_BEENDEN",
                    QStringLiteral("Beim Beenden des Programms zur Datensicherung auffordern (nur für Bearbeiter, die das "
                                   "Recht dazu haben.)"));
    ED_DATENSICHERUNG_KOPIE_ENABLED = Named(new Tvzk_Groupbox(gb_Datensicherung), "ED_DATENSICHERUNG_KOPIE_ENABLED");
    ED_DATENSICHERUNG_KOPIE_ENABLED->SetCaption(QStringLiteral("nach der Datensicherung Kopie erstellen nach:"));
    ED_DATENSICHERUNG_KOPIE_ENABLED->setMinimumHeight(56);
    gb_Datensicherung->layout()->addWidget(ED_DATENSICHERUNG_KOPIE_ENABLED);
    ED_DATENSICHERUNG_KOPIE = Named(new TDirectoryEdit(ED_DATENSICHERUNG_KOPIE_ENABLED), "ED_DATENSICHERUNG_KOPIE");
    ED_DATENSICHERUNG_KOPIE->setGeometry(10, 24, 520, 22);
    ED_DATENSICHERUNG_KOPIE_ENABLED->SetAllEnabled(false);

    gb_Adressen = NewGroup(pc_BackUp, "gb_Adressen", QStringLiteral("nach der Datensicherung die Adressen ausgeben"));
    ED_DATENSICHERUNG_CSVKOPIE_ENABLED =
        NewCheckBox(gb_Adressen, "ED_DATENSICHERUNG_CSVKOPIE_ENABLED",
                    QStringLiteral("als CSV-Datei nach Eigene Dateien\\Orgadesk\\OrgadeskAdressen.csv"));
    ED_DATENSICHERUNG_HTMLKOPIE_ENABLED =
        NewCheckBox(gb_Adressen, "ED_DATENSICHERUNG_HTMLKOPIE_ENABLED",
                    QStringLiteral("als HTML-Datei nach Eigene Dateien\\Orgadesk\\OrgadeskAdressen.html"));
    static_cast<QVBoxLayout *>(pc_BackUp->layout())->addStretch(1);

    pc_ToDoListe = NewPage(pc, "pc_ToDoListe", QStringLiteral("ToDo-Liste"));
    gb_ToDo = NewGroup(pc_ToDoListe, "gb_ToDo", QStringLiteral("Adressgruppe für Ansprechpartner in der ToDo-Liste"));
    ED_TODO_ANSPRECHPARTNER = Named(new TvzkKeyComboBox(gb_ToDo), "ED_TODO_ANSPRECHPARTNER");
    gb_ToDo->layout()->addWidget(ED_TODO_ANSPRECHPARTNER);
    static_cast<QVBoxLayout *>(pc_ToDoListe->layout())->addStretch(1);

    pc_Weiteres = NewPage(pc, "pc_Weiteres", QStringLiteral("Weiteres"));
    gb_Dateien = NewGroup(pc_Weiteres, "gb_Dateien",
                          QStringLiteral("Dateien mit folgenden Erweiterungen werden bei zusätzlichen Dateien mit "
                                         "angezeigt:"));
    ED_LISTVIEWJOKER = Named(new QLineEdit(QStringLiteral("*.doc;*.xls;*.ppt;*.mdb;*.pdf;"), gb_Dateien),
                             "ED_LISTVIEWJOKER");
    gb_Dateien->layout()->addWidget(ED_LISTVIEWJOKER);
    gb_Beenden = NewGroup(pc_Weiteres, "gb_Beenden", QStringLiteral("beim Beenden des Programms"));
    ED_TERMINETODESKTOPKALENDER = NewCheckBox(gb_Beenden, "ED_TERMINETODESKTOPKALENDER",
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

void am_KontaktParGlobalFree()
{
    SingleInstance<Tam_KontaktParGlobal>::release();
}
