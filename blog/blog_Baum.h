#pragma once

#include "dMDIChild.h"

class QAction;
class QTabWidget;
class TvzkBaum;
class TvzkBaumObj;
class Tam_rvBlogKategorieKarte;

// "Blog-Baum", the blog's main window: the category tree on the left (moving a node saves the
// whole tree), the selected category on its card, and the site runs of the generator.
class Tam_BlogBaum : public Td_MDIChild {
    Q_OBJECT

public:
    explicit Tam_BlogBaum(QWidget *parent = nullptr);
    ~Tam_BlogBaum() override;

    TvzkBaum *Baum;
    QTabWidget *pc;
    QWidget *ts_Kategorie;
    Tam_rvBlogKategorieKarte *Karte;
    QAction *ax_Neu, *ax_Edit, *ax_Del, *ax_BaumToPirol, *ax_BaumToTemplateAlles, *ax_BaumToTemplateEinzeln,
        *ax_ArchivAusgeben, *ax_Baumausgeben, *ax_PirolToHTML;

    // The tree anew from the category list, the first node selected.
    void RefreshData() override;

    void ax_NeuExecute();
    void ax_EditExecute();
    void ax_DelExecute();
    void ax_BaumToTemplateAllesExecute();
    void ax_BaumToTemplateEinzelnExecute();
    void ax_ArchivAusgebenExecute();
    void ax_BaumausgebenExecute();

private:
    void BaumKnotenChange(TvzkBaumObj *Knoten);
    bool BaumEintragDelete(TvzkBaumObj *Knoten);
    bool FFuellt = false;
};

Tam_BlogBaum &am_BlogBaum();
void FreeAm_BlogBaum();
