#pragma once

#include "FbQuery.h"
#include "FbTableModel.h"
#include "FbTransaction.h"
#include "dFormF2.h"

#include <QHash>
#include <QList>
#include <QString>

class FbDataSource;
class FbGridView;
class QAction;
class QPushButton;
class ReportWriter;
class TRadioGroup;
class TVorschauDlg;
class TjqnMemTable;

// The base of the dialogs that edit a table of values in a grid over a memory table: Enter
// moves down or to the right ("Die Eingabetaste (Enter) bewegt"), the grid goes to a workbook
// ("XLS-Export") or to a printed list in portrait or landscape ("Druck (Hoch)", "Druck (Quer)")
// shown in the preview.
//
// A descendant calls Reset, defines its fields with the Add...Field operations (each field
// becomes a grid column in that order, captioned with its label), sets the editable range
// with SetFirstColumn / SetLastColumn and read-only columns, opens and fills mem, and may
// replace the print hooks. Geaendert tells whether a row was posted.
//
// While a grid cell is being edited (no Shift, Ctrl or Alt held) the form takes Enter, Up and
// Down itself: Enter goes to the next row ("nach unten") or to the next cell ("nach rechts",
// from LastColumn to FirstColumn of the next row) and edits the new cell with its whole text
// selected; Up and Down go to the previous or next row. A changed cell is posted on the way.
// Enter on the grid while no cell is edited edits the current cell (as built: the next cell).
class Td_cxMemBrowserEingabe : public Td_FormF2 {
    Q_OBJECT

public:
    explicit Td_cxMemBrowserEingabe(QWidget *parent = nullptr);
    // Closes the form's memory tables first.
    ~Td_cxMemBrowserEingabe() override;

    // --- Components ---
    // "Die Eingabetaste (Enter) bewegt": 0 "nach unten", 1 "nach rechts" (tag 99: kept).
    TRadioGroup *rg_Enter;
    QPushButton *bb_XLS;
    QPushButton *bb_Druck;
    QPushButton *bb_DruckQuer;
    // The grid and its table view (one widget here).
    FbGridView *gr;
    FbGridView *gv;
    // "XLS-Export", "Druck (Hoch)", "Druck (Quer)"; ax_OK reads "F2 Speichern".
    QAction *ax_XLS;
    QAction *ax_Druck;
    QAction *ax_DruckQuer;
    // The form's transaction on the program's connection (for descendants; "tr" is taken by
    // QObject::tr) and a query on it.
    FbTransaction trans;
    FbQuery qu;
    TjqnMemTable *mem;
    FbDataSource *ds;
    // The fields of mem as built ("ID" integer, "Kurz" string 60); -1 after Reset.
    int memID;
    int memKurz;
    // The preview ("Vorschau", file "DRUCK.TMP") and the report of the printed list
    // ("Rave Report", portrait).
    TVorschauDlg *Vorschau;
    ReportWriter *RP;

    // --- Fields ---
    bool Geaendert() const { return FGeaendert; }
    void SetGeaendert(bool Value) { FGeaendert = Value; }
    int FirstColumn() const { return FFirstColumn; }
    void SetFirstColumn(int Value) { FFirstColumn = Value; }
    int LastColumn() const { return FLastColumn; }
    void SetLastColumn(int Value) { FLastColumn = Value; }
    QString DruckTitel() const { return FDruckTitel; }
    void SetDruckTitel(const QString &Value) { FDruckTitel = Value; }
    // Print units (millimetres) per grid pixel of the last print; 1 when no column was visible.
    double ColumnScale() const { return FColumnScale; }

    // Replaces the dialog base's Prepare: Run.
    bool Prepare() override;
    // Closes and reopens mem (empty), shows the dialog modally and returns true once it closed.
    virtual bool Run();
    // Whether a print may run; true.
    virtual bool CanPrint();
    // After the pages were made, before they are shown; nothing.
    virtual void AfterPrint();
    // Before the pages are made: DruckTitel := the caption.
    virtual void InitPrint();
    // At the start of every page; nothing.
    virtual void NewPage(ReportWriter &Report);
    // Every record of mem from the first as one row (a new page when fewer than 2 lines are
    // left), then the summary row: each visible column's footer summary or an empty cell.
    virtual void PrintBody(ReportWriter &Report);
    // On every page at FooterTop: the maker's notice, the working date and time, the page.
    virtual void PrintFooter(ReportWriter &Report);
    // On every page at HeaderTop: caption and working date, then the column headings.
    virtual void PrintHeader(ReportWriter &Report);
    // One tab per visible column (its grid width × ColumnScale, justified as its title) with
    // the box lines Flags plus left and right and Shade percent grey.
    virtual void SetRowTabs(ReportWriter &Report, int Flags, int Shade);
    // The titles of the visible columns, one printed line per line of the tallest title.
    virtual void PrintColumnHeadings(ReportWriter &Report);
    // Back to an empty editor: only "F2 Speichern", "Abbruch", "Druck (Hoch)", "Druck (Quer)"
    // and "XLS-Export" shown; mem closed without fields; the grid without columns, editing
    // allowed but no inserting, appending or deleting; RowFrame 0.
    virtual void Reset();

    // Field definitions while mem is closed; each appends a grid column. The label and the
    // display width (characters) only when given; currency shows as "0.00". Return the
    // field's index.
    int AddStringField(const QString &Name, int Size, const QString &Label = QString(), int DisplayWidth = 0);
    int AddIntegerField(const QString &Name, const QString &Label = QString(), int DisplayWidth = 0);
    int AddDateTimeField(const QString &Name, const QString &Label = QString(), int DisplayWidth = 0);
    int AddCurrencyField(const QString &Name, const QString &Label = QString(), int DisplayWidth = 0);

    // A read-only column can be neither edited nor focused and takes the read-only look; an
    // editable one the normal look. Its title is left-aligned for text fields, right-aligned
    // otherwise. By the column bound to FieldName, or by column index.
    void SetColumnReadOnly(const QString &FieldName, bool ReadOnly);
    void SetColumnReadOnly(int Column, bool ReadOnly);

    // The lines of a printed column title (a title cut at its line breaks).
    static QStringList TitleLines(const QString &Caption);
    // The proposed workbook: the program's documents folder + the caption made file-safe +
    // ".xlsx".
    QString ExportFileName() const;

protected:
    // Box-line flags of the body rows (ReportBoxLine); 0 after Reset.
    int RowFrame = 0;
    // Set by the print before the pages are made (millimetres).
    double PrintWidth = 0;
    double FooterTop = 0;
    double HeaderTop = 0;
    // The temporary report file of the running print.
    QString ReportFile;
    // True: the preview is shown; false: the pages go straight to the printer.
    bool PreviewAfterPrint = true;
    double FColumnScale = 1;

    bool CloseQuery() override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    void ax_XLSExecute();
    void ax_DruckExecute();
    void ax_DruckQuerExecute();
    // The print of the list in the orientation (steps shared by both actions).
    void Drucken(bool Quer);

private:
    int AddColumnField(int Field, const QString &Label, int DisplayWidth, const QString &DisplayFormat);
    // Gives the grid the column list again (titles of several lines as the header shows them).
    void ApplyColumns();
    bool ColumnFocusable(int Column) const;
    // Commits a changed editor, then focuses and edits the cell; nothing outside the grid.
    void EditCell(int Row, int Column);
    // Enter with "nach rechts": the next focusable cell, from LastColumn to FirstColumn of the
    // next row.
    void EnterNachRechts();
    QList<int> VisibleColumns() const;
    // The text a column shows for a row of mem.
    QString CellText(int Row, int Column) const;
    // The preview's PDF and e-mail proposals.
    void InitVorschau();
    // The program's documents folder + the caption made file-safe + Extension.
    QString DokumentenDatei(const QString &Extension) const;
    void RPBeforePrint(ReportWriter &Report);
    void RPAfterPrint(ReportWriter &Report);

    QList<FbColumnDesc> FColumns;
    // The title alignments set by SetColumnReadOnly (others are left-aligned).
    QHash<int, Qt::Alignment> FTitleAlignments;
    bool FGoToNextCellOnEnter = false;
    bool FGeaendert = false;
    int FFirstColumn = 0;
    int FLastColumn = 0;
    QString FDruckTitel;
    bool FQuer = false;
};
