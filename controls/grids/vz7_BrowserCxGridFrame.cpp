/*
 * Wraps a grid view in a frame and adds free routines for grid values, footers, export, colour
 * boxes, date edits and group box layout. The frame starts with editing switched off and passes
 * its calls on to the view; setting columns read-only or showing the footer count does nothing
 * until the view has a table model. The typed value readers go through CellField to the store and
 * replace null with a fixed value. Date edits get two range checks, one for dates the edit is
 * about to accept and one for typed text when the focus leaves.
 */
#include "vz7_BrowserCxGridFrame.h"

#include "FbBandedHeader.h"
#include "FbDataSource.h"
#include "FbFieldText.h"
#include "EventGuard.h"
#include "Exceptions.h"
#include "FbWorkbookExport.h"
#include "UserInteraction.h"
#include "cxjqnDBDateEdit.h"
#include "vz7_DBKeyComboBox.h"
#include "vz7_str.h"
#include "vz7_str_colors.h"
#include "vz7_str_numbers.h"
#include "vz7_str_translit.h"
#include "vz7_sys.h"
#include "vz7_sys_files.h"
#include "vz7_sys_shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

// gr and gv point to the same view, so a setting made through one holds for the other.
TvzkBrowserCxGridFrame::TvzkBrowserCxGridFrame(QWidget *parent) : TjqnFrame(parent), gr(new FbGridView(this)), gv(gr)
{
    setObjectName(QStringLiteral("vzkBrowserCxGridFrame"));
    resize(451, 304);
    gr->setObjectName(QStringLiteral("gr"));
    gr->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gr);

    const QPalette palette = QApplication::palette();
    cxStyle_ContentEven.Color = palette.color(QPalette::Base);
    cxStyle_ContentOdd.Color = palette.color(QPalette::ToolTipBase);
    cxStyle_ReadOnly.Color = palette.color(QPalette::ToolTipBase);
    cxStyle_Info.Color = palette.color(QPalette::ToolTipBase);
    cxStyle_Info.TextColor = palette.color(QPalette::ToolTipText);
    cxStyle_Courier.Font = QFont(QStringLiteral("Courier New"), 8);
    cxStyle_Courier.Font.setStyleHint(QFont::Monospace);
    cxStyle_Courier.HasFont = true;
    cxStyle_Courier.TextColor = palette.color(QPalette::WindowText);
    cxStyle_Fehler.Color = Qt::red;
    cxStyle_Fehler.TextColor = Qt::white;

    // The frame's own handler is looked up at each call, so it can be set or replaced after
    // construction. Without one, nullptr is returned and no special style is given.
    gv->OnGetContentStyle = [this](int Row, int Column) -> const FbCellStyle * {
        return OnGetContentStyle ? OnGetContentStyle(Row, Column) : nullptr;
    };
    gv->SetFooterVisible(false);
    // Browsing is the starting point: no editing, inserting, appending or deleting.
    // SetColumnReadOnly switches Editing on later, once a column is to be writable.
    FbGridDataOptions options;
    options.Appending = false;
    options.CancelOnExit = true;
    options.Deleting = false;
    options.DeletingConfirmation = true;
    options.Editing = false;
    options.Inserting = false;
    gv->SetDataOptions(options);
    OnDestroy = [this](QObject *) { jqnFrameDestroy(); };
}

TvzkBrowserCxGridFrame::~TvzkBrowserCxGridFrame() = default;

void TvzkBrowserCxGridFrame::jqnFrameDestroy()
{
    SetDataSource(nullptr);
}

void TvzkBrowserCxGridFrame::SetDataSource(FbDataSource *Value)
{
    gv->SetDataSource(Value);
}

FbDataSource *TvzkBrowserCxGridFrame::GetDataSource() const
{
    return gv->DataSource();
}

void TvzkBrowserCxGridFrame::CreateAllItems()
{
    gv->CreateAllColumns();
}

void TvzkBrowserCxGridFrame::SetReadOnly(bool ReadOnly)
{
    if (!gv->TableModel())
        return;
    for (int c = gv->TableModel()->columnCount() - 1; c >= 0; --c)
        SetColumnReadOnly(c, ReadOnly);
}

void TvzkBrowserCxGridFrame::SetColumnReadOnly(int Column, bool ReadOnly)
{
    FbTableModel *model = gv->TableModel();
    if (!model)
        return;
    // Editing is a switch of the whole view, so one writable column needs it on; the read-only
    // flags in the model then decide column by column. Setting a column read-only does not switch
    // Editing off again, since other columns may still be writable.
    if (!ReadOnly) {
        FbGridDataOptions options = gv->DataOptions();
        options.Editing = true;
        gv->SetDataOptions(options);
    }
    model->setColumnReadOnly(Column, ReadOnly);
    gv->SetColumnStyle(Column, ReadOnly ? &cxStyle_ReadOnly : &cxStyle_Normal);
    // The header title follows the field type: a VarChar column is titled on the left, a number or
    // date column on the right. A column without a store field counts as text.
    const int field = model->fieldIndex(Column);
    bool text = true;
    if (field >= 0) {
        const FbFieldType type = model->store()->column(field).type;
        text = type == FbFieldType::Char || type == FbFieldType::VarChar || type == FbFieldType::BlobText;
    }
    gv->BandedHeader()->SetTitleAlignment(Column, text ? Qt::AlignLeft : Qt::AlignRight);
}

int TvzkBrowserCxGridFrame::FindColumn(const QString &FieldName) const
{
    return gv->FindColumn(FieldName);
}

void TvzkBrowserCxGridFrame::SetColumnVisible(const QString &FieldName, bool Visible)
{
    const int column = FindColumn(FieldName);
    if (column >= 0)
        gv->setColumnHidden(column, !Visible);
}

void TvzkBrowserCxGridFrame::ShowFooterCount()
{
    if (!gv->TableModel())
        return;
    // The count goes under the first column that is not hidden, as it could not be seen under a
    // hidden one. When all are hidden, no footer is added.
    for (int c = 0; c < gv->TableModel()->columnCount(); ++c) {
        if (!gv->isColumnHidden(c)) {
            SetFooterCount(gv, c);
            return;
        }
    }
}

void TvzkBrowserCxGridFrame::BestFit()
{
    gv->BestFit();
}

void TvzkBrowserCxGridFrame::BestFitColumns(int MaxWidth)
{
    gv->BestFit(MaxWidth);
}

void TvzkBrowserCxGridFrame::SetOnDblClick(std::function<void()> Event)
{
    // Drops the earlier connection first; otherwise every new handler would add another one and a
    // double click would run the handler several times. An empty Event just removes the handler.
    disconnect(FDblClick);
    FOnDblClick = std::move(Event);
    if (FOnDblClick)
        FDblClick = connect(gv, &QAbstractItemView::doubleClicked, this, [this] { runGuarded(FOnDblClick); });
}

void TvzkBrowserCxGridFrame::SetFocus()
{
    setFocus();
    gr->setFocus();
}

bool TvzkBrowserCxGridFrame::ExportXLS(QString &FileName, bool ShowResult, bool Open, bool Native)
{
    // FileName goes in and out: a blank one is replaced by a proposal in the documents folder, and
    // the caller gets back the name used. False means the user cancelled or no file came about;
    // with ShowResult false, this method reports a failure only through the result.
    if (IsBlank(FileName))
        FileName = FreeNumberedName(GetDocumentsDir(),
                                    QStringLiteral("Export_") + SafeFileName(ExtractFileNameOnly(QApplication::applicationFilePath())),
                                    QStringLiteral(".xlsx"));
    if (!SaveFileDialog(QStringLiteral("Speichern als XLS-Datei"), FileName, QStringLiteral(".xlsx")))
        return false;
    const bool written = Native ? GridToXLSNative(FileName, gv) : GridToXLS(FileName, gv);
    // A successful write alone is not enough: the file must also be found on disk.
    const bool result = written && FileExistsMsg(FileName, false);
    if (!ShowResult)
        return result;
    if (!result)
        ShowInfoBox(QStringLiteral("Datei ") + FileName + QStringLiteral(" konnte nicht erzeugt werden."));
    else if (Open)
        DateiStarten(FileName, true);
    else
        ShowFileCreated(FileName);
    return result;
}

// --- Grid routines ---------------------------------------------------------------------------

void SetGridViewOptions(FbGridView *View, bool ReadOnly)
{
    // ReadOnly false leaves the view's options as they are; it does not switch editing on.
    if (!View || !ReadOnly)
        return;
    FbGridDataOptions options = View->DataOptions();
    options.Appending = false;
    options.CancelOnExit = true;
    options.Deleting = false;
    options.DeletingConfirmation = true;
    options.Editing = false;
    options.Inserting = false;
    View->SetDataOptions(options);
}

void SetBandedGridViewOptions(FbGridView *View, bool ReadOnly)
{
    SetGridViewOptions(View, ReadOnly);
}

void SetFooterCount(FbGridView *View, int ItemIndex)
{
    View->AddFooterSummary({ItemIndex, FbSummaryKind::Count, QString()});
    View->SetFooterVisible(true);
}

void SetBandedFooterCount(FbGridView *View, int ItemIndex)
{
    SetFooterCount(View, ItemIndex);
}

void SetFooterSum(FbGridView *View, int ItemIndex)
{
    View->AddFooterSummary({ItemIndex, FbSummaryKind::Sum, QStringLiteral(",0.00;-,0.00")});
    // Widens a narrow column so that the sum has room: 50 becomes 80, while 120 stays.
    if (View->columnWidth(ItemIndex) < 80)
        View->setColumnWidth(ItemIndex, 80);
    View->SetFooterVisible(true);
}

void GetFooterSummaryText(const FbGridView *View, int ItemIndex, QString &Text)
{
    // Cleared first, so the caller gets an empty text, not its old one, when there is no view or
    // the footer is hidden.
    Text.clear();
    if (View && View->FooterVisible())
        Text = View->FooterText(ItemIndex);
}

namespace {

FbField CellField(const FbGridView *View, int ItemIndex, int RecordIndex)
{
    // ItemIndex counts grid columns, not store fields, so the model has to translate it before the
    // store is asked. The view must have a table model; only the store is checked.
    const FbTableModel *model = View->TableModel();
    // A grid whose store went shows nothing: it has no cells to read.
    if (!model->store())
        throw Exception(QStringLiteral("Die Datenmenge ist nicht geöffnet."));
    return model->store()->rowField(RecordIndex, model->fieldIndex(ItemIndex));
}

}  // namespace

int GetGridValueAsInteger(const FbGridView *View, int ItemIndex, int RecordIndex)
{
    const FbField field = CellField(View, ItemIndex, RecordIndex);
    // Null becomes 0, so a caller cannot tell an empty field from a stored 0.
    return field.isNull() ? 0 : field.asInt();
}

void GetGridValueAsString(const FbGridView *View, int ItemIndex, int RecordIndex, QString &Text)
{
    const FbField field = CellField(View, ItemIndex, RecordIndex);
    Text = field.isNull() ? QString() : field.asText();
}

void GetGridDisplayText(const FbGridView *View, int ItemIndex, int RecordIndex, QString &Text)
{
    const FbTableModel *model = View->TableModel();
    // Asks the model for its display text, where GetGridValueAsString takes the text of the stored
    // field.
    Text = model->data(model->index(RecordIndex, ItemIndex), Qt::DisplayRole).toString();
}

int GetRecordValueAsInteger(const TcxGridRecord &Record, int ItemIndex)
{
    return GetGridValueAsInteger(Record.View, ItemIndex, Record.RecordIndex);
}

int GetRecordValueAsColor(const TcxGridRecord &Record, int ItemIndex)
{
    const FbField field = CellField(Record.View, ItemIndex, Record.RecordIndex);
    // Null gives white, not 0, which would be black.
    return field.isNull() ? 0xFFFFFF : field.asInt();
}

double GetRecordValueAsFloat(const TcxGridRecord &Record, int ItemIndex)
{
    const FbField field = CellField(Record.View, ItemIndex, Record.RecordIndex);
    return field.isNull() ? 0.0 : field.asDouble();
}

void GetRecordValueAsMoneyText(const TcxGridRecord &Record, int ItemIndex, QString &Text)
{
    const FbField field = CellField(Record.View, ItemIndex, Record.RecordIndex);
    Text = field.isNull() ? QString() : FormatNumberOrEmpty(field.asDouble());
}

bool GridToXLSNative(const QString &FileName, FbGridView *Grid)
{
    return WriteGridWorkbook(FileName, *Grid, true);
}

bool GridToXLS(const QString &FileName, FbGridView *Grid)
{
    return WriteGridWorkbook(FileName, *Grid, false);
}

namespace {

void AddColor(QComboBox *Box, int Color, const QString &Name)
{
    QPixmap swatch(16, 12);
    // The value of the entry "Transparent" is no RGB colour, so it bypasses ProgramColor and gets
    // a clear swatch.
    swatch.fill(Color == 0x1FFFFFFF ? QColor(Qt::transparent) : ProgramColor(Color));
    // The number is stored as the item's data, so the chosen colour can be read back without
    // parsing the name.
    Box->addItem(QIcon(swatch), Name, Color);
}

}  // namespace

void FillColorComboBox(QComboBox *Box)
{
    Box->clear();
    AddColor(Box, 0x1FFFFFFF, QStringLiteral("Transparent"));
    AddColor(Box, 0xC0DCC0, QStringLiteral("MoneyGreen"));
    AddColor(Box, 0xFFFBF0, QStringLiteral("SkyBlue"));
    // Five levels for each of three channels give 125 colours; with the three entries above, the
    // box holds 128.
    const int levels[] = {0, 51, 102, 153, 255};
    for (int red : levels) {
        for (int green : levels) {
            for (int blue : levels) {
                // Red is the lowest byte and blue the highest. Red 255, green 102, blue 0 gives
                // 255 + 26112 = 26367, which is 0x0066FF.
                const int color = red + green * 256 + blue * 65536;
                AddColor(Box, color, ColorToHexText(color, QStringLiteral("RGB ")));
            }
        }
    }
}

namespace {

bool InRange(TDateTime Date)
{
    // Both bounds count as inside the range.
    return Date.value() >= TDateTime::fromDate(QDate(1950, 1, 1)).value() &&
           Date.value() <= TDateTime::fromDate(QDate(2100, 1, 1)).value();
}

void RangeMessage()
{
    ShowErrorBox(QStringLiteral("Das Datum muss zwischen dem 01.01.1950 und dem 01.01.2100 liegen."));
}

// Checks a prepared edit's typed date when the user leaves it: a date outside the range gives
// the range message, keeps the text and takes the focus back. A text that is no date is the
// edit's own case (its conversion message, the text kept).
class DateRangeCheck final : public QObject {
public:
    explicit DateRangeCheck(TCustomDateEdit &edit) : QObject(&edit), m_edit(edit)
    {
        // The name marks the edit as prepared: PrepareDateEdit looks for a direct child called
        // this. As a child of the edit, the check is also deleted with it.
        setObjectName(Name());
        edit.installEventFilter(this);
    }
    static QString Name() { return QStringLiteral("DateRangeCheck"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter returns false on every path, so the edit still handles its own focus loss
        // whatever is found here.
        if (watched != &m_edit || event->type() != QEvent::FocusOut || !m_edit.HasDateText())
            return false;
        // Opening a popup or switching to another window is not leaving the edit, so a half-typed
        // date is not judged then.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        TDateTime date;
        try {
            date = m_edit.GetDate();
        } catch (const Exception &) {
            return false;
        }
        if (InRange(date))
            return false;
        runGuarded(RangeMessage);
        // Queued, because the focus is still on its way to the next widget during FocusOut and
        // would overwrite a direct setFocus. With the edit as context object, the call is dropped
        // if the edit is destroyed first.
        QMetaObject::invokeMethod(&m_edit, [edit = &m_edit] { edit->setFocus(); }, Qt::QueuedConnection);
        return false;
    }

private:
    TCustomDateEdit &m_edit;
};

void PrepareDateEdit(TCustomDateEdit *Edit)
{
    // Makes repeated calls harmless: a second filter would show the range message twice for one
    // bad date.
    if (Edit->findChild<QObject *>(DateRangeCheck::Name(), Qt::FindDirectChildrenOnly))
        return;
    new DateRangeCheck(*Edit);
    // This covers dates offered to the edit for acceptance, while the filter covers text left
    // standing in it. It replaces a handler set earlier; clearing Action refuses the date.
    Edit->OnAcceptDate = [](QObject *, TDateTime &Date, bool &Action) {
        if (InRange(Date))
            return;
        Action = false;
        RangeMessage();
    };
}

}  // namespace

void PrepareDateEdits(QWidget *Control)
{
    if (!Control)
        return;
    // findChildren returns only descendants, so Control itself is checked separately.
    if (auto *edit = qobject_cast<TCustomDateEdit *>(Control))
        PrepareDateEdit(edit);
    for (TCustomDateEdit *edit : Control->findChildren<TCustomDateEdit *>())
        PrepareDateEdit(edit);
}

void LayoutGroupBoxes(QWidget *Parent)
{
    if (!Parent)
        return;
    // Only boxes directly in Parent are laid out; a box nested in another one needs its own call.
    for (QGroupBox *box : Parent->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly))
        LayoutGroupBox(box);
}

void LayoutGroupBox(QWidget *Box)
{
    // The number, kinds and order of the direct children choose the layout. A combination not
    // named below, or more than three children, is left as it is.
    QList<QWidget *> children = Box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const auto key = [](QWidget *w) { return qobject_cast<TvzkDBKeyComboBox *>(w) != nullptr; };
    const auto dots = [](QWidget *w) { return qobject_cast<TvzkSpeedbuttonFuerCB *>(w) != nullptr; };
    const auto check = [](QWidget *w) { return qobject_cast<QCheckBox *>(w) != nullptr; };
    const auto edit = [](QWidget *w) { return qobject_cast<QLineEdit *>(w) != nullptr; };
    if (children.size() == 1) {
        FitWidthToParent(children[0]);
    } else if (children.size() == 2) {
        QWidget *c0 = children[0];
        QWidget *c1 = children[1];
        // A field with a "..." button shares the width with it. Either may come first among the
        // children, so both orders are tested and the field is always the first argument.
        if ((key(c0) || edit(c0)) && dots(c1))
            FitWidthBeside(c0, c1, 0);
        else if (dots(c0) && (key(c1) || edit(c1)))
            FitWidthBeside(c1, c0, 0);
        else if (key(c0) && check(c1)) {
            // This pair is recognised only with the key combo box first; both then get the
            // parent's width.
            FitWidthToParent(c0);
            FitWidthToParent(c1);
        } else if (edit(c0) && edit(c1))
            FitLabelAndEdit(c0, c1);
    } else if (children.size() == 3 && edit(children[0]) && edit(children[1]) && edit(children[2])) {
        for (QWidget *child : children)
            FitWidthToParent(child);
    }
}

// --- TvzkSpeedbuttonFuerCB -------------------------------------------------------------------

TvzkSpeedbuttonFuerCB::TvzkSpeedbuttonFuerCB(QWidget *parent) : QToolButton(parent)
{
    setText(QStringLiteral("..."));
    connect(this, &QToolButton::clicked, this, [this] {
        runGuarded([this] {
            // FOnClick is read at the time of the click, so Connect may replace it at will, and a
            // click before the first Connect does nothing.
            if (FOnClick)
                FOnClick(this);
        });
    });
}

void TvzkSpeedbuttonFuerCB::Connect(const QString &Field, TvzkDBKeyComboBox *KeyComboBox, TNotifyEvent OnClick, int ListKind)
{
    // The parameters hide members of the same names, hence this->. The handler receives the button
    // as sender and can read the field, combo box and list kind from it.
    this->Field = Field;
    this->KeyComboBox = KeyComboBox;
    FOnClick = std::move(OnClick);
    this->ListKind = ListKind;
    // Emptied so that no text from an earlier connection stays behind.
    Text.clear();
}
