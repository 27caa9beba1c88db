#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <type_traits>

class QAction;
class QMenu;
class QWidget;

// The shell, dialog, layout and clipboard routines of the system unit: opening files,
// folders, web and mail addresses with the desktop's programs (with readable error texts),
// file and folder choosers, menus built from actions, layout arithmetic, freeing the objects
// that lists carry, activating the tab page of a control, and the clipboard with a formatter
// for SQL texts. Included by vz7_sys.h. Main thread only.

// --- Shell and help ---------------------------------------------------------------------

// DateiStartenEx(FileName, "", "", ShowError).
bool DateiStarten(const QString &FileName, bool ShowError);
// ShellOpen with the main window; before the main window exists the information box
// InternalErrorText("vzkDateiStarten", "Mainform noch nicht erzeugt.") and false.
bool DateiStartenEx(const QString &FileName, const QString &Params, const QString &Dir, bool ShowError);
// Processes pending events, then opens FileName (a file, folder, program or an address such
// as "https://..." or "mailto:...") with Params in Dir. True when a program took it over.
// On failure false and, when ShowError, the information box "Bei der Ausführung von
// \r<FileName>\rist folgender Fehler aufgetreten :\r" + ShellErrorText(code), the code being
// 2 (file missing), 3 (folder missing), 5 (access denied) or 31 (no program for it).
// Parent is the window the user acted in; it may be nullptr.
bool ShellOpen(QWidget *Parent, const QString &FileName, const QString &Params, const QString &Dir, bool ShowError);
// The text of a shell error code.
QString ShellErrorText(qint64 Code);
// Opens "mailto:" + Address (the whole address) in the user's mail program; false when no
// program took it over.
bool OpenMailTo(const QString &Address);
// Opens the application's help file (the program's name + ".chm" beside the program) with
// the desktop's viewer; a missing file gives the FileExistsMsg message. Returns whether the
// file exists. A help context cannot be addressed in the file here: every Context opens it.
bool ShowHelp(int Context);

// --- File and folder choosers -----------------------------------------------------------
//
// Each shows a modal dialog without owner. True when the user confirmed; only then the
// argument passed by reference changes. A mask is a file pattern such as "*.csv".

// "*" put in front of a mask that begins with "." (".csv" gives "*.csv").
QString MaskFromExt(const QString &Mask);
// Open dialog: Title, the filter MaskFromExt(Mask), the file name, the mask's extension as
// default extension, the folder of FileName as initial folder when it exists.
bool OpenFileDialog(const QString &Title, QString &FileName, const QString &Mask);
// As OpenFileDialog with the three filters Mask1, Mask2 and "*"; default extension from Mask1.
bool OpenFileDialog2(const QString &Title, QString &FileName, const QString &Mask1, const QString &Mask2);
// Save dialog: Title, filter Mask, file name, initial folder = the folder of FileName when it
// exists, default extension from the mask. Asks before overwriting except on a developer
// machine.
bool SaveFileDialog(const QString &Title, QString &FileName, const QString &Mask);
// Open dialog for pictures: Title, filter Mask (unchanged), file name, default extension.
bool OpenPictureDialog(const QString &Title, QString &FileName, const QString &Mask);
// SelectDirectoryOpenDialog(Dir, "*.*").
bool SelectDirectoryByDialog(QString &Dir);
// Picks a folder with an open dialog: filter Filter, initial folder Dir, the name field
// pre-filled with "Verzeichnis wählen" (the user confirms inside the wanted folder). On OK Dir
// becomes the folder of the returned name, with trailing delimiter.
bool SelectDirectoryOpenDialog(QString &Dir, const QString &Filter);

// --- Menus from actions -----------------------------------------------------------------

// An action's category (the print-template menu groups by it); stored as the action's
// property "category".
QString ActionCategory(const QAction *Action);
void SetActionCategory(QAction *Action, const QString &Category);
// Appends an item bound to Action; nullptr action or menu: nothing.
void AddActionMenuItem(QAction *Action, QMenu *Menu);
void SetActionsVisible(const QList<QAction *> &ActionList, bool Visible);
// Clears Menu, then adds every action of the list in order, skipping those whose category
// does not occur in CategoryFilter (when it is not blank). A separator goes before every
// added action whose category differs from that of the list's first action; separators are
// collapsed where they would stand twice or at an end.
void BuildMenuFromActions(const QList<QAction *> &ActionList, QMenu *Menu, const QString &CategoryFilter);

// --- Layout arithmetic (pixels of the parent widget) ------------------------------------
//
// nullptr controls, and controls without parent, are left alone.

// Width := parent width - x - RightMargin.
void FitWidthToRight(QWidget *Control, int RightMargin);
// FitWidthToRight with the control's own x as right margin.
void FitWidthToParent(QWidget *Control);
// Control and Neighbour (to its right) fill the parent's width up to RightMargin (0: the
// control's x); the gap between them stays, Neighbour moves along.
void FitWidthBeside(QWidget *Control, QWidget *Neighbour, int RightMargin);
// With L = Control1's x and W = parent width: Control1 W/5 wide; Control2 W - that - 3L
// wide and placed L right of Control1.
void FitLabelAndEdit(QWidget *Control1, QWidget *Control2);
// Width and height to the parent's size minus position and margins.
void FitSizeToParent(QWidget *Control, int RightMargin, int BottomMargin);
// At a screen density other than 96 dpi: Form's height := Extra + the summed heights of the
// child widgets of Sheet. Nothing at 96 dpi or without Form.
void FitTabSheetHeight(QWidget *Sheet, int Extra, QWidget *Form);

// --- Objects owned by lists -------------------------------------------------------------
//
// For string lists that own the objects attached to their lines (Count(), Objects(i) giving
// the owned pointer, PutObject(i, p), Clear()) and string grids that own their cell objects
// (ColCount(), RowCount(), Objects(col, row), PutObject(col, row, p)). A nullptr list or grid
// is ignored.

template <class StringList>
void FreeListObjects(StringList *List)
{
    if (!List)
        return;
    for (int i = 0; i < List->Count(); ++i) {
        delete List->Objects(i);
        List->PutObject(i, nullptr);
    }
}

template <class StringList>
void ClearListWithObjects(StringList *List)
{
    if (!List)
        return;
    FreeListObjects(List);
    List->Clear();
}

// The holder component's Strings (Box->GetStrings(), a reference or pointer).
template <class StringListBox>
void ClearStringListBoxObjects(StringListBox *Box)
{
    if (!Box)
        return;
    auto &&strings = Box->GetStrings();
    if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(strings)>>)
        ClearListWithObjects(strings);
    else
        ClearListWithObjects(&strings);
}

template <class StringGrid>
void FreeGridObjects(StringGrid *Grid)
{
    if (!Grid)
        return;
    for (int col = 0; col < Grid->ColCount(); ++col) {
        for (int row = 0; row < Grid->RowCount(); ++row) {
            delete Grid->Objects(col, row);
            Grid->PutObject(col, row, nullptr);
        }
    }
}

// --- Focus ------------------------------------------------------------------------------

// Walks from Control up through its parents: the first tab page met becomes the current page
// of its tab widget, and the walk ends; it also ends at a window.
void ActivatePageOf(QWidget *Control);
// ActivatePageOf, then focuses the control when it is enabled and not hidden; never fails
// (validation messages use it to show the offending field).
void FocusControlOnPage(QWidget *Control);

// --- Clipboard --------------------------------------------------------------------------

void CopyToClipboard(const QString &Text);
// Every line followed by CR LF.
void CopyLinesToClipboard(const QStringList &StringList);
// The SQL text made readable: double quotes as single quotes, line breaks before the main
// keywords and after commas.
QString FormatSql(const QString &Sql);
// FormatSql(Sql) on the clipboard.
void CopySqlToClipboard(const QString &Sql);
// When the first occurrence of Word (case-sensitive) is followed by at least two more
// characters and is not preceded by a letter or digit, every occurrence gets CR LF in front.
QString BreakBeforeKeyword(const QString &Sql, const QString &Word);
// Unless Sql begins with Text, every occurrence of Text gets CR LF behind it.
QString BreakAfterText(const QString &Sql, const QString &Text);
