/*
 * Builds a modal editor for a table of values: a grid bound to a memory table, with a button bar,
 * Excel export and printing. The constructor sets up a default two-field table and one template
 * column; a descendant clears these with Reset, adds its own fields and then lets Run show the
 * dialog. FColumns holds the column definitions and is handed to the grid's model again after each
 * added field, so both the screen and the printed list draw on it. Keystrokes arrive through an
 * application-wide event filter, which turns Enter, Up and Down into cell moves that post a
 * changed cell first.
 */
#include "dcxMemBrowserEingabe.h"

#include "EventGuard.h"
#include "FbBandedHeader.h"
#include "FbDataSource.h"
#include "FbGridView.h"
#include "ListWindowCore.h"
#include "ReportWriter.h"
#include "TRadioGroup.h"
#include "dcxStyle.h"
#include "dm_Datenbank.h"
#include "jqn_MemData.h"
#include "jqn_RPVorschau.h"
#include "vz7_FontSize.h"
#include "vz7_Parameter.h"
#include "vz7_fib_memtable.h"
#include "vz7_str.h"
#include "vz7_str_translit.h"
#include "vz7_sys_files.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The click goes through the action, so a button and anything else that triggers the action run
// the same guarded handler. The caption is copied once here; FollowAction keeps it current.
QPushButton *NewActionButton(QWidget *Parent, const char *Name, QAction *Action)
{
    auto *button = new QPushButton(Action->text(), Parent);
    button->setObjectName(QString::fromLatin1(Name));
    QObject::connect(button, &QPushButton::clicked, Action, &QAction::trigger);
    return button;
}

// The buttons side by side from Left at Top, each at least 75 pixels and as wide as its caption, not
// tab stops; returns the x after the last one.
int PlaceButtons(std::initializer_list<QPushButton *> Buttons, int Left, int Top)
{
    // Left runs on from the width after fitting, not from the 75 set first, so a long caption
    // pushes the later buttons to the right. Two buttons that stay 75 wide, starting at 4, return
    // 4 + 79 + 79 = 162, which includes a gap of 4 after the last one.
    for (QPushButton *button : Buttons) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(Left, Top, 75, 25);
        FitButtonToText(button, 75);
        Left += button->width() + 4;
    }
    return Left;
}

// A button shows its action's caption and is there while its action is visible.
void FollowAction(QPushButton *Button, QAction *Action)
{
    // Button is the context object, so the connection ends with the button and the lambda cannot
    // run on a deleted one. It reacts to changes only: the state of the action at the time of
    // connecting is not copied.
    QObject::connect(Action, &QAction::changed, Button, [Button, Action] {
        Button->setText(Action->text());
        Button->setVisible(Action->isVisible());
        Button->setEnabled(Action->isEnabled());
    });
}

// Covers line edits and spin boxes. Another editor type, or null when the cell no longer has an
// editor, passes both casts and nothing happens.
void SelectAll(QWidget *Editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(Editor))
        line->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(Editor))
        spin->selectAll();
}

}  // namespace

// trans is built on the connection and qu on trans, so trans has to stay declared before qu in the
// class.
Td_cxMemBrowserEingabe::Td_cxMemBrowserEingabe(QWidget *parent)
    : Td_FormF2(parent), trans(Datenbank().dbMandant.Connection()), qu(trans)
{
    setObjectName(QStringLiteral("d_cxMemBrowserEingabe"));
    setWindowTitle(QStringLiteral("cxMemBrowserEingabe"));
    resize(687, 440);

    ax_OK->setText(QStringLiteral("F2 Speichern"));
    ax_XLS = new QAction(QStringLiteral("XLS-Export"), ax);
    ax_XLS->setObjectName(QStringLiteral("ax_XLS"));
    ax_Druck = new QAction(QStringLiteral("Druck (Hoch)"), ax);
    ax_Druck->setObjectName(QStringLiteral("ax_Druck"));
    ax_DruckQuer = new QAction(QStringLiteral("Druck (Quer)"), ax);
    ax_DruckQuer->setObjectName(QStringLiteral("ax_DruckQuer"));
    // Each slot body runs inside runGuarded, as the key handling in eventFilter does.
    connect(ax_XLS, &QAction::triggered, this, [this] { runGuarded([this] { ax_XLSExecute(); }); });
    connect(ax_Druck, &QAction::triggered, this, [this] { runGuarded([this] { ax_DruckExecute(); }); });
    connect(ax_DruckQuer, &QAction::triggered, this, [this] { runGuarded([this] { ax_DruckQuerExecute(); }); });

    // The bar takes the radio group beside the buttons; every button as wide as its caption.
    const int barHeight = 52;
    // Integer division: (52 - 25) / 2 = 13 pixels above the 25 pixel high buttons.
    const int buttonTop = (barHeight - 25) / 2;
    pa_button->setFixedHeight(barHeight);
    rg_Enter = new TRadioGroup(pa_button);
    rg_Enter->setObjectName(QStringLiteral("rg_Enter"));
    // The tag has to match PAR->TagInclusive below; change both together.
    SetComponentTag(rg_Enter, 99);
    rg_Enter->setTitle(QStringLiteral("Die Eingabetaste (Enter) bewegt"));
    rg_Enter->SetColumns(2);
    rg_Enter->SetItems({QStringLiteral("nach unten"), QStringLiteral("nach rechts")});
    rg_Enter->SetItemIndex(0);
    rg_Enter->setGeometry(4, 2, 240, barHeight - 4);
    bb_XLS = NewActionButton(pa_button, "bb_XLS", ax_XLS);
    bb_Druck = NewActionButton(pa_button, "bb_Druck", ax_Druck);
    bb_DruckQuer = NewActionButton(pa_button, "bb_DruckQuer", ax_DruckQuer);
    bb_OK->setText(ax_OK->text());
    // right() of a Qt rectangle is its last pixel, here 4 + 240 - 1 = 243, so the first button
    // starts at 249.
    PlaceButtons({bb_XLS, bb_Druck, bb_DruckQuer}, rg_Enter->geometry().right() + 6, buttonTop);
    // The returned x serves as the width of the panel, so it grows with the captions of its two
    // buttons. That is why the caption of bb_OK is set before this line.
    pa_ButtonRight->setFixedWidth(PlaceButtons({bb_OK, bb_Cancel}, 4, buttonTop));
    FollowAction(bb_OK, ax_OK);
    FollowAction(bb_Cancel, ax_Cancel);
    FollowAction(bb_XLS, ax_XLS);
    FollowAction(bb_Druck, ax_Druck);
    FollowAction(bb_DruckQuer, ax_DruckQuer);

    mem = new TjqnMemTable(this);
    mem->setObjectName(QStringLiteral("mem"));
    memID = mem->AddField(QStringLiteral("ID"), ftInteger);
    memKurz = mem->AddField(QStringLiteral("Kurz"), ftString, 60);
    // Every post marks the form as changed. Run does not clear the flag, so a caller that uses the
    // form again resets it with SetGeaendert(false).
    mem->AfterPost = [this](TjqnMemTable &) { FGeaendert = true; };
    ds = new FbDataSource(mem, this);
    ds->setObjectName(QStringLiteral("ds"));

    gv = new FbGridView(this);
    gv->setObjectName(QStringLiteral("gv"));
    gr = gv;
    // The template column: the "Kurz" of the record whose "ID" the cell holds.
    FbColumnDesc gvColumn1;
    gvColumn1.fieldName = QStringLiteral("ID");
    // A linear search over mem in which the first match wins; a null field or an ID without a
    // record gives an empty text. With records (1, "A") and (2, "B") a cell holding 2 shows "B".
    // CellText calls the same function for the printed list.
    gvColumn1.text = [this](const FbField &Field) {
        for (int row = 0; !Field.isNull() && row < mem->recordCount(); ++row) {
            if (mem->rowField(row, memID).asInt() == Field.asInt())
                return mem->rowField(row, memKurz).asText();
        }
        return QString();
    };
    FColumns = {gvColumn1};
    gv->SetDataSource(ds, FColumns);
    InsertClient(gv);
    FGoToNextCellOnEnter = true;

    Vorschau = new TVorschauDlg(this);
    Vorschau->setObjectName(QStringLiteral("Vorschau"));
    Vorschau->Caption = QStringLiteral("Vorschau");
    Vorschau->FileName = QStringLiteral("DRUCK.TMP");
    InitVorschau();
    // Created without a parent, so the destructor has to delete it.
    RP = new ReportWriter();
    RP->Title = QStringLiteral("Rave Report");
    RP->SetOrientation(ReportOrientation::Portrait);
    // The report calls back into the virtual print hooks through these lambdas, so a descendant
    // changes the print by overriding the methods and need not touch RP.
    RP->OnBeforePrint = [this](ReportWriter &Report) { RPBeforePrint(Report); };
    RP->OnNewPage = [this](ReportWriter &Report) { NewPage(Report); };
    RP->OnPrintHeader = [this](ReportWriter &Report) { PrintHeader(Report); };
    RP->OnPrint = [this](ReportWriter &Report) { PrintBody(Report); };
    RP->OnPrintFooter = [this](ReportWriter &Report) { PrintFooter(Report); };
    RP->OnAfterPrint = [this](ReportWriter &Report) { RPAfterPrint(Report); };

    PAR->TagInclusive = 99;
    PAR->OnLaden = [this](QObject *) {
        // The current index goes in as the second value, so the "nach unten" set above is the
        // starting point. Reading and writing both use the object name as the key; renaming
        // rg_Enter would lose the stored choice.
        rg_Enter->SetItemIndex(PAR->ReadInteger(rg_Enter->objectName(), rg_Enter->ItemIndex()));
    };
    PAR->OnSpeichern = [this](QObject *) { PAR->WriteInteger(rg_Enter->objectName(), rg_Enter->ItemIndex()); };

    // The form sees the keys before the grid's editors do.
    qApp->installEventFilter(this);
}

Td_cxMemBrowserEingabe::~Td_cxMemBrowserEingabe()
{
    // Runs while mem and the grid still exist, since Qt deletes the child objects only after this
    // body.
    CloseMemTablesOfForm(this);
    delete RP;
}

bool Td_cxMemBrowserEingabe::Prepare()
{
    return Run();
}

// Returns true however the dialog was left; whether something was posted is told by Geaendert.
bool Td_cxMemBrowserEingabe::Run()
{
    mem->close();
    mem->open();
    ShowModal();
    close();
    return true;
}

bool Td_cxMemBrowserEingabe::CanPrint()
{
    return true;
}

void Td_cxMemBrowserEingabe::AfterPrint() {}

void Td_cxMemBrowserEingabe::InitPrint()
{
    FDruckTitel = windowTitle();
}

void Td_cxMemBrowserEingabe::NewPage(ReportWriter &) {}

// Call this before the Add...Field methods. It leaves the first and last column and the changed
// flag as they are, so a descendant sets the range anew for its own columns.
void Td_cxMemBrowserEingabe::Reset()
{
    // Hides all direct actions first, including those a descendant or the base added, then shows
    // the five wanted ones. The buttons follow through the connections made in FollowAction.
    for (QAction *action : ax->findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        action->setVisible(false);
    for (QAction *action : {ax_OK, ax_Cancel, ax_Druck, ax_DruckQuer, ax_XLS})
        action->setVisible(true);
    // Fields are defined only while mem is closed, so the close comes before ClearFields. The two
    // indexes go to -1 because their fields are gone.
    mem->close();
    mem->ClearFields();
    memID = -1;
    memKurz = -1;

    // Reads the present options and changes just the ones named, so the others keep their values.
    FbGridDataOptions options = gv->DataOptions();
    options.Appending = false;
    options.Deleting = false;
    options.Inserting = false;
    options.Editing = true;
    options.CancelOnExit = false;
    options.DeletingConfirmation = true;
    gv->SetDataOptions(options);
    FGoToNextCellOnEnter = false;
    // The loop needs the old column count, so it has to run before FColumns is cleared.
    for (int column = 0; column < FColumns.size(); ++column)
        gv->BandedHeader()->SetTitleAlignment(column, gv->BandedHeader()->defaultAlignment());
    FColumns.clear();
    FTitleAlignments.clear();
    // Without fields "every field" is no column; styles and summaries go with the columns.
    gv->CreateAllColumns();
    gv->BandedHeader()->SetTitleRows(1);
    RowFrame = 0;
}

int Td_cxMemBrowserEingabe::AddStringField(const QString &Name, int Size, const QString &Label, int DisplayWidth)
{
    return AddColumnField(mem->AddField(Name, ftString, Size), Label, DisplayWidth, QString());
}

int Td_cxMemBrowserEingabe::AddIntegerField(const QString &Name, const QString &Label, int DisplayWidth)
{
    return AddColumnField(mem->AddField(Name, ftInteger), Label, DisplayWidth, QString());
}

int Td_cxMemBrowserEingabe::AddDateTimeField(const QString &Name, const QString &Label, int DisplayWidth)
{
    return AddColumnField(mem->AddField(Name, ftDateTime), Label, DisplayWidth, QString());
}

int Td_cxMemBrowserEingabe::AddCurrencyField(const QString &Name, const QString &Label, int DisplayWidth)
{
    return AddColumnField(mem->AddField(Name, ftCurrency), Label, DisplayWidth, QStringLiteral("0.00"));
}

// An empty label or a width of 0 leaves what mem has for the field. Caption and width are then
// read back from mem, so the grid column gets the effective values in either case. The returned
// value is the field index in mem, not the column position.
int Td_cxMemBrowserEingabe::AddColumnField(int Field, const QString &Label, int DisplayWidth,
                                           const QString &DisplayFormat)
{
    if (!Label.isEmpty())
        mem->SetDisplayLabel(Field, Label);
    if (DisplayWidth > 0)
        mem->SetDisplayWidth(Field, DisplayWidth);
    FbColumnDesc column;
    column.fieldName = mem->fieldName(Field);
    column.caption = mem->DisplayLabel(Field);
    column.width = mem->DisplayWidth(Field);
    column.displayFormat = DisplayFormat;
    FColumns.append(column);
    ApplyColumns();
    return Field;
}

// Works on a copy: the header gets the lines of a title joined by semicolons, while FColumns keeps
// the line breaks that the printed headings are split at. The caption "Preis\nnetto" becomes
// "Preis;netto" and asks for two title rows.
void Td_cxMemBrowserEingabe::ApplyColumns()
{
    QList<FbColumnDesc> shown = FColumns;
    int lines = 1;
    for (FbColumnDesc &column : shown) {
        const QStringList title = TitleLines(column.caption);
        lines = qMax(lines, static_cast<int>(title.size()));
        column.caption = title.join(u';');
    }
    gv->TableModel()->setColumns(shown);
    // The header on screen stops at five title rows; the printed headings have no such limit.
    gv->BandedHeader()->SetTitleRows(qMin(lines, 5));
    for (int column = 0; column < shown.size(); ++column) {
        // Columns without a display width keep the width the grid gives them. The hint is taken
        // after the model has the new columns and the title rows are set, as it depends on them.
        if (shown.at(column).width > 0)
            gv->setColumnWidth(column, gv->horizontalHeader()->sectionSizeHint(column));
    }
}

QStringList Td_cxMemBrowserEingabe::TitleLines(const QString &Caption)
{
    // The pair \r\n stands first in the pattern so that it counts as one break; otherwise it would
    // give an empty line in between. An empty caption gives one empty line, so the count never
    // falls below 1.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return Caption.split(lineBreak);
}

void Td_cxMemBrowserEingabe::SetColumnReadOnly(const QString &FieldName, bool ReadOnly)
{
    SetColumnReadOnly(gv->FindColumn(FieldName), ReadOnly);
}

// An index outside the model's columns is ignored. The flag goes into FColumns as well as into the
// model, because ApplyColumns replaces the model's columns from FColumns and a column added later
// would otherwise undo it.
void Td_cxMemBrowserEingabe::SetColumnReadOnly(int Column, bool ReadOnly)
{
    FbTableModel *model = gv->TableModel();
    if (!model || Column < 0 || Column >= model->columnCount())
        return;
    if (Column < FColumns.size())
        FColumns[Column].readOnly = ReadOnly;
    model->setColumnReadOnly(Column, ReadOnly);
    gv->SetColumnStyle(Column, ReadOnly ? &d_cxStyle().cxStyle_ReadOnly : &d_cxStyle().cxStyle_Normal);
    const int field = model->fieldIndex(Column);
    // A column without a field counts as text and is aligned left. An integer column goes right,
    // whether it is being made read-only or editable.
    const bool text = field < 0 || TjqnMemTable::IsStringType(mem->FieldDataType(field));
    const Qt::Alignment alignment = text ? Qt::AlignLeft : Qt::AlignRight;
    gv->BandedHeader()->SetTitleAlignment(Column, alignment);
    // Kept for the print, where SetRowTabs aligns both the headings and the cells by it.
    FTitleAlignments.insert(Column, alignment);
}

bool Td_cxMemBrowserEingabe::ColumnFocusable(int Column) const
{
    const FbTableModel *model = gv->TableModel();
    return model && Column >= 0 && Column < model->columnCount() && !gv->isColumnHidden(Column)
           && !model->columnDesc(Column).readOnly;
}

// Column indexes in model order. The print takes its widths, headings, cells and summaries from
// this one list, which keeps them under each other.
QList<int> Td_cxMemBrowserEingabe::VisibleColumns() const
{
    QList<int> columns;
    if (const FbTableModel *model = gv->TableModel()) {
        for (int column = 0; column < model->columnCount(); ++column) {
            if (!gv->isColumnHidden(column))
                columns.append(column);
        }
    }
    return columns;
}

// A target outside the grid returns before the open editor is touched, so Enter in the last row
// leaves the cell in edit, with its value not yet posted.
void Td_cxMemBrowserEingabe::EditCell(int Row, int Column)
{
    FbTableModel *model = gv->TableModel();
    if (!model || Row < 0 || Row >= model->rowCount() || Column < 0 || Column >= model->columnCount())
        return;
    const QModelIndex current = gv->currentIndex();
    // While a cell is edited, indexWidget returns its editor; null means there is nothing to
    // commit.
    if (QWidget *editor = gv->indexWidget(current)) {
        QAbstractItemDelegate *delegate = gv->itemDelegateForIndex(current);
        // The user property is the value Qt's delegates exchange with an editor, so the comparison
        // works for line edits and spin boxes alike. Both sides are compared as text.
        const QMetaProperty value = editor->metaObject()->userProperty();
        // An unchanged cell is not posted, so that only a real change counts as one.
        if (value.read(editor).toString() != model->data(current, Qt::EditRole).toString()) {
            emit delegate->commitData(editor);
            // A refused value stays in the editor for the user to correct.
            if (mem->state() == FbDataSetState::Edit || mem->state() == FbDataSetState::Insert)
                return;
        }
        // NoHint keeps the view from opening a neighbouring cell by itself; the target is chosen
        // below.
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // The index is made after the commit, since a model index should not be kept across a change
    // of the model.
    const QModelIndex target = model->index(Row, Column);
    gv->setCurrentIndex(target);
    gv->edit(target);
}

// FLastColumn is tested first, so columns to the right of it are not entered from there. With
// first column 1 and last column 3, Enter in row 4, column 3 leads to row 5, column 1. That jump
// takes FFirstColumn as it is, without asking ColumnFocusable, so it should name an editable
// column.
void Td_cxMemBrowserEingabe::EnterNachRechts()
{
    const QModelIndex current = gv->currentIndex();
    if (current.column() == FLastColumn) {
        EditCell(current.row() + 1, FFirstColumn);
        return;
    }
    const int columns = gv->TableModel()->columnCount();
    // Read-only and hidden columns are skipped. If columns 2 and 3 are read-only, Enter in column
    // 1 goes to column 4.
    for (int column = current.column() + 1; column < columns; ++column) {
        if (ColumnFocusable(column)) {
            EditCell(current.row(), column);
            return;
        }
    }
    // Nothing focusable is left in this row, so the search starts again at column 0 for the next
    // one. Without any focusable column the cursor stays.
    for (int column = 0; column < columns; ++column) {
        if (ColumnFocusable(column)) {
            EditCell(current.row() + 1, column);
            return;
        }
    }
}

// Returning true consumes the key, so neither the editor nor the grid sees it; false lets it take
// its normal way. The filter hangs on the application and gets the events of all its objects,
// hence the early exit for everything but keys.
bool Td_cxMemBrowserEingabe::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::KeyRelease)
        return Td_FormF2::eventFilter(Watched, Event);
    auto *widget = qobject_cast<QWidget *>(Watched);
    auto *key = static_cast<QKeyEvent *>(Event);
    // Only the grid and widgets inside it count, which includes the cell editors. The keypad
    // modifier is not in the mask, so Enter on the number pad works like Return.
    if (!widget || !gv->TableModel() || (widget != gv && !gv->isAncestorOf(widget))
        || (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Determined once, before anything moves: EditCell below opens another editor, and this flag
    // describes the state the key was pressed in.
    const bool editing = gv->indexWidget(gv->currentIndex()) != nullptr;
    const QModelIndex current = gv->currentIndex();
    bool handled = false;
    runGuarded([&] {
        if (!editing) {
            // The grid itself: Enter edits the current cell (or goes on to the next one).
            if (!enter || widget != gv || Event->type() != QEvent::KeyPress || !current.isValid())
                return;
            handled = true;
            // As built the flag is true and Enter moves on from the current cell; Reset turns it
            // off, and Enter then opens the current cell.
            if (FGoToNextCellOnEnter)
                EnterNachRechts();
            else
                gv->edit(current);
            return;
        }
        // The press has already opened the next cell, so releasing Enter selects the text of that
        // new editor. Typing then replaces the old value.
        if (Event->type() == QEvent::KeyRelease) {
            if (enter) {
                handled = true;
                SelectAll(gv->indexWidget(gv->currentIndex()));
            }
            return;
        }
        if (enter) {
            handled = true;
            // Index 1 is "nach rechts"; every other index moves down within the same column, even
            // if that column lies outside the first and last one.
            if (rg_Enter->ItemIndex() == 1)
                EnterNachRechts();
            else
                EditCell(current.row() + 1, current.column());
        } else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            // Up and Down are consumed even at the edge of the grid, so a spin box editor does not
            // step its value with them.
            handled = true;
            EditCell(current.row() + (key->key() == Qt::Key_Up ? -1 : 1), current.column());
        }
    });
    return handled;
}

bool Td_cxMemBrowserEingabe::CloseQuery()
{
    // Saved before the base decides about closing, so the choice is stored even when the form
    // stays open.
    PAR->Speichern();
    return Td_FormF2::CloseQuery();
}

bool Td_cxMemBrowserEingabe::event(QEvent *e)
{
    // The base handles the activation first; setting the focus afterwards makes the grid the final
    // holder, ready for the keyboard.
    const bool result = Td_FormF2::event(e);
    if (e->type() == QEvent::WindowActivate)
        gv->setFocus();
    return result;
}

QString Td_cxMemBrowserEingabe::DokumentenDatei(const QString &Extension) const
{
    // The parts are joined without a separator, so the folder has to end with one. Extension
    // includes its dot. The PDF proposal of the preview uses this too.
    return Datenbank().DokumentenOrdner() + SafeFileName(windowTitle()) + Extension;
}

QString Td_cxMemBrowserEingabe::ExportFileName() const
{
    return DokumentenDatei(QStringLiteral(".xlsx"));
}

void Td_cxMemBrowserEingabe::ax_XLSExecute()
{
    GridAlsXLSExportieren(gv, ExportFileName());
}
