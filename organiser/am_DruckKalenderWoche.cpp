/*
 * Collects the settings for a week-calendar print and turns them into report pages. The
 * constructor builds and presets the controls, and Ausfuehren runs the dialog through the base
 * class. The print overrides read the controls directly when they are called, so the output
 * follows what the dialog holds at that moment. DoPrint fills one week object per page and hands
 * it to PrintKalenderWocheA4.
 */
#include "am_DruckKalenderWoche.h"

#include "Clocks.h"
#include "DruckeKalenderWocheA4.h"
#include "SingleInstances.h"
#include "TRadioGroup.h"
#include "dm_Fast.h"
#include "jqnCombo.h"
#include "vz7_Parameter.h"
#include "vz7_date.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

Tam_DruckKalenderWoche::Tam_DruckKalenderWoche(QWidget *parent) : Td_DruckText(parent)
{
    setObjectName(QStringLiteral("am_DruckKalenderWoche"));
    setWindowTitle(QStringLiteral("Druck Kalenderwochen"));
    // The same 99 is put on the format group and on the check boxes below. The date and the week
    // count get no tag; the OnBeforeLaden handler presets them instead.
    PAR->TagInclusive = 99;
    auto *layout = new QVBoxLayout(pa_Client);
    rg_Format = new TRadioGroup(pa_Client);
    rg_Format->setObjectName(QStringLiteral("rg_Format"));
    rg_Format->setTitle(QStringLiteral("Format"));
    rg_Format->SetItems({QStringLiteral("Hochkant"), QStringLiteral("Querformat")});
    rg_Format->SetItemIndex(0);
    SetComponentTag(rg_Format, 99);
    layout->addWidget(rg_Format);
    auto *termine = new QGroupBox(QStringLiteral("Welche Termine sollen gedruckt werden ?"), pa_Client);
    termine->setObjectName(QStringLiteral("gb_Termine"));
    auto *termineLayout = new QVBoxLayout(termine);
    auto box = [termine, termineLayout](const char *Name, const QString &Caption, bool An) {
        auto *b = new QCheckBox(Caption, termine);
        b->setObjectName(QString::fromLatin1(Name));
        b->setChecked(An);
        SetComponentTag(b, 99);
        termineLayout->addWidget(b);
        return b;
    };
    cx_Termine = box("cx_Termine", QStringLiteral("Einzeltermine und Multi-Termine"), true);
    cx_Jahrestage = box("cx_Jahrestage", QStringLiteral("Jahrestage"), true);
    cx_Zyklisch = box("cx_Zyklisch", QStringLiteral("Zyklische Termine"), true);
    cx_Zeitraum = box("cx_Zeitraum", QStringLiteral("Zeitraum"), true);
    cx_Erledigt = box("cx_Erledigt", QStringLiteral("erledigte Termine anzeigen"), false);
    layout->addWidget(termine);
    auto *wann = new QGroupBox(QStringLiteral("Ab wann soll gedruckt werdem? Wieviele Wochen sollengedruckt werden?"), pa_Client);
    wann->setObjectName(QStringLiteral("gb_Wann"));
    auto *wannLayout = new QFormLayout(wann);
    ed_Datum = new TDateEdit(wann);
    ed_Datum->setObjectName(QStringLiteral("ed_Datum"));
    ed_AnzWochen = new QSpinBox(wann);
    ed_AnzWochen->setObjectName(QStringLiteral("ed_AnzWochen"));
    // Zero can be entered, but CanPrint then refuses to print.
    ed_AnzWochen->setRange(0, 520);
    wannLayout->addRow(QStringLiteral("Ab"), ed_Datum);
    wannLayout->addRow(QStringLiteral("Wochen"), ed_AnzWochen);
    layout->addWidget(wann);
    // The date and the week count start anew whenever the settings load.
    PAR->OnBeforeLaden = [this](QObject *) {
        ed_Datum->SetDate(WochenAnfang(Clocks::workingDate().datePart()));
        ed_AnzWochen->setValue(4);
    };
    // The same presets are set here directly, so both fields hold usable values even before any
    // settings have been loaded.
    ed_Datum->SetDate(WochenAnfang(Clocks::workingDate().datePart()));
    ed_AnzWochen->setValue(4);
}

bool Tam_DruckKalenderWoche::Ausfuehren()
{
    // The footer is off only while this dialog runs and is switched on again before returning.
    FooterOn = false;
    const bool ok = Execute(QStringLiteral("Kalenderwoche"));
    FooterOn = true;
    return ok;
}

TWelcheTermineAnzeigenRecord Tam_DruckKalenderWoche::Auswahl() const
{
    TWelcheTermineAnzeigenRecord a;
    // Period appointments follow their own box.
    a.Termine = cx_Termine->isChecked() || cx_Zeitraum->isChecked();
    // Termine above is the wider switch: with only cx_Zeitraum ticked, Termine and Zeitraeume are
    // true while Einzeltermine stays false.
    a.Einzeltermine = cx_Termine->isChecked();
    a.Zeitraeume = cx_Zeitraum->isChecked();
    a.ZyklischeTermine = cx_Zyklisch->isChecked();
    a.Jahrestage = cx_Jahrestage->isChecked();
    a.Erledigte = cx_Erledigt->isChecked();
    a.TagNachErledigte = true;
    return a;
}

bool Tam_DruckKalenderWoche::CanPrint()
{
    return Td_DruckText::CanPrint() && ed_AnzWochen->value() > 0;
}

void Tam_DruckKalenderWoche::DoBeforePrint(ReportWriter &Report)
{
    // The base class goes first, so the orientation chosen here is set last. Index 1 is
    // "Querformat"; any other index prints upright.
    Td_DruckText::DoBeforePrint(Report);
    Report.SetOrientation(rg_Format->ItemIndex() == 1 ? ReportOrientation::Landscape : ReportOrientation::Portrait);
}

void Tam_DruckKalenderWoche::DoPrint(ReportWriter &Report)
{
    const TWelcheTermineAnzeigenRecord auswahl = Auswahl();
    const TBundesLand land = TBundesLand(dmFast().GetFeiertagRegion());
    // One object serves all weeks. SetWoche has to run before the day loop, because TagDatum and
    // TagListe are then asked for the week just set.
    TDruckeKalenderWocheA4_Object woche;
    const int wochen = ed_AnzWochen->value();
    for (int i = 0; i < wochen; ++i) {
        // Week i starts 7 * i days after the entered date, so i = 2 adds 14 days. The date is
        // passed on as entered, without rounding it to the start of a week here.
        woche.SetWoche(land, ed_Datum->GetDate().datePart() + 7 * i);
        for (int tag = 0; tag < 7; ++tag)
            dmOrg().GetTermineTag(*woche.TagListe(tag), auswahl, 10, woche.TagDatum(tag));
        PrintKalenderWocheA4(Report, woche);
        // A page break goes only between weeks: four weeks give breaks after i = 0, 1 and 2, and
        // no empty page at the end.
        if (i < wochen - 1)
            Report.NewPage();
    }
}

Tam_DruckKalenderWoche &am_DruckKalenderWoche()
{
    return SingleInstance<Tam_DruckKalenderWoche>::get();
}
