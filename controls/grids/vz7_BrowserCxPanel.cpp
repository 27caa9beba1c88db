/*
 * Connects the grid frame to the common browse panel: the constructor puts the frame between the
 * two bars and passes its style requests and double clicks on to the panel's own handlers. Source,
 * mode, read-only and state changes arrive through overridden hooks of the base class. Columns
 * follow the store through FColumnsPending, which a new source or a closed store sets and the next
 * browse state clears. Layout and column calls go straight to the frame.
 */
#include "vz7_BrowserCxPanel.h"

#include "EventGuard.h"
#include "vz7_FontSize.h"

#include <QAction>
#include <QLabel>

TvzkBrowserCxPanel::TvzkBrowserCxPanel(QWidget *parent) : TvzkCustomBrowserPanel(parent), FFrame(new TvzkBrowserCxGridFrame(this))
{
    PlaceGrid(FFrame);
    FFrame->OnGetContentStyle = [this](int Row, int Column) -> const FbCellStyle * {
        return OnGetContentStyle ? OnGetContentStyle(Row, Column) : nullptr;
    };
    connect(FFrame->gv, &QAbstractItemView::doubleClicked, this, [this] {
        runGuarded([this] {
            if (OnDblClick)
                OnDblClick(this);
        });
    });
    FXLSItem = new QAction(QStringLiteral("Als XLS-Datei speichern (Angezeigte Daten)"), this);
    FXLSNativeItem = new QAction(QStringLiteral("Als XLS-Datei speichern (Native Format)"), this);
    connect(FXLSItem, &QAction::triggered, this, [this] { XLSClick(FXLSItem, false); });
    connect(FXLSNativeItem, &QAction::triggered, this, [this] { XLSClick(FXLSNativeItem, true); });
    InsertPopupItem(FXLSItem);
    InsertPopupItem(FXLSNativeItem);
    // A virtual call in the base constructor would not reach this class, so the first grid options
    // are set here, once FFrame exists.
    ApplyGridMode();
}

void TvzkBrowserCxPanel::SetOnXLSClick(TNotifyEvent Event)
{
    FOnXLSClick = std::move(Event);
    FXLSItem->setVisible(static_cast<bool>(FOnXLSClick));
}

void TvzkBrowserCxPanel::XLSClick(QObject *Sender, bool Native)
{
    runGuarded([&] {
        // An assigned handler serves both items and learns from Sender which one was clicked;
        // Native reaches only the built-in export.
        if (FOnXLSClick) {
            FOnXLSClick(Sender);
        } else {
            QString fileName;
            FFrame->ExportXLS(fileName, true, true, Native);
        }
        AfterCommand();
    });
}

void TvzkBrowserCxPanel::SetColorNormal(const QColor &Value)
{
    FFrame->cxStyle_Normal.Color = Value;
    // Changing a field of the style tells the view nothing, so the repaint is requested here.
    FFrame->gv->viewport()->update();
}

void TvzkBrowserCxPanel::SetColorReadOnly(const QColor &Value)
{
    FFrame->cxStyle_ReadOnly.Color = Value;
    FFrame->gv->viewport()->update();
}

void TvzkBrowserCxPanel::ApplyGridMode()
{
    SetGridViewOptions(FFrame->gv, IsRowMode() ? true : vzkReadOnly());
}

void TvzkBrowserCxPanel::GridReadOnlyChanged()
{
    FFrame->SetReadOnly(IsRowMode() ? true : vzkReadOnly());
}

void TvzkBrowserCxPanel::GridSetDataSource(FbDataSource *Value)
{
    FColumnsPending = true;
    FFrame->SetDataSource(Value);
}

void TvzkBrowserCxPanel::GridStateChanged(FbDataSetState State)
{
    // Example: Inactive sets the flag, the next Browse makes the columns and clears it, and a
    // later Edit followed by Browse leaves the columns alone.
    if (State == FbDataSetState::Inactive) {
        FColumnsPending = true;
    } else if (State == FbDataSetState::Browse && FColumnsPending) {
        // Cleared first, so that a Browse state reported while the columns are being made does not
        // make them again.
        FColumnsPending = false;
        FFrame->CreateAllItems();
        if (OnAfterCreateAllItems)
            OnAfterCreateAllItems(this);
    }
}

void TvzkBrowserCxPanel::SetFocus()
{
    FFrame->SetFocus();
}

void TvzkBrowserCxPanel::BestFit()
{
    FFrame->BestFit();
}

void TvzkBrowserCxPanel::BestFitColumns(int MaxWidth)
{
    FFrame->BestFitColumns(MaxWidth);
}

void TvzkBrowserCxPanel::ShowFooterCount()
{
    FFrame->ShowFooterCount();
}

int TvzkBrowserCxPanel::FindColumn(const QString &FieldName) const
{
    return FFrame->FindColumn(FieldName);
}

void TvzkBrowserCxPanel::SetColumnVisible(const QString &FieldName, bool Visible)
{
    FFrame->SetColumnVisible(FieldName, Visible);
}

void TvzkBrowserCxPanel::SetColumnVisibleByName(const QString &FieldName, bool Visible)
{
    FFrame->SetColumnVisible(FieldName, Visible);
}

void TvzkBrowserCxPanel::ResizeButtons()
{
    vzkResizeButtonsAfterFontSizeChanging(BottomPanel());
}

void TvzkBrowserCxPanel::ApplyFontSize(int Size)
{
    // The font is copied and only its size changed, so family and weight stay; Qt needs a point
    // size above 0.
    QFont font = CaptionLabel()->font();
    font.setPointSize(Size);
    CaptionLabel()->setFont(font);
    font = FFrame->gr->font();
    font.setPointSize(Size);
    FFrame->gr->setFont(font);
    ResizeButtons();
}

bool TvzkBrowserCxPanel::ExportXLS(QString &FileName, bool ShowResult, bool Open, bool Native)
{
    return FFrame->ExportXLS(FileName, ShowResult, Open, Native);
}
