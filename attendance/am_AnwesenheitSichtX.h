#pragma once

// The common base of the attendance views (year and month): the modal frame with "Speichern"
// and "Abbruch", the panel of status types with their day counts, creating, editing and
// deleting status types, the status objects the grids colour their cells from, the page print
// of the grid and the CSV export. A descendant puts its grid into pa_Grid and registers it.
// All changes stay in the form's own transaction trans until "Speichern" (commit) or "Abbruch".

#include "AnwesenheitDienst.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "dFormF2.h"
#include "dm_Planer.h"

#include <functional>

class QAbstractTableModel;
class QCheckBox;
class QFrame;
class QPushButton;
class QSplitter;
class QTableView;
class ReportWriter;
class TSchreibAktion;
class TvzkDatumButton;
class TvzkTagesGrid;

class Tam_AnwesenheitSichtX : public Td_FormF2 {
    Q_OBJECT
public:
    explicit Tam_AnwesenheitSichtX(QWidget *parent = nullptr);
    ~Tam_AnwesenheitSichtX() override;

    QSplitter *sp_Grid;
    QFrame *pa_Grid;
    QTableView *bp_Status;
    QPushButton *bb_StatusNeu, *bb_StatusEdit, *bb_StatusDel;
    QFrame *pa_ButtonR;
    QPushButton *bb_Druck;
    TvzkDatumButton *bb_Datum;
    QPushButton *bb_CSVexport;
    // "Anwesenheit auch am Wochenende"; each view puts it into its bottom bar.
    QCheckBox *cx_AuchWochenEnde;
    QAction *ax_Druckvorschau, *ax_CSVExport, *ax_UFormel, *ax_Jahresurlaub;

    FbTransaction trans;
    FbQuery qu;
    TAnwesenheitStatusListe sl_Status;
    QStringList sl_Fehler;

    const QString &Art() const { return FArt; }
    int PreisArt() const { return FPreisArt; }
    bool Geaendert() const { return FGeaendert; }
    void SetArt(const QString &Art);
    void SetGeaendert(bool Value) { FGeaendert = Value; }
    void LadeStatusListe();
    // Frees the status objects; the panel lets go of them first.
    void StatusListeLeeren();
    TAnwesenheit_Status_Object *StatusZuId(int Id) const { return sl_Status.StatusZuId(Id); }
    TAnwesenheit_Status_Object *StatusZuCode(const QString &Code) const { return sl_Status.StatusZuCode(Code); }
    void SetDruckTitel(const QString &Text) { FDruckTitel = Text; }
    // The status type of the panel's current row; nullptr without one.
    TAnwesenheit_Status_Object *AktuellerStatus() const;
    // The panel's counts shown anew; the day kinds "FT", "SA" and "SO" count the grid's days.
    void StatusPanelAktualisieren();

    // The day kinds' types "FT", "SA" and "SO" give the grid its holiday, Saturday and Sunday
    // colours.
    virtual void SetzeTagesfarben(TAnwesenheit_Status_Object *Obj);
    // Applies Code to the selected cells the user may change.
    virtual void SetzeStatus(const QString &Code);
    // Typing into the selected cells: a blank empties them, a letter or digit replaces their
    // code, the next one is appended to it.
    void grKeyPress(QChar Key);
    // The day counts of the status types shown anew.
    virtual void Zaehlen() {}
    bool HatGrid() const { return FGrid != nullptr; }
    virtual void DruckBeginn(ReportWriter &Report);
    virtual void DruckInhalt(ReportWriter &Report);
    virtual void DruckNeueSeite(ReportWriter &Report);
    virtual void DruckFusszeile(ReportWriter &Report);
    virtual void DruckKopfzeile(ReportWriter &Report);
    virtual void DruckEnde(ReportWriter &) {}

    // Status panel: a new type, editing, deleting (refused for the day kinds and types in use)
    // and applying the current row's type to the selected cells.
    void bp_StatusNewClick();
    void bp_StatusEditClick();
    void bp_StatusDeleteClick();
    void bp_StatusDblClick();
    // The grid as CSV into FileName (the save dialog proposes the caption as name).
    void ax_CSVExportExecute();
    void ax_DruckvorschauExecute();
    // The page print of the grid into Report (for preview and tests).
    void DruckeGrid(ReportWriter &Report);
    // The proposed file name of the CSV export.
    QString CSVDateiname() const;

protected:
    // Puts a control at the end of the bottom bar's left part.
    void KnopfLinks(QWidget *Knopf);
    void RegistriereGrid(TvzkTagesGrid *Grid);
    // The code of a cell the user may change; nullptr for any other cell.
    virtual QString *AenderbarerStatus(int, int) { return nullptr; }
    // A cell's code was changed by the user.
    virtual void ZelleGeaendert() { FGeaendert = true; }
    // "Speichern" of the view as one action; throws, with nothing written, when it fails.
    virtual void Speichern() {}
    // Writes Tage of the view's kind, what Weiteres writes and, with MitEinstellung, the
    // weekend setting as one action; the view counts as unchanged afterwards.
    void SchreibeTage(std::vector<AnwesenheitDienst::TTag> &Tage, bool MitEinstellung,
                      const std::function<void(TSchreibAktion &Aktion)> &Weiteres = {});
    // The meal money of the persons whose days change, over the months of those days, where
    // it comes from their attendance (TdmPreiseOT::EssengeldAusAnwesenheit), in Aktion.
    void EssengeldEintragen(TSchreibAktion &Aktion, const std::vector<AnwesenheitDienst::TTag> &Tage);
    // Binds bb_Druck to a descendant's own print action in place of the page print.
    void BindeDruck(QAction *Aktion);
    TvzkTagesGrid *Grid() const { return FGrid; }
    // "Speichern" saves (a failure keeps the view open with its input); closing without it after
    // a change asks "Wollen Sie die Änderungen verwerfen?".
    bool CloseQuery() override;
    // The reading ends, so that the next showing reads afresh.
    void LesenBeenden();
    // The view keeps its one instance while the program's font size may change: each
    // showing takes the current size, and the grid measures its cells by it.
    void showEvent(QShowEvent *e) override;

    bool Laden = false;
    bool Anhaengen = false;

private:
    // Calls Aendern for the code of every selected cell the user may change, then counts and
    // repaints.
    void AuswahlAendern(const std::function<void(QString &Status)> &Aendern);
    // The status types read anew with type Id current.
    void StatusGeaendert(int Id);
    class StatusModel;
    StatusModel *FStatusModel;
    FbQuery quStatus;  // the status types, prepared once
    TvzkTagesGrid *FGrid = nullptr;
    QWidget *FKnoepfe;  // the left part of the bottom bar
    QAction *FDruckAktion = nullptr;
    QString FArt = QStringLiteral("M");
    int FPreisArt = 4;
    bool FGeaendert = false;
    QString FDruckTitel;
    double FScale = 1;
};
