#include "am_MitarbeiterFrame.h"

#include "FbGridView.h"
#include "dm_Datenbank.h"
#include "vz7_BrowserCxPanel.h"
#include "vz7_fib.h"

#include <QEvent>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

Tam_MitarbeiterFrame::Tam_MitarbeiterFrame(QWidget *TabSheet) : Td_FrameBrowserCxPanel(TabSheet)
{
    bp->SetPanelButtonVisible(true);
}

void Tam_MitarbeiterFrame::showEvent(QShowEvent *e)
{
    Td_FrameBrowserCxPanel::showEvent(e);
    KnopfleisteAnpassen();
}

void Tam_MitarbeiterFrame::changeEvent(QEvent *e)
{
    Td_FrameBrowserCxPanel::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        KnopfleisteAnpassen();
        SpaltenEinpassen();
    }
}

void Tam_MitarbeiterFrame::SpaltenEinpassen()
{
    // At most 100 pixels a column at the standard font, ten average characters at a larger one.
    bp->BestFitColumns(std::max(100, 10 * bp->View()->fontMetrics().averageCharWidth()));
}

void Tam_MitarbeiterFrame::KnopfleisteAnpassen()
{
    const auto reihe = [](std::initializer_list<QToolButton *> Knoepfe, int Hoehe) {
        int x = 5;
        for (QToolButton *knopf : Knoepfe) {
            if (knopf->isHidden())
                continue;
            const int breite = std::max(80, knopf->sizeHint().width());
            knopf->setGeometry(x, 0, breite, Hoehe);
            x += breite + 5;
        }
        return x;
    };
    const int hoehe = std::max(24, bp->NewButton()->sizeHint().height());
    reihe({bp->NewButton(), bp->EditButton(), bp->DeleteButton()}, hoehe);
    QWidget *rechts = bp->RightBar();
    rechts->setFixedSize(reihe({bp->OKButton(), bp->CancelButton()}, hoehe), hoehe);
    bp->BottomPanel()->setFixedHeight(hoehe);
    rechts->move(bp->BottomPanel()->width() - rechts->width(), 0);
}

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
