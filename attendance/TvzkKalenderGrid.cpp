/*
 * Lays a calendar period out as grid cells, with a layout of rows, columns and titles for each
 * mode. The setters all go through Einstellen, which sizes the grid and lets SetDatumIntern work
 * out the period FVon to FBis, the titles and the current cell. Painting and hints go the other
 * way: CellToDate turns a cell into a date, and Tag supplies the day's data for it. A cell chosen
 * by the user writes its date back to FDatum in ZelleWaehlen, and FIntern keeps that from
 * happening when the grid itself moves the current cell.
 */
#include "TvzkKalenderGrid.h"

#include <QFontMetrics>

namespace {

// Changes 0 to 7 so that Sunday ends the week. The result serves directly as a column number.
int WochentagSonntag7(TDateTime Datum)
{
    const int w = WochentagNr(Datum);
    return w == 0 ? 7 : w;
}

QString Z2(int Value)
{
    return QStringLiteral("%1").arg(Value, 2, 10, QLatin1Char('0'));
}

}  // namespace

TvzkKalenderGrid::TvzkKalenderGrid(QWidget *parent) : TvzkTagesGrid(parent), FBundesland(blSN)
{
    SetColCount(32);
    SetRowCount(13);
    OnGetHint = [this](int aCol, int aRow, QString &aText) { StandardHint(aCol, aRow, aText); };
    FDatum = TDateTime::encodeDate(2000, 1, 1);
    // The values passed are the ones already stored, so without Erzwingen nothing would be set up.
    // Virtual calls made from here still reach this class's versions, not those of a subclass.
    Einstellen(FBundesland, FModus, true, FDatum);
}

void TvzkKalenderGrid::SetBundesland(TBundesLand Value)
{
    if (Value != FBundesland)
        Einstellen(Value, FModus, false, FDatum);
}

void TvzkKalenderGrid::SetModus(TvzkKalenderGridModus Value)
{
    if (Value != FModus)
        Einstellen(FBundesland, Value, false, FDatum);
}

void TvzkKalenderGrid::SetDatum(TDateTime Value)
{
    if (Value != FDatum)
        Einstellen(FBundesland, FModus, false, Value);
}

// Initialisieren must run before SetDatumIntern: a changed count resets the model and loses the
// current cell, and the target cell has to exist before it can be chosen. If only the date
// changes, the layout stays as it is.
void TvzkKalenderGrid::Einstellen(TBundesLand Bundesland, TvzkKalenderGridModus Modus, bool Erzwingen, TDateTime Datum)
{
    if (Erzwingen || Bundesland != FBundesland || Modus != FModus) {
        FBundesland = Bundesland;
        FModus = Modus;
        Initialisieren();
        SetDatumIntern(Datum);
        if (!Erzwingen)
            Neuzeichnen();
    } else if (Datum != FDatum) {
        SetDatumIntern(Datum);
        Neuzeichnen();
    }
}

// An unset date is the answer for fixed cells and for cells without a day; GetCellText and
// StandardHint test for it.
TDateTime TvzkKalenderGrid::CellToDate(int ACol, int ARow) const
{
    if (ACol <= 0 || ARow <= 0)
        return TDateTime();
    const int y = JahrVon(FVon);
    switch (FModus) {
    case TvzkKalenderGridModus::kgmWoche:
        return ACol <= 7 && ARow == 1 ? FVon + (ACol - 1) : TDateTime();
    case TvzkKalenderGridModus::kgmVierWochen:
        // Row 3, column 2 is FVon + 15: one day plus two full weeks.
        return ACol <= 7 && ARow <= 4 ? FVon + (ACol - 1 + (ARow * 7 - 7)) : TDateTime();
    case TvzkKalenderGridModus::kgmJahr2: {
        if (ARow > 12)
            return TDateTime();
        const TDateTime m = MonateAddieren(ARow - 1, FVon);
        const int w = WochentagSonntag7(m);
        // Each month starts in the column of its first weekday. If the 1st is a Wednesday, w is 3
        // and 31 days fill columns 3 to 33.
        return ACol >= w && ACol < w + TageImMonat(m) ? m + (ACol - w) : TDateTime();
    }
    case TvzkKalenderGridModus::kgmJahr08: {
        if (ARow > 12)
            return TDateTime();
        // Rows 1 to 5 are August to December of the starting year, rows 6 to 12 January to July of
        // the next.
        const int monat = ARow <= 5 ? ARow + 7 : ARow - 5;
        const int jahr = ARow <= 5 ? y : y + 1;
        return ACol <= TageImMonatJM(jahr, monat) ? TDateTime::encodeDate(jahr, monat, ACol) : TDateTime();
    }
    case TvzkKalenderGridModus::kgmJahr:
    case TvzkKalenderGridModus::kgmTag:
        if (ARow > 12)
            return TDateTime();
        // The month's length is tested first, so encodeDate is never asked for a date such as 30
        // February.
        return ACol <= TageImMonatJM(y, ARow) ? TDateTime::encodeDate(y, ARow, ACol) : TDateTime();
    }
    return TDateTime();
}

void TvzkKalenderGrid::ZeitraumText(QString &Text) const
{
    Text = FVon.toDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
           + FBis.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

void TvzkKalenderGrid::WochentagKurz(int Index, QString &Text)
{
    Text = Index >= 0 && Index <= 7 ? WochentagNamenKurz[Index] : QString();
}

void TvzkKalenderGrid::WochentagLang(int Index, QString &Text)
{
    Text = Index >= 0 && Index <= 7 ? WochentagNamenLang[Index] : QString();
}

void TvzkKalenderGrid::MonatName(int Index, QString &Text)
{
    // Months count from 1 but the name table from 0, so 1 reads MonatNamen[0].
    Text = Index >= 1 && Index <= 12 ? MonatNamen[Index - 1] : QString();
}

// In each mode the counts come before the sizes, because a width set for a column that does not
// exist yet is lost and a reset can undo sizes already set.
void TvzkKalenderGrid::Initialisieren()
{
    const QFontMetrics fm(font());
    const int hg = fm.height() + 4;
    const int m = fm.horizontalAdvance(u'M');
    const int w999 = fm.horizontalAdvance(QStringLiteral("999")) + 4;
    // Starts at 1 to leave the fixed column alone; count includes that column, so 8 sets columns 1
    // to 7.
    auto spalten = [this](int count, int width) {
        for (int c = 1; c < count; ++c)
            SetColWidth(c, width);
    };
    switch (FModus) {
    case TvzkKalenderGridModus::kgmTag:
        SetColCount(2);
        SetRowCount(2);
        spalten(2, 20 * m);
        SetRowHeight(0, 3 * fm.height() + 4);
        SetRowHeight(1, 24 * (3 * fm.height() + 4));
        break;
    case TvzkKalenderGridModus::kgmWoche:
        SetColCount(8);
        SetRowCount(2);
        spalten(8, 9 * m);
        // The header is three text lines high for the weekday, date and holiday that
        // SetDatumIntern puts into each title.
        SetRowHeight(0, 3 * fm.height() + 4);
        SetRowHeight(1, 12 * (3 * fm.height() + 4));
        break;
    case TvzkKalenderGridModus::kgmVierWochen:
        SetColCount(8);
        SetRowCount(5);
        spalten(8, 9 * m);
        SetRowHeight(0, hg);
        for (int r = 1; r < 5; ++r)
            SetRowHeight(r, 3 * hg);
        break;
    case TvzkKalenderGridModus::kgmJahr2:
        // A month of 31 days beginning on a Sunday fills columns 7 to 37; the fixed column makes
        // 38.
        SetColCount(38);
        SetRowCount(13);
        spalten(38, w999);
        for (int r = 0; r < 13; ++r)
            SetRowHeight(r, hg);
        SetColWidth(0, 9 * m);
        break;
    case TvzkKalenderGridModus::kgmJahr:
    case TvzkKalenderGridModus::kgmJahr08:
        SetColCount(32);
        SetRowCount(13);
        SetColWidth(0, 9 * m);
        spalten(32, w999);
        for (int r = 0; r < 13; ++r)
            SetRowHeight(r, hg);
        break;
    }
}

void TvzkKalenderGrid::SetDatumIntern(TDateTime Datum)
{
    // The old values decide at the end which callbacks are due.
    const TDateTime altVon = FVon, altBis = FBis, altDatum = FDatum;
    FDatum = Datum;
    // The empty first entry stands for the corner, so titles are read with the grid's own row and
    // column numbers.
    FSpaltenTitel = {QString()};
    FZeilenTitel = {QString()};
    // Without a date the period is still built, around 1 January 2000, but FDatum stays unset and
    // no cell is chosen.
    const TDateTime d = Datum.isSet() ? Datum.datePart() : TDateTime::encodeDate(2000, 1, 1);
    switch (FModus) {
    case TvzkKalenderGridModus::kgmTag:
        FVon = FBis = d;
        FSpaltenTitel.append(d.toDate().toString(QStringLiteral("dd.MM.yyyy")));
        FZeilenTitel.append(QString());
        break;
    case TvzkKalenderGridModus::kgmWoche: {
        FVon = WochenAnfang(d);
        FBis = FVon + 6;
        for (int i = 1; i <= 7; ++i) {
            const TvzkKalendertagObj tag(FBundesland, FVon + (i - 1));
            FSpaltenTitel.append(WochentagNamenLang[i] + u';' + tag.DateText + u';' + tag.HolidayName + u';');
        }
        FZeilenTitel.append(TvzkKalendertagObj(FBundesland, FVon).WeekText);
        break;
    }
    case TvzkKalenderGridModus::kgmVierWochen:
        // Starts with the week that holds the 1st and moves on by whole weeks until the date falls
        // within the 28 days. For 31 May 2021 the start goes from 26 April over 3 May to 10 May,
        // and the period ends on 6 June.
        FVon = WochenAnfang(MonatAnfang(d));
        while (d >= FVon + 28)
            FVon = FVon + 7;
        FBis = FVon + 27;
        for (int i = 1; i <= 7; ++i)
            FSpaltenTitel.append(WochentagNamenLang[i]);
        for (int i = 1; i <= 4; ++i)
            FZeilenTitel.append(TvzkKalendertagObj(FBundesland, FVon + 7 * (i - 1)).WeekText);
        break;
    case TvzkKalenderGridModus::kgmJahr:
    case TvzkKalenderGridModus::kgmJahr2:
        FVon = JahrAnfang(d);
        FBis = JahrEnde(d).datePart();
        if (FModus == TvzkKalenderGridModus::kgmJahr)
            for (int i = 1; i <= 31; ++i)
                FSpaltenTitel.append(Z2(i));
        else
            for (int i = 1; i <= 37; ++i)
                FSpaltenTitel.append(WochentagNamenKurz[i % 7 == 0 ? 7 : i % 7]);
        for (int i = 0; i < 12; ++i)
            FZeilenTitel.append(MonatNamen[i]);
        break;
    case TvzkKalenderGridModus::kgmJahr08:
        FVon = TDateTime::encodeDate(JahrVon(d), 8, 1);
        // Before August the period began in the previous year: 15 March 2024 gives 1 August 2023
        // to 31 July 2024.
        if (FVon > d)
            FVon = TDateTime::encodeDate(JahrVon(d) - 1, 8, 1);
        FBis = MonateAddieren(12, FVon) - 1;
        for (int i = 1; i <= 31; ++i)
            FSpaltenTitel.append(Z2(i));
        for (int i = 1; i <= 12; ++i)
            FZeilenTitel.append(MonatNamen[(i + 6) % 12]);
        break;
    }
    if (Datum.isSet() && d >= FVon && d <= FBis) {
        const int monat = MonatVon(d), tag = TagVon(d);
        int col = 0, row = 0;
        switch (FModus) {
        case TvzkKalenderGridModus::kgmTag:
            col = row = 1;
            break;
        case TvzkKalenderGridModus::kgmWoche:
            col = int(d - FVon) + 1;
            row = 1;
            break;
        case TvzkKalenderGridModus::kgmVierWochen: {
            // For n = 16 this gives column 3 and row 3, which CellToDate turns back into FVon +
            // 16.
            const int n = int(d - FVon);
            col = n % 7 + 1;
            row = n / 7 + 1;
            break;
        }
        case TvzkKalenderGridModus::kgmJahr:
            row = monat;
            col = tag;
            break;
        case TvzkKalenderGridModus::kgmJahr2:
            row = monat;
            // In a month that begins on a Wednesday the 10th lands in column 3 + 10 - 1 = 12.
            col = WochentagSonntag7(MonatAnfang(d)) + tag - 1;
            break;
        case TvzkKalenderGridModus::kgmJahr08:
            row = monat >= 8 ? monat - 7 : monat + 5;
            col = tag;
            break;
        }
        // SetCurrentCell leads to ZelleWaehlen, which would overwrite FDatum and call
        // OnDatumChanged. The flag holds that back, so the change is reported once, below.
        if (!FIntern) {
            FIntern = true;
            SetCurrentCell(col, row);
            FIntern = false;
        }
    }
    // The callbacks come last, when period, titles and current cell agree, so a handler can read
    // them all. The period is reported before the date.
    if (FVon != altVon || FBis != altBis) {
        Zaehlen();
        if (OnZeitraumChanged)
            OnZeitraumChanged(this);
    }
    if (FDatum != altDatum && OnDatumChanged)
        OnDatumChanged(this);
}

void TvzkKalenderGrid::Zaehlen()
{
    // The counters are emptied first because ZaehleTag is called anew for each day from FVon to
    // FBis, both included.
    ZaehlerLeeren();
    TvzkKalenderTagRecord rec;
    for (TDateTime d = FVon; d <= FBis; d = d + 1) {
        FillKalenderTagRecord(FBundesland, rec, d);
        ZaehleTag(rec);
    }
}

const TvzkKalendertagObj *TvzkKalenderGrid::GetKalendertag(TDateTime)
{
    // Null makes Tag build the day itself.
    return nullptr;
}

// A day built here belongs to Eigener, so the returned pointer is valid only while the caller
// keeps that variable. A day from GetKalendertag leaves Eigener empty and is not owned by the
// caller.
const TvzkKalendertagObj *TvzkKalenderGrid::Tag(TDateTime Datum, std::unique_ptr<TvzkKalendertagObj> &Eigener)
{
    if (const TvzkKalendertagObj *tag = GetKalendertag(Datum))
        return tag;
    Eigener = std::make_unique<TvzkKalendertagObj>(FBundesland, Datum);
    return Eigener.get();
}

void TvzkKalenderGrid::GetCellText(int ACol, int ARow, QString &Text, int &Vordergrund, int &Hintergrund)
{
    const TDateTime d = CellToDate(ACol, ARow);
    Hintergrund = d.isSet() ? FarbeWerktagHG : FarbeFalschesDatumHG;
    Vordergrund = d.isSet() ? FarbeWerktagVG : FarbeFalschesDatumVG;
    Text.clear();
    if (ACol == 0) {
        Text = ARow < FZeilenTitel.size() ? FZeilenTitel.at(ARow) : QString();
        return;
    }
    if (ARow == 0) {
        Text = ACol < FSpaltenTitel.size() ? FSpaltenTitel.at(ACol) : QString();
        return;
    }
    // Cells without a day are passed on too, with an unset date, so a handler must test it before
    // using it. Tagesfarben comes afterwards and receives the handler's colours.
    if (OnGetText)
        OnGetText(this, d, Text, Vordergrund, Hintergrund);
    if (!d.isSet())
        return;
    std::unique_ptr<TvzkKalendertagObj> eigener;
    Tagesfarben(*Tag(d, eigener), Vordergrund, Hintergrund);
}

void TvzkKalenderGrid::StandardHint(int ACol, int ARow, QString &Text)
{
    Text.clear();
    const TDateTime d = CellToDate(ACol, ARow);
    if (!d.isSet())
        return;
    std::unique_ptr<TvzkKalendertagObj> eigener;
    TagesHint(*Tag(d, eigener), Text);
}

void TvzkKalenderGrid::ZelleWaehlen(int ACol, int ARow, bool &CanSelect)
{
    // The base call comes before the FIntern test because the header marking has to follow the
    // grid's own moves as well.
    TvzkTagesGrid::ZelleWaehlen(ACol, ARow, CanSelect);
    if (FIntern)
        return;
    // Choosing a cell without a day leaves FDatum unset, and OnDatumChanged is called for that
    // too.
    FDatum = CellToDate(ACol, ARow);
    if (OnDatumChanged)
        OnDatumChanged(this);
}
