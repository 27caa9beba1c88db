#pragma once

#include "dMDIChild.h"

class QAction;
class QPushButton;
class QSplitter;
class Tam_rvNotizKarte;
class TvzkcxBaum;
class TvzkKeyComboBox;

// The notes ("Notizen") of one note type as a tree under the type's root node, the selected
// note on the card beside it. Notes stand under their parent at any depth; a note whose
// parent is filtered out is not shown, nor is another user's private note.
class Tam_NotizBrowser : public Td_MDIChild {
    Q_OBJECT

public:
    explicit Tam_NotizBrowser(QWidget *parent = nullptr);
    ~Tam_NotizBrowser() override;

    TvzkKeyComboBox *cb_Filter_Private, *cb_Filter_Aktuell, *cb_Filter_Art;
    QWidget *gb_Filter_Art;
    QSplitter *Splitter;
    TvzkcxBaum *Baum;
    QWidget *pa_Rechts;
    Tam_rvNotizKarte *Karte;
    QAction *ax_New, *ax_Edit, *ax_Copy, *ax_Del, *ax_DruckBlatt;

    int NotizID() const { return FNotizID; }
    int Art() const { return FArt; }
    // The tree anew from the database; selects the remembered note afterwards.
    void BaumAufbauen();
    // The note types anew (keeping the chosen one); the box is shown for more than one.
    void ArtFuellen();
    void RefreshData() override;

    void ax_NewExecute();
    void ax_EditExecute();
    void ax_CopyExecute();
    void ax_DelExecute();

private:
    void PARBeforeLaden();
    void FilterFuellen();
    void ArtUebernehmen();
    void BaumChange(int Id);
    int FNotizID = 0;
    int FArt = 0;
    QString FArtText;
    bool FFuellt = false;
};

Tam_NotizBrowser &am_NotizBrowser();
void FreeAm_NotizBrowser();
