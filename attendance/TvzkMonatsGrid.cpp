/*
 * Shows one month as columns of day objects that SetDatum creates and TagObjekt hands out; dates,
 * cell texts, colours and hints of a column all go through that lookup. The caption text of the
 * month doubles as the key of what is built, so another date in the same month only moves the
 * current cell. Rows are added one person at a time by the caller, and OnGetText supplies the
 * names and day entries. Until SetDatum has run there are no day objects.
 */
#include "TvzkMonatsGrid.h"

#include <QFontMetrics>

TvzkMonatsGrid::TvzkMonatsGrid(QWidget *parent) : TvzkTagesGrid(parent), FBundesland(blSN)
{
    FDatum = TDateTime::encodeDate(2000, 1, 1);
    SetRowCount(2);
    Initialisieren();
    OnGetHint = [this](int aCol, int aRow, QString &aText) { StandardHint(aCol, aRow, aText); };
}

void TvzkMonatsGrid::SetBundeslandUndDatum(TBundesLand Bundesland, TDateTime Datum)
{
    FBundesland = Bundesland;
    // Makes the comparison in SetDatum fail, so the days are rebuilt for the new Bundesland even
    // when the month stays the same.
    FMonatText.clear();
    SetDatum(Datum);
}

void TvzkMonatsGrid::SetDatum(TDateTime Value)
{
    FDatum = Value;
    const QString monat = MonatJahrText(Value);
    if (monat != FMonatText) {
        ZaehlerLeeren();
        FVon = MonatAnfang(Value);
        FBis = MonatEnde(Value).datePart();
        FTage.clear();
        FTage.push_back(nullptr);
        for (TDateTime d = FVon; d <= FBis; d = d + 1) {
            FTage.push_back(std::make_unique<TvzkKalendertagObj>(FBundesland, d));
            ZaehleTag(*FTage.back());
        }
        FMonatText = monat;
        // Relies on the count made in the loop: 30 days give 31 columns, column 0 being the names.
        SetColCount(AnzahlTage() + 1);
        Initialisieren();
        if (OnZeitraumChanged)
            OnZeitraumChanged(this);
    }
    const int tag = TagVon(Value);
    if (tag >= 1 && tag <= AnzahlTage())
        SetCurrentCell(tag, std::max(1, Row()));
    Neuzeichnen();
}

void TvzkMonatsGrid::Initialisieren()
{
    SetColWidth(0, std::max(FCol0Width, 16 * QFontMetrics(font()).averageCharWidth()));
}

TDateTime TvzkMonatsGrid::DatumDerSpalte(int ACol) const
{
    const TvzkKalendertagObj *tag = TagObjekt(ACol);
    return tag ? tag->Date : TDateTime();
}

const TvzkKalendertagObj *TvzkMonatsGrid::TagObjekt(int ACol) const
{
    return ACol >= 1 && ACol < int(FTage.size()) ? FTage[ACol].get() : nullptr;
}

void TvzkMonatsGrid::ZeilenLeeren()
{
    FPersonen = 0;
    SetRowCount(2);
}

void TvzkMonatsGrid::ZeileAnfuegen()
{
    ++FPersonen;
    // ZeilenLeeren leaves the header and one row, which the first person takes over; 3 persons
    // therefore end with 4 rows.
    if (FPersonen > 1)
        SetRowCount(RowCount() + 1);
}

void TvzkMonatsGrid::GetCellText(int ACol, int ARow, QString &Text, int &Vordergrund, int &Hintergrund)
{
    TvzkTagesGrid::GetCellText(ACol, ARow, Text, Vordergrund, Hintergrund);
    if (ACol == 0 && ARow == 0) {
        Text = FMonatText;
        return;
    }
    if (ARow == 0) {
        Text = QString::number(ACol);
        return;
    }
    if (ACol == 0) {
        Text.clear();
        if (OnGetText)
            OnGetText(this, ACol, ARow, nullptr, Text, Vordergrund, Hintergrund);
        return;
    }
    Text.clear();
    const TvzkKalendertagObj *tag = TagObjekt(ACol);
    if (!tag)
        return;
    Hintergrund = FarbeWerktagHG;
    Vordergrund = FarbeWerktagVG;
    if (OnGetText)
        OnGetText(this, ACol, ARow, tag, Text, Vordergrund, Hintergrund);
    // Runs after OnGetText, so holiday and weekend colours replace those of the handler.
    Tagesfarben(*tag, Vordergrund, Hintergrund);
}

void TvzkMonatsGrid::StandardHint(int ACol, int, QString &Text)
{
    Text.clear();
    const TvzkKalendertagObj *tag = TagObjekt(ACol);
    if (tag)
        TagesHint(*tag, Text);
}
