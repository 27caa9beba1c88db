#pragma once

#include <QStatusBar>
#include <QString>

#include <functional>

class FbDataSet;
class FbGridView;
class FbRowBuffer;
class QLabel;
class QTabWidget;

// What the program's list windows and grid frames share: the record-count rule, the typed
// search text, the edit-button row, reloading on the current record, the workbook export of a
// grid and the statement copied to the clipboard. Each window calls these with its own rule.

// Which statements a list counts on the client (its rows fetched and counted) instead of with
// a "Select Count(*)" on the server. Words are looked for in the upper-cased statement.
enum class TZaehlRegel {
    DistinctOderExecuteBlock,  // "DISTINCT" or "EXECUTE BLOCK" (lists on the banded grid)
    Distinct,                  // "DISTINCT" only (plain-grid list, list with search term)
    DistinctOderLeftJoin,      // "DISTINCT" or "LEFT JOIN" (browse-panel list)
};

// Whether Sql is counted on the client under Rule.
bool ZaehltClient(const QString &Sql, TZaehlRegel Rule);
// The record count of an open data set under Rule: on the client every row is fetched and
// counted; otherwise the server counts the statement's rows. 0 for a closed data set.
int ListenAnzahl(FbDataSet &DataSet, TZaehlRegel Rule);

// Which typed characters a list appends to its search text.
enum class TSuchEingabe {
    UeberBlank,  // characters above the blank; a blank is reported, not appended
    AbBlank,     // the blank and every character above it
    Alle,        // every character, control characters included
};

// What a key did to the search text.
enum class TSuchTaste {
    Keine,       // not a search key (Enter, Escape, ... under UeberBlank or AbBlank)
    Blank,       // a blank under UeberBlank: the text is unchanged
    Rueck,       // Backspace: the last character removed, when there was one
    Angehaengt,  // the character upper-cased and appended
};

// Applies one typed character to SuchText: Backspace (8) removes the last character when the
// text is not empty; an accepted character is upper-cased (per character, so "ß" stays) and
// appended.
TSuchTaste SuchTextTaste(QString &SuchText, QChar Key, TSuchEingabe Eingabe);

// The edit-button row of a list window is shown while the data set is being edited or
// inserted, when the page control has no pages, or when its active page has the tag 77 (the
// page's dynamic property "tag").
bool ButtonReiheSichtbar(const FbRowBuffer &DataSet, const QTabWidget *pc);

// Remembers the "ID" of the current record, runs Reload and, when the id was above 0, goes to
// the record with that "ID" again (when it is still there).
void NeuLadenAufDatensatz(FbDataSet &DataSet, const std::function<void()> &Reload);

// The workbook export of a grid: Proposed is offered in the save dialog "speichern als
// XLS-Datei" (workbooks are ".xlsx" files); when confirmed the whole grid is written
// (GridToXLS) and the file-created message shown. A file that cannot be written throws
// EFileError with the writer's reason, and a file the user had under that name stays. The grid
// gets the focus again in any case. True when a file was written.
bool GridAlsXLSExportieren(FbGridView *Grid, const QString &Proposed);

// Puts a grid frame onto its tab sheet, filling it without margins (nothing without a sheet).
void AufKarteikarte(QWidget *Frame, QWidget *TabSheet);

// The select statement of DataSet, formatted (CopySqlToClipboard), to the clipboard, followed
// by one line per parameter with its bound value, "-- NAME = value" ("NULL" when unset, line
// breaks of the value shown as blanks), so the statement can be run by hand; a beep.
void SQLInsClipboard(FbDataSet &DataSet);

// The status bar of the list windows: three panels, 100 and 100 pixels wide (wider where a
// larger font needs room for eight digits) and the third taking the rest (592 pixels in a
// window of the usual width). Panel 0 shows the search text, panel 1 the record count.
class TListStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit TListStatusBar(QWidget *parent = nullptr);

    QLabel *Panel(int Index) const;
    QString PanelText(int Index) const;
    void SetPanelText(int Index, const QString &Text);
    // Red while a search runs (true), the usual colour again afterwards (false).
    void SetSuchfarbe(bool Aktiv);

protected:
    void changeEvent(QEvent *Event) override;

private:
    void FitPanels();

    QLabel *FPanels[3];
};
