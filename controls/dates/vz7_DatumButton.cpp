/*
 * Shows a time span as three buttons: the middle one carries the caption, the outer two move the
 * span, and a context menu picks the kind of span. Almost every action ends in SetDatum, which
 * works out FDatum, Von, Bis and the caption from the current mode and one date, then calls
 * OnDatumChanged. Schritt computes the date of the neighbouring span and hands it to SetDatum. The
 * mode has to be set before the date, because SetAnzeigeModus itself starts again from AktDatum().
 * OnDatumChanged stays silent while FLoading is set, which the first showEvent clears.
 */
#include "vz7_DatumButton.h"

#include "EventGuard.h"
#include "GermanFormat.h"
#include "vz7_EingabeVonBis.h"
#include "vz7_FontSize.h"
#include "vz7_date.h"
#include "vz7_str_numbers.h"

#include <QActionGroup>
#include <QMenu>
#include <QPushButton>

namespace {

// Adds calendar months, backwards for a negative count, and drops the time of day.
// QDate::addMonths clamps the day to the month's length: 31.01.2024 plus 1 gives 29.02.2024, and
// going back from there gives 29.01.2024, so stepping there and back need not return to the same
// day.
TDateTime incMonth(TDateTime date, int months)
{
    return TDateTime::fromDate(date.toDate().addMonths(months));
}

QString dateText(TDateTime date)
{
    return GermanFormat::formatDate(date);
}

QString yearText(TDateTime date)
{
    return IntToStrZ4(JahrVon(date));
}

// The modes whose period "<" and ">" move.
bool steps(TvzkDatumButtonModus mode)
{
    // The range test depends on the order of the enum: a mode inserted between these two gets
    // enabled arrow buttons and then also needs a case in Schritt, otherwise the clicks do
    // nothing.
    return (mode >= vzkdbm_Tag && mode <= vzkdbm_KitaHalbJahr) || mode == vzkdbm_02terbis01ter ||
           mode == vzkdbm_15terbis14ter;
}

// Caption and month count of the "... ab heute" modes.
struct AbHeute {
    TvzkDatumButtonModus mode;
    int months;  // 0: seven days
    const char16_t *caption;
};

// Each mode without a case of its own in SetDatum, GetBeschreibung and GetKurzText must have a row
// here, since their default branches use the result of abHeute without a null check.
constexpr AbHeute AbHeuteModes[] = {
    {vzkdbm_Next7days, 0, u"7 Tage ab heute "},     {vzkdbm_Next1Month, 1, u"1 Monat ab heute"},
    {vzkdbm_Next2Month, 2, u"2 Monate ab heute"},   {vzkdbm_Next3Month, 3, u"3 Monate ab heute"},
    {vzkdbm_Next6Month, 6, u"6 Monate ab heute"},   {vzkdbm_Next12Month, 12, u"12 Monate ab heute"},
    {vzkdbm_Next13Month, 13, u"13 Monate ab heute"},
};

const AbHeute *abHeute(TvzkDatumButtonModus mode)
{
    for (const AbHeute &entry : AbHeuteModes) {
        if (entry.mode == mode)
            return &entry;
    }
    return nullptr;
}

// The context menu in its order; the kind says which switch shows an entry.
enum class EntryKind { OhneZeitraum, Zeitraum, AbHeute };

struct MenuEntry {
    const char16_t *text;
    TvzkDatumButtonModus mode;
    EntryKind kind;
};

// BuildMenu creates one action per row in this order, and UpdateMenuVisibility finds the row again
// by index. For the "ab heute" rows the text is only the menu's; the button caption comes from
// AbHeuteModes.
constexpr MenuEntry MenuEntries[] = {
    {u"ohne Zeitraum", vzkdbm_Nop, EntryKind::OhneZeitraum},
    {u"Zeitraum ein Jahr", vzkdbm_Jahr, EntryKind::Zeitraum},
    {u"Zeitraum ein halbes Jahr", vzkdbm_Halbjahr, EntryKind::Zeitraum},
    {u"Zeitraum ein Quartal", vzkdbm_Quartal, EntryKind::Zeitraum},
    {u"Zeitraum ein Monat", vzkdbm_Monat, EntryKind::Zeitraum},
    {u"Zeitraum vom 02. bis 01.", vzkdbm_02terbis01ter, EntryKind::Zeitraum},
    {u"Zeitraum vom 15. bis 14.", vzkdbm_15terbis14ter, EntryKind::Zeitraum},
    {u"Zeitraum eine Woche", vzkdbm_Woche, EntryKind::Zeitraum},
    {u"Zeitraum ein Tag", vzkdbm_Tag, EntryKind::Zeitraum},
    {u"Zeitraum ein Kindergartenhalbjahr", vzkdbm_KitaHalbJahr, EntryKind::Zeitraum},
    {u"Zeitraum ein Kindergartenjahr", vzkdbm_KitaJahr, EntryKind::Zeitraum},
    {u"Zeitraum 12 Monate", vzkdbm_12Monate, EntryKind::Zeitraum},
    {u"Zeitraum 13 Monate", vzkdbm_13Monate, EntryKind::Zeitraum},
    {u"7 Tage ab heute", vzkdbm_Next7days, EntryKind::AbHeute},
    {u"1 Monat ab heute", vzkdbm_Next1Month, EntryKind::AbHeute},
    {u"2 Monate ab heute", vzkdbm_Next2Month, EntryKind::AbHeute},
    {u"3 Monate ab heute", vzkdbm_Next3Month, EntryKind::AbHeute},
    {u"6 Monate ab heute", vzkdbm_Next6Month, EntryKind::AbHeute},
    {u"12 Monate ab heute", vzkdbm_Next12Month, EntryKind::AbHeute},
    {u"13 Monate ab heute", vzkdbm_Next13Month, EntryKind::AbHeute},
    {u"freier Zeitraum", vzkdbm_FreierZeitraum, EntryKind::Zeitraum},
};

// The long-captioned modes whose entry first widens the middle button to 100.
bool wideCaption(TvzkDatumButtonModus mode)
{
    return mode == vzkdbm_02terbis01ter || mode == vzkdbm_12Monate || mode == vzkdbm_13Monate ||
           mode == vzkdbm_15terbis14ter;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // A click leaves the keyboard focus in the field where the user was typing.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(hint);
    return button;
}

}  // namespace

// Only FDatum is set here. SetDatum does not run, so the middle button reads "Heute" and the
// period is not worked out until a mode or date is set.
TvzkDatumButton::TvzkDatumButton(QWidget *parent)
    : QWidget(parent),
      bb_Zurueck(makeButton(this, QStringLiteral("bb_Zurueck"), QStringLiteral("<"), QStringLiteral("Zurück"))),
      bb_Heute(makeButton(this, QStringLiteral("bb_Heute"), QStringLiteral("Heute"), QStringLiteral("Heute"))),
      bb_Vor(makeButton(this, QStringLiteral("bb_Vor"), QStringLiteral(">"), QStringLiteral("Vor"))),
      pm_Zeitraum(new QMenu(this)),
      FDatum(GetSystemdatum())
{
    pm_Zeitraum->setObjectName(QStringLiteral("pm_Zeitraum"));
    connect(bb_Zurueck, &QPushButton::clicked, this, guarded([this](bool) { ZurueckClick(); }));
    connect(bb_Vor, &QPushButton::clicked, this, guarded([this](bool) { VorClick(); }));
    connect(bb_Heute, &QPushButton::clicked, this, guarded([this](bool) { HeuteClick(); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Forms that offer no period show no menu.
        if (FZeitraumMenu)
            pm_Zeitraum->popup(mapToGlobal(pos));
    });
    for (QPushButton *button : {bb_Zurueck, bb_Heute, bb_Vor}) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, button](const QPoint &pos) {
            // The position arrives relative to the button, but the handler above maps it from this
            // control. Without the conversion the menu would open too far left by the button's x
            // offset.
            emit customContextMenuRequested(button->mapTo(this, pos));
        });
    }
    BuildMenu();
    // The height must be fixed first, because SetBBHeuteWidth adds two button widths taken from
    // height(): 2 * 24 = 48.
    setFixedHeight(24);
    SetBBHeuteWidth(FBBHeuteWidth);
}

void TvzkDatumButton::BuildMenu()
{
    // An action group is exclusive by default, so choosing one entry removes the mark from the
    // previous one.
    auto *group = new QActionGroup(this);
    for (const MenuEntry &entry : MenuEntries) {
        QAction *action = pm_Zeitraum->addAction(QString::fromUtf16(entry.text));
        action->setCheckable(true);
        action->setChecked(entry.mode == FAnzeigeModus);
        group->addAction(action);
        const TvzkDatumButtonModus mode = entry.mode;
        connect(action, &QAction::triggered, this, guarded([this, mode](bool) {
            // Only a choice from the menu widens the button; setting the mode from code does not.
            // The 100 stays when a mode with a shorter caption follows.
            if (wideCaption(mode) && FBBHeuteWidth < 100)
                SetBBHeuteWidth(100);
            if (mode == vzkdbm_FreierZeitraum)
                FreierZeitraumClick();
            else
                SetAnzeigeModus(mode);
        }));
        FModusActions.append({action, mode});
    }
    UpdateMenuVisibility();
}

// FZeitraumMenu is the master switch: when it is off, each entry is hidden whatever the other two
// switches say.
void TvzkDatumButton::UpdateMenuVisibility()
{
    for (qsizetype i = 0; i < FModusActions.size(); ++i) {
        switch (MenuEntries[i].kind) {
        case EntryKind::OhneZeitraum:
            FModusActions[i].first->setVisible(FZeitraumMenu && FOhneZeitraumErlaubt);
            break;
        case EntryKind::Zeitraum:
            FModusActions[i].first->setVisible(FZeitraumMenu);
            break;
        case EntryKind::AbHeute:
            FModusActions[i].first->setVisible(FZeitraumMenu && FAbHeuteMenu);
            break;
        }
    }
}

void TvzkDatumButton::SetZeitraumMenu(bool Value)
{
    FZeitraumMenu = Value;
    UpdateMenuVisibility();
}

void TvzkDatumButton::SetOhneZeitraumErlaubt(bool Value)
{
    FOhneZeitraumErlaubt = Value;
    UpdateMenuVisibility();
}

void TvzkDatumButton::SetAbHeuteMenu(bool Value)
{
    FAbHeuteMenu = Value;
    UpdateMenuVisibility();
}

void TvzkDatumButton::SetAnzeigeModus(TvzkDatumButtonModus Value)
{
    FAnzeigeModus = Value;
    bb_Zurueck->setEnabled(steps(Value));
    bb_Vor->setEnabled(steps(Value));
    for (const auto &[action, mode] : FModusActions)
        action->setChecked(mode == Value);
    // The period is rebuilt around AktDatum(), so the date shown before is lost. A caller that
    // wants to keep or restore a date must call SetDatum after this.
    SetDatum(AktDatum());
}

// Runs completely even when the date is unchanged, so OnDatumChanged fires on repeated calls too.
// Von and Bis are both inclusive; a single day has Von equal to Bis.
void TvzkDatumButton::SetDatum(TDateTime d)
{
    d = d.datePart();
    QString caption;
    switch (FAnzeigeModus) {
    case vzkdbm_Nop:
        FDatum = d;
        Von = TDateTime();
        Bis = TDateTime();
        caption = QStringLiteral("Alles");
        break;
    case vzkdbm_Tag:
        FDatum = d;
        Von = d;
        Bis = d;
        caption = dateText(d);
        break;
    case vzkdbm_Woche:
        FDatum = d;
        Von = WochenAnfang(d);
        Bis = Von + 6;
        caption = KalenderwocheTextSep(QStringLiteral(".KW "), d);
        break;
    case vzkdbm_Monat:
        FDatum = d;
        Von = MonatAnfang(d);
        Bis = MonatEnde(d);
        caption = MonatJahrText(d);
        break;
    case vzkdbm_Quartal:
        FDatum = d;
        Von = QuartalAnfang(d);
        Bis = QuartalEnde(d);
        caption = QuartalTextSep(QStringLiteral("/"), d);
        break;
    case vzkdbm_Halbjahr:
        FDatum = d;
        Von = HalbjahrAnfang(d);
        Bis = HalbjahrEnde(d);
        caption = HalbjahrTextSep(QStringLiteral(".HJ "), d);
        break;
    case vzkdbm_Jahr:
        FDatum = d;
        Von = JahrAnfang(d);
        Bis = JahrEnde(d);
        caption = yearText(d);
        break;
    case vzkdbm_KitaJahr:
        FDatum = d;
        Von = KitajahrAnfang(d);
        Bis = KitajahrEnde(d);
        caption = KitajahrText(d);
        break;
    case vzkdbm_12Monate:
    case vzkdbm_13Monate: {
        const int months = FAnzeigeModus == vzkdbm_12Monate ? 12 : 13;
        // Here d lies in the last month of the span, and FDatum becomes its first day, not d. With
        // 12 months, 15.03.2024 goes back 11 months from 01.03.2024 to 01.04.2023, and Bis is
        // 31.03.2024. With 13 months the span starts on 01.03.2023.
        FDatum = incMonth(MonatAnfang(d), 1 - months);
        Von = FDatum;
        Bis = incMonth(FDatum, months) - 1;
        caption = months == 12 ? ZwoelfMonateTextKurz(FDatum) : DreizehnMonateTextKurz(FDatum);
        break;
    }
    case vzkdbm_KitaHalbJahr:
        FDatum = d;
        Von = KitaHalbjahrAnfang(d);
        Bis = KitaHalbjahrEnde(d);
        caption = KitaHalbjahrText(d);
        break;
    case vzkdbm_FreierZeitraum:
        // Von and Bis are left as the dialog filled them; d does not affect the span.
        FDatum = d;
        caption = dateText(Von) + u'-' + dateText(Bis);
        break;
    case vzkdbm_02terbis01ter:
    case vzkdbm_15terbis14ter: {
        const int first = FAnzeigeModus == vzkdbm_02terbis01ter ? 2 : 15;
        FDatum = d;
        // A day before the first day of the period still belongs to the one begun in the previous
        // month. For 15 to 14, 10.03.2024 gives 15.02.2024 to 14.03.2024; for 2 to 1, 01.03.2024
        // gives 02.02.2024 to 01.03.2024.
        const TDateTime monthStart = TagVon(d) >= first ? MonatAnfang(d) : incMonth(MonatAnfang(d), -1);
        Von = monthStart + (first - 1);
        Bis = incMonth(Von, 1) - 1;
        caption = dateText(Von) + u'-' + dateText(Bis);
        break;
    }
    default: {
        const AbHeute *entry = abHeute(FAnzeigeModus);
        // The passed date is ignored, as these spans start at AktDatum(). No day is taken off the
        // end: one month from 01.03.2024 ends on 01.04.2024.
        FDatum = AktDatum();
        Von = FDatum;
        Bis = entry->months == 0 ? FDatum + 7 : incMonth(FDatum, entry->months);
        caption = QString::fromUtf16(entry->caption);
        break;
    }
    }
    bb_Heute->setText(caption);
    // With the font size switched on the control fits its caption; a longer one widens it.
    if (vzkFontSizeEnabled() && bb_Heute->fontMetrics().horizontalAdvance(caption) + 16 > FBBHeuteWidth)
        AdjustWidth();
    if (OnDatumChanged && !FLoading) {
        // The handler receives a local copy, so changing it cannot alter FDatum. Caption, Von and
        // Bis are already up to date at this point.
        TDateTime value = FDatum;
        OnDatumChanged(value);
    }
}

// Gives the date that rebuilds the same period when passed to SetDatum in the same mode. For 12
// months from 01.04.2023 to 31.03.2024, passing FDatum instead would yield 01.05.2022 to
// 30.04.2023.
TDateTime TvzkDatumButton::SettingsDatum() const
{
    // The 12- and 13-month periods are built from a date of their last month.
    if (FAnzeigeModus == vzkdbm_12Monate || FAnzeigeModus == vzkdbm_13Monate)
        return Bis;
    return FDatum;
}

void TvzkDatumButton::Schritt(int Direction)
{
    switch (FAnzeigeModus) {
    case vzkdbm_Tag:
        SetDatum(FDatum + Direction);
        break;
    case vzkdbm_Woche:
        SetDatum(FDatum + 7 * Direction);
        break;
    case vzkdbm_Monat:
    case vzkdbm_02terbis01ter:
    case vzkdbm_15terbis14ter:
        // Clamping never brings the day below 28, so a late date stays past the 2nd and the 15th
        // and no period is skipped or repeated.
        SetDatum(incMonth(FDatum, Direction));
        break;
    case vzkdbm_Quartal:
        SetDatum(incMonth(FDatum, 3 * Direction));
        break;
    case vzkdbm_Halbjahr:
        SetDatum(incMonth(FDatum, 6 * Direction));
        break;
    case vzkdbm_Jahr:
    case vzkdbm_KitaJahr:
        SetDatum(incMonth(FDatum, 12 * Direction));
        break;
    case vzkdbm_12Monate:
        // Steps from Bis, because SetDatum expects a date in the last month. From 31.03.2024 one
        // step forward gives 31.03.2025, hence 01.04.2024 to 31.03.2025, directly after the old
        // span.
        SetDatum(incMonth(Bis, 12 * Direction));
        break;
    case vzkdbm_13Monate:
        SetDatum(incMonth(Bis, 13 * Direction));
        break;
    case vzkdbm_KitaHalbJahr:
        SetDatum(KitaHalbjahrVerschieben(Direction, FDatum));
        break;
    default:
        break;
    }
}

void TvzkDatumButton::ZurueckClick()
{
    Schritt(-1);
}

void TvzkDatumButton::VorClick()
{
    Schritt(1);
}

// In the free period mode there is no current period to return to, so the middle button opens the
// dialog for new limits instead.
void TvzkDatumButton::HeuteClick()
{
    if (FAnzeigeModus != vzkdbm_FreierZeitraum)
        SetDatum(GetSystemdatum());
    else if (ZeitraumDialog())
        SetDatum(Von);
}

// The dialog comes first, so Von and Bis are already filled when the mode changes. Once loaded,
// OnDatumChanged fires twice: from SetAnzeigeModus with AktDatum() and then with Von as the date.
void TvzkDatumButton::FreierZeitraumClick()
{
    if (!ZeitraumDialog())
        return;
    SetAnzeigeModus(vzkdbm_FreierZeitraum);
    SetDatum(Von);
}

bool TvzkDatumButton::ZeitraumDialog()
{
    return EingabeVonBis()->ExecuteVonBis(Von, Bis);
}

QString TvzkDatumButton::GetAnzeigeText() const
{
    return bb_Heute->text();
}

QString TvzkDatumButton::GetVonBisText() const
{
    return dateText(Von) + QStringLiteral(" - ") + dateText(Bis);
}

QString TvzkDatumButton::GetBeschreibung() const
{
    switch (FAnzeigeModus) {
    case vzkdbm_Tag:
        return QStringLiteral("am ") + dateText(FDatum);
    case vzkdbm_Woche:
        return QStringLiteral("in der Woche ") + KalenderwocheText(FDatum);
    case vzkdbm_Monat:
        return QStringLiteral("im Monat ") + MonatNameJahrText(FDatum);
    case vzkdbm_Quartal:
        return QStringLiteral(" im ") + QuartalText(FDatum);
    case vzkdbm_Halbjahr:
        return QStringLiteral(" im ") + HalbjahrText(FDatum);
    case vzkdbm_Jahr:
        return QStringLiteral("im Jahr ") + yearText(FDatum);
    case vzkdbm_KitaJahr:
        return QStringLiteral("im Kindergartenjahr ") + KitajahrText(FDatum);
    case vzkdbm_12Monate:
        // FDatum is the first day of the span in this mode, and the text is built from that start,
        // as in SetDatum.
        return QStringLiteral("im Zeitraum ") + ZwoelfMonateText(FDatum);
    case vzkdbm_13Monate:
        return QStringLiteral("im Zeitraum ") + DreizehnMonateText(FDatum);
    case vzkdbm_KitaHalbJahr:
        return QStringLiteral("im Kindergartenhalbjahr ") + KitaHalbjahrText(FDatum);
    case vzkdbm_02terbis01ter:
    case vzkdbm_15terbis14ter:
        return QStringLiteral("im Zeitraum ") + dateText(Von) + u'-' + dateText(Bis);
    case vzkdbm_Nop:
    case vzkdbm_FreierZeitraum:
        return QString();
    default:
        return QString::fromUtf16(abHeute(FAnzeigeModus)->caption);
    }
}

QString TvzkDatumButton::GetKurzText() const
{
    switch (FAnzeigeModus) {
    case vzkdbm_Tag:
        return dateText(FDatum);
    case vzkdbm_Woche:
        return KalenderwocheText(FDatum);
    case vzkdbm_Monat:
        return MonatNameJahrText(FDatum);
    case vzkdbm_Quartal:
        return QuartalText(FDatum);
    case vzkdbm_Halbjahr:
        return HalbjahrText(FDatum);
    case vzkdbm_Jahr:
        return QStringLiteral("Jahr ") + yearText(FDatum);
    case vzkdbm_KitaJahr:
        return QStringLiteral("Kindergartenjahr ") + KitajahrText(FDatum);
    case vzkdbm_12Monate:
        return ZwoelfMonateText(FDatum);
    case vzkdbm_13Monate:
        return DreizehnMonateText(FDatum);
    case vzkdbm_KitaHalbJahr:
        return QStringLiteral("Kindergartenhalbjahr ") + KitaHalbjahrText(FDatum);
    case vzkdbm_02terbis01ter:
    case vzkdbm_15terbis14ter:
        return GetVonBisText();
    case vzkdbm_Nop:
    case vzkdbm_FreierZeitraum:
        return QString();
    default:
        // Trimming removes the blank at the end of the "7 Tage ab heute " caption.
        return QString::fromUtf16(abHeute(FAnzeigeModus)->caption).trimmed();
    }
}

// Value is the nominal width of the middle button; the control adds a square button on each side.
// LayoutButtons takes two pixels off for the gaps, so 100 at height 24 makes the control 148 wide
// and the middle button 98.
void TvzkDatumButton::SetBBHeuteWidth(int Value)
{
    FBBHeuteWidth = Value;
    setFixedWidth(Value + 2 * height());
}

// Measures the caption already on the button, so SetDatum must set the text before calling this. A
// text of 60 pixels gives 76; short ones stop at 48.
void TvzkDatumButton::AdjustWidth()
{
    const int textWidth = bb_Heute->fontMetrics().horizontalAdvance(GetAnzeigeText());
    SetBBHeuteWidth(qMax(48, textWidth + 16));
    setFixedHeight(qMax(24, bb_Heute->fontMetrics().height() + 8));
}

void TvzkDatumButton::LayoutButtons()
{
    const int h = height();
    bb_Zurueck->setGeometry(0, 0, h, h);
    bb_Vor->setGeometry(width() - h, 0, h, h);
    bb_Heute->setGeometry(h + 1, 0, width() - 2 * h - 2, h);
}

void TvzkDatumButton::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    LayoutButtons();
}

void TvzkDatumButton::showEvent(QShowEvent *e)
{
    // Only the first show does this. The 50 is two buttons of 24 plus the two one-pixel gaps, so
    // the middle button gets exactly FBBHeuteWidth. Clearing FLoading does not itself fire
    // OnDatumChanged; the next SetDatum does.
    if (FLoading) {
        FLoading = false;
        setFixedSize(FBBHeuteWidth + 50, 24);
    }
    QWidget::showEvent(e);
}
