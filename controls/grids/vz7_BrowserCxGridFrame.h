#pragma once

#include "FbGridView.h"
#include "JqnFrame.h"
#include "dcxStyle.h"

#include <QToolButton>

#include <functional>

class FbDataSource;
class QComboBox;
class QWidget;
class TvzkDBKeyComboBox;

// A frame holding one grid over a data source, with its own named cell styles. It makes its
// columns from the store's fields, switches columns between editable and read-only looks and
// exports what it shows to a workbook.
class TvzkBrowserCxGridFrame : public TjqnFrame {
    Q_OBJECT

public:
    explicit TvzkBrowserCxGridFrame(QWidget *parent = nullptr);
    ~TvzkBrowserCxGridFrame() override;

    // The grid and its table view (one widget here).
    FbGridView *gr;
    FbGridView *gv;

    TcxStyle cxStyle_ContentEven, cxStyle_ContentOdd, cxStyle_Normal, cxStyle_ReadOnly, cxStyle_Info,
        cxStyle_Courier, cxStyle_Minus, cxStyle_Plus, cxStyle_Fehler;

    // With a source, the columns are made from its store's fields; without, there are none.
    void SetDataSource(FbDataSource *Value);
    FbDataSource *GetDataSource() const;
    // One column per field of the store, in field order, visible.
    void CreateAllItems();
    // SetColumnReadOnly for every column from the last to the first.
    void SetReadOnly(bool ReadOnly);
    // Not read-only switches the view's editing on; the column's cells take the read-only or
    // normal style and may be edited or not; its title is left-aligned for text columns and
    // right-aligned otherwise.
    void SetColumnReadOnly(int Column, bool ReadOnly);
    // The first column bound to a field named exactly FieldName (case counts); -1 for none.
    int FindColumn(const QString &FieldName) const;
    void SetColumnVisible(const QString &FieldName, bool Visible);
    // A count in the footer under the first visible column.
    void ShowFooterCount();
    void BestFit();
    void BestFitColumns(int MaxWidth);
    void SetOnDblClick(std::function<void()> Event);
    void SetFocus();
    // Proposes a name when FileName is blank (Export_<program>, numbered while such a
    // workbook exists in the documents folder), asks for the .xlsx file ("Speichern als
    // XLS-Datei"), writes the workbook (native values or shown texts) and returns whether
    // the file exists. With ShowResult a missing file is reported, an existing one opened
    // (Open) or reported with its size. A cancelled dialog returns false silently.
    bool ExportXLS(QString &FileName, bool ShowResult, bool Open, bool Native);

    // The content-style request of the view; no style unless set.
    std::function<const FbCellStyle *(int Row, int Column)> OnGetContentStyle;

private:
    void jqnFrameDestroy();
    std::function<void()> FOnDblClick;
    QMetaObject::Connection FDblClick;
};

// --- Grid routines ---------------------------------------------------------------------------

// A record of a view: its row in the view's model.
struct TcxGridRecord {
    const FbGridView *View = nullptr;
    int RecordIndex = 0;
};

// No grouping, titles of auto height; ReadOnly also: no appending, deleting, editing or
// inserting, cancel on exit, delete confirmation. Without ReadOnly the data options stay.
void SetGridViewOptions(FbGridView *View, bool ReadOnly);
void SetBandedGridViewOptions(FbGridView *View, bool ReadOnly);
// A count summary under the column, footer shown.
void SetFooterCount(FbGridView *View, int ItemIndex);
void SetBandedFooterCount(FbGridView *View, int ItemIndex);
// A sum summary (",0.00;-,0.00") under the column, which gets at least 80 pixels; footer shown.
void SetFooterSum(FbGridView *View, int ItemIndex);
// The text of the summary under the column while the footer is shown; empty otherwise, or
// without a summary or value.
void GetFooterSummaryText(const FbGridView *View, int ItemIndex, QString &Text);
// Cell values; NULL gives 0 or the empty text. A value that does not convert raises.
int GetGridValueAsInteger(const FbGridView *View, int ItemIndex, int RecordIndex);
void GetGridValueAsString(const FbGridView *View, int ItemIndex, int RecordIndex, QString &Text);
void GetGridDisplayText(const FbGridView *View, int ItemIndex, int RecordIndex, QString &Text);
int GetRecordValueAsInteger(const TcxGridRecord &Record, int ItemIndex);
// White (0xFFFFFF) for NULL.
int GetRecordValueAsColor(const TcxGridRecord &Record, int ItemIndex);
double GetRecordValueAsFloat(const TcxGridRecord &Record, int ItemIndex);
// FormatNumberOrEmpty: thousands separators, two decimals, empty for 0 and NULL.
void GetRecordValueAsMoneyText(const TcxGridRecord &Record, int ItemIndex, QString &Text);
// The whole grid into a workbook, native values or shown texts; false when the grid has no
// model. Throws EFileError with the reason when the file could not be written; a file of that
// name stays as it was.
bool GridToXLSNative(const QString &FileName, FbGridView *Grid);
bool GridToXLS(const QString &FileName, FbGridView *Grid);
// "Transparent", "MoneyGreen", "SkyBlue", then the 125 colours of red, green and blue from
// 0, 51, 102, 153, 255 (red outermost) named "RGB RRGGBB"; each item's data is its colour.
void FillColorComboBox(QComboBox *Box);
// Every date edit in Control and below takes dates from 01.01.1950 to 01.01.2100 only: a
// date outside (typed, or from the calendar) gives a message and the text stays in the edit
// with the focus, as a text that is no date does with the edit's own conversion message.
// Nothing typed is ever turned into an empty value.
void PrepareDateEdits(QWidget *Control);
// LayoutGroupBox for every group box among Parent's direct children.
void LayoutGroupBoxes(QWidget *Parent);
// Fits a group box's one to three children to its width (key combo box and "..." button,
// two edits as label and edit, ...); other contents stay.
void LayoutGroupBox(QWidget *Box);

// The "..." button beside a data-aware key combo box of record frames, which opens the form
// that adds an entry to the box's code list. Its click runs the stored handler with the
// button as sender; the handler reads Field, KeyComboBox and ListKind from it.
class TvzkSpeedbuttonFuerCB : public QToolButton {
    Q_OBJECT

public:
    explicit TvzkSpeedbuttonFuerCB(QWidget *parent = nullptr);

    using TNotifyEvent = std::function<void(QObject *Sender)>;
    // The field (by name) the new key goes into.
    QString Field;
    TvzkDBKeyComboBox *KeyComboBox = nullptr;
    // The code list: 0 bank codes and account holders, 1 nationality, 2 country of origin,
    // 3 language, 5 denomination.
    int ListKind = 0;
    QString Text;

    void Connect(const QString &Field, TvzkDBKeyComboBox *KeyComboBox, TNotifyEvent OnClick, int ListKind);

private:
    TNotifyEvent FOnClick;
};
