/*
 * Turns the user's choice of a period into dates, texts and an SQL condition. Two controls share
 * the state: the radio index says which kind of period applies, and the date button holds the mode
 * and the dates. A chosen item goes through rg_ZeitraumClick to the button's mode, the button
 * reports its new period, and that report ends in Geaendert, which updates the caption and calls
 * the owner. The year buttons enter the same chain by giving the button a new date. Date and text
 * getters read the button unless the item index is below 1.
 */
#include "am_frZeitraum.h"

#include "EventGuard.h"
#include "TRadioGroup.h"
#include "vz7_Parameter.h"
#include "vz7_fib.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The radio items and the button's mode of each (item 0 "ohne" has none).
struct Zeitraum {
    const char16_t *item;
    TvzkDatumButtonModus modus;
};

// The position in this table is the radio index, so the first ten rows must stay in the order of
// TZeitraumArt. Speichern stores that index as a plain number, so reordering rows would also
// change what saved settings mean.
constexpr Zeitraum Zeitraeume[] = {
    {u"ohne", vzkdbm_Nop},
    {u"ein Tag", vzkdbm_Tag},
    {u"eine Woche", vzkdbm_Woche},
    {u"ein Monat", vzkdbm_Monat},
    {u"02. bis 01.", vzkdbm_02terbis01ter},
    {u"15. bis 14.", vzkdbm_15terbis14ter},
    {u"ein Quartal", vzkdbm_Quartal},
    {u"ein Halbjahr", vzkdbm_Halbjahr},
    {u"ein Jahr", vzkdbm_Jahr},
    {u"ein Kindergartenjahr", vzkdbm_KitaJahr},
    {u"letzten 12  Monate", vzkdbm_12Monate},
    {u"letzten 13  Monate", vzkdbm_13Monate},
};
constexpr int AnzahlZeitraeume = static_cast<int>(std::size(Zeitraeume));

QToolButton *JahrButton(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setText(Caption);
    button->setFixedSize(23, 24);
    return button;
}

}  // namespace

Tam_frZeitraum::Tam_frZeitraum(QWidget *Panel, TOnChange OnChange) : TjqnFrame(Panel), OnChange(std::move(OnChange))
{
    setObjectName(QStringLiteral("am_frZeitraum"));
    resize(245, 161);

    rg_Zeitraum = new TRadioGroup(this);
    rg_Zeitraum->setObjectName(QStringLiteral("rg_Zeitraum"));
    rg_Zeitraum->setTitle(QStringLiteral("Zeitraum"));
    QStringList items;
    for (const Zeitraum &z : Zeitraeume)
        items << QString::fromUtf16(z.item);
    rg_Zeitraum->SetItems(items);
    rg_Zeitraum->SetColumns(2);
    // The starting item is only shown: its mode reaches the button when an item is chosen
    // or the owner restores the frame.
    rg_Zeitraum->SetItemIndex(zr_Woche);

    pa_Bottom = new QWidget(this);
    pa_Bottom->setObjectName(QStringLiteral("pa_Bottom"));
    pa_Bottom->setFixedHeight(31);
    bb_Jahr_Z = JahrButton(pa_Bottom, "bb_Jahr_Z", QStringLiteral("<<"));
    bb_Datum = new TvzkDatumButton(pa_Bottom);
    bb_Datum->setObjectName(QStringLiteral("bb_Datum"));
    bb_Datum->SetAnzeigeModus(vzkdbm_Quartal);
    bb_Datum->SetBBHeuteWidth(132);
    bb_Jahr_V = JahrButton(pa_Bottom, "bb_Jahr_V", QStringLiteral(">>"));
    auto *row = new QHBoxLayout(pa_Bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(bb_Jahr_Z);
    row->addStretch();
    row->addWidget(bb_Datum);
    row->addStretch();
    row->addWidget(bb_Jahr_V);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rg_Zeitraum, 1);
    layout->addWidget(pa_Bottom);

    // Choosing an item by code runs the same handling as a click.
    connect(rg_Zeitraum->findChild<QButtonGroup *>(), &QButtonGroup::idToggled, this,
            guarded([this](int, bool Checked) {
                // A change of item toggles two buttons, the old one off and the new one on;
                // reacting to the checked one handles the change once.
                if (Checked)
                    rg_ZeitraumClick();
            }));
    // Hooked up after the button's mode was set above, so that building the frame does not call
    // the owner.
    bb_Datum->OnDatumChanged = [this](TDateTime &) { bb_DatumDatumChanged(); };
    connect(bb_Jahr_Z, &QToolButton::clicked, this, guarded([this](bool) { bb_Jahr_ZClick(); }));
    connect(bb_Jahr_V, &QToolButton::clicked, this, guarded([this](bool) { bb_Jahr_VClick(); }));
}

bool Tam_frZeitraum::IsOhne() const
{
    return rg_Zeitraum->ItemIndex() < 1;
}

TDateTime Tam_frZeitraum::GetVon() const
{
    return IsOhne() ? TDateTime() : bb_Datum->Von;
}

TDateTime Tam_frZeitraum::GetBis() const
{
    return IsOhne() ? TDateTime() : bb_Datum->Bis;
}

TvzkDatumButtonModus Tam_frZeitraum::GetAnzeigeModus() const
{
    return bb_Datum->AnzeigeModus();
}

void Tam_frZeitraum::GetSQLBedingung(const QString &FieldName, QString &Sql) const
{
    Sql = IsOhne() ? QString() : SQLDateBetween(FieldName, GetVon(), GetBis());
}

void Tam_frZeitraum::GetText(QString &Text) const
{
    Text = rg_Zeitraum->ItemIndex() > 0 ? bb_Datum->GetAnzeigeText() : QString();
}

void Tam_frZeitraum::GetVonBisText(QString &Text) const
{
    Text = rg_Zeitraum->ItemIndex() > 0 ? bb_Datum->GetVonBisText() : QString();
}

void Tam_frZeitraum::SetZeitraum(TZeitraumArt Art, TDateTime Datum)
{
    // Items 10 and 11 exist in the group but lie beyond zr_KitaJahr, so passing 10 here selects
    // "ohne", not the last 12 months.
    rg_Zeitraum->SetItemIndex(Art >= zr_Tag && Art <= zr_KitaJahr ? Art : zr_Ohne);
    bb_Datum->SetDatum(Datum);
    Geaendert();
}

void Tam_frZeitraum::Laden(TvzkParameter &Parameter, const QString &Prefix)
{
    const int index = Parameter.ReadInteger(Prefix + QStringLiteral("rg_Zeitraum"), rg_Zeitraum->ItemIndex());
    const TDateTime datum = Parameter.ReadDate(Prefix + QStringLiteral("bb_Datum"), bb_Datum->SettingsDatum());
    // The item's mode moves the button to the working date, so the stored date comes after it.
    rg_Zeitraum->SetItemIndex(index);
    // Called directly because a stored index equal to the current one toggles nothing, and the
    // button would then keep its old mode.
    rg_ZeitraumClick();
    bb_Datum->SetDatum(datum);
    Geaendert();
}

void Tam_frZeitraum::Speichern(TvzkParameter &Parameter, const QString &Prefix) const
{
    Parameter.WriteInteger(Prefix + QStringLiteral("rg_Zeitraum"), rg_Zeitraum->ItemIndex());
    Parameter.WriteDate(Prefix + QStringLiteral("bb_Datum"), bb_Datum->SettingsDatum());
}

void Tam_frZeitraum::Geaendert()
{
    if (rg_Zeitraum->ItemIndex() != zr_Ohne)
        rg_Zeitraum->setTitle(QStringLiteral("Zeitraum ") + bb_Datum->GetVonBisText());
    else
        rg_Zeitraum->setTitle(QStringLiteral("Ohne Einschränkung des Zeitraums"));
    // An owner may pass an empty function; calling it unchecked would throw
    // std::bad_function_call.
    if (OnChange)
        OnChange(bb_Datum);
}

void Tam_frZeitraum::rg_ZeitraumClick()
{
    const int index = rg_Zeitraum->ItemIndex();
    bb_Datum->setVisible(index > 0);
    // "ohne" gives the button no new mode, so no report comes back and Geaendert has to be called
    // here.
    if (index == zr_Ohne)
        Geaendert();
    else if (index > 0 && index < AnzahlZeitraeume)
        // The button reports its new period, which runs Geaendert.
        bb_Datum->SetAnzeigeModus(Zeitraeume[index].modus);
}

void Tam_frZeitraum::bb_DatumDatumChanged()
{
    Geaendert();
}

void Tam_frZeitraum::bb_Jahr_ZClick()
{
    JahrSchritt(-12);
}

void Tam_frZeitraum::bb_Jahr_VClick()
{
    JahrSchritt(12);
}

void Tam_frZeitraum::JahrSchritt(int Monate)
{
    // The button builds a 12- or 13-month period from a date of its last month; the other
    // periods from any date inside them.
    const TvzkDatumButtonModus modus = bb_Datum->AnzeigeModus();
    // Example in 12-month mode with 01.04.2023 to 31.03.2024: "<<" moves the last day to
    // 31.03.2023, which gives 01.04.2022 to 31.03.2023. Starting from the first day would give
    // 01.04.2022 as a date of the last month, and so a period ending in April 2022.
    const TDateTime basis = modus == vzkdbm_12Monate || modus == vzkdbm_13Monate ? bb_Datum->Bis : bb_Datum->Von;
    bb_Datum->SetDatum(TDateTime::fromDate(basis.toDate().addMonths(Monate)));
}
