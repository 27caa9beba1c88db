/*
 * Builds the form for one QJ_TERMIN row and carries the values between database and controls. The
 * three entry methods fill the address groups and then hand over to the run methods of the base
 * class, which work through the overrides for loading, checking, saving and notifying. Leeren or
 * Laden sets the controls together with FBearbId and the colour state, and Speichern collects all
 * of it into one TOrgTermin. A start or end time is split over a date and a time control, and a
 * date value of 0 stands for "no date" in both directions.
 */
#include "am_TerminEingabe.h"

#include "EventGuard.h"
#include "DatensatzSchreiben.h"
#include "FbQuery.h"
#include "OrgFenster.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "ZeitEdit.h"
#include "dm_Datenbank.h"
#include "dm_Fast.h"
#include "dm_OrgService.h"
#include "dm_Recht.h"
#include "jqnCombo.h"
#include "qj_Tools_Controls.h"
#include "vz7_ColorButton.h"
#include "vz7_KeyComboBox.h"
#include "vz7_sys.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace OrgFenster;

namespace {

// Shown on the colour button when the row has no colour. FFarbeNull tells this apart from a white
// the user picked.
constexpr int kFensterfarbe = 0xFFFFFF;

// The edit is created without a parent; it gets one, and with it an owner, when the constructor
// adds it to the form layout.
QLineEdit *Edit(const char *Name, int Max)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setMaxLength(Max);
    return edit;
}

// The layout makes both widgets children of the row, and the stretch at the end keeps them
// together on the left.
QWidget *Zeile(QWidget *A, QWidget *B)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(A);
    layout->addWidget(B);
    layout->addStretch(1);
    return row;
}

// Joins both controls to one value, whole days plus the fraction of the day: 18:00 is 64800000 ms
// / 86400000 = 0.75. Without a date the result is 0, whatever the time control holds.
TDateTime DatumMitZeit(TDateEdit *Datum, QTimeEdit *Zeit)
{
    const TDateTime tag = Datum->GetDate();
    if (tag.value() <= 0)
        return TDateTime(0);
    return tag.datePart() + Zeit->time().msecsSinceStartOfDay() / 86400000.0;
}

// The reverse of DatumMitZeit; a value of 0 or less clears the date and sets the time to 00:00.
void Zeigen(TDateTime Wert, TDateEdit *Datum, QTimeEdit *Zeit)
{
    if (Wert.value() <= 0) {
        Datum->SetDate(TDateTime(0));
        Zeit->setTime(QTime(0, 0));
        return;
    }
    Datum->SetDate(Wert.datePart());
    // Rounds to whole seconds, because a fraction such as 1/3 (08:00) is not exact in floating
    // point. Just before midnight the rounding can reach 86400 s; the modulo turns these 86400000
    // ms into 0, as QTime accepts only values below a full day.
    Zeit->setTime(QTime::fromMSecsSinceStartOfDay(qRound(Wert.timeFraction() * 86400.0) * 1000 % 86400000));
}

}  // namespace

Tam_TerminEingabe::Tam_TerminEingabe(QWidget *parent)
    : TOrgEingabe(QStringLiteral("QJ_TERMIN"), QStringLiteral("Wollen Sie den Termin löschen?"), parent)
{
    setObjectName(QStringLiteral("am_TerminEingabe"));
    resize(560, 600);
    auto *seite = new QWidget(pc);
    seite->setObjectName(QStringLiteral("ts_Termin"));
    auto *form = new QFormLayout(seite);
    pc->addTab(seite, QStringLiteral("Termin"));

    cb_Art = new TvzkKeyComboBox(seite);
    cb_Art->setObjectName(QStringLiteral("cb_Art"));
    // The empty key lets the box show an appointment without a kind; Pruefen refuses to save it.
    cb_Art->AddKey(QString(), QStringLiteral("[nicht zugeordnet]"));
    // The keys are the values of the ART column. They are paired with the texts below by index, so
    // both lists need the same length and order.
    const QStringList arten = {QStringLiteral("E"), QStringLiteral("Z"), QStringLiteral("Y"), QStringLiteral("M"),
                               QStringLiteral("J")};
    const QStringList texte = {QStringLiteral("Einzeltermin"), QStringLiteral("Zeitraum"),
                               QStringLiteral("Zyklischer Termin"), QStringLiteral("Multi-Termin"),
                               QStringLiteral("Jahrestag")};
    for (int i = 0; i < arten.size(); ++i)
        cb_Art->AddKey(arten.at(i), texte.at(i));
    rg_Privat = new TRadioGroup(seite);
    rg_Privat->setObjectName(QStringLiteral("rg_Privat"));
    // The position is the PRIVAT value: 0 public, 1 private.
    rg_Privat->SetItems({QStringLiteral("öffentlich"), QStringLiteral("privat")});
    cx_Erledigt = new QCheckBox(QStringLiteral("erledigt"), seite);
    cx_Erledigt->setObjectName(QStringLiteral("cx_Erledigt"));
    ed_VonDatum = new TDateEdit(seite);
    ed_VonDatum->setObjectName(QStringLiteral("ed_VonDatum"));
    ed_VonZeit = new TZeitEdit(seite);
    ed_VonZeit->setObjectName(QStringLiteral("ed_VonZeit"));
    ed_BisDatum = new TDateEdit(seite);
    ed_BisDatum->setObjectName(QStringLiteral("ed_BisDatum"));
    ed_BisZeit = new TZeitEdit(seite);
    ed_BisZeit->setObjectName(QStringLiteral("ed_BisZeit"));
    ed_Kurz = Edit("ed_Kurz", 60);
    ed_Lang = Edit("ed_Lang", 128);
    ed_Location = Edit("ed_Location", 128);
    gb_AdrGrp = new QGroupBox(QStringLiteral("Termin gilt für Adressgruppe"), seite);
    gb_AdrGrp->setObjectName(QStringLiteral("gb_AdrGrp"));
    cb_AdrGrp = new TvzkKeyComboBox(gb_AdrGrp);
    cb_AdrGrp->setObjectName(QStringLiteral("cb_AdrGrp"));
    (new QVBoxLayout(gb_AdrGrp))->addWidget(cb_AdrGrp);
    cb_Wiederh = new TvzkKeyComboBox(seite);
    cb_Wiederh->setObjectName(QStringLiteral("cb_Wiederh"));
    // The numbers are what WIEDERH stores, so they must stay as they are. The order is only that
    // of the display, by length of the interval, which is why 8 stands between 2 and 3.
    const QList<QPair<int, QString>> wiederholung = {
        {0, QStringLiteral("(keine Wiederholung)")}, {1, QStringLiteral("wöchentlich")},
        {2, QStringLiteral("14 tägig")},             {8, QStringLiteral("drei wöchig")},
        {3, QStringLiteral("monatlich")},            {4, QStringLiteral("zwei monatlich")},
        {5, QStringLiteral("drei monatlich")},       {6, QStringLiteral("halb jährlich")},
        {7, QStringLiteral("jährlich")}};
    for (const auto &[code, text] : wiederholung)
        cb_Wiederh->AddKeyInt(code, text);
    rg_ZeitraumGilt = new TRadioGroup(seite);
    rg_ZeitraumGilt->setObjectName(QStringLiteral("rg_ZeitraumGilt"));
    // The position is stored in ZEITRAUMGILT, so items must not be reordered; 3, "alle Tage", is
    // the default in Leeren and Laden.
    rg_ZeitraumGilt->SetItems({QStringLiteral("ohne Feiertage"), QStringLiteral("ohne Feiertage und Sonntage"),
                               QStringLiteral("ohne Feiertage und Samstage und Sonntage"), QStringLiteral("alle Tage")});
    bb_Terminfarbe = new TvzkColorButton(seite);
    bb_Terminfarbe->setObjectName(QStringLiteral("bb_Terminfarbe"));
    bb_Terminfarbe->setText(QStringLiteral("Farbe wählen"));
    // A picked colour ends the "no colour" state; from then on Speichern passes FFarbe on. Only
    // Leeren, or Laden on a row whose FARBE is null, brings that state back.
    bb_Terminfarbe->OnColorChanged = [this](QObject *) {
        FFarbe = bb_Terminfarbe->Color();
        FFarbeNull = false;
    };

    form->addRow(QStringLiteral("Terminart"), cb_Art);
    form->addRow(QStringLiteral("Termin ist"), rg_Privat);
    form->addRow(QString(), cx_Erledigt);
    form->addRow(QStringLiteral("von"), Zeile(ed_VonDatum, ed_VonZeit));
    form->addRow(QStringLiteral("bis"), Zeile(ed_BisDatum, ed_BisZeit));
    form->addRow(QStringLiteral("Kurzname"), ed_Kurz);
    form->addRow(QStringLiteral("betrifft"), ed_Lang);
    form->addRow(QStringLiteral("Ort"), ed_Location);
    form->addRow(gb_AdrGrp);
    form->addRow(QStringLiteral("Wiederholung"), cb_Wiederh);
    form->addRow(QStringLiteral("Zeitraum gilt"), rg_ZeitraumGilt);
    form->addRow(QString(), bb_Terminfarbe);
    BemerkungUndLoeschen();
}

Tam_TerminEingabe::~Tam_TerminEingabe() = default;

// Runs before each start of the dialog, so the groups are read afresh, and before Leeren or Laden,
// because these select a key that must already be in the list. Key 0 means no group.
void Tam_TerminEingabe::InitAdressgruppe()
{
    cb_AdrGrp->Clear();
    cb_AdrGrp->AddKeyInt(0, QStringLiteral("Nicht zugeordnet."));
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT ID, KURZ FROM QJ_UNIVERS WHERE TITEL_ID=26 ORDER BY KURZ"));
    for (query.execute(); !query.eof(); query.next())
        cb_AdrGrp->AddKeyInt(query.field(0).asInt(), query.field(1).asText());
    // Only the box is hidden; the combo is still filled and read, so a group already set on the
    // row is still passed on when saving.
    gb_AdrGrp->setVisible(dmFast().AdressgruppenVorhanden());
}

// Sets the defaults of a new appointment: a single, public, open one for all days, without dates,
// colour or group, owned by the current user.
void Tam_TerminEingabe::Leeren()
{
    cb_Art->SetKey(QStringLiteral("E"));
    rg_Privat->SetItemIndex(0);
    cx_Erledigt->setChecked(false);
    Zeigen(TDateTime(0), ed_VonDatum, ed_VonZeit);
    Zeigen(TDateTime(0), ed_BisDatum, ed_BisZeit);
    for (QLineEdit *e : {ed_Kurz, ed_Lang, ed_Location})
        e->clear();
    cb_AdrGrp->SetKeyAsInteger(0);
    cb_Wiederh->SetKeyAsInteger(0);
    rg_ZeitraumGilt->SetItemIndex(3);
    FFarbeNull = true;
    bb_Terminfarbe->SetColor(kFensterfarbe);
    me_Bem->clear();
    FBearbId = Datenbank().BearbeiterID();
}

// Fills every control from the row, so nothing of the previously shown appointment remains.
// Returns false, with the controls untouched, when the ID does not exist.
bool Tam_TerminEingabe::Laden(int ID)
{
    FbQuery query(trans);
    query.setSql(QStringLiteral("SELECT * FROM QJ_TERMIN WHERE ID=:ID"));
    query.param(QStringLiteral("ID")).setInt(ID);
    query.execute();
    if (query.eof())
        return false;
    auto feld = [&](const char *Name) { return query.field(QString::fromLatin1(Name)); };
    // Trimmed because a value padded with blanks would not match a key such as "E".
    cb_Art->SetKey(feld("ART").asText().trimmed());
    rg_Privat->SetItemIndex(feld("PRIVAT").asInt() == 1 ? 1 : 0);
    cx_Erledigt->setChecked(feld("ERLEDIGT").asText() == QStringLiteral("J"));
    Zeigen(feld("VON").asDateTime(), ed_VonDatum, ed_VonZeit);
    Zeigen(feld("BIS").isNull() ? TDateTime(0) : feld("BIS").asDateTime(), ed_BisDatum, ed_BisZeit);
    ed_Kurz->setText(feld("KURZ").asText());
    ed_Lang->setText(feld("LANG").asText());
    ed_Location->setText(feld("LOCATION").asText());
    cb_AdrGrp->SetKeyAsInteger(feld("ADRGRP_ID").asInt());
    cb_Wiederh->SetKeyAsInteger(feld("WIEDERH").asInt());
    // A null counts as 3, all days; a plain asInt could not tell it from a stored 0, "ohne
    // Feiertage".
    rg_ZeitraumGilt->SetItemIndex(feld("ZEITRAUMGILT").isNull() ? 3 : feld("ZEITRAUMGILT").asInt());
    FFarbeNull = feld("FARBE").isNull();
    FFarbe = FFarbeNull ? kFensterfarbe : feld("FARBE").asInt();
    bb_Terminfarbe->SetColor(FFarbe);
    me_Bem->setPlainText(feld("BEM").asText());
    FBearbId = feld("BEARB_ID").asInt();
    // Keeps the column values as they were read, while the query still stands on the row;
    // Speichern hands them over along with the new ones.
    FGelesen = GeleseneWerte(query, TdmOrgService::TerminSpalten());
    return true;
}

int Tam_TerminEingabe::Anlegen()
{
    InitAdressgruppe();
    Leeren();
    return NeuAusfuehren(QStringLiteral("Termin anlegen ..."), cb_Art);
}

bool Tam_TerminEingabe::Bearbeiten(int ID)
{
    InitAdressgruppe();
    return BearbeitenAusfuehren(ID, QStringLiteral("Termin bearbeiten ..."), cb_Art);
}

int Tam_TerminEingabe::Kopieren(int ID)
{
    InitAdressgruppe();
    return KopierenAusfuehren(ID, QStringLiteral("Termin kopieren ..."), cb_Art);
}

// The two check functions return true when their field is missing, hence the negation. The first
// missing field ends the check, so the user gets one message at a time.
bool Tam_TerminEingabe::Pruefen()
{
    if (cb_Art->Key().isEmpty()) {
        ShowInfoBox(QStringLiteral("Das Feld %1 muss ausgefüllt werden.").arg(QStringLiteral("Terminart")));
        cb_Art->setFocus();
        return false;
    }
    return !CheckDateEditRequired(QStringLiteral("von"), ed_VonDatum) && !CheckEditRequired(QStringLiteral("Kurzname"), ed_Kurz);
}

void Tam_TerminEingabe::Gespeichert()
{
    Datenbank().PostTermineGeaendert(0);
}

void Tam_TerminEingabe::Speichern(TSchreibAktion &Aktion)
{
    TOrgTermin t;
    t.ID = FId;
    t.KopieVon = FKopieVon;
    t.Gelesen = FGelesen;
    t.BearbId = FBearbId;
    t.Art = cb_Art->Key();
    t.Kurz = ed_Kurz->text();
    t.Lang = ed_Lang->text();
    t.Bem = me_Bem->toPlainText();
    t.Location = ed_Location->text();
    t.Von = DatumMitZeit(ed_VonDatum, ed_VonZeit);
    // An end time without an end date is dropped.
    t.Bis = DatumMitZeit(ed_BisDatum, ed_BisZeit);
    t.Wiederh = cb_Wiederh->KeyAsInteger();
    // Without a colour t.Farbe keeps its initial state, so the white shown on the button is not
    // passed on as a colour.
    if (!FFarbeNull)
        t.Farbe = FFarbe;
    // A negative index, which means no item is selected, becomes 0.
    t.ZeitraumGilt = qMax(0, rg_ZeitraumGilt->ItemIndex());
    t.Privat = rg_Privat->ItemIndex() == 1 ? 1 : 0;
    t.AdrGrpId = cb_AdrGrp->KeyAsInteger();
    t.Erledigt = cx_Erledigt->isChecked();
    // Takes over the id the service returns, so that FId names the saved row afterwards.
    FId = TdmOrgService::Speichern(Aktion, t);
}

// One dialog serves all calls, so its controls and fields outlive each use; that is why every
// start goes through Leeren or Laden.
Tam_TerminEingabe &am_TerminEingabe()
{
    return SingleInstance<Tam_TerminEingabe>::get();
}
