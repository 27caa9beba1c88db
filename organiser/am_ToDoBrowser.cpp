#include "am_ToDoBrowser.h"

#include "CaseMap.h"
#include "EventGuard.h"
#include "FbGridView.h"
#include "FormKit.h"
#include "OrgFenster.h"
#include "SingleInstances.h"
#include "am_ToDoEingabe.h"
#include "am_ToDoVorlage_2012.h"
#include "am_rvToDoKarte.h"
#include "dm_Datenbank.h"
#include "dm_Recht.h"
#include "jqn_MemData.h"
#include "vz7_KeyComboBox.h"
#include "vz7_fib.h"
#include "vz7_fib_records.h"
#include "vz7_str.h"
#include "vz7_sys.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QTabWidget>
#include <QToolBar>

using namespace FormKit;
using namespace OrgFenster;

// Only the search text is free typing and becomes a parameter; the other filter values are
// integers written straight into the statement. The WHERE is never empty, since the private
// condition is added in every case; for Bearbeiter 7 it reads (PRIVAT=0 OR BEARB_ID=7). Its
// brackets are needed because AND binds tighter than OR.
QString ToDoBrowserSQL(const TToDoFilter &F, TSqlWerte &Werte)
{
    QString w;
    // STARTING WITH is case-sensitive, so both sides are put in upper case: "mei" is sent as "MEI"
    // and finds "Meier".
    if (!F.SuchText.isEmpty())
        w = (F.SuchModus == 0 ? QStringLiteral("UPPER(KURZ) CONTAINING ") : QStringLiteral("UPPER(KURZ) STARTING WITH "))
            + Werte.Platzhalter(QStringLiteral("SUCH"), UpperChars(F.SuchText));
    if (F.AdrId != 0)
        w = SqlAnd(w, QStringLiteral("ADR_ID=") + QString::number(F.AdrId));
    // Tests whether a priority is present, not its value, so a code of 0 would filter too.
    if (F.Prio)
        w = SqlAnd(w, QStringLiteral("PRIO=") + QString::number(*F.Prio));
    // The NULL test is needed: ERLEDIGT<>'J' is unknown for NULL and would drop those to-dos.
    if (F.NurNichtErledigt)
        w = SqlAnd(w, QStringLiteral("(ERLEDIGT IS NULL OR ERLEDIGT<>'J')"));
    w = SqlAnd(w, QStringLiteral("(PRIVAT=0 OR BEARB_ID=") + QString::number(F.Bearbeiter) + u')');
    // Year, month and day are sorted without the time of day, so to-dos created on the same day
    // fall to the next key. The fragment begins with a space and ends with a comma to fit between
    // other keys; ID at the end settles ties.
    const QString angelegt = QStringLiteral(" EXTRACT (YEAR FROM ANGELEGT_AM), EXTRACT (MONTH FROM ANGELEGT_AM),"
                                            " EXTRACT (DAY FROM ANGELEGT_AM),");
    const QString order = F.Sortierung == 1
                              ? QStringLiteral(" ORDER BY ERLEDIGT DESC,PRIO,") + angelegt + QStringLiteral(" KURZ,ID")
                              : QStringLiteral(" ORDER BY PRIO,KURZ,") + angelegt + QStringLiteral(" ERLEDIGT DESC,ID");
    return QStringLiteral("SELECT * FROM QJ_TODO WHERE ") + w + order;
}

Tam_ToDoBrowser::Tam_ToDoBrowser(QWidget *parent) : Td_cxBrowserY(parent)
{
    setObjectName(QStringLiteral("am_ToDoBrowser"));
    setWindowTitle(QStringLiteral("ToDo"));

    auto box = [this](const char *Name, const QString &Caption, QWidget *Inhalt) {
        auto *group = new QGroupBox(Caption, pa_Filter);
        group->setObjectName(QString::fromLatin1(Name));
        auto *layout = new QHBoxLayout(group);
        layout->setContentsMargins(4, 2, 4, 2);
        Inhalt->setParent(group);
        layout->addWidget(Inhalt);
        return group;
    };
    auto neu = [this](const char *Name) {
        auto *combo = new TvzkKeyComboBox(pa_Filter);
        combo->setObjectName(QString::fromLatin1(Name));
        combo->setProperty("tag", 99);
        // activated is emitted only for a choice by the user, so refilling the boxes in
        // InitBrowser does not reload the list through it.
        connect(combo, &QComboBox::activated, this, guarded([this](int) { LoadData(); }));
        return combo;
    };
    cb_Filter_Adr_ID = neu("cb_Filter_Adr_ID");
    cb_Filter_Prio = neu("cb_Filter_Prio");
    cb_Sortierung = neu("cb_Sortierung");
    cb_Sortierung->AddKeyInt(0, QStringLiteral("Priorität, Kurzname, Erledigt"));
    cb_Sortierung->AddKeyInt(1, QStringLiteral("Erledigt, Priorität, Angelegt am"));
    cb_Sortierung->SetKeyAsInteger(0);
    cx_NurNichtErledigt = new QCheckBox(QStringLiteral("Nur nicht erledigte Aufgaben"), pa_Filter);
    cx_NurNichtErledigt->setObjectName(QStringLiteral("cx_NurNichtErledigt"));
    cx_NurNichtErledigt->setProperty("tag", 99);
    connect(cx_NurNichtErledigt, &QCheckBox::clicked, this, guarded([this](bool) { LoadData(); }));
    if (!pa_Filter->layout())
        new QHBoxLayout(pa_Filter);
    // The cast is unchecked: a layout that pa_Filter already has must be a QHBoxLayout.
    auto *filter = static_cast<QHBoxLayout *>(pa_Filter->layout());
    filter->addWidget(box("gb_Adr", QStringLiteral("Ansprechpartner"), cb_Filter_Adr_ID), 1);
    filter->addWidget(box("gb_Prio", QStringLiteral("Priorität"), cb_Filter_Prio), 1);
    filter->addWidget(cx_NurNichtErledigt);
    filter->addWidget(box("gb_Sortierung", QStringLiteral("Sortierung nach"), cb_Sortierung), 1);

    pc_ToDo = Seite(pc, "pc_ToDo", QStringLiteral("ToDo"), 2);
    pc_ToDo->setProperty("tag", 77);
    Karte = new Tam_rvToDoKarte(pc_ToDo);
    pc_ToDo->layout()->addWidget(Karte);

    for (QAction *action : {ax_Neu, ax_Edit, ax_Kopie, ax_Del})
        action->setVisible(true);
    connect(ax_Neu, &QAction::triggered, this, guarded([this](bool) { NachDialog(am_ToDoEingabe().Anlegen()); }));
    connect(ax_Edit, &QAction::triggered, this, guarded([this](bool) {
                if (const int id = AktuelleID(); id != 0 && am_ToDoEingabe().Bearbeiten(id))
                    NachDialog(id);
            }));
    connect(ax_Kopie, &QAction::triggered, this, guarded([this](bool) {
                if (const int id = AktuelleID(); id != 0)
                    NachDialog(am_ToDoEingabe().Kopieren(id));
            }));
    connect(ax_Del, &QAction::triggered, this, guarded([this](bool) { ax_DelExecute(); }));

    // Work is copied into the connected lambda, so it outlives this helper and the constructor.
    auto aktion = [this](const char *Name, const QString &Caption, std::function<void()> Work) {
        auto *action = new QAction(Caption, this);
        action->setObjectName(QString::fromLatin1(Name));
        connect(action, &QAction::triggered, this, guarded([Work](bool) { Work(); }));
        tb->addAction(action);
        return action;
    };
    ax_Druckliste = aktion("ax_Druckliste", QStringLiteral("Druckliste"), [this] { ax_DrucklisteExecute(); });
    ax_DruckBlatt = aktion("ax_DruckBlatt", QStringLiteral("Druck Blatt"), [this] {
        if (const int id = AktuelleID(); id != 0)
            am_ToDoVorlage_2012().DruckeBlatt(id);
    });
}

Tam_ToDoBrowser::~Tam_ToDoBrowser() = default;

QString Tam_ToDoBrowser::DrucklisteTitel() const
{
    QString titel = QStringLiteral("ToDo-Liste");
    if (cb_Filter_Adr_ID->KeyAsInteger() != 0)
        titel = JoinTrimmed(titel, cb_Filter_Adr_ID->currentText(), QStringLiteral(" "));
    if (Prioritaet(*cb_Filter_Prio))
        titel = JoinTrimmed(titel, cb_Filter_Prio->currentText(), QStringLiteral(" "));
    if (cx_NurNichtErledigt->isChecked())
        titel = JoinTrimmed(titel, cx_NurNichtErledigt->text(), QStringLiteral(" "));
    return titel;
}

// The ids are taken from the grid, not from a new query, which needs the ID column that OpenData
// adds with width 0.
void Tam_ToDoBrowser::ax_DrucklisteExecute()
{
    Tam_ToDoVorlage_2012 &druck = am_ToDoVorlage_2012();
    druck.FillMidFromGridView(*gv, ColumnIndexOfField(QStringLiteral("ID")));
    druck.DruckeListe(*druck.mid, druck.mid->recordCount(), DrucklisteTitel());
}

int Tam_ToDoBrowser::AktuelleID()
{
    return OrgFenster::AktuelleID(*this);
}

TToDoFilter Tam_ToDoBrowser::Filter() const
{
    TToDoFilter f;
    f.SuchText = SuchText;
    f.SuchModus = SuchModus;
    f.AdrId = cb_Filter_Adr_ID->KeyAsInteger();
    f.Prio = Prioritaet(*cb_Filter_Prio);
    f.NurNichtErledigt = cx_NurNichtErledigt->isChecked();
    f.Sortierung = cb_Sortierung->KeyAsInteger();
    f.Bearbeiter = Datenbank().BearbeiterID();
    return f;
}

void Tam_ToDoBrowser::InitBrowser()
{
    // The chosen key is remembered before Clear and set again afterwards, as the list is built
    // anew. EXISTS lists a contact once however many to-dos it has, and leaves out contacts with
    // none.
    const int adr = cb_Filter_Adr_ID->KeyAsInteger();
    cb_Filter_Adr_ID->Clear();
    cb_Filter_Adr_ID->AddKeyInt(0, QStringLiteral("alle Ansprechpartner"));
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT A.ID, A.KURZ FROM QJ_ADR A WHERE EXISTS (SELECT * FROM QJ_TODO T "
                                "WHERE T.ADR_ID=A.ID) ORDER BY A.KURZ"));
    for (query.execute(); !query.eof(); query.next())
        cb_Filter_Adr_ID->AddKeyInt(query.field(0).asInt(), query.field(1).asText());
    cb_Filter_Adr_ID->SetKeyAsInteger(adr);
    const QString prio = cb_Filter_Prio->Key();
    PrioritaetenFuellen(*cb_Filter_Prio, QStringLiteral("Alle Prioritäten"));
    cb_Filter_Prio->SetKey(prio);
}

void Tam_ToDoBrowser::OpenData()
{
    if (InitRunning || LoadSuppressed)
        return;
    // A set ShowRecordId opens that one record and ignores search text and filters; the columns
    // are the same either way.
    if (ShowRecordId != 0) {
        OpenByID(dt, QStringLiteral("QJ_TODO"), ShowRecordId);
    } else {
        const TToDoFilter f = Filter();
        OpenListe(ToDoBrowserSQL(f, SqlWerte));
    }
    FbColumnDesc erledigt = Spalte("ERLEDIGT", QStringLiteral("Erledigt"), 8);
    // The grid shows "Ja" for "J" and nothing for any other value, so an open to-do has an empty
    // cell.
    erledigt.text = [](const FbField &f) { return f.asText() == QStringLiteral("J") ? QStringLiteral("Ja") : QString(); };
    const QString datum = QStringLiteral("dd.mm.yyyy");
    QList<FbColumnDesc> spalten = {Spalte("PRIO", QString()), Spalte("KURZ", QStringLiteral("Kurzname"), 30),
                                   Spalte("ANGELEGT_AM", QStringLiteral("Angelegt am"), 10, true, datum), erledigt,
                                   Spalte("ERLEDIGT_AM", QStringLiteral("Erledigt am"), 10, true, datum),
                                   Spalte("ID", QStringLiteral("ID"), 0, false)};
    // Has to come before SetDataSource, which receives the finished list of columns.
    TDatenbank::SetPrioritaetField(spalten, QStringLiteral("PRIO"));
    gv->SetDataSource(ds, spalten);
}

void Tam_ToDoBrowser::DoAfterScrollDelayed()
{
    Td_cxBrowserY::DoAfterScrollDelayed();
    // The card is refreshed here only while its page is in front, which spares loading a to-do
    // that is not on view.
    if (pc->currentWidget() == pc_ToDo)
        Karte->ZeigeToDo(AktuelleID());
}

void Tam_ToDoBrowser::ax_DelExecute()
{
    LoescheAktuelleZeile(*this, QStringLiteral("QJ_TODO"));
}

void Tam_ToDoBrowser::NachDialog(int Id)
{
    OrgFenster::NachDialog(*this, Id);
}

Tam_ToDoBrowser &am_ToDoBrowser()
{
    return SingleInstance<Tam_ToDoBrowser>::get();
}

void FreeAm_ToDoBrowser()
{
    SingleInstance<Tam_ToDoBrowser>::release();
}
