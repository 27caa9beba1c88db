/*
 * Common base of the lists that show data of one staff member. Zeige sets the person and calls the
 * LoadData of the derived class, which passes its statement to LadeListe; that opens the data,
 * restores the current row and sets up the columns, with Beschriften adding the captions of the
 * derived class.
 */
#include "am_MitarbeiterFrame.h"

#include "FbGridView.h"
#include "dm_Datenbank.h"
#include "vz7_BrowserCxPanel.h"
#include "vz7_fib.h"

#include <QEvent>

#include <algorithm>

Tam_MitarbeiterFrame::Tam_MitarbeiterFrame(QWidget *TabSheet) : Td_FrameBrowserCxPanel(TabSheet)
{
    bp->SetPanelButtonVisible(true);
}

// The width limit depends on the font, so the columns are fitted again when it changes.
void Tam_MitarbeiterFrame::changeEvent(QEvent *e)
{
    Td_FrameBrowserCxPanel::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        SpaltenEinpassen();
}

// With an average character of 8 pixels the limit stays at 100; with 14 it becomes 140.
void Tam_MitarbeiterFrame::SpaltenEinpassen()
{
    // At most 100 pixels a column at the standard font, ten average characters at a larger one.
    bp->BestFitColumns(std::max(100, 10 * bp->View()->fontMetrics().averageCharWidth()));
}

// Showing the same person again does not reload an open list. Id 0 empties it.
void Tam_MitarbeiterFrame::Zeige(int aMitId)
{
    if (!aMitId) {
        MitId = 0;
        dt.close();
        return;
    }
    if (aMitId != MitId || !dt.isOpen()) {
        MitId = aMitId;
        LoadData();
    }
}

void Tam_MitarbeiterFrame::LadeListe(const QString &SQL)
{
    // The id has to be noted before OpenSQL replaces the rows; it is 0 when there was no current
    // row.
    const int id = dt.isOpen() && !dt.eof() ? dt.field(QStringLiteral("ID")).asInt() : 0;
    if (!MitId) {
        dt.close();
        return;
    }
    OpenSQL(dt, SQL);
    if (id)
        dt.locate(QStringLiteral("ID"), {id});
    Td_FrameBrowserCxPanel::LoadData();
    QList<FbColumnDesc> spalten;
    TDatenbank::SetDatasetFormats(dt, spalten);
    // The key columns are loaded for locating and editing but not shown. Beschriften runs
    // afterwards and can still change any column.
    for (FbColumnDesc &spalte : spalten)
        spalte.visible = spalte.fieldName != u"ID" && spalte.fieldName != u"MIT_ID";
    Beschriften(spalten);
    FbGridView *view = bp->View();
    if (FbTableModel *model = view->TableModel()) {
        model->setColumns(spalten);
        for (int c = 0; c < spalten.size(); ++c)
            view->setColumnHidden(c, !spalten.at(c).visible);
    }
    SpaltenEinpassen();
}

// A width of 0, an empty alignment or an empty format keeps the column's present setting. A field
// missing from the list is passed over silently.
void Tam_MitarbeiterFrame::Spalte(QList<FbColumnDesc> &Spalten, const QString &Feld, const QString &Titel, int Breite,
                                  Qt::Alignment Ausrichtung, const QString &Format)
{
    for (FbColumnDesc &spalte : Spalten)
        if (spalte.fieldName == Feld) {
            spalte.caption = Titel;
            if (Breite)
                spalte.width = Breite;
            if (Ausrichtung)
                spalte.alignment = Ausrichtung;
            if (!Format.isEmpty())
                spalte.displayFormat = Format;
        }
}
