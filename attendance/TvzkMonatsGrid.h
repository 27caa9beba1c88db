#pragma once

// The month grid: one row per person, one column per day of the month.

#include "TDateTime.h"
#include "TvzkTagesGrid.h"

#include <memory>
#include <vector>

using TvzkMonatsGridGetText = std::function<void(QObject *Sender, int aCol, int aRow, const TvzkKalendertagObj *aDatum,
                                                 QString &aText, int &aVordergrund, int &aHintergrund)>;

class TvzkMonatsGrid : public TvzkTagesGrid {
    Q_OBJECT
public:
    explicit TvzkMonatsGrid(QWidget *parent = nullptr);

    std::function<void(QObject *Sender)> OnZeitraumChanged;
    TvzkMonatsGridGetText OnGetText;

    TBundesLand Bundesland() const { return FBundesland; }
    void SetBundesland(TBundesLand Value) { FBundesland = Value; }
    int Col_0_Width() const { return FCol0Width; }
    void SetCol_0_Width(int Value) { FCol0Width = Value; }
    TDateTime Datum() const { return FDatum; }
    void SetDatum(TDateTime Value) override;
    void SetBundeslandUndDatum(TBundesLand Bundesland, TDateTime Datum);

    // The date of day column ACol, 0 when there is none.
    TDateTime DatumDerSpalte(int ACol) const;
    TDateTime Von() const { return FVon; }
    TDateTime Bis() const { return FBis; }
    const TvzkKalendertagObj *TagObjekt(int ACol) const;
    void ZeilenLeeren();
    void ZeileAnfuegen();
    int Personenzeilen() const { return FPersonen; }

    void GetCellText(int ACol, int ARow, QString &Text, int &Vordergrund, int &Hintergrund) override;
    // The name column: Col_0_Width, or wider when the font needs room for 16 characters.
    void Initialisieren() override;
    // The hint of a column: date; long weekday; [holiday;] "Kalenderwoche " + week text.
    void StandardHint(int ACol, int ARow, QString &Text);

private:
    TBundesLand FBundesland;
    TDateTime FDatum;
    TDateTime FVon, FBis;
    QString FMonatText;
    int FCol0Width = 200;
    std::vector<std::unique_ptr<TvzkKalendertagObj>> FTage;  // index 0 empty, then day 1..
    int FPersonen = 0;
};
