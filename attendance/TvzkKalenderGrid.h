#pragma once

// The calendar grid: one day, a week, four weeks or a year (rows are months) as cells.

#include "TDateTime.h"
#include "TvzkTagesGrid.h"

#include <QStringList>

#include <memory>

enum class TvzkKalenderGridModus { kgmTag, kgmWoche, kgmVierWochen, kgmJahr, kgmJahr2, kgmJahr08 };

using TvzkKalenderGridGetText =
    std::function<void(QObject *Sender, TDateTime aDatum, QString &aText, int &aVordergrund, int &aHintergrund)>;

class TvzkKalenderGrid : public TvzkTagesGrid {
    Q_OBJECT
public:
    explicit TvzkKalenderGrid(QWidget *parent = nullptr);

    int FarbeFalschesDatumHG = PlanerFarben::clSilver, FarbeFalschesDatumVG = PlanerFarben::clSilver;
    std::function<void(QObject *Sender)> OnZeitraumChanged;
    std::function<void(QObject *Sender)> OnDatumChanged;
    TvzkKalenderGridGetText OnGetText;

    TBundesLand Bundesland() const { return FBundesland; }
    TvzkKalenderGridModus Modus() const { return FModus; }
    TDateTime Datum() const { return FDatum; }
    void SetBundesland(TBundesLand Value);
    void SetModus(TvzkKalenderGridModus Value);
    void SetDatum(TDateTime Value) override;
    // Sets all three; with Erzwingen always rebuilt, without repaint.
    void Einstellen(TBundesLand Bundesland, TvzkKalenderGridModus Modus, bool Erzwingen, TDateTime Datum);

    // The date of a cell; 0 for a header or a cell that is no date.
    TDateTime CellToDate(int ACol, int ARow) const;
    TDateTime Von() const { return FVon; }
    TDateTime Bis() const { return FBis; }
    void ZeitraumText(QString &Text) const;
    static void WochentagKurz(int Index, QString &Text);
    static void WochentagLang(int Index, QString &Text);
    static void MonatName(int Index, QString &Text);

    void GetCellText(int ACol, int ARow, QString &Text, int &Vordergrund, int &Hintergrund) override;
    void Initialisieren() override;
    // The day object of a date, supplied by a descendant; nullptr: the grid makes its own.
    virtual const TvzkKalendertagObj *GetKalendertag(TDateTime Datum);
    // The hint of a cell: date; long weekday; [holiday;] "Kalenderwoche " + week text.
    void StandardHint(int ACol, int ARow, QString &Text);

protected:
    void ZelleWaehlen(int ACol, int ARow, bool &CanSelect) override;

private:
    void SetDatumIntern(TDateTime Datum);
    void Zaehlen();
    // The day object of Datum: the descendant's or a new one kept in Eigener.
    const TvzkKalendertagObj *Tag(TDateTime Datum, std::unique_ptr<TvzkKalendertagObj> &Eigener);

    TBundesLand FBundesland;
    TvzkKalenderGridModus FModus = TvzkKalenderGridModus::kgmJahr;
    TDateTime FDatum;
    TDateTime FVon, FBis;
    QStringList FSpaltenTitel, FZeilenTitel;
    bool FIntern = false;
};
