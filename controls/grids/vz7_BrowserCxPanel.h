#pragma once

#include "vz7_BrowserCxGridFrame.h"
#include "vz7_BrowserPanelBase.h"

// The browse panel around the grid frame: adds the workbook export (two popup items, shown
// texts and native values), the content styles and a new set of columns whenever the store
// changes to browse state after the source was set or the store was closed.
class TvzkBrowserCxPanel : public TvzkCustomBrowserPanel {
    Q_OBJECT

public:
    explicit TvzkBrowserCxPanel(QWidget *parent = nullptr);

    TvzkBrowserCxGridFrame *GridFrame() const { return FFrame; }
    FbGridView *Grid() const { return FFrame->gr; }
    FbGridView *View() const { return FFrame->gv; }

    // Fired with the panel after the columns were made anew.
    TNotifyEvent OnAfterCreateAllItems;
    // Answers the view's content-style request; unassigned: no style.
    std::function<const FbCellStyle *(int Row, int Column)> OnGetContentStyle;
    // Replaces the built-in export of both workbook items; the shown-texts item is visible
    // exactly while it is assigned.
    void SetOnXLSClick(TNotifyEvent Event);
    // Kept, without effect.
    std::function<QColor(QObject *Sender)> OnGetColor;
    std::function<QColor(QObject *Sender, int DataCol)> OnGetColorDataCol;

    QColor ColorNormal() const { return FFrame->cxStyle_Normal.Color; }
    void SetColorNormal(const QColor &Value);
    QColor ColorReadOnly() const { return FFrame->cxStyle_ReadOnly.Color; }
    void SetColorReadOnly(const QColor &Value);

    void SetFocus() override;
    void BestFit();
    void BestFitColumns(int MaxWidth);
    void ShowFooterCount();
    int FindColumn(const QString &FieldName) const;
    void SetColumnVisible(const QString &FieldName, bool Visible);
    void SetColumnVisibleByName(const QString &FieldName, bool Visible);
    void ResizeButtons();
    // Caption and grid in the point size Size, then ResizeButtons.
    void ApplyFontSize(int Size);
    bool ExportXLS(QString &FileName, bool ShowResult, bool Open, bool Native);

    QAction *XLSItem() const { return FXLSItem; }
    QAction *XLSNativeItem() const { return FXLSNativeItem; }

protected:
    void ApplyGridMode() override;
    void GridReadOnlyChanged() override;
    void GridSetDataSource(FbDataSource *Value) override;
    void GridStateChanged(FbDataSetState State) override;
    bool RefreshesDetail() const override { return true; }

private:
    void XLSClick(QObject *Sender, bool Native);

    TvzkBrowserCxGridFrame *FFrame;
    QAction *FXLSItem;
    QAction *FXLSNativeItem;
    TNotifyEvent FOnXLSClick;
    bool FColumnsPending = false;
};
