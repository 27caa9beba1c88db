#pragma once

#include "TDateTime.h"
#include "dcxBrowserY.h"

class QLineEdit;
class Tam_frZeitraum;
class Tam_rvBlogEintragKarte;
class TvzkKeyComboBox;

// The filters of the entries list.
struct TBlogEintragFilter {
    int Kategorie = 0;      // 0: all categories
    int OhneKategorie = 0;  // the no-category key of the category filter
    int Autor = 0;          // 0: all authors, -1: entries without author
    bool MitZeitraum = false;
    TDateTime Von, Bis;
    bool MitSuchtext = false;
};

// The statement of the entries list; its parameters are :KAT, :AUTOR, :VON, :BIS and :SUCH
// (the search text, upper case), each only when its filter is set.
QString BlogEintraegeSQL(const TBlogEintragFilter &F, const QString &SuchText, TSqlWerte &Werte);

// "Blog-Einträge": the blog entries filtered by category, author, period and short name, the
// current one on its card; editing, copying, keyword assignment, the appointment import and
// the site runs of the generator.
class Tam_BlogEintraegeBrowser : public Td_cxBrowserY {
    Q_OBJECT

public:
    explicit Tam_BlogEintraegeBrowser(QWidget *parent = nullptr);
    ~Tam_BlogEintraegeBrowser() override;

    TvzkKeyComboBox *cb_Kategorie, *cb_Autor;
    QLineEdit *ed_Such;
    QFrame *pa_Zeitraum;
    Tam_frZeitraum *fr_Zeitraum;
    QWidget *pc_Eintrag;
    Tam_rvBlogEintragKarte *Karte;
    QAction *ax_KopieKopf, *ax_KategorieZuordnen, *ax_EinEintragToTemplate, *ax_Template, *ax_TemplateForce, *ax_Find,
        *ax_PirolToHTML, *ax_TermineAusTextdateiLesen;

    int AktuelleID();
    TBlogEintragFilter Filter() const;
    void InitBrowser() override;
    void OpenData() override;
    void DoAfterScrollDelayed() override;
    bool AutoColumns() override { return false; }

    void ax_NeuExecute();
    void ax_EditExecute();
    void ax_KopieExecute(bool HeadOnly);
    void ax_DelExecute();
    // "Template" and "Template (Ausgabe erzwingen)": the changed entries, or with Force every
    // entry, published; then the site's address shown.
    void ax_TemplateExecute(bool Force);
    void ax_FindExecute();

private:
    void NachDialog(int Id);
    int FOhneKategorie = 0;
};

Tam_BlogEintraegeBrowser &am_BlogEintraegeBrowser();
void FreeAm_BlogEintraegeBrowser();
