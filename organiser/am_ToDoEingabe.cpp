/*
 * Fills, reads and stores the dialog for a single to-do. Anlegen, Bearbeiten and Kopieren first
 * fill the combo boxes and then hand over to a run method of TOrgEingabe; Laden puts a record into
 * the controls, and Speichern packs them into a TOrgToDo for TdmOrgService. The two date boxes
 * have companions in FAngelegtAm and FErledigtAm, which keep the full time, so code that sets a
 * box must set its member too.
 */
#include "am_ToDoEingabe.h"

#include "EventGuard.h"
#include "DatensatzSchreiben.h"
#include "FbQuery.h"
#include "OrgFenster.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "dm_Datenbank.h"
#include "dm_OrgService.h"
#include "dm_Recht.h"
#include "jqnCombo.h"
#include "vz7_KeyComboBox.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace OrgFenster;

Tam_ToDoEingabe::Tam_ToDoEingabe(QWidget *parent)
    : TOrgEingabe(QStringLiteral("QJ_TODO"), QStringLiteral("Wollen Sie den Eintrag löschen?"), parent)
{
    setObjectName(QStringLiteral("am_ToDoEingabe"));
    resize(620, 480);
    auto *seite = new QWidget(pc);
    seite->setObjectName(QStringLiteral("ts_ToDo"));
    auto *form = new QFormLayout(seite);
    pc->addTab(seite, QStringLiteral("ToDo"));
    auto edit = [seite](const char *Name, int Max) {
        auto *e = new QLineEdit(seite);
        e->setObjectName(QString::fromLatin1(Name));
        e->setMaxLength(Max);
        return e;
    };
    cb_Adr_ID = new TvzkKeyComboBox(seite);
    cb_Adr_ID->setObjectName(QStringLiteral("cb_Adr_ID"));
    cb_Prio = new TvzkKeyComboBox(seite);
    cb_Prio->setObjectName(QStringLiteral("cb_Prio"));
    ed_Lang = edit("ed_Lang", 128);
    ed_Kurz = edit("ed_Kurz", 60);
    ed_Verzeichnis = edit("ed_Verzeichnis", 255);
    ed_AngelegtAm = new TDateEdit(seite);
    ed_AngelegtAm->setObjectName(QStringLiteral("ed_AngelegtAm"));
    cx_Erledigt = new QCheckBox(QStringLiteral("erledigt"), seite);
    cx_Erledigt->setObjectName(QStringLiteral("cx_Erledigt"));
    connect(cx_Erledigt, &QCheckBox::clicked, this, [this] { runGuarded([this] { cx_ErledigtClick(); }); });
    ed_ErledigtAm = new TDateEdit(seite);
    ed_ErledigtAm->setObjectName(QStringLiteral("ed_ErledigtAm"));
    rg_Privat = new TRadioGroup(seite);
    rg_Privat->setObjectName(QStringLiteral("rg_Privat"));
    rg_Privat->SetItems({QStringLiteral("öffentlich"), QStringLiteral("privat")});
    form->addRow(QStringLiteral("Ansprechpartner"), cb_Adr_ID);
    form->addRow(QStringLiteral("Priorität"), cb_Prio);
    form->addRow(QStringLiteral("Bezeichnung"), ed_Lang);
    form->addRow(QStringLiteral("Kurzbezeichnung"), ed_Kurz);
    form->addRow(QStringLiteral("Verzeichnis für weitere Dateien "), ed_Verzeichnis);
    form->addRow(QStringLiteral("Angelegt am"), ed_AngelegtAm);
    form->addRow(QStringLiteral("Erledigt am"), cx_Erledigt);
    form->addRow(QString(), ed_ErledigtAm);
    form->addRow(QStringLiteral("Aufgabe ist"), rg_Privat);
    BemerkungUndLoeschen();
}

Tam_ToDoEingabe::~Tam_ToDoEingabe() = default;

// Must run before the controls get their values, because Clear empties the contact list that a key
// is chosen from.
void Tam_ToDoEingabe::FillCombos()
{
    PrioritaetenFuellen(*cb_Prio, QStringLiteral("Nicht zugeordnet."));
    FbQuery query(trans);
    cb_Adr_ID->Clear();
    FbQuery par(trans);
    par.setSql(QStringLiteral("SELECT WERT FROM QJ_PAR WHERE NAME='TODO_ANSPRECHPARTNER'"));
    par.execute();
    // A missing row and text that is not a number both give 0, and then the contacts are not
    // limited to a group.
    const int gruppe = par.eof() ? 0 : par.field(0).asText().toInt();
    if (gruppe != 0) {
        cb_Adr_ID->AddKeyInt(0, QStringLiteral("Nicht zugeordnet"));
        // EXISTS lists a contact once even if several rows tie it to the group.
        query.setSql(QStringLiteral("SELECT A.ID, A.KURZ FROM QJ_ADR A WHERE EXISTS (SELECT * FROM QJ_ADR_G G "
                                    "WHERE G.ADR_ID=A.ID AND G.ADRGRP_ID=:G) ORDER BY A.KURZ"));
        query.param(QStringLiteral("G")).setInt(gruppe);
    } else {
        cb_Adr_ID->AddKeyInt(0, QStringLiteral("Nicht zugeordnet."));
        // NOT IN is unknown for NULL, so contacts without an ART are left out as well.
        query.setSql(QStringLiteral("SELECT ID, KURZ FROM QJ_ADR WHERE ART NOT IN ('1','2','M') ORDER BY KURZ"));
    }
    for (query.execute(); !query.eof(); query.next())
        cb_Adr_ID->AddKeyInt(query.field(0).asInt(), query.field(1).asText());
}

// Returns false before any control is touched if the record is gone. FBearbId, FErfasstAm and
// FGelesen have no control of their own; they are kept in members because Speichern passes them on
// again.
bool Tam_ToDoEingabe::Laden(int ID)
{
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT * FROM QJ_TODO WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(ID);
    query.execute();
    if (query.eof())
        return false;
    auto feld = [&](const char *Name) { return query.field(QString::fromLatin1(Name)); };
    cb_Adr_ID->SetKeyAsInteger(feld("ADR_ID").asInt());
    SetPrioritaet(*cb_Prio, feld("PRIO"));
    ed_Lang->setText(feld("LANG").asText());
    ed_Kurz->setText(feld("KURZ").asText());
    ed_Verzeichnis->setText(feld("VERZEICHNIS").asText());
    // NULL becomes 0, the value that stands for no date here; for the done date, cx_ErledigtClick
    // relies on it.
    FAngelegtAm = feld("ANGELEGT_AM").isNull() ? TDateTime(0) : feld("ANGELEGT_AM").asDateTime();
    ed_AngelegtAm->SetDate(FAngelegtAm);
    cx_Erledigt->setChecked(feld("ERLEDIGT").asText() == QStringLiteral("J"));
    FErledigtAm = feld("ERLEDIGT_AM").isNull() ? TDateTime(0) : feld("ERLEDIGT_AM").asDateTime();
    ed_ErledigtAm->SetDate(FErledigtAm);
    rg_Privat->SetItemIndex(feld("PRIVAT").asInt() == 1 ? 1 : 0);
    me_Bem->setPlainText(feld("BEM").asText());
    FBearbId = feld("BEARB_ID").asInt();
    FErfasstAm = feld("ERFASST_AM").isNull() ? TDateTime(0) : feld("ERFASST_AM").asDateTime();
    FGelesen = GeleseneWerte(query, TdmOrgService::ToDoSpalten());
    return true;
}

int Tam_ToDoEingabe::Anlegen()
{
    FillCombos();
    for (QLineEdit *e : {ed_Lang, ed_Kurz, ed_Verzeichnis})
        e->clear();
    cb_Adr_ID->SetKeyAsInteger(0);
    cb_Prio->SetKey(QString());
    // Holds the time of day along with the date; Speichern adds it back to the day shown in the
    // box.
    FAngelegtAm = Jetzt();
    ed_AngelegtAm->SetDate(FAngelegtAm);
    cx_Erledigt->setChecked(false);
    FErledigtAm = TDateTime(0);
    ed_ErledigtAm->SetDate(FErledigtAm);
    // A new to-do starts as "öffentlich", whereas a new multi-date appointment starts as "privat".
    rg_Privat->SetItemIndex(0);
    me_Bem->clear();
    return NeuAusfuehren(QStringLiteral("Was ist zu tun ? anlegen ..."), ed_Kurz);
}

bool Tam_ToDoEingabe::Bearbeiten(int ID)
{
    FillCombos();
    return BearbeitenAusfuehren(ID, QStringLiteral("Was ist zu tun ?  bearbeiten ..."), ed_Kurz);
}

int Tam_ToDoEingabe::Kopieren(int ID)
{
    FillCombos();
    return KopierenAusfuehren(ID, QStringLiteral("Was ist zu tun ? kopieren ..."), ed_Kurz);
}

// Ticking the box takes the current time only if there is none yet, so an existing time survives.
// Unticking erases it, and ticking again then gives a new time.
void Tam_ToDoEingabe::cx_ErledigtClick()
{
    if (cx_Erledigt->isChecked()) {
        if (FErledigtAm.value() <= 0)
            FErledigtAm = Jetzt();
    } else {
        FErledigtAm = TDateTime(0);
    }
    ed_ErledigtAm->SetDate(FErledigtAm);
}

// Does not commit Aktion; that is left to the caller who supplied it. FId tells the service which
// record is meant and afterwards takes the id it returns, so a new to-do has its id from then on.
void Tam_ToDoEingabe::Speichern(TSchreibAktion &Aktion)
{
    TOrgToDo t;
    t.ID = FId;
    t.KopieVon = FKopieVon;
    t.Gelesen = FGelesen;
    t.BearbId = FBearbId;
    t.Prio = Prioritaet(*cb_Prio);
    t.AdrId = cb_Adr_ID->KeyAsInteger();
    t.Erledigt = cx_Erledigt->isChecked();
    t.Kurz = ed_Kurz->text();
    t.Lang = ed_Lang->text();
    t.Bem = me_Bem->toPlainText();
    t.Verzeichnis = ed_Verzeichnis->text();
    // A copy is entered now; an edited to-do keeps the time it was entered.
    t.ErfasstAm = FId != 0 ? FErfasstAm : TDateTime(0);
    t.ErledigtAm = FErledigtAm;
    // The typed day keeps the time of day it had.
    const TDateTime angelegt = ed_AngelegtAm->GetDate();
    // With FAngelegtAm at 45000.75 (18:00) and the day 45010 entered, 45010.75 is stored. A value
    // that is not positive is passed on unchanged, so a time of day alone never becomes a date.
    t.AngelegtAm = angelegt.value() > 0 ? angelegt.datePart() + FAngelegtAm.timeFraction() : angelegt;
    t.Privat = rg_Privat->ItemIndex() == 1 ? 1 : 0;
    FId = TdmOrgService::Speichern(Aktion, t);
}

Tam_ToDoEingabe &am_ToDoEingabe()
{
    return SingleInstance<Tam_ToDoEingabe>::get();
}
